// The footer rows of the grid and the sums they show.
#include "ui/TzdDBGrid.h"

#include "core/DisplaySettings.h"
#include "core/FieldText.h"
#include "core/FormatFloat.h"
#include "core/Variants.h"
#include "ui/GridFooter.h"

#include <QRegularExpression>
#include <QTimer>

int TzdDBGrid::FooterRowCount() const
{
    return m_footer->RowCount();
}

void TzdDBGrid::SetFooterRowCount(int rows)
{
    m_footer->SetRowCount(qMax(0, rows));
    m_footer->setVisible(rows > 0);
    updateGeometries();
}

void TzdDBGrid::SetSumListActive(bool active)
{
    m_sumListActive = active;
    m_footerValues.clear();
    m_footerComputed = false;
    markFooterDirty();
    if (!active)
        m_footer->update();
}

void TzdDBGrid::markFooterDirty()
{
    m_footerDirty = true;
    if (!m_sumListActive || m_footerScheduled)
        return;
    // One recalculation after a burst of changes (appending many rows, a reset).
    m_footerScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_footerScheduled = false;
        recalcFooter();
    });
}

void TzdDBGrid::recalcFooter()
{
    if (!m_sumListActive || !m_footerDirty)
        return;
    m_footerDirty = false;
    QHash<QString, double> values;
    const int rows = m_dataSet && m_dataSet->Active() ? m_dataSet->RecordCount() : 0;
    for (const TColumnEh &c : m_columns) {
        if (!c.footerSum)
            continue;
        const QString key = c.fieldName.toLower();
        if (values.contains(key))
            continue;
        double sum = 0;
        if (const TField *f = m_dataSet ? m_dataSet->FindField(c.fieldName) : nullptr) {
            for (int r = 0; r < rows; ++r)
                sum += VarToFloat(m_dataSet->ValueAt(r, f));
            // Rounded to the most decimals a figure keeps: a sum of decimals leaves no
            // binary residue (0.1 + 0.2 shows 0.3); the column's picture rounds further.
            sum = RoundByFormat(DecimalFormat(DefaultDecimals), sum);
        }
        values.insert(key, sum);
    }
    const bool changed = !m_footerComputed || values != m_footerValues;
    m_footerValues = values;
    m_footerComputed = true;
    m_footer->update();
    if (changed)
        emit SumListChanged();
}

double TzdDBGrid::FooterValue(const QString &fieldName)
{
    if (m_sumListActive && m_footerDirty)
        recalcFooter();
    return m_footerValues.value(fieldName.toLower());
}

QString TzdDBGrid::FooterText(const QString &fieldName)
{
    const int i = FindColumn(fieldName);
    if (!m_sumListActive || i < 0 || !m_columns.at(i).footerSum)
        return QString();
    const double v = FooterValue(fieldName);
    const QString picture = m_columns.at(i).footerFormat;
    // A column with a format of its own sums in it, so that the total reads like its
    // cells (449.60 under 39.60); the footer's picture then adds only its quoted text.
    const TField *f = ColumnField(i);
    if (f && (!f->DisplayFormat().isEmpty() || f->DataType() == TFieldType::Currency)) {
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
        QString text = f->DisplayTextOf(v);
        for (const QRegularExpressionMatch &m : quoted.globalMatch(picture))
            text += m.captured(1);
        return text;
    }
    return picture.isEmpty() ? QString::number(v, 'f', QLocale::FloatingPointShortest)
                             : zdtext::formatNumber(picture, v);
}

void TzdDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // A scroll bar that comes with a line narrows the cells: the current cell, wholly in
    // view before, stays so.
    const int was = m_cellsWidth;
    m_cellsWidth = viewport()->width();
    if (const QModelIndex current = currentIndex(); current.isValid() && was > m_cellsWidth) {
        const QRect cell = visualRect(current);
        if (cell.left() >= 0 && cell.right() < was && cell.right() >= m_cellsWidth)
            scrollTo(current);
    }
    if (!m_footer)
        return;
    const int h = m_footer->isVisibleTo(this) ? m_footer->RowCount() * m_footer->RowHeight() : 0;
    const QMargins m = viewportMargins();
    if (m.bottom() != h)
        setViewportMargins(m.left(), m.top(), m.right(), h);
    layoutFooter();
}

void TzdDBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    layoutFooter();
}

void TzdDBGrid::layoutFooter()
{
    if (!m_footer || !m_footer->isVisibleTo(this))
        return;
    const QRect vp = viewport()->geometry();
    m_footer->setGeometry(vp.left(), vp.bottom() + 1, vp.width(),
                          m_footer->RowCount() * m_footer->RowHeight());
    m_footer->raise();
}

void TzdDBGrid::SetFooterCovered(std::function<QList<int>()> covered)
{
    m_footer->SetCovered(std::move(covered));
}
