#include "ui/bill/BillFrm.h"

#include "core/DataSet.h"
#include "core/Field.h"
#include "ui/TzdBillGrid.h"

// The header's figures that are sums of the lines read them where the clerk reads them, in
// the footer: it follows the typed cell before the line is posted, a removed line, a pick,
// a cancel and a load alike, and reading it posts nothing, so no line rule runs mid-edit.

void TBillFrm::FollowLineSums(const std::function<void()> &show)
{
    connect(m_grid, &TzdDBGrid::SumListChanged, this, show);
    // At once, not a turn later: what reads the header right after a change of the lines
    // (a print, the clerk's next key) reads it agreeing. The grid marks its sums stale on
    // these signals before this runs; reading a sum then adds them up afresh.
    const QAbstractItemModel *model = m_grid->model();
    const auto now = [this] { m_grid->FooterValue(QString()); };
    connect(model, &QAbstractItemModel::dataChanged, this, now);
    connect(model, &QAbstractItemModel::rowsInserted, this, now);
    connect(model, &QAbstractItemModel::rowsRemoved, this, now);
    connect(model, &QAbstractItemModel::modelReset, this, now);
    connect(model, &QAbstractItemModel::layoutChanged, this, now);
    show();
}

double TBillFrm::LineSum(const QString &field) const
{
    return m_grid ? m_grid->FooterValue(field) : 0.0;
}

QString TBillFrm::LineSumText(const QString &field) const
{
    // As the field shows an amount, without the text a footer's own picture adds (合计:).
    const TField *f = m_lines ? m_lines->FindField(field) : nullptr;
    return f ? f->DisplayTextOf(LineSum(field)) : QString();
}
