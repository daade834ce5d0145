#pragma once

// The quotation (kind 14) and sales order (kind 9) windows: kinds of the bill window
// scheme that state their header, line rules and the order made from a quotation.

#include "sales/SalesBills.h"
#include "sales/SalesLineSets.h"
#include "ui/bill/DocBillFrm.h"

class TComboBox;
class TWarePickerFrm;
class TzdEdit;
class TzdDateTimePicker;
struct RWare;
struct RUnit;

// What both windows share: client, department, employee, limit and total in the header,
// lines from the ware list priced by the kind, units from the unit list.
template <class Store, class TLineSet> class TSalesBillFrm : public TDocBillFrm<Store, TLineSet>
{
public:
    using R = typename Store::Bill;
    using Line = typename TDocDef<R>::Line;

    // A picked ware as a new line without quantity; false in state 审核.
    bool AddWareLine(const RWare &ware);
    // Rounds quantity and price and computes the amount of the line being posted.
    void ComputeLine();
    // The total edit shows the footer sum of the amounts.
    void ShowTotal();
    // The unit list for the current line; nothing while the lines are read-only.
    void PickUnit();
    bool UnitPicked(const RUnit &unit);
    // The ware picker of 增加明细, made on first use (nullptr before).
    TWarePickerFrm *WarePicker() const { return m_picker; }

protected:
    TSalesBillFrm(QWidget *owner, const QString &name, const TBillKind &kind,
                  const QString &employee, const QString &limit, const QString &total);

    void writeHeader(const R &bill) override;
    void readHeader(R &bill) const override;
    QList<QWidget *> requiredControls() const override;
    QString lineFindings() const override;
    void pickLines() override;
    void completeLine(TDataSet &) override { ComputeLine(); }
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;
    // The price a new line of the ware starts with (Null: none).
    virtual QVariant newLinePrice(const RWare &) const { return {}; }
    virtual int printGroup() const = 0;

    TComboBox *m_client, *m_dept, *m_saleman;
    TzdDateTimePicker *m_limit;
    TzdEdit *m_total;
    TWarePickerFrm *m_picker = nullptr;
};

class TOrderBillFrm;

class TQuotationBillFrm : public TSalesBillFrm<TQuotBill, TQuotdlSet>
{
    Q_OBJECT

public:
    explicit TQuotationBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);
    // 生成订单: a new order of this checked quotation in its own window.
    TOrderBillFrm *btnOrder1Click();

protected:
    void generateBill() override { btnOrder1Click(); }
    int printGroup() const override { return 55; }
};

class TOrderBillFrm : public TSalesBillFrm<TOrderBill, TOrderdlSet>
{
    Q_OBJECT

public:
    explicit TOrderBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

protected:
    void writeHeader(const ROrder &bill) override;
    void readHeader(ROrder &bill) const override;
    void newDefaults(ROrder &bill) const override;
    bool mayDeleteLine() override;
    QVariant newLinePrice(const RWare &ware) const override;
    int printGroup() const override { return 48; }

private:
    TComboBox *m_type;
};
