/*
 * Describes how purchase orders and inquiries are stored in the generic document store, and builds
 * new, unsaved orders and inquiries from plans, applications and inquiries. Each Def
 * specialization builds its TDocDef once from shared helpers for header columns, references,
 * lines, totals and source links, so the two kinds stay in step. The explicit instantiations
 * compile the store templates for both record types in this unit. Each Make function fills a fresh
 * record through newHeader and wareOf, skipping source lines reported as stopped, then assigns it
 * to the caller's doc and runs DeriveTotals on it.
 */
#include "purchasing/OrderBill2.h"

#include "core/docs/DocStoreImpl.h"
#include "purchasing/PurchaseKinds.h"

using namespace Qt::StringLiterals;

namespace {

using T = TFieldType;

// The header columns the order and the inquiry share, beyond the references.
template <class R> TRecordFields<R> supplierDocHead()
{
    // Both kinds get these six columns in this order, and each Def may append its own after them.
    return {DocColumn<R>(u"OldCode"_s, &R::OldCode, T::WideString),
            DocColumn<R>(u"BizDate"_s, &R::BizDate, T::Date),
            DocColumn<R>(u"TaxRate"_s, &R::TaxRate, T::Integer),
            DocColumn<R>(u"TimeLimit"_s, &R::TimeLimit, T::Date),
            DocColumn<R>(u"TotalFund"_s, &R::TotalFund, T::Float),
            DocColumn<R>(u"Note"_s, &R::Note, T::WideString)};
}

// Each entry gives an id column, the table it points to with its alias, and the name column read
// back, together with the record members they fill. The order appends its type reference after
// these three.
template <class R> QList<typename TDocDef<R>::Ref> supplierDocRefs()
{
    return {{u"DeptId"_s, u"departments"_s, u"h"_s, u"DeptName"_s, &R::DeptId, &R::DeptName, true},
            {u"SupplierId"_s, u"supplier"_s, u"s"_s, u"SupplierName"_s, &R::SupplierId,
             &R::SupplierName, true},
            {u"BuymanId"_s, u"employee"_s, u"e"_s, u"BuymanName"_s, &R::BuymanId, &R::BuymanName,
             true}};
}

// The stored line columns the order and the inquiry share, then the ones read for display.
template <class L> TRecordFields<L> sourcedLine(const TRecordFields<L> &own)
{
    // The stored line columns come first; the plan and application line ids stored here are what
    // the display joins use.
    TRecordFields<L> f{DocColumn<L>(u"WareId"_s, &L::WareId, T::Integer),
                       DocColumn<L>(u"WareColor"_s, &L::WareColor, T::WideString),
                       DocColumn<L>(u"WareSize"_s, &L::WareSize, T::WideString),
                       DocColumn<L>(u"WareProp"_s, &L::WareProp, T::WideString),
                       DocColumn<L>(u"Qty"_s, &L::Qty, T::Float),
                       DocColumn<L>(u"Price"_s, &L::Price, T::Float),
                       DocColumn<L>(u"Fund"_s, &L::Fund, T::Float),
                       DocColumn<L>(u"dlNote"_s, &L::dlNote, T::WideString),
                       DocColumn<L>(u"PlandlId"_s, &L::PlandlId, T::Integer),
                       DocColumn<L>(u"AppdlId"_s, &L::AppdlId, T::Integer)};
    // The kind's own columns go after the shared stored ones and before the display-only codes.
    // The pm and am aliases must match those in kSourcedJoins.
    f << own << DocShown<L>(u"PlanCode"_s, &L::PlanCode, T::WideString, u"pm.Code"_s)
      << DocShown<L>(u"AppCode"_s, &L::AppCode, T::WideString, u"am.Code"_s)
      << WareTextColumns<L>();
    return f;
}

// The total of the order and the inquiry, and the plan and application lines they name.
template <class R> void sourcedDoc(TDocDef<R> &d)
{
    // The header TotalFund is derived from the lines' Fund column and shown with two decimals.
    d.totals = {
        {DocColumn<R>(u"TotalFund"_s, &R::TotalFund, T::Float), u"Fund"_s, u"0.00"_s, nullptr}};
    // Each stored source id names the line table it points into, so the store can follow a line
    // back to its plan or application line.
    d.sources = {{u"PlandlId"_s, u"buplanfrmdl"_s, u"计划单"_s},
                 {u"AppdlId"_s, u"buappfrmdl"_s, u"申请单"_s}};
}

// A line whose ware is gone is not loaded.
const QString kSourcedJoins = u" inner join ware w on d.WareId=w.Id"
                              " left join buappfrmdl ad on ad.dlId=d.AppdlId"
                              " left join buappfrm am on am.Id=ad.MastId"
                              " left join buplanfrmdl pd on pd.dlId=d.PlandlId"
                              " left join buplanfrm pm on pm.Id=pd.MastId"_s;

// The header every generated document starts with: today, the operator, unchecked.
template <class R> void newHeader(R &doc, TDatabase *db)
{
    // The server clock is read once, so BizDate and BillTime come from the same instant.
    const QDateTime now = docstore::dbOf(db).ServerNow();
    doc.BizDate = now.date();
    doc.Billman = docstore::loginId();
    doc.BillTime = now;
    // A null CheckTime leaves the new document unchecked.
    doc.CheckTime = Null();
}

// A generated line: the ware and its texts from the source line.
template <class L, class S> L wareOf(const S &s)
{
    L l;
    // This copies only the RWareTexts part of the source into the line. The source and line types
    // must both derive from it.
    static_cast<RWareTexts &>(l) = s;
    l.WareId = s.WareId;
    l.WareColor = s.WareColor;
    l.WareSize = s.WareSize;
    l.WareProp = s.WareProp;
    // Quantity, price and source links are left to each caller, because they differ per source
    // kind.
    l.dlNote = s.dlNote;
    return l;
}

} // namespace

template <> const TDocDef<RbuOrder> &TDocStore<RbuOrder>::Def()
{
    // The lambda runs once, on the first call. Every later call gets a reference to the same
    // definition.
    static const TDocDef<RbuOrder> def = [] {
        using R = RbuOrder;
        TDocDef<R> d;
        d.setKind(PurchaseKind(BillKindBuOrder));
        d.refs = supplierDocRefs<R>();
        // The type reference exists only for orders, and it comes after the three shared
        // references.
        d.refs << TDocDef<R>::Ref{u"TypeId"_s, u"buordertype"_s, u"t"_s, u"TypeName"_s,
                                  &R::TypeId,  &R::TypeName,     true};
        d.head = supplierDocHead<R>();
        // Paymethod is an order-only header column.
        d.head << DocColumn<R>(u"Paymethod"_s, &R::Paymethod, T::WideString);
        using L = RbuOrderdl;
        // Discount is the order line's own stored column. It sits after Fund and before the plan
        // and application codes.
        d.lines = sourcedLine<L>({DocColumn<L>(u"Discount"_s, &L::Discount, T::Float)});
        d.lineJoins = kSourcedJoins;
        sourcedDoc(d);
        // Receipt lines point at order lines through their OrdlId column.
        d.lineReferrers = {{u"buy"_s, u"buydl"_s, u"OrdlId"_s, u"收货单"_s}};
        // Receipts are made out to the order's supplier and take its lines' wares.
        const QList<TDocDef<R>::Taker> receipts{ReceiptQtyTaker<R>(u"OrdlId"_s)};
        // All three held rules get the same receipt taker. Quantity, ware and supplier are
        // therefore each judged against the receipts that name this order's lines.
        d.held = {HeldQuantity<R>(u"d.Qty"_s, receipts), HeldWare<R>(receipts),
                  HeldHeadRef<R>(u"供货商"_s, u"SupplierId"_s, u"supplier"_s, receipts)};
        // Saving is refused when EmptyOrderRefusal objects to the lines; the database is not
        // consulted.
        d.refuseSave = [](TDatabase &, const R &doc) { return EmptyOrderRefusal(doc.Lines); };
        // Lists the codes of receipts that refer to any line of this order, ordered by receipt Id,
        // and fills them into the %1 of the message that blocks the delete.
        d.referrers = {{u"select bm.Code from buorderfrmdl o inner join buydl b on "
                        "o.dlId=b.OrdlId inner join buy bm on bm.Id=b.MastId where o.MastId=:Id "
                        "order by bm.Id"_s,
                        u"收货单%1已经引用本订单明细,不允许删除,除非先删除相应的收货单记录."_s}};
        return d;
    }();
    return def;
}

template <> const TDocDef<RInquiry> &TDocStore<RInquiry>::Def()
{
    static const TDocDef<RInquiry> def = [] {
        TDocDef<RInquiry> d;
        d.setKind(PurchaseKind(BillKindInquiry));
        d.refs = supplierDocRefs<RInquiry>();
        d.head = supplierDocHead<RInquiry>();
        // Inquiry lines have no columns of their own, so no discount is stored.
        d.lines = sourcedLine<RInquirydl>({});
        d.lineJoins = kSourcedJoins;
        sourcedDoc(d);
        return d;
    }();
    return def;
}

// These instantiations match the extern template declarations in the header, so other units use
// this compiled code instead of instantiating their own.
template struct TDocDef<RbuOrder>;
template class TDocStore<RbuOrder>;
template struct TDocDef<RInquiry>;
template class TDocStore<RInquiry>;

// The order is built in a local record, so if a step throws before the final assignment, doc is
// left as it was.
void TOrderBill2::MakeFromPlan(const RPlan &source, RbuOrder &doc, TDatabase *db)
{
    RbuOrder o;
    newHeader(o, db);
    o.DeptId = source.DeptId;
    o.TypeId = 1;
    o.BuymanId = -1;
    o.SupplierId = -1;
    o.TimeLimit = Null();
    o.TotalFund = Null();
    o.Note = source.Note;
    // The stopped plan lines are read once as a set, so each line test is a lookup.
    const QSet<int> stopped = StoppedPlanLines(source.Id, db);
    for (const RPlandl &p : source.Lines) {
        if (stopped.contains(p.dlId))
            continue;
        auto l = wareOf<RbuOrderdl>(p);
        l.Qty = p.Qty;
        l.Price = p.Price;
        // Discount 1.0 makes the list's amount plain quantity times price: Qty 10 at Price 2.5
        // gives 25.
        l.Fund = Null();
        l.Discount = 1.0;
        // The source is the plan itself, so its code and the plan line id are recorded, and no
        // application line is named.
        l.PlanCode = source.Code;
        l.PlandlId = p.dlId;
        l.AppdlId = Null();
        o.Lines << l;
    }
    doc = o;
    // Totals are derived on doc after the assignment, because TotalFund was left null.
    TDocStore<RbuOrder>::DeriveTotals(doc);
}

// Every inquiry line is copied: no stopped lines are looked up. The plan and application links
// pass through from each inquiry line.
void TOrderBill2::MakeFromInquiry(const RInquiry &source, RbuOrder &doc, TDatabase *db)
{
    RbuOrder o;
    newHeader(o, db);
    o.DeptId = source.DeptId;
    o.TypeId = 1;
    o.BuymanId = source.BuymanId;
    o.SupplierId = source.SupplierId;
    // The inquiry's prices hold at its rate.
    o.TaxRate = source.TaxRate;
    o.TimeLimit = Null();
    // The inquiry's total is copied, and DeriveTotals still runs on the result.
    o.TotalFund = source.TotalFund;
    o.Note = source.Note;
    for (const RInquirydl &i : source.Lines) {
        auto l = wareOf<RbuOrderdl>(i);
        l.Qty = i.Qty;
        l.Price = i.Price;
        l.Fund = Null();
        l.Discount = 1.0;
        l.PlanCode = i.PlanCode;
        l.PlandlId = i.PlandlId;
        l.AppCode = i.AppCode;
        l.AppdlId = i.AppdlId;
        o.Lines << l;
    }
    doc = o;
    TDocStore<RbuOrder>::DeriveTotals(doc);
}

// The buyer is taken from the application's AppmanId, and its TimeLimit is kept.
void TOrderBill2::MakeFromApp(const RApp &source, RbuOrder &doc, TDatabase *db)
{
    RbuOrder o;
    newHeader(o, db);
    o.DeptId = source.DeptId;
    o.TypeId = 1;
    o.BuymanId = source.AppmanId;
    o.SupplierId = -1;
    o.TimeLimit = source.TimeLimit;
    o.TotalFund = Null();
    o.Note = source.Note;
    // Stopped application lines are skipped the same way stopped plan lines are skipped in
    // MakeFromPlan.
    const QSet<int> stopped = StoppedAppLines(source.Id, db);
    for (const RAppdl &a : source.Lines) {
        if (stopped.contains(a.dlId))
            continue;
        auto l = wareOf<RbuOrderdl>(a);
        l.Qty = a.Qty;
        l.Price = a.Price;
        l.Fund = Null();
        l.Discount = 1.0;
        l.PlanCode = a.PlanCode;
        l.PlandlId = a.PlandlId;
        // The application's own code and line id are recorded, while the plan link is passed on
        // from the application line.
        l.AppCode = source.Code;
        l.AppdlId = a.dlId;
        o.Lines << l;
    }
    doc = o;
    TDocStore<RbuOrder>::DeriveTotals(doc);
}

// Inquiries carry no type and no discount. Prices start null, to be filled in from the supplier's
// quote.
void TInquiryBill2::MakeFromPlan(const RPlan &source, RInquiry &doc, TDatabase *db)
{
    RInquiry q;
    newHeader(q, db);
    q.DeptId = source.DeptId;
    q.BuymanId = -1;
    q.SupplierId = -1;
    q.TimeLimit = Null();
    q.TotalFund = Null();
    q.Note = source.Note;
    const QSet<int> stopped = StoppedPlanLines(source.Id, db);
    for (const RPlandl &p : source.Lines) {
        if (stopped.contains(p.dlId))
            continue;
        auto l = wareOf<RInquirydl>(p);
        l.Qty = p.Qty;
        l.Price = Null();
        l.Fund = Null();
        l.PlanCode = source.Code;
        l.PlandlId = p.dlId;
        l.AppdlId = Null();
        q.Lines << l;
    }
    doc = q;
    TDocStore<RInquiry>::DeriveTotals(doc);
}

// Built like MakeFromPlan, but the lines keep both the application link and any plan link the
// application line had.
void TInquiryBill2::MakeFromApp(const RApp &source, RInquiry &doc, TDatabase *db)
{
    RInquiry q;
    newHeader(q, db);
    q.DeptId = source.DeptId;
    q.BuymanId = -1;
    q.SupplierId = -1;
    q.TimeLimit = Null();
    q.TotalFund = Null();
    q.Note = source.Note;
    const QSet<int> stopped = StoppedAppLines(source.Id, db);
    for (const RAppdl &a : source.Lines) {
        if (stopped.contains(a.dlId))
            continue;
        auto l = wareOf<RInquirydl>(a);
        l.Qty = a.Qty;
        l.Price = Null();
        l.Fund = Null();
        // An inquiry of an application made from a plan still names the plan line.
        l.PlanCode = a.PlanCode;
        l.PlandlId = a.PlandlId;
        l.AppCode = source.Code;
        l.AppdlId = a.dlId;
        q.Lines << l;
    }
    doc = q;
    TDocStore<RInquiry>::DeriveTotals(doc);
}
