/*
 * Bill line grid built on TzdDBGrid. It turns the usual edit triggers off, shows one footer row of
 * sums, and adds a frozen view that keeps the naming columns at the left. A change of current cell
 * posts the row when an edited column is left, then opens the new cell's editor on the next
 * event-loop turn. Enter goes through OnKeyDown to MoveToNextEditableCell. updateGeometries and
 * scrollTo keep the frozen view in step with the scrolled grid.
 */
#include "ui/TzdBillGrid.h"

#include "core/DataSetModel.h"
#include "ui/GridFrozenColumns.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

// Editable cells are always white; other cells alternate by record number. PrepareCell passes row
// + 1, so view row 0 is record 1 (odd, cream) and view row 1 is record 2 (green).
QColor BillCellColor(bool editable, int recNo)
{
    if (editable)
        return Qt::white;
    return recNo % 2 ? QColor(0xff, 0xfb, 0xf0) /* cream */
                     : QColor(0xc0, 0xdc, 0xc0) /* money green */;
}

TzdBillGrid::TzdBillGrid(QWidget *owner) : TzdDBGrid(owner)
{
    setObjectName(QStringLiteral("BillGrid"));
    // Editing is switched on cell by cell as cells are entered.
    setEditTriggers(NoEditTriggers);
    SetFooterRowCount(1);
    SetSumListActive(true);
    m_frozen = new TGridFrozenColumns(this);
    SetFooterCovered(
        [this] { return m_frozen->CoveredWidth() > 0 ? m_frozen->Columns() : QList<int>(); });
    OnKeyDown = [this](QKeyEvent *e) {
        // Only Return and Enter are accepted here; other keys stay ignored, so the grid's own key
        // handling decides them.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            MoveToNextEditableCell();
            e->accept();
        }
    };
}

bool TzdBillGrid::FindNextEditableColumn(int &index) const
{
    const auto next = ::FindNextEditableColumn(walkColumns(), index);
    if (!next)
        return false;
    index = *next;
    return true;
}

void TzdBillGrid::MoveToNextEditableCell()
{
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return;
    const TEnterStep step =
        EnterStep(walkColumns(), SelectedIndex(), ds->RecNo(), ds->RecordCount());
    // EnterStep picks the step from the selected list column and the record position. NewRow only
    // emits the signal and leaves adding the row to its receiver. NextRow moves the data set
    // first, so the column is then selected on the new current row.
    switch (step.kind) {
    case TEnterStep::NextColumn:
        SetSelectedIndex(step.column);
        break;
    case TEnterStep::NewRow:
        emit OnNewRow(this);
        break;
    case TEnterStep::NextRow:
        ds->Next();
        SetSelectedIndex(step.column);
        break;
    }
}

void TzdBillGrid::leaveCell(const QModelIndex &index)
{
    TDataSet *ds = DataSet();
    const TColumnEh *c = index.isValid() ? ColumnOfLogical(index.column()) : nullptr;
    if (!c || c->readOnly || !ds || !ds->Active())
        return;
    if (ds->State() == TDataSetState::Edit || ds->State() == TDataSetState::Insert) {
        ds->UpdateRecord();
        ds->Post();
    }
}

void TzdBillGrid::enterCell(const QModelIndex &index)
{
    if (!CellEditable(index))
        return;
    // After the view has settled on the cell (the always-shown editor).
    const QPersistentModelIndex at(index);
    // When the zero timer fires, the editor opens only if the cell is still current and no editor
    // is open, so quick moves across cells do not open editors on cells already left.
    QTimer::singleShot(0, this, [this, at] {
        if (at.isValid() && at == currentIndex() && state() != EditingState)
            edit(at, AllEditTriggers, nullptr);
    });
}

void TzdBillGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The view first hands the editor's text to the row (and a new row posts the old one);
    // then leaving the column posts what is still pending.
    TzdDBGrid::currentChanged(current, previous);
    if (previous.isValid() && current.column() != previous.column())
        leaveCell(previous);
    enterCell(current);
}

void TzdBillGrid::PrepareCell(const QModelIndex &index, QStyleOptionViewItem &option) const
{
    // The highlight is kept only for a selection shown while the grid has focus; otherwise the
    // selected flag is dropped and the bill colour is painted instead.
    const bool focusedSelection = (option.state & QStyle::State_Selected) && hasFocus();
    if (!focusedSelection) {
        option.state &= ~QStyle::State_Selected;
        option.backgroundBrush = BillCellColor(CellEditable(index), index.row() + 1);
    }
    TzdDBGrid::PrepareCell(index, option);
}

void TzdBillGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex clicked = indexAt(event->position().toPoint());
    if (!(event->modifiers() & Qt::ShiftModifier) || !MultiSelect() || !clicked.isValid()) {
        TzdDBGrid::mousePressEvent(event);
        return;
    }
    // Shift-click: every row from the first selected one to the clicked one joins the
    // selection; the clicked row becomes current.
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        TzdDBGrid::mousePressEvent(event);
        return;
    }
    // The topmost selected row is the anchor. Example: rows 3 and 7 are selected and row 1 is
    // shift-clicked; rows 1 to 3 are added to the selection, and row 7 stays selected.
    int first = rows.first().row();
    for (const QModelIndex &r : rows)
        first = qMin(first, r.row());
    const int last = clicked.row();
    const int cols = model()->columnCount();
    QItemSelection range(model()->index(qMin(first, last), 0),
                         model()->index(qMax(first, last), cols - 1));
    selectionModel()->select(range, QItemSelectionModel::Select);
    selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::NoUpdate);
    event->accept();
}

QList<int> TzdBillGrid::namingColumns() const
{
    // What a line is known by: its ware's code and name, or the number of what it settles.
    static const QStringList naming{QStringLiteral("WareS01"),   QStringLiteral("WareCode"),
                                    QStringLiteral("WareCodeX"), QStringLiteral("WareS02"),
                                    QStringLiteral("WareName"),  QStringLiteral("WareNameX"),
                                    QStringLiteral("BuyCode"),   QStringLiteral("SaleCode")};
    QList<int> kept;
    for (int i = 0; i < ColumnCount(); ++i) {
        const TColumnEh &c = Column(i);
        if (c.logical >= 0 && !isColumnHidden(c.logical) &&
            naming.contains(c.fieldName, Qt::CaseInsensitive))
            kept << c.logical;
    }
    return kept;
}

void TzdBillGrid::updateGeometries()
{
    TzdDBGrid::updateGeometries();
    if (!m_frozen)
        return;
    // Recomputed after each layout change, so hidden or moved naming columns leave or reorder the
    // frozen view.
    m_frozen->SetColumns(namingColumns());
    m_frozen->Follow();
}

void TzdBillGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    TzdDBGrid::scrollTo(index, hint);
    if (!m_frozen || !index.isValid() || m_frozen->Columns().contains(index.column()))
        return;
    // A cell right of the kept columns is shown beside them, not under them.
    m_frozen->Follow();
    const int covered = m_frozen->CoveredWidth();
    const int left = columnViewportPosition(index.column());
    // Example: the frozen columns cover 120 pixels and the cell starts at x 80; the scroll bar
    // goes back by 40, so the cell starts at 120, just right of them.
    if (covered > 0 && left < covered)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (covered - left));
}
