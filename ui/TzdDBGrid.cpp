/*
 * Data-aware table view: a TDataSetModel mirrors a TDataSet, and m_columns holds the grid's own
 * column list in display order. Each entry keeps its field name, title, width, flags and the model
 * column it maps to (logical, -1 when none). BuildColumns makes the list from the visible fields,
 * and syncColumns maps it after each model reset. applyColumns pushes order, width and visibility
 * to the header, while m_applying mutes the header's feedback. The current row is kept in step
 * both ways between view and data set, guarded by m_syncingCurrent; sorting goes from m_sortMarks
 * into the data set's sort text, and layouts are read from and written to stored text.
 */
#include "ui/TzdDBGrid.h"

#include "core/DataSetModel.h"
#include "core/DisplaySettings.h"
#include "core/Errors.h"
#include "core/FieldText.h"
#include "core/GridLayoutStore.h"
#include "core/Messages.h"
#include "core/Uncaptioned.h"
#include "core/Variants.h"
#include "core/masterdata/RowFilter.h"
#include "ui/GridDelegate.h"
#include "ui/GridFooter.h"
#include "ui/GridHeader.h"
#include "ui/GridHooks.h"
#include "ui/GridIndicator.h"
#include "ui/TzdPopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

TzdDBGrid::TzdDBGrid(QWidget *owner) : QTableView(owner), m_model(new TDataSetModel(nullptr, this))
{
    // Searches over a set shown in a grid go over what the grid shows.
    static const bool answering = [] {
        SetShownFieldsSource([](const TDataSet &rows) -> std::optional<QList<TSearchedField>> {
            if (const TzdDBGrid *grid = Showing(&rows))
                return grid->ShownTextFields();
            return std::nullopt;
        });
        return true;
    }();
    Q_UNUSED(answering);
    m_header = new TGridHeader(this);
    m_footer = new TGridFooter(m_header, this);
    m_footer->hide();
    setHorizontalHeader(m_header);
    auto *indicator = new TGridIndicator(this);
    indicator->SetCurrentRow([this] { return currentIndex().row(); });
    setVerticalHeader(indicator);
    setModel(m_model);
    setItemDelegate(new TGridDelegate(this));
    // When the model asks for pending data, the open editor's text is committed first.
    connect(m_model, &TDataSetModel::updateDataRequested, this, &TzdDBGrid::CommitEditor);
    setSelectionBehavior(SelectItems);
    setSelectionMode(SingleSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setWordWrap(false);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);

    m_footer->SetTextOf([this](int logical) {
        const TColumnEh *c = ColumnOfLogical(logical);
        // Only columns flagged footerSum get footer text; all others stay blank.
        return c && c->footerSum ? FooterText(c->fieldName) : QString();
    });

    m_header->SetMarkerOf([this](int logical) -> std::pair<TSortMarker, int> {
        const TColumnEh *c = ColumnOfLogical(logical);
        if (!c)
            return {TSortMarker::None, 0};
        // The marker carries the sort key's direction, plus its 1-based priority only when several
        // keys sort. Example: with keys Code and Name, the Name header shows its direction and 2;
        // with one key no number is shown.
        for (int i = 0; i < m_sortMarks.size(); ++i)
            if (m_sortMarks.at(i).fieldName.compare(c->fieldName, Qt::CaseInsensitive) == 0)
                return {m_sortMarks.at(i).marker, m_sortMarks.size() > 1 ? i + 1 : 0};
        return {TSortMarker::None, 0};
    });

    connect(m_header, &QHeaderView::sectionClicked, this,
            [this](int logical) { TitleBtnClick(columnOfLogical(logical)); });
    connect(m_header, &QHeaderView::sectionMoved, this, &TzdDBGrid::onSectionMoved);
    connect(m_header, &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) { onSectionResized(logical, size); });
    // The footer is drawn per column under the scrolled header, so it repaints on every horizontal
    // scroll.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::modelReset, this, &TzdDBGrid::syncColumns);
    // Row inserts and removals set a flag, so onDataSetRowChanged puts off its sync until the
    // burst ends.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, [this] {
            m_rowsChanged = true;
            markFooterDirty();
        });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TzdDBGrid::markFooterDirty);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &TzdDBGrid::markFooterDirty);
    connect(m_model, &TDataSetModel::currentRowChanged, this, &TzdDBGrid::onDataSetRowChanged);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(viewport()->mapToGlobal(pos)); });
    buildMenu();
    updateRowHeights();
}

TzdDBGrid::~TzdDBGrid()
{
    // The model unlinks from the data set before the view goes.
    setModel(nullptr);
    delete m_model;
}

TzdDBGrid *TzdDBGrid::CreateIn(QWidget *owner, int layoutId, TDataSet *dataSet, QWidget *parent)
{
    // With a parent, the grid goes into the parent's layout, or into a new margin-free vertical
    // one; without a parent it becomes a child of owner with no layout.
    auto *grid = new TzdDBGrid(parent ? parent : owner);
    if (parent) {
        QLayout *layout = parent->layout();
        if (!layout) {
            layout = new QVBoxLayout(parent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(grid);
    }
    grid->SetDataSet(dataSet);
    grid->SetTag(layoutId);
    // LoadLayout rebuilds the columns from the data set given just above, so SetDataSet must come
    // first.
    grid->LoadLayout(layoutId);
    return grid;
}

void TzdDBGrid::buildMenu()
{
    m_popup = new TzdPopupMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenuZd"));
    // Each action is kept as a member and calls the same handler as its popup item.
    auto action = [this](const char *name, const QString &caption, auto handler) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    m_actExport = action("ActionExport", QStringLiteral("导出"), [this] { ExportClick(); });
    m_actExcel = action("ActionExport2Excel", QStringLiteral("导出到Excel文档"),
                        [this] { SaveToExcelClick(); });
    m_actHtml = action("ActionExport2Html", QStringLiteral("导出到Html网页文件"),
                       [this] { SaveToHtmlClick(); });
    m_actColVisible =
        action("ActionColVisible", QStringLiteral("列选择"), [this] { PickColumnsClick(); });
    m_actSave = action("ActionTableStyleSave", QStringLiteral("保存表格样式"),
                       [this] { SaveLayoutClick(); });
    m_actSort = action("ActionSort", QStringLiteral("排序"), [this] { SortClick(); });
    m_popup->AddItem(QStringLiteral("排序"), false, [this] { SortClick(); });
    m_popup->AddItem(QStringLiteral("-"), false);
    m_popup->AddItem(QStringLiteral("列选择"), false, [this] { PickColumnsClick(); });
    m_popup->AddItem(QStringLiteral("保存表格样式"), false, [this] { SaveLayoutClick(); });
    m_popup->AddItem(QStringLiteral("-"), false);
    QAction *excel =
        m_popup->AddItem(QStringLiteral("导出到Excel文档"), false, [this] { SaveToExcelClick(); });
    QAction *html = m_popup->AddItem(QStringLiteral("导出到Html网页文件"), false,
                                     [this] { SaveToHtmlClick(); });
    // Greyed while the export work has installed nothing to run.
    const TGridExportHooks &hooks = GridExportHooks();
    for (QAction *a : {m_actExcel, excel})
        a->setEnabled(bool(hooks.toExcel));
    for (QAction *a : {m_actHtml, html})
        a->setEnabled(bool(hooks.toHtml));
    m_actExport->setEnabled(bool(hooks.wizard));
}

void TzdDBGrid::updateRowHeights()
{
    // Rows 16 pixels high, or what Chinese text of the grid's font needs.
    const int h = qMax(16, fontMetrics().height() + 4);
    verticalHeader()->setMinimumSectionSize(qMin(h, 16));
    verticalHeader()->setDefaultSectionSize(h);
}

// --- data ------------------------------------------------------------------------

void TzdDBGrid::SetDataSet(TDataSet *dataSet)
{
    // Passing the same non-null set again does nothing; null is always reapplied, which clears the
    // columns and sort marks.
    if (dataSet == m_dataSet && dataSet)
        return;
    m_dataSet = dataSet;
    m_columns.clear();
    m_sortMarks.clear();
    m_model->SetDataSet(dataSet);
    BuildColumns();
}

void TzdDBGrid::SetLayoutId(int layoutId)
{
    m_layoutId = layoutId;
    LoadLayout(layoutId);
}

void TzdDBGrid::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // CellEditable also checks m_readOnly, so edit() refuses programmatic opens too, not only the
    // triggers.
    setEditTriggers(readOnly ? NoEditTriggers : DoubleClicked | EditKeyPressed | AnyKeyPressed);
}

// --- columns ---------------------------------------------------------------------

TField *TzdDBGrid::ColumnField(int index) const
{
    if (!m_dataSet || index < 0 || index >= m_columns.size())
        return nullptr;
    return m_dataSet->FindField(m_columns.at(index).fieldName);
}

int TzdDBGrid::FindColumn(const QString &fieldName) const
{
    // Searched from the end, so with duplicate names the last column wins; names match
    // case-insensitively.
    for (int i = int(m_columns.size()) - 1; i >= 0; --i)
        if (m_columns.at(i).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TzdDBGrid::FindColumn(const TField *field) const
{
    return field ? FindColumn(field->FieldName()) : -1;
}

TzdDBGrid *TzdDBGrid::Showing(const TDataSet *dataSet)
{
    if (!dataSet)
        return nullptr;
    TzdDBGrid *found = nullptr;
    // A grid in the active window is returned at once. Otherwise the first grid found is kept, and
    // it is replaced by a visible one if the kept one is hidden. The result is null when no grid
    // shows the set.
    for (QWidget *w : QApplication::allWidgets()) {
        auto *grid = qobject_cast<TzdDBGrid *>(w);
        if (!grid || grid->DataSet() != dataSet)
            continue;
        if (grid->window() == QApplication::activeWindow())
            return grid;
        if (!found || (!found->isVisible() && grid->isVisible()))
            found = grid;
    }
    return found;
}

int TzdDBGrid::columnOfLogical(int logical) const
{
    if (logical < 0)
        return -1;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).logical == logical)
            return i;
    return -1;
}

const TColumnEh *TzdDBGrid::ColumnOfLogical(int logical) const
{
    const int i = columnOfLogical(logical);
    return i < 0 ? nullptr : &m_columns.at(i);
}

QModelIndex TzdDBGrid::cellIndex(int row, int column) const
{
    // An entry with no model column (logical < 0) has no cell.
    if (column < 0 || column >= m_columns.size() || m_columns.at(column).logical < 0)
        return QModelIndex();
    return m_model->index(row, m_columns.at(column).logical);
}

void TzdDBGrid::SetColumnVisible(int index, bool visible)
{
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index].visible = visible;
    applyColumns();
}

void TzdDBGrid::SetColumnWidth(int index, int width)
{
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index].width = width;
    applyColumns();
}

int TzdDBGrid::SelectedIndex() const
{
    return columnOfLogical(currentIndex().column());
}

void TzdDBGrid::SetSelectedIndex(int index)
{
    // The row comes from the model's current row, else the view's, else row 0 when neither is set.
    const int row = m_model->CurrentRow() >= 0 ? m_model->CurrentRow() : currentIndex().row();
    const QModelIndex idx = cellIndex(qMax(row, 0), index);
    if (!idx.isValid())
        return;
    // In multi-select the current cell moves and the row selection is left as it was.
    const auto flags =
        m_multiSelect ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect;
    selectionModel()->setCurrentIndex(idx, flags);
    scrollTo(idx);
}

bool TzdDBGrid::hiddenUncaptioned(const TField *f) const
{
    return m_hideUncaptioned && IsUncaptioned(*f);
}

void TzdDBGrid::HideUncaptionedColumns()
{
    m_hideUncaptioned = true;
    for (TColumnEh &c : m_columns)
        if (const TField *f = m_dataSet ? m_dataSet->FindField(c.fieldName) : nullptr;
            f && hiddenUncaptioned(f))
            c.visible = false;
    applyColumns();
}

namespace {

// A value of the size a clerk meets, of the field's kind: a column shows it whole through
// the field's own picture (separators, decimals). None for texts.
QVariant sizableValue(const TField &f)
{
    // Negative values, so the minus sign is counted in the measured width.
    switch (f.DataType()) {
    case TFieldType::Smallint:
        return -12345;
    case TFieldType::Integer:
    case TFieldType::Largeint:
        return -1234567;
    case TFieldType::Float:
    case TFieldType::Currency:
        return -1234567.891;
    case TFieldType::Date:
        return QDate(2026, 12, 28);
    case TFieldType::DateTime:
        return QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59));
    default:
        return {};
    }
}

} // namespace

int TzdDBGrid::columnWidth(const TField *f) const
{
    const QFontMetrics m = fontMetrics();
    // Names are Chinese, about twice the average character; up to twelve of them show whole.
    const int chinese = m.horizontalAdvance(QChar(0x4E2D));
    constexpr int longName = 12, padding = 12;
    int text = 0;
    if (f->IsText()) {
        // A text field with no size is measured as 20 characters.
        const int chars = f->Size() > 0 ? f->Size() : 20;
        text = qMax(qMin(chars, longName) * chinese, chars * m.averageCharWidth());
    } else if (const QVariant v = sizableValue(*f); v.isValid()) {
        text = m.horizontalAdvance(f->DisplayTextOf(v));
    } else {
        text = (f->DisplayWidthSet() ? 10 : f->DisplayWidth()) * m.averageCharWidth();
    }
    // Only the label text after its last '|' is measured.
    const int title = m.horizontalAdvance(f->DisplayLabel().section(u'|', -1));
    const int most = qMax(160, longName * chinese + padding);
    const int fits = qBound(40, qMax(text, title) + padding, most);
    // A width the field asks for is kept where it is wider.
    return f->DisplayWidthSet() ? qMax(fits, f->DisplayWidth()) : fits;
}

void TzdDBGrid::BuildColumns()
{
    m_columns.clear();
    if (m_dataSet) {
        for (TField *f : m_dataSet->Fields()) {
            if (!f->Visible())
                continue;
            TColumnEh c;
            c.fieldName = f->FieldName();
            c.title = f->DisplayLabel();
            c.width = columnWidth(f);
            // Calculated fields get no title button, so TitleBtnClick never sorts by them.
            c.titleButton = !f->IsCalculated();
            c.visible = !hiddenUncaptioned(f);
            m_columns.append(c);
        }
    }
    // The model follows the fields' visibility again; its reset maps the columns.
    m_model->RefreshColumns();
    // The sort marks are read back from the data set's current sort keys.
    rebuildSortMarks();
}

void TzdDBGrid::syncColumns()
{
    // All mappings are cleared first, so each entry matches at most one model column. A field the
    // model shows twice takes a second entry of that name, or a new one.
    for (TColumnEh &c : m_columns)
        c.logical = -1;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const TField *f = m_model->FieldOfColumn(i);
        if (!f)
            continue;
        auto it = std::find_if(m_columns.begin(), m_columns.end(), [&](const TColumnEh &c) {
            return c.logical < 0 && c.fieldName.compare(f->FieldName(), Qt::CaseInsensitive) == 0;
        });
        if (it != m_columns.end()) {
            it->logical = i;
            continue;
        }
        // A model column with no entry gets a new one with the default width and flags.
        TColumnEh c;
        c.fieldName = f->FieldName();
        c.title = f->DisplayLabel();
        c.width = columnWidth(f);
        c.titleButton = !f->IsCalculated();
        c.visible = !hiddenUncaptioned(f);
        c.logical = i;
        m_columns.append(c);
    }
    // Columns whose field left the data set go.
    m_columns.erase(std::remove_if(m_columns.begin(), m_columns.end(),
                                   [this](const TColumnEh &c) {
                                       return !m_dataSet || !m_dataSet->FindField(c.fieldName);
                                   }),
                    m_columns.end());
    applyColumns();
    markFooterDirty();
    // Ends by putting the view's current cell on the model's current row.
    onDataSetRowChanged(m_model->CurrentRow());
}

void TzdDBGrid::applyColumns()
{
    // While this is set, onSectionMoved and onSectionResized ignore the header changes, so the
    // list is not re-sorted or resized by its own pushes.
    m_applying = true;
    int visual = 0;
    for (const TColumnEh &c : m_columns) {
        // visual counts only mapped entries, so unmapped ones leave no gap; hidden columns still
        // take their visual place.
        if (c.logical < 0 || c.logical >= m_header->count())
            continue;
        const int from = m_header->visualIndex(c.logical);
        if (from != visual)
            m_header->moveSection(from, visual);
        ++visual;
        m_header->resizeSection(c.logical, c.width);
        setColumnHidden(c.logical, !c.visible);
    }
    m_applying = false;
    updateGeometries();
    m_header->viewport()->update();
    m_footer->update();
}

void TzdDBGrid::onSectionMoved()
{
    if (m_applying)
        return;
    // After a user drag, the list takes the header's visual order. The stable sort keeps unmapped
    // entries (INT_MAX) at the end, in their old order.
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [this](const TColumnEh &a, const TColumnEh &b) {
                         const int va = a.logical < 0 ? INT_MAX : m_header->visualIndex(a.logical);
                         const int vb = b.logical < 0 ? INT_MAX : m_header->visualIndex(b.logical);
                         return va < vb;
                     });
    m_footer->update();
}

void TzdDBGrid::onSectionResized(int logical, int newSize)
{
    m_footer->update();
    // Hiding a column resizes it to 0; the stored width is kept, so showing it again restores it.
    if (m_applying || newSize == 0)
        return;
    const int i = columnOfLogical(logical);
    if (i >= 0)
        m_columns[i].width = newSize;
}

void TzdDBGrid::LoadLayout(int layoutId)
{
    ApplyLayoutText(TGridLayoutStore::Load(layoutId));
}

void TzdDBGrid::ApplyLayoutText(const QString &text)
{
    // The columns are always rebuilt from the fields first, so empty text leaves the default
    // columns.
    BuildColumns();
    if (text.isEmpty())
        return;
    QList<TLayoutColumn> layout;
    for (const TColumnEh &c : m_columns)
        layout.append({c.fieldName, c.visible, c.width});
    // ApplyLayoutTo edits the list from the text. Entries it names come first, in its order; the
    // rest follow in their default order. The name match below is case-sensitive.
    ApplyLayoutTo(layout, text);
    QList<TColumnEh> ordered;
    QList<TColumnEh> rest = m_columns;
    for (const TLayoutColumn &l : layout) {
        auto it = std::find_if(rest.begin(), rest.end(),
                               [&](const TColumnEh &c) { return c.fieldName == l.fieldName; });
        if (it == rest.end())
            continue;
        TColumnEh c = *it;
        rest.erase(it);
        // A layout stored before the column lost its meaning does not bring it back.
        const TField *f = m_dataSet ? m_dataSet->FindField(c.fieldName) : nullptr;
        c.visible = l.visible && !(f && hiddenUncaptioned(f));
        c.width = l.width;
        ordered.append(c);
    }
    m_columns = ordered + rest;
    applyColumns();
}

QString TzdDBGrid::GetLayoutText() const
{
    QList<TLayoutColumn> layout;
    for (const TColumnEh &c : m_columns) {
        // Hidden here for want of a caption, not by the clerk: a caption the company gives
        // it meanwhile (another program shows it in every layout) is not undone.
        const TField *f = m_dataSet ? m_dataSet->FindField(c.fieldName) : nullptr;
        layout.append({c.fieldName, c.visible || (f && hiddenUncaptioned(f)), c.width});
    }
    return LayoutTextOf(layout);
}

bool TzdDBGrid::SaveLayout(int layoutId)
{
    return TGridLayoutStore::Save(layoutId, GetLayoutText());
}

bool TzdDBGrid::SetColumnReadOnly(const QString &fieldName, bool readOnly)
{
    const int i = FindColumn(fieldName);
    if (i < 0)
        return false;
    m_columns[i].readOnly = readOnly;
    viewport()->update();
    return true;
}

bool TzdDBGrid::SetColumnReadOnly(const TField *field, bool readOnly)
{
    return field && SetColumnReadOnly(field->FieldName(), readOnly);
}

void TzdDBGrid::SetColumnEllipsis(const QString &fieldName)
{
    const int i = FindColumn(fieldName);
    // A column already marked returns early, so its width is never widened twice.
    if (i < 0 || m_columns.at(i).ellipsis)
        return;
    TColumnEh &c = m_columns[i];
    c.ellipsis = true;
    // A column still at its first width makes room for the button beside its value; a width
    // the user saved stays.
    const TField *f = m_dataSet ? m_dataSet->FindField(fieldName) : nullptr;
    // Example: a default width of 100 with a 16-pixel small icon becomes 124.
    if (f && c.width == columnWidth(f)) {
        const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        c.width += icon + icon / 2;
        if (c.logical >= 0)
            m_header->resizeSection(c.logical, c.width);
    }
}

void TzdDBGrid::SetColumnEllipsis(const TField *field)
{
    if (field)
        SetColumnEllipsis(field->FieldName());
}

void TzdDBGrid::SetFooterSum(const QString &fieldName)
{
    const int i = FindColumn(fieldName);
    if (i < 0)
        return;
    m_columns[i].footerSum = true;
    markFooterDirty();
}

void TzdDBGrid::SetFooterSum(const TField *field)
{
    if (field)
        SetFooterSum(field->FieldName());
}

void TzdDBGrid::SetFooterFormat(const QString &fieldName, const QString &picture)
{
    const int i = FindColumn(fieldName);
    if (i >= 0)
        m_columns[i].footerFormat = picture;
    m_footer->update();
}

// --- sorting and filtering -------------------------------------------------------

void TzdDBGrid::rebuildSortMarks()
{
    m_sortMarks.clear();
    if (!m_dataSet)
        return;
    for (const TSortKey &k : m_dataSet->SortKeys())
        m_sortMarks.append(
            {k.field, k.descending ? TSortMarker::Descending : TSortMarker::Ascending});
    m_header->viewport()->update();
}

void TzdDBGrid::TitleBtnClick(int column)
{
    if (column < 0 || column >= m_columns.size() || !m_columns.at(column).titleButton)
        return;
    if (!m_dataSet || !m_dataSet->Active())
        return;
    // ClickSortTitle derives the new marks from the old ones and the clicked field.
    // ApplySortMarkers writes them to the data set as sort text and repaints the header.
    m_sortMarks = ClickSortTitle(m_sortMarks, m_columns.at(column).fieldName);
    ApplySortMarkers();
}

void TzdDBGrid::ApplySortMarkers()
{
    if (m_dataSet)
        m_dataSet->SetSort(SortTextOf(m_sortMarks));
    m_header->viewport()->update();
}

void TzdDBGrid::FilterByText(const QString &text)
{
    if (!m_dataSet || !m_dataSet->Active())
        return;
    if (text.isEmpty()) {
        m_dataSet->SetFilter(QString());
        m_dataSet->SetFiltered(false);
        return;
    }
    // Any typed character, a wild card's too, is only searched for.
    QStringList clauses;
    // There is one contains clause per shown text field, joined with or, so a row stays when any
    // field holds the text.
    for (const TSearchedField &s : ShownTextFields())
        clauses << TDataSet::FilterContains(s.field->FieldName(), text);
    m_dataSet->SetFilter(clauses.join(QStringLiteral(" or ")));
    m_dataSet->SetFiltered(true);
}

QList<TSearchedField> TzdDBGrid::ShownTextFields() const
{
    QList<TSearchedField> fields;
    // Kept only for visible columns whose field exists, is text and is offerable under its title.
    // A field shown in two columns is listed once, and '|' in the title becomes a space.
    for (const TColumnEh &c : m_columns)
        if (const TField *f = m_dataSet ? m_dataSet->FindField(c.fieldName) : nullptr;
            c.visible && f && IsTextField(*f) && IsOfferable(*f, c.title) &&
            std::none_of(fields.begin(), fields.end(),
                         [f](const TSearchedField &s) { return s.field == f; }))
            fields.append({f, QString(c.title).replace(u'|', u' ')});
    return fields;
}

bool TzdDBGrid::CheckDataSet()
{
    if (!m_dataSet) {
        ShowInfo(QStringLiteral("系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!"));
        return false;
    }
    if (!m_dataSet->Active()) {
        ShowInfo(QStringLiteral("系统提示: 请先打开数据再操作!"));
        return false;
    }
    return true;
}

// --- selection -------------------------------------------------------------------

void TzdDBGrid::SetMultiSelect(bool on)
{
    m_multiSelect = on;
    // Multi-select always switches to whole-row selection; turning it off keeps row selection
    // until SetRowSelect changes it.
    setSelectionMode(on ? ExtendedSelection : SingleSelection);
    if (on)
        setSelectionBehavior(SelectRows);
}

void TzdDBGrid::SetRowSelect(bool on)
{
    setSelectionBehavior(on ? SelectRows : SelectItems);
}

QList<TBookmark> TzdDBGrid::SelectedRows() const
{
    QList<TBookmark> out;
    if (!m_multiSelect || !m_dataSet || !m_dataSet->Active())
        return out;
    QList<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows << i.row();
    // Bookmarks come back in view row order, not in the order the rows were selected.
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
        out << m_dataSet->BookmarkAt(r);
    return out;
}

void TzdDBGrid::SelectBookmarks(const QList<TBookmark> &rows)
{
    if (!m_dataSet || !m_dataSet->Active() || m_model->columnCount() == 0)
        return;
    QItemSelection sel;
    // Every record is checked against the list, and the result replaces the old selection.
    for (int r = 0; r < m_dataSet->RecordCount(); ++r)
        if (rows.contains(m_dataSet->BookmarkAt(r)))
            sel.select(m_model->index(r, 0), m_model->index(r, m_model->columnCount() - 1));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

// --- current row and keys --------------------------------------------------------

void TzdDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    verticalHeader()->viewport()->update();
    if (previous.isValid())
        viewport()->update(visualRect(previous));
    // A move made by onDataSetRowChanged itself, or one within the model's current row, is not
    // sent back to the data set.
    if (m_syncingCurrent || !current.isValid() || current.row() == m_model->CurrentRow())
        return;
    m_model->SetCurrentRow(current.row());
    // If the data set did not move (the model's row is unchanged), the view is put back on the
    // data set's row.
    if (m_model->CurrentRow() != current.row())
        onDataSetRowChanged(m_model->CurrentRow()); // the data set stayed: so does the grid
}

void TzdDBGrid::onDataSetRowChanged(int row)
{
    if (m_syncingCurrent)
        return;
    if (m_rowsChanged) {
        // Rows were just added or removed: the view lays itself out once, after the burst,
        // instead of once per row.
        if (!m_syncScheduled) {
            m_syncScheduled = true;
            // Both flags are cleared before the resync, so the recursive call takes the normal
            // path.
            QTimer::singleShot(0, this, [this] {
                m_syncScheduled = false;
                m_rowsChanged = false;
                onDataSetRowChanged(m_model->CurrentRow());
            });
        }
        return;
    }
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex cur = currentIndex();
    // Already on that row, so the column is left alone.
    if (cur.isValid() && cur.row() == row)
        return;
    // The current column is kept; without one, the first visible mapped column is used.
    int logical = cur.isValid() ? cur.column() : -1;
    if (logical < 0)
        for (const TColumnEh &c : m_columns)
            if (c.visible && c.logical >= 0) {
                logical = c.logical;
                break;
            }
    if (logical < 0)
        return;
    // Guards against currentChanged sending this move back to the data set.
    m_syncingCurrent = true;
    const QModelIndex idx = m_model->index(row, logical);
    selectionModel()->setCurrentIndex(idx, m_multiSelect ? QItemSelectionModel::NoUpdate
                                                         : QItemSelectionModel::ClearAndSelect);
    scrollTo(idx);
    m_syncingCurrent = false;
}

bool TzdDBGrid::HandleKey(QKeyEvent *event)
{
    // Returns true for keys it consumed, so keyPressEvent does not pass them to QTableView. Left
    // and Right step over hidden and unmapped list columns. Up, Down, Page, Home and End move the
    // data set, and the view follows through currentRowChanged.
    const int cur = SelectedIndex();
    switch (event->key()) {
    case Qt::Key_Left:
        for (int i = cur - 1; i >= 1; --i)
            if (m_columns.at(i).visible && m_columns.at(i).logical >= 0) {
                SetSelectedIndex(i);
                break;
            }
        return true;
    case Qt::Key_Right:
        for (int i = cur + 1; i < m_columns.size(); ++i)
            if (m_columns.at(i).visible && m_columns.at(i).logical >= 0) {
                SetSelectedIndex(i);
                break;
            }
        return true;
    case Qt::Key_Up:
        if (m_dataSet && m_dataSet->Active())
            m_dataSet->Prior();
        return true;
    case Qt::Key_Down:
        if (m_dataSet && m_dataSet->Active())
            m_dataSet->Next(); // never appends a row
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // A page is the rows the grid shows, less one so that a row of the last page stays
        // in sight.
        if (m_dataSet && m_dataSet->Active()) {
            const int rowHeight = qMax(1, verticalHeader()->defaultSectionSize());
            // Example: a 300-pixel viewport with 20-pixel rows shows 15 rows, so a page moves 14
            // records.
            const int page = qMax(1, viewport()->height() / rowHeight - 1);
            m_dataSet->MoveBy(event->key() == Qt::Key_PageUp ? -page : page);
        }
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (m_dataSet && m_dataSet->Active()) {
            if (event->key() == Qt::Key_Home)
                m_dataSet->First();
            else
                m_dataSet->Last();
        }
        return true;
    default:
        break;
    }
    // Select-all is reported as used, so it never reaches the table view.
    return event->matches(QKeySequence::SelectAll);
}

void TzdDBGrid::keyPressEvent(QKeyEvent *event)
{
    const bool used = HandleKey(event);
    bool taken = false;
    if (OnKeyDown) {
        // A handler that uses the key accepts it.
        event->ignore();
        OnKeyDown(event);
        taken = event->isAccepted();
    }
    // The table view gets the key only when neither the grid's own handling nor OnKeyDown took it.
    if (used || taken)
        event->accept();
    else
        QTableView::keyPressEvent(event);
}

bool TzdDBGrid::EditorKey(QKeyEvent *event)
{
    const int key = event->key();
    // Only Return, Enter, Up and Down go from the editor to the grid's key handling; every other
    // key stays with the editor.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    keyPressEvent(event);
    return true;
}

QList<TWalkColumn> TzdDBGrid::walkColumns() const
{
    QList<TWalkColumn> out;
    for (const TColumnEh &c : m_columns)
        out.append({c.visible && c.logical >= 0, c.readOnly});
    return out;
}

bool TzdDBGrid::CellEditable(const QModelIndex &index) const
{
    if (m_readOnly || !index.isValid() || !m_dataSet || !m_dataSet->Active())
        return false;
    const TColumnEh *c = ColumnOfLogical(index.column());
    const TField *f = m_model->FieldOfColumn(index.column());
    // Editable only when the grid, the column and the field all allow it and the data set is open.
    return c && f && !c->readOnly && f->CanModify();
}

void TzdDBGrid::CommitEditor()
{
    auto *delegate = qobject_cast<TGridDelegate *>(itemDelegate());
    QWidget *editor = delegate ? delegate->OpenEditor() : nullptr;
    // Commits only while an editor is open; a delegate of another type yields no editor.
    if (EditorOpen() && editor)
        commitData(editor);
}

bool TzdDBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!CellEditable(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

void TzdDBGrid::ClickEditButton(const QModelIndex &index)
{
    emit EditButtonClick(m_model->FieldOfColumn(index.column()));
}

void TzdDBGrid::PrepareCell(const QModelIndex &index, QStyleOptionViewItem &option) const
{
    // Without an OnDrawColumnCell handler, the option stays as the caller prepared it.
    if (!OnDrawColumnCell)
        return;
    TGridCell cell;
    cell.row = index.row();
    // cell.column is the list index, not the model column.
    cell.column = columnOfLogical(index.column());
    cell.field = m_model->FieldOfColumn(index.column());
    cell.selected = option.state & QStyle::State_Selected;
    cell.focused = hasFocus();
    OnDrawColumnCell(cell, option);
}

// Returns true only when every grid of the window whose data set is open could bring it to browse
// mode. EAbort returns false silently; a database error is shown, then false is returned. A null
// window returns true.
bool CommitOpenEditors(QWidget *window)
{
    if (!window)
        return true;
    try {
        for (TzdDBGrid *grid : window->findChildren<TzdDBGrid *>())
            if (TDataSet *ds = grid->DataSet(); ds && ds->Active())
                ds->CheckBrowseMode();
    } catch (const EAbort &) {
        return false;
    } catch (const EDatabaseError &e) {
        ShowInfo(e.message());
        return false;
    }
    return true;
}
