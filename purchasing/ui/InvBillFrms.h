#pragma once

// The purchase invoice windows (kind 7): the invoice window of the supplier's receipt lines,
// its finder and the picker of the receipt lines no invoice names yet.

#include "purchasing/InvBill2.h"
#include "purchasing/ui/PurchaseFinders.h"
#include "ui/bill/InvoiceBillFrm.h"
#include "ui/bill/PickerParty.h"

class TComboBox;
class TEdit;
class TbuInvPickerFrm;

class TbuInvBillFrm : public TInvoiceBillFrm<TbuInvBill2, TbuInvdlSet, RSupplier>
{
    Q_OBJECT

public:
    explicit TbuInvBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

    // A picked receipt line as a new line; false in state 审核.
    bool AddBuyLine(const RBuyDetail &row);
    TbuInvPickerFrm *Picker() const { return m_picker; }

protected:
    void openPicker(int supplierId) override;
    void followParty(int supplierId) override;
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;

private:
    TbuInvPickerFrm *m_picker = nullptr;
};

// The supplier's receipt lines that no invoice names, returns included, checked or not;
// none without a supplier.
class TbuInvPickerFrm : public TReceiptLinePickerFrm
{
    Q_OBJECT

public:
    explicit TbuInvPickerFrm(QWidget *owner);
    // Reads the lines of the supplier again and shows the picker.
    void Open(int supplierId);
    // The bill's supplier changed: once shown, the picker follows at once.
    void SetSupplier(int supplierId);

private:
    void fill();

    TPickerParty m_supplier;
};

class TbuInvFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TbuInvFinderFrm(QWidget *owner = nullptr);
    TbuInvSet &List() const { return *m_list; }
    const RInvWhere &Where() const { return m_where; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TbuInvSet *m_list;
    RInvWhere m_where;
    TComboBox *m_handman, *m_checks;
    TEdit *m_supplier;
};
