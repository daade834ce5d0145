#pragma once

// The receipt and quality-check finders (kinds of the bill finder) and the arrival-line
// picker of the check window (a kind of the line picker).

#include "purchasing/PurchaseRecords.h"
#include "ui/bill/BillFinderFrm.h"
#include "ui/bill/LinePickerFrm.h"

#include <functional>

class TAppSet;
class TBuyBillSums;
class TPlanSet;
class TBuyDetails;
class TComboBox;
class TEdit;
class TQuaSet;
class TQuaWhere;
class TzdDBGrid;
class TzdEdit;

class TBuyFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TBuyFinderFrm(QWidget *owner = nullptr);
    TBuyBillSums &List() const { return *m_list; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TBuyBillSums *m_list;
    TComboBox *m_type, *m_dept, *m_buyman, *m_checks;
    TEdit *m_supplier, *m_ware, *m_cata;
    TzdEdit *m_wareS01, *m_wareS02, *m_wareS03;
};

class TbuQualiFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TbuQualiFinderFrm(QWidget *owner = nullptr);
    ~TbuQualiFinderFrm() override;
    TQuaSet &List() const { return *m_list; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TQuaSet *m_list;
    std::unique_ptr<TQuaWhere> m_where;
    TComboBox *m_handman, *m_checks;
    TEdit *m_supplier;
};

class TbuPlanFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TbuPlanFinderFrm(QWidget *owner = nullptr);
    TPlanSet &List() const { return *m_list; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TPlanSet *m_list;
    TComboBox *m_dept, *m_type, *m_checks;
    TzdEdit *m_code, *m_batchNo, *m_wareS01, *m_wareS02, *m_wareS03;
};

class TAppFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TAppFinderFrm(QWidget *owner = nullptr);
    TAppSet &List() const { return *m_list; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TAppSet *m_list;
    TComboBox *m_checks;
    TzdEdit *m_appCode, *m_code, *m_wareS01, *m_wareS02, *m_wareS03;
};

// Receipt lines as the one source of a picker (到货记录); the kind says which lines.
class TReceiptLinePickerFrm : public TLinePickerFrm
{
    Q_OBJECT

public:
    ~TReceiptLinePickerFrm() override;

    // The bill window's line adding.
    std::function<bool(const RBuyDetail &)> OnPick;

    TBuyDetails &Lines() const { return *m_lines; }
    // After a save of the window: the lines it took are no longer offered.
    void Reread() override;

protected:
    TReceiptLinePickerFrm(QWidget *owner, const QString &name, int layout);
    // Runs the line query again and shows the picker.
    void Reopen();
    void applyFilter(int searchItem, const QString &value) override;
    bool pickCurrent() override;

private:
    std::unique_ptr<TBuyDetails> m_lines;
    TzdDBGrid *m_grid;
};

// Receipt lines that no check covers yet, of every supplier or of the one chosen in 供货方
// (kept from one opening to the next): a check may hold lines of several suppliers.
class TbuQualiPickerFrm : public TReceiptLinePickerFrm
{
    Q_OBJECT

public:
    explicit TbuQualiPickerFrm(QWidget *owner);
    void Open();
    TComboBox *lkpSupplier1() const { return m_supplier; }

private:
    void supplierChanged();

    TComboBox *m_supplier;
};
