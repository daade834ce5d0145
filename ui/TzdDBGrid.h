#pragma once

#include "core/DataSet.h"
#include "ui/GridRules.h"

#include <QList>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <functional>

class QAction;
class TDataSetModel;
class TGridFooter;
class TGridHeader;
struct TSearchedField;
class TzdPopupMenu;

// One column of a grid: the field it shows and how.
struct TColumnEh
{
    QString fieldName;
    QString title; // the field's label; "组|列" shows on two lines
    bool visible = true;
    int width = 64;
    bool readOnly = false;
    bool ellipsis = false;  // shows a "..." button (EditButtonClick)
    bool footerSum = false; // the footer shows the column's sum
    QString footerFormat;   // number picture of the footer; empty: the field's
    bool titleButton = true;
    int logical = -1; // column of the model; -1 while the data set shows none
};

// What the drawing hook learns of a cell.
struct TGridCell
{
    int row = -1;    // 0-based row of the data set's visible rows
    int column = -1; // grid column (display order)
    TField *field = nullptr;
    bool selected = false;
    bool focused = false; // the grid has the focus
};
// May change the cell's colours or font before it is drawn.
using TDrawColumnCellHook = std::function<void(const TGridCell &, QStyleOptionViewItem &)>;

// The data grid of every list, picker, finder and report window: columns from the data
// set's visible fields, layouts stored per layout id, title-click sorting, a quick filter,
// footer sums, a popup menu with its actions.
class TzdDBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TzdDBGrid(QWidget *owner = nullptr);
    ~TzdDBGrid() override;
    // Made on parent (filling it), bound to the data set, with the layout loaded.
    static TzdDBGrid *CreateIn(QWidget *owner, int layoutId, TDataSet *dataSet, QWidget *parent);
    // The grid through which the clerk sees the data set: the one in the active window,
    // else a shown one, else any; nullptr when none shows it.
    static TzdDBGrid *Showing(const TDataSet *dataSet);

    // --- the data ---------------------------------------------------------------
    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet);
    TDataSetModel *Model() const { return m_model; }
    int LayoutId() const { return m_layoutId; }
    void SetLayoutId(int layoutId); // stores it and loads the layout
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    // No cell can be edited.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // Columns whose caption is only their field's name ("BillId") or an unnamed custom
    // field's placeholder are hidden, now and whenever the columns are made again (the
    // grids of pickers and finders, which show a clerk no keys).
    void HideUncaptionedColumns();

    // --- columns (display order) ------------------------------------------------
    int ColumnCount() const { return int(m_columns.size()); }
    const TColumnEh &Column(int index) const { return m_columns.at(index); }
    TField *ColumnField(int index) const;
    // The last column showing the field (by name, case-insensitive); -1 when none.
    int FindColumn(const QString &fieldName) const;
    int FindColumn(const TField *field) const;
    void SetColumnVisible(int index, bool visible);
    void SetColumnWidth(int index, int width);
    // The selected column (display order) and row.
    int SelectedIndex() const;
    void SetSelectedIndex(int index);

    void BuildColumns();
    void LoadLayout(int layoutId);
    void ApplyLayoutText(const QString &text);
    QString GetLayoutText() const;
    virtual bool SaveLayout(int layoutId);

    bool SetColumnReadOnly(const TField *field, bool readOnly);
    bool SetColumnReadOnly(const QString &fieldName, bool readOnly);
    void SetColumnEllipsis(const TField *field);
    void SetColumnEllipsis(const QString &fieldName);
    void SetFooterSum(const TField *field);
    void SetFooterSum(const QString &fieldName);
    void SetFooterFormat(const QString &fieldName, const QString &picture);

    // --- footer -----------------------------------------------------------------
    int FooterRowCount() const;
    void SetFooterRowCount(int rows);
    // Sums are kept only while the sum list is on.
    bool SumListActive() const { return m_sumListActive; }
    void SetSumListActive(bool active);
    double FooterValue(const QString &fieldName);
    QString FooterText(const QString &fieldName);

    // --- sorting and filtering --------------------------------------------------
    QList<TSortMark> SortMarks() const { return m_sortMarks; }
    void TitleBtnClick(int column);
    void ApplySortMarkers();
    // Rows where a shown text column holds the text; an empty text shows every row.
    void FilterByText(const QString &text);
    // The text columns shown, in their order, titled as the grid titles them: what a search
    // or a filter of the rows goes over.
    QList<TSearchedField> ShownTextFields() const;
    bool CheckDataSet();

    // --- selection --------------------------------------------------------------
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool on);
    void SetRowSelect(bool on);
    QList<TBookmark> SelectedRows() const;
    void SelectBookmarks(const QList<TBookmark> &rows);

    // --- menu and actions -------------------------------------------------------
    TzdPopupMenu *PopupMenuZd() const { return m_popup; }
    QAction *ActionExport() const { return m_actExport; }
    QAction *ActionExport2Excel() const { return m_actExcel; }
    QAction *ActionExport2Html() const { return m_actHtml; }
    QAction *ActionColVisible() const { return m_actColVisible; }
    QAction *ActionTableStyleSave() const { return m_actSave; }
    QAction *ActionSort() const { return m_actSort; }

    // Called after each row changed by the batch update.
    std::function<void()> BatchProc;
    // Every key pressed in the grid, after the grid's own handling.
    std::function<void(QKeyEvent *)> OnKeyDown;
    TDrawColumnCellHook OnDrawColumnCell;

    void SortClick();
    void FilterClick();
    void ExportClick();
    void BatchUpdateClick();
    void PopupButtonClick(QWidget *sender);
    void ApplyBatchValue(TField *field, const QString &value);

    virtual void ExportToExcel();
    virtual void ExportToHtml();
    virtual void SaveToExcelClick();
    virtual void SaveToHtmlClick();
    virtual void SaveLayoutClick();
    virtual void PickColumnsClick();

    // --- for the delegate -------------------------------------------------------
    const TColumnEh *ColumnOfLogical(int logical) const;
    // Whether the cell may be edited now (grid, column and field allow it).
    bool CellEditable(const QModelIndex &index) const;
    virtual void PrepareCell(const QModelIndex &index, QStyleOptionViewItem &option) const;
    // The model columns a view keeps in view over the left of the cells (none while it
    // does not): the footer shows their sums there.
    void SetFooterCovered(std::function<QList<int>()> covered);
    // A key pressed in an open editor that the grid handles (Enter, Up, Down).
    bool EditorKey(QKeyEvent *event);
    // Writes the text of the open cell editor into the row (the editor stays open).
    void CommitEditor();
    bool EditorOpen() const { return state() == EditingState; }
    void ClickEditButton(const QModelIndex &index);

signals:
    // The footer sums changed (after every recalculation that changed one).
    void SumListChanged();
    // The "..." button of a cell was pressed.
    void EditButtonClick(TField *field);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    // The grid's own key handling (arrows); true when the key was used.
    bool HandleKey(QKeyEvent *event);
    int columnOfLogical(int logical) const;
    QModelIndex cellIndex(int row, int column) const;
    QList<TWalkColumn> walkColumns() const;

private:
    void buildMenu();
    // The first width of a field's column, in pixels.
    int columnWidth(const TField *f) const;
    void syncColumns();
    bool hiddenUncaptioned(const TField *f) const;
    void applyColumns();
    void onSectionMoved();
    void onSectionResized(int logical, int newSize);
    void onDataSetRowChanged(int row);
    void markFooterDirty();
    void recalcFooter();
    void layoutFooter();
    void updateRowHeights();
    void rebuildSortMarks();

    TDataSet *m_dataSet = nullptr;
    TDataSetModel *m_model;
    TGridHeader *m_header;
    TGridFooter *m_footer = nullptr;
    TzdPopupMenu *m_popup = nullptr;
    QAction *m_actExport;
    QAction *m_actExcel;
    QAction *m_actHtml;
    QAction *m_actColVisible;
    QAction *m_actSave;
    QAction *m_actSort;
    QList<TColumnEh> m_columns;
    QList<TSortMark> m_sortMarks;
    QHash<QString, double> m_footerValues; // by lower-case field name
    int m_layoutId = 0;
    int m_tag = 0;
    bool m_readOnly = false;
    bool m_hideUncaptioned = false;
    bool m_multiSelect = false;
    bool m_sumListActive = false;
    bool m_footerDirty = true;
    bool m_footerScheduled = false;
    bool m_footerComputed = false;
    bool m_applying = false;
    bool m_syncingCurrent = false;
    bool m_rowsChanged = false; // rows came or went since the view last followed the data set
    bool m_syncScheduled = false;
    int m_cellsWidth = 0; // the viewport's width at the last layout
};

// Before a window's action reads, saves or moves its data: the open cell editors of its
// grids hand over what was typed and the pending rows are posted. False when a row was
// refused (the user has been told).
bool CommitOpenEditors(QWidget *window);
