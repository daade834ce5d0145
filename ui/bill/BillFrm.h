#pragma once

// The one bill window: header box, line grid, the toolbar actions and the five states of
// BillScheme.h. A kind states its store operations over its own record (see DocBillFrm.h),
// its header controls and checks; everything else is done here once.

#include "ui/TaFrm.h"
#include "ui/bill/BillScheme.h"

#include <QHash>
#include <QList>
#include <functional>

class QAction;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolBar;
class TBillFinderFrm;
class TPaneArea;
class TDataSet;
class TzdBillGrid;
class TzdDateTimePicker;
class TzdEdit;
class TComboBox;

struct TBillKind
{
    QString title;       // 入库单
    int newRight = 0;    // New and Copy
    int reportGroup = 0; // print group, and grid layout unless layoutId names another
    int layoutId = 0;    // the line grid's layout; a style stored under reportGroup still reads
    int priceRule = 0;   // line price source
    bool checkQty = true;
    bool uniqueWares = false; // a ware once per bill unless setting 2040 allows more
    // 复制 offered: a kind whose lines settle or check others offers none (a copy would do
    // it twice).
    bool copy = true;
    bool generate = false;                                // the follow-up button of a checked bill
    QString generateText;                                 // its caption
    QString generateName = QStringLiteral("btnTakeout1"); // and object name
    QStringList readOnly; // grid columns besides the ones every bill has read-only
    QStringList sums;     // footer sums
    // Once its finder was shown, Prior and Next walk only the finder's list: on an empty or
    // never queried list they do nothing.
    bool finderOnly = false;
    // The finder serves one search at a time: its criteria are blank whenever it opens (the
    // list stays), and at either end of its list Prior and Next go on in the store's order.
    bool finderPerSearch = false;
    bool userCode = true;                       // the header's own number (单号)
    QString entryField = QStringLiteral("Qty"); // the cell typed next on a picked line
    // A bill not found, a delete by another than its maker and a failed delete are told in
    // warning boxes (not information boxes).
    bool warnRefusals = false;
    QString notMaker = QStringLiteral("对不起, 您不是该单据的编制人,不允许删除.");
};

// The store operations of a kind over the bill its window holds, stated over the kind's own
// record (see DocBillFrm.h).
struct TBillStore
{
    std::function<bool(int id)> loadHeld; // reads into the held bill; found or not
    std::function<void()> displayHeld;    // header and lines of the held bill
    std::function<void()> displayBlank;   // an empty bill
    std::function<void(bool copy)> displayNew;
    std::function<int()> heldId;
    std::function<bool()> heldChecked;
    std::function<QString()> heldBillman;
    std::function<QString()> heldCode;
    // Builds the bill from the window (from the held one in state 1), runs the kind's
    // checks, saves; false with the message of the refusal (empty: already told).
    std::function<bool(QString &msg)> saveBill;
    // Whether a later document stops the delete; the reason in `msg` when it does.
    std::function<bool(QString &msg)> canDeleteHeld;
    std::function<bool(QString &msg)> deleteHeld;
    std::function<bool()> toggleHeld;
    // The bill before (way < 0) or after bill `fromId` by number, 0 for none.
    std::function<int(int fromId, int way)> neighbourId;
};

class TBillFrm : public TaFrm
{
    Q_OBJECT

public:
    ~TBillFrm() override;

    int BillState() const { return m_state; }
    void SetBillState(int state);
    // Whether the clerk changed the bill since it was shown, saved or cancelled (a copied
    // or generated bill counts as changed: nothing of it is stored yet).
    bool Touched() const { return m_touched; }
    void SetTouched(bool touched) { m_touched = touched; }
    const TBillKind &Kind() const { return m_kind; }
    // The splitter under the header that holds the lines and, below them, the line picker.
    TPaneArea *Panes() const { return m_panes; }
    TzdBillGrid *Grid() const { return m_grid; }
    TDataSet *LineData() const { return m_lines; }

    // Why no line may be added to the bill now, empty when lines may be added: a checked bill
    // or none shown takes none, nor one whose header names what the operator has no right
    // to change. The picker panes follow it.
    QString LineRefusal() const;
    // Tells why and hides the pickers where no line may be added; whether it refused.
    bool RefuseLines();

    // Reads the bill; not found: the not-found message and false.
    bool LoadBill(int id);
    void ClearBill();

    void NewAction1Execute();
    void CopyAction1Execute();
    void SaveAction1Execute();
    void CancelAction1Execute();
    void DropAction1Execute();
    void CheckAction1Execute();
    void UnchkAction1Execute();
    void PrintAction1Execute();
    void PriorAction1Execute();
    void NextAction1Execute();
    void FindAction1Execute();
    void DetailsAddAction1Execute();
    void DetailsDeleteAction1Execute();
    void DetailsPropAction1Execute();
    void EditCtrlChanged();

protected:
    // Typing goes next into the kind's entry cell of the current line (a line just picked):
    // the window asks to be the active one and the editor opens there once it is; behind a
    // modal window, once that has closed, or when the user comes back to the window.
    void FocusGrid();
    TBillFrm(QWidget *owner, const QString &name, const TBillKind &kind);
    // The kind calls it at the end of its constructor, once the header and lines exist
    // (nullptr: a one-row kind, without grid and line buttons).
    void InitBill(TDataSet *lines);

    // --- header building for the kinds ----------------------------------------------
    TComboBox *AddCombo(const QString &name, const QString &label, const QString &caption, int row,
                        int column);
    TzdEdit *AddEdit(const QString &name, const QString &caption, int row, int column);
    // A date with a check box (unchecked: no date).
    TzdDateTimePicker *AddDate(const QString &name, const QString &caption, int row, int column);
    // A "..." button of the header (disabled with it) that runs `pick`.
    QPushButton *AddPickButton(const QString &name, int row, int column,
                               const std::function<void()> &pick);
    // The same button in the control's own cell, right of it, where the next column is taken.
    QPushButton *AddPickButtonTo(QWidget *control, const QString &name,
                                 const std::function<void()> &pick);
    QLabel *LabelOf(QWidget *control) const;
    // The header's texts stop at the width of their column in the table the kind stores its
    // header in: edtX1 or the editable cmbX1 edits column X unless bound to another here
    // (before the bill is shown).
    void SetHeaderTable(const QString &table) { m_headerTable = table; }
    void BindColumn(QWidget *control, const QString &column) { m_columns.insert(control, column); }
    QGroupBox *GroupBox1() const { return m_header; }
    TzdDateTimePicker *edtBizDate1() const { return m_bizDate; }
    TzdEdit *edtUserCode1() const { return m_userCode; }
    TzdEdit *edtNote1() const { return m_note; }
    QLabel *txtCode1() const { return m_code; }
    void DisplayStamps(const QString &billman, const QVariant &billTime, const QString &checkman,
                       const QVariant &checkTime);
    // Header and lines written by the program, not the user: no state change.
    struct TQuiet
    {
        explicit TQuiet(TBillFrm *frm);
        ~TQuiet();
        TBillFrm *frm;
        bool was;
    };

    // --- the kind's store -----------------------------------------------------------
    TBillStore m_store;
    virtual void printHeld() = 0;

    // --- the kind's checks and lines ------------------------------------------------
    virtual QList<QWidget *> requiredControls() const = 0;
    // Findings before the line checks (warehouse rights), each beginning "\r\n".
    virtual QString headerFindings() const { return {}; }
    // The line findings of Save, each beginning "\r\n" (by default no lines, quantities
    // and repeated wares as the kind says).
    virtual QString lineFindings() const;
    // The kind's last word once the findings passed, before the save's transaction: it may
    // ask the user; false leaves the bill unsaved.
    virtual bool confirmSave() { return true; }
    // Whether the current line may be removed; the kind tells the user when not.
    virtual bool mayDeleteLine() { return true; }
    // The refusal text of Check, empty when it may go on.
    virtual QString checkFindings() const { return {}; }
    // May lines be added now; the kind tells the user and moves the focus when not.
    virtual bool mayAddLines() { return true; }
    // The kind's refusals of rights over what the header names, each beginning "\r\n"
    // (those of its save); lines follow them.
    virtual QString lineRightFindings() const { return {}; }
    virtual void pickLines() = 0;
    // 货物属性 of a line's ware: its properties over every warehouse by default.
    virtual void showLineWare(int wareId);
    virtual void generateBill() {}
    // The kind's finder, made on the first Find with the window as owner (nullptr: none).
    virtual TBillFinderFrm *makeFinder() { return nullptr; }
    // Find, and the bill one step (by < 0: back) from bill `fromId` in the browsing order:
    // the finder's list once there is one, else the store's Id order; 0 when none.
    virtual void showFinder();
    virtual int stepInOrder(int fromId, int by);
    TBillFinderFrm *Finder() const { return m_finder; }

    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

    QString StateCaption() const;
    QList<TLineFacts> LineFacts() const;
    bool LinesLoading() const { return m_quiet; }

    // A header figure derived from the lines (合计) is written by `show` from LineSum, the
    // footer's sums, which follow every edit of a line, the one being typed too; it runs
    // now and whenever those sums change, whatever changed them. `show` writes nothing else.
    void FollowLineSums(const std::function<void()> &show);
    // The footer's sum of a line field; reading it leaves the line being edited as it is.
    double LineSum(const QString &field) const;
    // The same as the field shows an amount (0.00).
    QString LineSumText(const QString &field) const;

private:
    void buildActions();
    void limitHeaderTexts();
    // 上一单 (by < 0) and 下一单: the next bill of the browsing order that can be loaded.
    void walk(int by);
    // Reads and shows the bill; false, without a word, when it is not found.
    bool showStored(int id);
    // The editor open on the entry cell of the current line, its text selected.
    void openLineEntry();
    // The same while the entry waits and the window is in front with the focus in the grid.
    void openEntryInFront();
    void displayHeldKeepingPlace();
    // Another bill shown (loaded, new, copied, saved, cancelled, closed): the pickers offer
    // what a fresh window's would, their searches ended and their rows read again.
    void startPickersAnew();
    void setEditable(bool editable);
    // The picker panes hidden, the keys back in the lines, where no line may be added.
    void followLineRefusal();
    bool checkRequired();
    static bool hasChoices(QWidget *control);
    QPushButton *pickButtonBeside(QWidget *control) const;
    // A refusal in the box the kind tells its refusals in (a warning box shows `lead`
    // before the text).
    void tellRefusal(const QString &text, const QString &lead = {}) const;

    TBillKind m_kind;
    int m_state = bsClosed;
    bool m_quiet = false;
    bool m_touched = false;
    TDataSet *m_lines = nullptr;
    TzdBillGrid *m_grid = nullptr;
    QToolBar *m_toolBar = nullptr;
    QGroupBox *m_header = nullptr;
    QGridLayout *m_headerGrid = nullptr;
    TPaneArea *m_panes = nullptr;
    QWidget *m_panel1 = nullptr;
    QWidget *m_panel2 = nullptr;
    QWidget *m_pnlBill = nullptr;
    QWidget *m_panel3 = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_billman = nullptr, *m_billTime = nullptr, *m_checkman = nullptr,
           *m_checkTime = nullptr;
    TzdDateTimePicker *m_bizDate = nullptr;
    TzdEdit *m_userCode = nullptr, *m_note = nullptr;
    QPushButton *m_generate = nullptr;
    TBillFinderFrm *m_finder = nullptr;
    bool m_finderOrder = false;  // Prior and Next walk the finder's list
    bool m_entryPending = false; // FocusGrid waits for the window to come to the front
    QString m_headerTable;
    QHash<QWidget *, QString> m_columns;
};
