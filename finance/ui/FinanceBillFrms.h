#pragma once

// The settlement windows: payment (kind 2), other payables (3), receipt (11), other
// receivables (12) and expenses (16), kinds of the bill window scheme; their finders and
// the pickers of open documents.

#include "core/docs/ListStep.h"
#include "finance/FinanceBills.h"
#include "purchasing/PurchaseRecords.h"
#include "ui/ModalWindow.h"
#include "ui/bill/BillFinderFrm.h"
#include "ui/bill/DocBillFrm.h"
#include "ui/bill/LinePickerFrm.h"
#include "ui/bill/PickerParty.h"

#include <functional>
#include <memory>

class QPushButton;
class QRadioButton;
class TBuyGathering;
class TSaleGathering;
class TComboBox;
class TDBGrid;
class TzdDateTimePicker;
class TzdDBGrid;
class TzdEdit;

// --- finance bill finder -----------------------------------------------------------------

// The date-range finder of the receipt, other-receivables and expense windows, over a
// finder the caller or the dialog keeps.
class TFnBillFinderFrm : public TModalWindow
{
    Q_OBJECT

public:
    explicit TFnBillFinderFrm(QWidget *owner = nullptr);
    ~TFnBillFinderFrm() override;

    IBillFinder *Finder = nullptr;
    std::function<bool(int id)> OnOpen;
    void SetDataSet(TDataSet *dataSet);
    void SetGridId(int gridId);
    TDBGrid *DBGrid1() const { return m_grid; }

    // A one-off dialog over a finder the caller keeps, with its list and layout.
    static void Execute(IBillFinder *finder, TDataSet *dataSet,
                        const std::function<bool(int)> &onOpen, int gridId);

    void Button2Click(); // 查询
    void Button3Click(); // 重置
    void btnOk1Click();  // 打开

private:
    TzdDateTimePicker *m_begin, *m_end;
    TDBGrid *m_grid;
};

// The receipt and expense dialogs keep their own finder.
class TReceiptFinderFrm : public TFnBillFinderFrm
{
    Q_OBJECT

public:
    explicit TReceiptFinderFrm(QWidget *owner = nullptr);
    TReceiptFinder &List() { return m_finder; }

private:
    TReceiptFinder m_finder;
};

class TOutlayFinderFrm : public TFnBillFinderFrm
{
    Q_OBJECT

public:
    explicit TOutlayFinderFrm(QWidget *owner = nullptr);
    TOutlayFinder &List() { return m_finder; }

private:
    TOutlayFinder m_finder;
};

// The finder dialog a window makes on its first Find (owned by the window) and keeps: its
// list is then the window's browsing order.
template <class Dlg> class TKeptFnFinder
{
public:
    void Show(QWidget *owner, const std::function<bool(int)> &open)
    {
        if (!m_dlg) {
            m_dlg = new Dlg(owner);
            m_dlg->OnOpen = open;
        }
        m_dlg->ShowModal();
    }
    IBillFinder *Finder() const { return m_dlg ? &m_dlg->List() : nullptr; }

private:
    Dlg *m_dlg = nullptr;
};

// Whether a finder's list is the browsing order of Prior and Next: once a bill was opened
// from it. A finder closed without opening one leaves the browsing where it was: on the
// bill shown, in the list when the list holds it, else in Id order.
class TFnFinderOrder
{
public:
    // The open call-back to give the finder: the load, noting that a bill came from it.
    std::function<bool(int)> Opener(std::function<bool(int)> load);
    // After each showing of the finder, with the bill now shown.
    void Closed(IBillFinder *finder, int heldId);
    // The bill before (by < 0) or after bill `fromId` (see StepOverList); the store's
    // neighbour when the list is not the order.
    int Step(IBillFinder *finder, int fromId, int by, const TStoreNeighbour &byStore) const;

private:
    bool m_on = false, m_opened = false;
};

// --- payment ---------------------------------------------------------------------------

class TPaymentFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TPaymentFinderFrm(QWidget *owner = nullptr);
    TPaymentSet &List() const { return *m_list; }
    // The bill before (after) Doc over the list (see StepOverList); loaded into Doc.
    bool PriorDocument(RPayment &doc);
    bool NextDocument(RPayment &doc);

protected:
    void openList(bool fromControls, int top) override;

private:
    TPaymentSet *m_list;
};

// The pickers of documents still open: a read-only list of one kind, searched by number,
// 选入 and 调出单据 (the document behind the row, by its bill kind). They list the bill's
// party's documents that the bill's direction settles, and follow both as they change.
class TOpenBillsPickerFrm : public TLinePickerFrm
{
    Q_OBJECT

public:
    ~TOpenBillsPickerFrm() override;

    // Reads the party's open documents for a bill of direction `sign` (1 or -1) and shows
    // the picker.
    void Run(int partyId, int sign);
    // The bill's party or direction changed: once shown, the picker follows at once.
    void SetParty(int partyId, int sign);
    // After a save of the window: what it settled is no longer open.
    void Reread() override;
    // What the bill on screen takes of each document beyond what its stored self took: the
    // rows count the bill as it stands (see Recount).
    std::function<TSettledByDocument()> Beyond;
    // The bill's lines changed: the rows' figures follow, as read less Beyond().
    void Recount();

protected:
    TOpenBillsPickerFrm(QWidget *owner, const QString &name, const QString &title,
                        const QString &source, TDataSet *rows, int layoutId, int billKind);
    void applyFilter(int searchItem, const QString &value) override;
    // The rows of the party and direction held.
    virtual void fill() = 0;

    TDataSet *m_list; // owned, freed after the grid lets go of it
    TzdDBGrid *m_grid;
    TPickerParty m_party;
    TOpenFigures m_figures; // as read, before the bill on screen counts

private:
    void refill();

    std::unique_ptr<TDataSet> m_owned;
};

// The supplier's purchase receipts that are still open.
class TPayPickerFrm : public TOpenBillsPickerFrm
{
    Q_OBJECT

public:
    explicit TPayPickerFrm(QWidget *owner);

    // The payment window's line adding; true: the receipt was taken.
    std::function<bool(const RBuyGathering &)> OnPick;
    TBuyGathering &Rows() const { return *m_rows; }

protected:
    bool pickCurrent() override;
    void fill() override;

private:
    TBuyGathering *m_rows;
};

// The header that payments and receipts share beside their partner and direction: the
// amounts outside the lines, department, account, handler and the read-only total, which
// follows the two amounts.
template <class Store, class TLineSet> class TSettleBillFrm : public TDocBillFrm<Store, TLineSet>
{
protected:
    using TDocBillFrm<Store, TLineSet>::TDocBillFrm;
    using Line = typename decltype(Store::Bill::Lines)::value_type;
    void addSettleFields(const std::function<void()> &amountsChanged);
    // What the lines on screen (direction `sign`) take of each document beyond what the
    // stored bill shown took of it; a new bill has no stored self. One owner for the pane's
    // figures and a pick's proposal.
    TSettledByDocument takenBeyondStored(int sign, QVariant Line::*document,
                                         const QString &field) const;
    // The picker's rows follow the bill's lines, whatever changed them (a pick, a typed
    // amount, a line removed, another bill shown), counted by `beyond`.
    void followInPicker(TOpenBillsPickerFrm *picker,
                        const std::function<TSettledByDocument()> &beyond);

    TComboBox *m_dept = nullptr, *m_bank = nullptr, *m_handman = nullptr;
    TzdEdit *m_prefund = nullptr, *m_otherFund = nullptr, *m_total = nullptr;
};

class TPayBillFrm : public TSettleBillFrm<TPaymentSet, TPaymentdlSet>
{
    Q_OBJECT

public:
    explicit TPayBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

    // A picked receipt as a new line settling what the bill leaves open of it; false in
    // state 审核.
    bool AddBuyLine(const RBuyGathering &row);
    void UpdateTotal();
    TPayPickerFrm *Picker() const { return m_picker; }

protected:
    void writeHeader(const RPayment &bill) override;
    void readHeader(RPayment &bill) const override;
    void newDefaults(RPayment &bill) const override;
    QList<QWidget *> requiredControls() const override;
    QString lineFindings() const override;
    bool mayAddLines() override;
    void pickLines() override;
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;
    int stepInOrder(int fromId, int by) override;

private:
    TComboBox *m_supplier, *m_sign;
    TPayPickerFrm *m_picker = nullptr;
};

// --- receipt ---------------------------------------------------------------------------

// The client's sales that are still open; it stays open for further picks.
class TReceiptPickerFrm : public TOpenBillsPickerFrm
{
    Q_OBJECT

public:
    explicit TReceiptPickerFrm(QWidget *owner);

    std::function<bool(const RReceiptdl &)> OnPick;
    TSaleGathering &Rows() const { return *m_rows; }

protected:
    bool pickCurrent() override;
    void fill() override;

private:
    TSaleGathering *m_rows;
};

class TReceiptBillFrm : public TSettleBillFrm<TReceiptBill, TReceiptdlSet>
{
    Q_OBJECT

public:
    explicit TReceiptBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

    // A picked sale as a new line settling what the bill leaves open of it (the picked
    // 本次结算 clears its open balance as stored); false in state 审核.
    bool AddSaleLine(const RReceiptdl &line);
    // The direction chosen now: -1 for 退回, else 1.
    int HeldSign() const;
    void UpdateTotal();
    TReceiptPickerFrm *Picker() const { return m_picker; }

protected:
    void writeHeader(const RReceipt &bill) override;
    void readHeader(RReceipt &bill) const override;
    void newDefaults(RReceipt &bill) const override;
    QList<QWidget *> requiredControls() const override;
    QString lineFindings() const override;
    bool mayAddLines() override;
    void pickLines() override;
    void printHeld() override;
    void showFinder() override;
    int stepInOrder(int fromId, int by) override;

private:
    // The client chosen, -1 when none.
    int heldClient() const;

    TComboBox *m_client;
    QRadioButton *m_in, *m_back;
    TKeptFnFinder<TReceiptFinderFrm> m_finder;
    TFnFinderOrder m_order;
    TReceiptPickerFrm *m_picker = nullptr;
};

// --- one-row bills ---------------------------------------------------------------------

class TShldoutFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TShldoutFinderFrm(QWidget *owner = nullptr);
    TShldoutSet &List() const { return *m_list; }
    bool PriorDocument(RShldout &doc);
    bool NextDocument(RShldout &doc);

protected:
    void openList(bool fromControls, int top) override;

private:
    TShldoutSet *m_list;
    TComboBox *m_supplier, *m_item, *m_dept;
};

class TShldoutBillFrm : public TDocBillFrm<TShldoutSet, TNoLines>
{
    Q_OBJECT

public:
    explicit TShldoutBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

protected:
    void writeHeader(const RShldout &bill) override;
    void readHeader(RShldout &bill) const override;
    void newDefaults(RShldout &bill) const override;
    QList<QWidget *> requiredControls() const override;
    void pickLines() override {}
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;
    int stepInOrder(int fromId, int by) override;

private:
    TComboBox *m_supplier, *m_item, *m_handman, *m_sign, *m_dept;
    TzdEdit *m_fund;
};

class TShldinBillFrm : public TDocBillFrm<TShldinBill, TNoLines>
{
    Q_OBJECT

public:
    explicit TShldinBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);
    TShldinFinder *Finder() const { return m_finder.get(); }

protected:
    void writeHeader(const RShldin &bill) override;
    void readHeader(RShldin &bill) const override;
    void newDefaults(RShldin &bill) const override;
    QList<QWidget *> requiredControls() const override;
    void pickLines() override {}
    void printHeld() override;
    void showFinder() override;
    int stepInOrder(int fromId, int by) override;

private:
    TComboBox *m_client, *m_item, *m_handman, *m_dept;
    QRadioButton *m_up, *m_down;
    TzdEdit *m_fund;
    std::unique_ptr<TShldinFinder> m_finder;
    TFnFinderOrder m_order;
};

class TOutlayBillFrm : public TDocBillFrm<TOutlayBill, TNoLines>
{
    Q_OBJECT

public:
    explicit TOutlayBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

protected:
    void writeHeader(const ROutlay &bill) override;
    void readHeader(ROutlay &bill) const override;
    void newDefaults(ROutlay &bill) const override;
    QList<QWidget *> requiredControls() const override;
    void pickLines() override {}
    void printHeld() override;
    void showFinder() override;
    int stepInOrder(int fromId, int by) override;

private:
    TComboBox *m_item, *m_handman, *m_bank, *m_client, *m_saleman, *m_dept, *m_sign;
    TzdEdit *m_fund;
    TKeptFnFinder<TOutlayFinderFrm> m_finder;
    TFnFinderOrder m_order;
};
