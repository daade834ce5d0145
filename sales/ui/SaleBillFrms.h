#pragma once

// The sale (kind 10) and sales invoice (kind 15) windows: kinds of the bill window scheme.
// A sale's total takes off the allowance and adds the freight; its lines come from wares or
// from the open order lines of its client. An invoice's lines are sale lines of its client.

#include "sales/ui/SalesBillScheme.h"
#include "ui/bill/InvoiceBillFrm.h"

class TSaleFinderFrm;
class TSalePickerFrm;
class TSlInvPickerFrm;
struct RSaleDetail;

class TSaleBillFrm : public TSalesBillFrm<TSaleBill, TSaledlSet>
{
    Q_OBJECT

public:
    explicit TSaleBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

    // An open order line of the header's client as a new line, its open quantity in the
    // line's unit; a line of another client is refused with a warning.
    bool AddOrderLine(const ROrderProgress &row);
    // 合计: the lines' amounts less the allowance plus the freight (empty for 0).
    void ShowTotal() override;
    TSalePickerFrm *Picker() const { return m_salePicker; }

protected:
    void writeHeader(const RSale &bill) override;
    void readHeader(RSale &bill) const override;
    void newDefaults(RSale &bill) const override;
    QList<QWidget *> requiredControls() const override;
    bool mayDeleteLine() override;
    // Every line needs a quantity, as in the other document windows.
    QString lineFindings() const override;
    // A sale delivering beyond the order lines it names is stored only when the clerk says so.
    bool confirmSave() override;
    void pickLines() override;
    QVariant newLinePrice(const RWare &ware) const override;
    int priceRule() const override;
    typename TSaleBill::SaveCheck saveCheck() override;
    TBillFinderFrm *makeFinder() override;
    int printGroup() const override { return 1; }

private:
    TComboBox *m_type, *m_conveyancer;
    TzdEdit *m_transcosts, *m_transcode, *m_discount;
    TSalePickerFrm *m_salePicker = nullptr;
    QHash<int, double> m_overAccepted; // what the clerk agreed to before this save
};

class TSlInvBillFrm : public TInvoiceBillFrm<TSlInvBill, TSlInvdlSet, RClient>
{
    Q_OBJECT

public:
    explicit TSlInvBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

    // A picked sale line as a new invoice line; false in state 审核.
    bool AddSaleLine(const RSaleDetail &row);
    TSlInvPickerFrm *Picker() const { return m_picker; }

protected:
    void readHeader(RSlInv &bill) const override;
    void openPicker(int clientId) override;
    void followParty(int clientId) override;
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;

private:
    TSlInvPickerFrm *m_picker = nullptr;
};
