#pragma once

// The line picker of a bill window: a pane of the window under its lines, with an optional
// tree at the left, a search row (the field to search and its value), the grid of
// candidates and 自动隐藏. The clerk shows it (增加明细), hides and sizes it; it is no window
// of its own, so a pick leaves the keyboard in the bill's window and nothing moves under
// the pointer. Each pick hands the current row to the bill window; the pane is made once
// per bill window and reused. A kind states its tree, grid, search fields and how a filter
// and a pick are done; the choices of the search row and 自动隐藏 are kept in the keyvalue
// rows the kind names.

#include "ui/ModalWindow.h"

#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class TzdDBGrid;

// Keyvalue rows of the picker's choices; 0: not kept.
struct TPickerKeys
{
    int searchItem = 0; // Vint, index of the search field
    int searchRow = 0;  // Vbool, "高级搜索"
    int autoHide = 0;   // Vbool, "自动隐藏"; 0: the picker has no such box
    // A pane of its owner's window where the owner has a pane area (else a window of its
    // own that stays open); false: a modal window.
    bool pane = true;
    // The search row always shown, without "高级搜索" to hide it.
    bool searchAlways = false;
    // The caption of one search box over every text column of the grid, always shown,
    // with "..." for the one-field filter; empty: a field to search and its value.
    QString quickSearch{};
    // With 自动隐藏 ticked a pick hides the picker whatever the bill window answered.
    bool hideWhatever = false;
};

class TLinePickerFrm : public TModalWindow
{
    Q_OBJECT

public:
    ~TLinePickerFrm() override;

    QComboBox *cmbItem1() const { return m_item; }
    QLineEdit *edtValue1() const { return m_value; }
    QCheckBox *CheckBox1() const { return m_searchRow; }
    QCheckBox *CheckBox2() const { return m_autoHide; }
    QPushButton *btnFilter1() const { return m_filter; }
    // Hides the pane (nullptr: a window of its own).
    QPushButton *btnHide1() const { return m_hide; }
    TzdDBGrid *Grid() const { return m_grid; }

    // Shows the pane in its owner's window and puts the keys into it.
    void ShowPicker();
    // Hides the pane, the keys going back to the lines when it had them.
    void HidePicker();
    // Whether it is a pane of its owner's window (not a window of its own).
    bool IsPane() const { return m_docked; }
    // The grid's current row to the bill window (double click, Enter).
    virtual void PickCurrent();
    // Rebuilds the filter from the tree, the search field and the value.
    void ApplyFilter();
    // Empties the search and drops the one-field filter: no search outlives the picker's
    // closing or its bill window's save.
    void ClearSearch();
    // Reads again the rows that change with the owner's saves (open quantities, lines not
    // yet taken); the owner calls it after each save.
    virtual void Reread() {}
    void CheckBox1Click();
    // The chosen source (0: the first); choosing one shows its grid and search fields,
    // keeping the search field when the new list has one of that caption.
    int Page() const { return m_page; }
    void ChoosePage(int page);

protected:
    TLinePickerFrm(QWidget *owner, const QString &name, const TPickerKeys &keys);
    // The kind calls it once its tree (may be nullptr) and grid exist; `source` is the
    // caption of the first source of the rows.
    void InitPicker(QWidget *tree, TzdDBGrid *grid, const QString &source,
                    const QStringList &searchItems);
    // A further source with its own grid and search fields, chosen by its radio button
    // (`name`); the first source stays chosen.
    void AddPage(const QString &name, const QString &source, TzdDBGrid *grid,
                 const QStringList &searchItems);
    // After a source was chosen, before its filter is applied.
    virtual void pageChosen(int) {}
    // A picker of pages that make their grids when first shown: `body` holds the pages,
    // `sources` are the radio buttons that choose them. The grids come later (AttachGrid,
    // SetCurrentGrid).
    void InitPicker(QWidget *tree, QWidget *body, const QList<QRadioButton *> &sources);
    // A grid whose double click and Enter pick.
    void AttachGrid(TzdDBGrid *grid) { hookGrid(grid); }
    // The grid that picks, searches and drops its menu, with its search fields.
    void SetCurrentGrid(TzdDBGrid *grid, const QStringList &searchItems);

    // The filter of the kind: its tree's selection, and the search field (-1: none, or
    // every text column with a quick search) with the value.
    virtual void applyFilter(int searchItem, const QString &value) = 0;
    // Hands the current row over; true when the bill window took it. Not called on an
    // empty grid.
    virtual bool pickCurrent() = 0;

    // A check box in the top row at `position` that shows or hides the category tree as
    // the shared setting says; every click writes the setting back.
    QCheckBox *AddTreeToggle(QWidget *tree, const QString &name, const QString &caption,
                             int position);
    // The rows above and below the grid, for a kind's own buttons and boxes; the splitter
    // holding the tree and the grid, for a panel beside them.
    QHBoxLayout *TopRow() const { return m_top; }
    QHBoxLayout *BottomRow() const { return m_bottom; }
    QSplitter *Splitter() const { return m_splitter; }

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Opens the search row when closed and puts the focus in the value box.
    void focusSearch();
    // Where the keys go when the picker comes up: the value box of the search row (the grid
    // while the row is closed).
    void focusEntry();
    void saveChoices();
    void placeBody(QWidget *tree, QWidget *body);
    void initChoices();
    void hookGrid(TzdDBGrid *grid);

    struct TPage
    {
        QRadioButton *button;
        TzdDBGrid *grid;
        QStringList items;
    };
    QList<TPage> m_pages;
    int m_page = 0;

    TPickerKeys m_keys;
    bool m_docked = false; // a pane of its owner's window
    QSplitter *m_splitter;
    QHBoxLayout *m_top, *m_bottom;
    QWidget *m_panel2;
    QRadioButton *m_source;
    QCheckBox *m_searchRow;
    QCheckBox *m_autoHide = nullptr;
    QPushButton *m_menu;
    QPushButton *m_filter = nullptr;
    QPushButton *m_hide = nullptr;
    QComboBox *m_item;
    QLineEdit *m_value;
    TzdDBGrid *m_grid = nullptr;
};
