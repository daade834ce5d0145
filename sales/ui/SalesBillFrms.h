#pragma once

// The quotation (kind 14) and sales order (kind 9) windows: kinds of the sales bill window
// that state their header, line rules and the bills made from one another.

#include "sales/ui/SalesBillScheme.h"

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

class TSaleBillFrm;

class TOrderBillFrm : public TSalesBillFrm<TOrderBill, TOrderdlSet>
{
    Q_OBJECT

public:
    explicit TOrderBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);
    // 生成发货: a new sale delivering this checked order in its own window.
    TSaleBillFrm *btnSale1Click();

protected:
    void writeHeader(const ROrder &bill) override;
    void readHeader(ROrder &bill) const override;
    void newDefaults(ROrder &bill) const override;
    bool mayDeleteLine() override;
    QVariant newLinePrice(const RWare &ware) const override;
    int priceRule() const override;
    void generateBill() override { btnSale1Click(); }
    int printGroup() const override { return 48; }

private:
    TComboBox *m_type;
};
