#pragma once

// The purchase receipt (kind 1) and quality-check (kind 8) windows: kinds of the bill
// window scheme that state their header, line rules and line sources.

#include "core/Messages.h"
#include "core/Variants.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/PurchaseLineSets.h"
#include "ui/bill/DocBillFrm.h"

#include <functional>

class QPushButton;
class TBuyPickerFrm;
struct RbuOrderProgress;
class TbuQualiPickerFrm;
class TComboBox;
class TzdEdit;
struct RWare;

class TBuyBillFrm : public TDocBillFrm<TBuyBill2, TBuydlSet>
{
    Q_OBJECT

public:
    explicit TBuyBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

    // A picked ware as a new line without quantity; false in state 审核.
    bool AddWareLine(const RWare &ware);
    // A plan line at its planned quantity, naming the line; false in state 审核.
    bool AddPlanLine(const RPlanProgress &row);
    // An order line at its open quantity and price, naming the order line and its sources;
    // false in state 审核.
    bool AddOrderLine(const RbuOrderProgress &row);
    TBuyPickerFrm *Picker() const { return m_picker; }
    // Whether the line set should take a rate typed in the header.
    void TaxRateChanged();
    // 生成检验: a new quality check of this checked receipt in its own window.
    void btnQuality1Click();

protected:
    void writeHeader(const RBuy &bill) override;
    void readHeader(RBuy &bill) const override;
    void newDefaults(RBuy &bill) const override;
    QList<QWidget *> requiredControls() const override;
    QString lineFindings() const override;
    bool mayAddLines() override;
    bool mayDeleteLine() override;
    // A receipt receiving beyond the order lines it names is stored only when the clerk
    // says so.
    bool confirmSave() override;
    void pickLines() override;
    void generateBill() override { btnQuality1Click(); }
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;

private:
    bool addLine(RBuydl line);
    TComboBox *m_dept, *m_type, *m_supplier, *m_buyman;
    TzdEdit *m_taxRate;
    TBuyPickerFrm *m_picker = nullptr;
    QHash<int, double> m_overAccepted; // what the clerk agreed to before this save
};

class TbuQualiBillFrm : public TDocBillFrm<TQuaBill2, TQuadlSet>
{
    Q_OBJECT

public:
    explicit TbuQualiBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

    // A receipt line as a new check line; false in state 审核.
    bool AddArrivalLine(const RBuyDetail &row);
    TbuQualiPickerFrm *Picker() const { return m_picker; }

protected:
    void writeHeader(const RQua &bill) override;
    void readHeader(RQua &bill) const override;
    void newDefaults(RQua &bill) const override;
    QList<QWidget *> requiredControls() const override;
    QString lineFindings() const override;
    void pickLines() override;
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;

private:
    TComboBox *m_handman;
    TzdEdit *m_total;
    TbuQualiPickerFrm *m_picker = nullptr;
};

// Whether a department is chosen; otherwise says so and puts the focus on its combo.
bool DeptChosen(TComboBox *dept);
// Whether the current line may go; otherwise tells which documents name it.
template <class Set> bool LineMayGo(Set &lines)
{
    QString msg;
    if (lines.CanDeleteLine(msg))
        return true;
    ShowInfo(msg);
    return false;
}
// The ware's texts on a line.
void SetWareTexts(RWareTexts &texts, const RWare &ware);

// The line findings of a receipt: the 1-based numbers of lines without quantity.
QString BuyLineFindings(const QList<QVariant> &quantities);
// The same over a window's line set.
template <class Set> QString BuyLineFindings(const Set &set)
{
    QList<QVariant> q;
    for (const auto &l : const_cast<Set &>(set).AsDatas())
        q << l.Qty;
    return BuyLineFindings(q);
}
// The line findings of a check: no lines, and every ordered pair naming one receipt line.
QString QuaLineFindings(const QList<int> &receiptLines);
