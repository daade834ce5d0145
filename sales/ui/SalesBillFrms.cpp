/*
 * Defines the quotation and sales order windows on top of the shared sales bill window. Each
 * window passes a bill kind, marked by generating, that carries the caption and object name of the
 * button making the next bill. A checked quotation makes an order through
 * TOrderBill::MakeFromQuot, and a checked order makes a sale through TSaleBill::MakeFromOrder.
 * Both check the made kind's right first and show the result in its own window. The order window
 * adds a type combo, defaults new orders to type 1, lets its line set veto deletions and prices
 * new lines through PriceByRule.
 */
#include "sales/ui/SalesBillFrms.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/FormatFloat.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "core/Rights.h"
#include "core/Variants.h"
#include "sales/SaleQueries.h"
#include "sales/SalesQueries.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SalePricePickFrm.h"
#include "sales/ui/SalesFinders.h"
#include "sales/ui/SalesLists.h"
#include "sales/ui/SalesPickers.h"
#include "ui/TzdBillGrid.h"
#include "ui/lists/Lists.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/PickerFrm.h"
#include "ui/report/ProjRep.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Works on a copy of the kind, so the caller's kind stays unchanged.
TBillKind generating(TBillKind k, const QString &text, const QString &name)
{
    k.generate = true;
    k.generateText = text;
    k.generateName = name;
    return k;
}

} // namespace

// --- quotation -------------------------------------------------------------------------

TQuotationBillFrm::TQuotationBillFrm(QWidget *owner)
    : TSalesBillFrm(owner, u"QuotationBillFrm"_s,
                    generating(SalesBillKind(u"报价单"_s, SalesKind(BillKindQuot).makeRight, 263),
                               u"生成订单"_s, u"btnOrder1"_s),
                    u"报价"_s, u"期限"_s, u"总计"_s)
{
    setWindowTitle(u"销售报价"_s);
}

bool TQuotationBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TQuotBill>(new TQuotationBillFrm(owner), id, TWhenNone::New);
}

TOrderBillFrm *TQuotationBillFrm::btnOrder1Click()
{
    // Only a checked quotation can make an order; in any other state nothing is shown and null is
    // returned.
    if (BillState() != bsChecked)
        return nullptr;
    // The right for the kind being made is checked before anything is built from the held bill.
    CheckRight(SalesKind(BillKindOrder).makeRight);
    ROrder order;
    TOrderBill::MakeFromQuot(HeldBill(), order);
    return ShowMadeBill<TOrderBillFrm>(this, order, NothingToMake(u"报价单"_s, HeldBill().Code));
}

// --- sales order -------------------------------------------------------------------------

TOrderBillFrm::TOrderBillFrm(QWidget *owner)
    : TSalesBillFrm(
          owner, u"OrderBillFrm"_s,
          generating(SalesBillKind(u"销售订单"_s, SalesKind(BillKindOrder).makeRight, 254),
                     u"生成发货"_s, u"btnSale1"_s),
          u"经手人"_s, u"交货期"_s, u"合计"_s)
{
    m_type = AddCombo(u"lkpType1"_s, u"lblType1"_s, u"类别"_s, 3, 0);
    AddPickButton(u"btnType1"_s, 3, 2,
                  [this] { m_type->PickWith<TslOrderTypeList>(289, true, TComboBox::idMinusOne); });
    m_type->FillFrom<TOrderTypeSet>();
    // Typing a price needs its right; a price chosen from the history does not.
    if (!HasRight(Right::OrderPrice))
        Grid()->SetColumnReadOnly(u"Price"_s, true);
    setWindowTitle(u"销售订单"_s);
}

bool TOrderBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TOrderBill>(new TOrderBillFrm(owner), id, TWhenNone::New);
}

void TOrderBillFrm::writeHeader(const ROrder &b)
{
    TSalesBillFrm::writeHeader(b);
    m_type->SelectRecord<RslOrderType>(VarToInt(b.TypeId));
}

void TOrderBillFrm::readHeader(ROrder &b) const
{
    TSalesBillFrm::readHeader(b);
    ReadChoice<RslOrderType>(m_type, b.TypeId, b.TypeName);
    // A combo with no choice stores -1 as the type rather than a cleared Id.
    if (VarIsClear(b.TypeId))
        b.TypeId = -1;
}

void TOrderBillFrm::newDefaults(ROrder &b) const
{
    b.TypeId = 1;
}

bool TOrderBillFrm::mayDeleteLine()
{
    QString msg;
    // The line set decides and fills msg with its reason, which the user sees when deletion is
    // refused.
    if (m_lineSet.CanDeleteLine(msg))
        return true;
    ShowInfo(msg);
    return false;
}

QVariant TOrderBillFrm::newLinePrice(const RWare &w) const
{
    // Uses this window's rule together with the client chosen in the combo, so rule 1 looks up the
    // last price quoted to that client.
    return PriceByRule(priceRule(), w, m_client);
}

int TOrderBillFrm::priceRule() const
{
    return OrderPriceRule;
}

TSaleBillFrm *TOrderBillFrm::btnSale1Click()
{
    // As with the quotation, only a checked order can make a sale; otherwise null is returned.
    if (BillState() != bsChecked)
        return nullptr;
    CheckRight(SalesKind(BillKindSale).makeRight);
    RSale sale;
    // left collects the lines that were not carried into the sale. These feed the message shown
    // when the order has nothing open.
    const RLinesLeftOut left = TSaleBill::MakeFromOrder(HeldBill(), sale);
    // A sale proposes what is still open; an order delivered in full or stopped has nothing
    // to offer.
    return ShowMadeBill<TSaleBillFrm>(
        this, sale, NothingOpenText(u"订单"_s, HeldBill().Code, u"已发货"_s, left));
}
