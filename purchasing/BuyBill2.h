#pragma once

#include "core/docs/DocStore.h"
#include "core/docs/LineRest.h"
#include "purchasing/PlanRecords.h"
#include "purchasing/PurchaseKinds.h"
#include "purchasing/PurchaseRecords.h"

struct RbuOrder;

// The purchase receipt store (kind 1, "AR", buy/buydl, check right 1017). A receipt moves
// no stock.
class TBuyBill2 : public TDocStore<RBuy>
{
public:
    // A new, unsaved receipt of type 1 with the source's lines whole (nothing deducted for
    // earlier receipts); each line names the plan or application line it answers.
    static void MakeFromPlan(const RPlan &source, RBuy &doc, TDatabase *db = nullptr);
    static void MakeFromApp(const RApp &source, RBuy &doc, TDatabase *db = nullptr);
    // A new, unsaved receipt of what is still open of the order, each rest closing its line
    // (a line received in full is left out): each line names its order line and the plan and
    // application lines the order line answers. Returns the lines left out.
    static RLinesLeftOut MakeFromOrder(const RbuOrder &source, RBuy &doc, TDatabase *db = nullptr);
};

// The rest of the purchase order line `ordlId` as a receipt line proposes it: its price net
// of the order's discount, which a receipt line does not keep. Not open when the line is
// gone or received.
RLineRest ReceiptRestOfOrderLine(int ordlId, TDatabase *db = nullptr);

// The quality-check store (kind 8, "QA", buqualifrm/buqualifrmdl, check right 1070).
class TQuaBill2 : public TDocStore<RQua>
{
public:
    // A new, unsaved check with one line per receipt line; a receipt without lines leaves
    // `doc` as it is.
    static void MakeFromBuy(const RBuy &source, RQua &doc, TDatabase *db = nullptr);
};

// A line that stores only the receipt line it names (BuydlId) reads the rest from it
// through outer joins, so that one whose receipt line is gone still loads: ware, colour,
// size, property, quantity, price and amount (turned by the receipt type's sign when
// `signed`, buytype t) and the source numbers.
template <class L> TRecordFields<L> ReceiptLineColumns(bool signedByType)
{
    const QString sign = signedByType ? QStringLiteral("coalesce(t.Sign,1)*") : QString();
    TRecordFields<L> f{DocShown<L>(QStringLiteral("WareId"), &L::WareId, TFieldType::Integer,
                                   QStringLiteral("w.Id")),
                       DocShown<L>(QStringLiteral("WareColor"), &L::WareColor,
                                   TFieldType::WideString, QStringLiteral("b.WareColor")),
                       DocShown<L>(QStringLiteral("WareSize"), &L::WareSize, TFieldType::WideString,
                                   QStringLiteral("b.WareSize")),
                       DocShown<L>(QStringLiteral("WareProp"), &L::WareProp, TFieldType::WideString,
                                   QStringLiteral("b.WareProp")),
                       DocShown<L>(QStringLiteral("Qty"), &L::Qty, TFieldType::Float,
                                   sign + QStringLiteral("b.Qty")),
                       DocShown<L>(QStringLiteral("Price"), &L::Price, TFieldType::Float,
                                   QStringLiteral("b.Price")),
                       DocShown<L>(QStringLiteral("Fund"), &L::Fund, TFieldType::Float,
                                   sign + QStringLiteral("b.Fund")),
                       DocShown<L>(QStringLiteral("OrderCode"), &L::OrderCode,
                                   TFieldType::WideString, QStringLiteral("om.Code")),
                       DocShown<L>(QStringLiteral("PlanCode"), &L::PlanCode, TFieldType::WideString,
                                   QStringLiteral("pm.Code")),
                       DocShown<L>(QStringLiteral("AppCode"), &L::AppCode, TFieldType::WideString,
                                   QStringLiteral("am.Code"))};
    return f + WareTextColumns<L>();
}
// A new line naming a picked receipt line, with its ware, quantity, price, amount (as the
// line query signs them) and source numbers.
template <class L> L LineOfReceiptLine(const RBuyDetail &row)
{
    L l;
    static_cast<RWareTexts &>(l) = row;
    l.BuydlId = VarToInt(row.dlId);
    l.WareId = VarToInt(row.WareId);
    l.WareColor = row.WareColor;
    l.WareSize = row.WareSize;
    l.WareProp = row.WareProp;
    l.Qty = row.Qty;
    l.Price = row.Price;
    l.Fund = row.Fund;
    l.OrderCode = row.OrderCode;
    l.PlanCode = row.PlanCode;
    l.AppCode = row.AppCode;
    return l;
}
// The joins of those columns over line d: receipt line b, its ware w, its receipt bm (and
// its type t when `signedByType`) and the source documents.
QString ReceiptLineJoins(bool signedByType);

template <> const TDocDef<RBuy> &TDocStore<RBuy>::Def();
template <> const TDocDef<RQua> &TDocStore<RQua>::Def();
extern template class TDocStore<RBuy>;
extern template class TDocStore<RQua>;
extern template struct TDocDef<RBuy>;
extern template struct TDocDef<RQua>;
