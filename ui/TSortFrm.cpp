/*
 * Edits a data set's sort order in a two-column grid whose rows are a field's label and its
 * direction: ascending, descending or none. The list m_rows holds the order and directions; each
 * change edits it and refill rebuilds the grid from it. Fill lists the sortable fields,
 * SetSortString moves the named ones to the top with their directions, and GetSortString writes
 * back the rows that have a direction, in row order. Execute calls these in that order and
 * replaces the caller's string only on OK.
 */
#include "ui/TSortFrm.h"

#include "core/DataSet.h"
#include "core/Uncaptioned.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

TSortFrm::TSortFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SortFrm"));
    setWindowTitle(QStringLiteral("排序"));
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setToolTip(QStringLiteral("双击可改变当前值"));
    m_grid->horizontalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 160);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are dragged by their header to a new place.
    m_grid->verticalHeader()->setSectionsMovable(true);
    connect(m_grid->verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) {
                // refill's own section moves emit sectionMoved too; m_filling keeps them from
                // moving the list again.
                if (m_filling)
                    return;
                // After a header drag from and to are visual places, and refill keeps visual equal
                // to logical, so they are list indexes; refill then puts the header back in order.
                MoveRow(from, to);
            });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { CycleDirection(row); });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });

    m_up = new QPushButton(QStringLiteral("上移(&U)"), this);
    m_up->setObjectName(QStringLiteral("upBtn1"));
    // Up starts disabled; updateButtons sets both once a row is current.
    m_up->setEnabled(false);
    m_down = new QPushButton(QStringLiteral("下移(&D)"), this);
    m_down->setObjectName(QStringLiteral("downBtn1"));
    auto *ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ok->setObjectName(QStringLiteral("Button3"));
    auto *cancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    cancel->setObjectName(QStringLiteral("Button4"));
    auto *hint = new QLabel(
        QStringLiteral("提示:双击空白处切换排序方式(升/降/无),单击上下移动键调整优先顺序"), this);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setEnabled(false);
    hint->setWordWrap(true);
    connect(m_up, &QPushButton::clicked, this, &TSortFrm::upBtn1Click);
    connect(m_down, &QPushButton::clicked, this, &TSortFrm::downBtn1Click);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_grid, 0, 0, 5, 1);
    layout->addWidget(m_up, 0, 1);
    layout->addWidget(m_down, 1, 1);
    layout->addWidget(ok, 3, 1);
    layout->addWidget(cancel, 4, 1);
    layout->addWidget(hint, 5, 0, 1, 2);
    layout->setRowStretch(2, 1);
    resize(380, 360);
}

void TSortFrm::Fill(const TDataSet &dataSet, bool allFields)
{
    m_rows.clear();
    for (const TField *f : dataSet.Fields()) {
        // Calculated, blob, memo and wide-memo fields, and those IsOfferable turns down, are left
        // out.
        if (f->IsCalculated() || f->IsBlob() || f->DataType() == TFieldType::Memo ||
            f->DataType() == TFieldType::WideMemo || !IsOfferable(*f))
            continue;
        // allFields offers hidden fields too; Execute passes true.
        if (allFields || f->Visible())
            m_rows.append({f->FieldName(), f->DisplayLabel(), QString()});
    }
    refill(0);
}

void TSortFrm::SetSortString(const QString &sort)
{
    // Splits on commas and whitespace: "Name DESC, Code" gives the words Name, DESC and Code.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList words = sort.split(separators, Qt::SkipEmptyParts);
    int place = 0;
    for (int i = 0; i < words.size(); ++i) {
        const QString name = words.at(i);
        QString direction = QStringLiteral("ASC");
        // The word after a name is its direction when it is ASC or DESC in any case and is then
        // skipped; otherwise the name sorts ascending and that word is read as the next name, so
        // "Name DESC, Code" gives Name DESC, then Code ASC.
        const QString next = words.value(i + 1).toUpper();
        if (next == QLatin1String("ASC") || next == QLatin1String("DESC")) {
            direction = next;
            ++i;
        }
        // Names match case-insensitively; an unknown name is skipped and takes no place.
        for (int r = 0; r < m_rows.size(); ++r) {
            if (m_rows.at(r).name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            Row row = m_rows.takeAt(r);
            row.direction = direction;
            // Matched fields fill the top places in the string's order; qMin keeps the index
            // within the list shortened by takeAt.
            m_rows.insert(qMin(place, int(m_rows.size())), row);
            ++place;
            break;
        }
    }
    refill(0);
}

QString TSortFrm::GetSortString() const
{
    QStringList parts;
    for (const Row &r : m_rows)
        if (!r.direction.isEmpty())
            parts << r.name + QLatin1Char(' ') + r.direction;
    // Rows Name DESC, Code with none and Qty ASC give "Name DESC,Qty ASC".
    return parts.join(QLatin1Char(','));
}

int TSortFrm::CurrentRow() const
{
    return m_grid->currentRow();
}

void TSortFrm::SetCurrentRow(int row)
{
    m_grid->setCurrentCell(row, 0);
}

void TSortFrm::CycleDirection(int row)
{
    // A double click outside the rows does nothing.
    if (row < 0 || row >= m_rows.size())
        return;
    QString &d = m_rows[row].direction;
    // Each double click steps none, ASC, DESC and back to none.
    d = d.isEmpty()                 ? QStringLiteral("ASC")
        : d == QLatin1String("ASC") ? QStringLiteral("DESC")
                                    : QString();
    refill(row);
}

void TSortFrm::MoveRow(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_rows.size() || to >= m_rows.size())
        return;
    // Rows between shift: moving 0 to 2 in A, B, C gives B, C, A; refill then makes the moved row
    // current.
    m_rows.move(from, to);
    refill(to);
}

void TSortFrm::upBtn1Click()
{
    const int r = CurrentRow();
    if (r > 0)
        MoveRow(r, r - 1);
}

void TSortFrm::downBtn1Click()
{
    const int r = CurrentRow();
    // With no rows size()-1 is -1, so nothing moves.
    if (r >= 0 && r < m_rows.size() - 1)
        MoveRow(r, r + 1);
}

void TSortFrm::refill(int current)
{
    m_filling = true;
    // Rows dragged in the header are put back: the list holds the order.
    QHeaderView *vh = m_grid->verticalHeader();
    // Each section out of place goes back to its own visual index, so grid row i shows m_rows[i]
    // again.
    for (int v = 0; v < vh->count(); ++v)
        if (vh->logicalIndex(v) != v)
            vh->moveSection(vh->visualIndex(v), v);
    m_grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &r = m_rows.at(i);
        auto *label = new QTableWidgetItem(r.label);
        // The label column takes the button colour, setting it apart from the direction column.
        label->setBackground(palette().button());
        m_grid->setItem(i, 0, label);
        const QString shown = r.direction == QLatin1String("ASC")    ? QStringLiteral("升序")
                              : r.direction == QLatin1String("DESC") ? QStringLiteral("降序")
                                                                     : QString();
        m_grid->setItem(i, 1, new QTableWidgetItem(shown));
    }
    m_filling = false;
    if (!m_rows.isEmpty())
        m_grid->setCurrentCell(qBound(0, current, int(m_rows.size()) - 1), 0);
    updateButtons();
}

void TSortFrm::updateButtons()
{
    const int r = CurrentRow();
    m_up->setEnabled(r > 0);
    // With three rows, row 0 disables Up and row 2 disables Down; with none current, r is -1 and
    // both are disabled.
    m_down->setEnabled(r >= 0 && r < m_rows.size() - 1);
}

bool TSortFrm::Execute(const TDataSet &dataSet, QString &sort, QWidget *parent)
{
    TSortFrm dlg(parent);
    dlg.Fill(dataSet, true);
    dlg.SetSortString(sort);
    if (dlg.exec() != Accepted)
        return false;
    // The caller's string changes only on OK; Cancel leaves it as it was.
    sort = dlg.GetSortString();
    return true;
}
