/*
 * Defines the purchase receipt and quality-check documents, and builds new unsaved receipts and
 * checks from their sources. Each TDocStore Def builds one TDocDef on its first call and returns
 * that same object afterwards. That definition names the document's references, stored and shown
 * columns, joins, totals, sources, holders and referrers. MakeFromPlan, MakeFromApp and
 * MakeFromOrder build a receipt; MakeFromBuy builds a check. Each builder fills a local record,
 * replaces `doc` with it and then calls DeriveTotals. The order builder and ReceiptRestOfOrderLine
 * share kOrderReceipts and kReceiptTakes to work out what is still open on an order line.
 */
#include "purchasing/BuyBill2.h"

#include "core/docs/DocStoreImpl.h"
#include "core/docs/InvoiceDef.h"
#include "purchasing/OrderReceipts.h"
#include "purchasing/OrderRecords.h"
#include "purchasing/PurchaseKinds.h"

using namespace Qt::StringLiterals;

namespace {

// A receipt line keeps no discount and rounds its price.
const RRestTarget kReceiptTakes{false, true};
// Passed to ReadLineOwed with an order line's dlId. It names the order line table, the receipt
// line and receipt tables, the receipt type table and OrdlId, the receipt line column that links
// to the order line.
const RDeliveryTables kOrderReceipts{u"buorderfrmdl"_s, false,        u"buydl"_s,
                                     u"buy"_s,          u"buytype"_s, u"OrdlId"_s};

// The numbers of the order, application and plan a receipt line answers, over line `b`.
QString sourceJoins(const QString &b)
{
    // The aliases are fixed (od/om, ad/am, pd/pm) because the DocShown columns read om.Code,
    // am.Code and pm.Code. All joins are left joins, so a line without a source still loads with a
    // null number. For example, sourceJoins("d") joins od on od.dlId=d.OrdlId.
    return u" left join buorderfrmdl od on od.dlId=%1.OrdlId"
           " left join buorderfrm om on om.Id=od.MastId"
           " left join buappfrmdl ad on ad.dlId=%1.AppdlId"
           " left join buappfrm am on am.Id=ad.MastId"
           " left join buplanfrmdl pd on pd.dlId=%1.PlandlId"
           " left join buplanfrm pm on pm.Id=pd.MastId"_s.arg(b);
}

} // namespace

QString ReceiptLineJoins(bool signedByType)
{
    // Lines that point at a receipt line through d.BuydlId reach it as b. Ware w is left-joined,
    // so a missing ware yields a null w.Id rather than dropping the line. The type t is joined
    // only when signed, because only then do the columns use t.Sign.
    return u" left join buydl b on d.BuydlId=b.dlId left join ware w on b.WareId=w.Id"
           " left join buy bm on bm.Id=b.MastId"_s +
           (signedByType ? u" left join buytype t on t.Id=bm.TypeId"_s : QString()) +
           sourceJoins(u"b"_s);
}

template <> const TDocDef<RBuy> &TDocStore<RBuy>::Def()
{
    // The static local is built once by the lambda; every later call returns the same definition.
    static const TDocDef<RBuy> def = [] {
        TDocDef<RBuy> d;
        d.setKind(PurchaseKind(BillKindBuy));
        // Each reference joins its id column to its table under the alias and fills the name
        // member from the name column.
        d.refs = {
            {u"DeptId"_s, u"departments"_s, u"h"_s, u"DeptName"_s, &RBuy::DeptId, &RBuy::DeptName,
             true},
            {u"TypeId"_s, u"buytype"_s, u"t"_s, u"TypeName"_s, &RBuy::TypeId, &RBuy::TypeName,
             true},
            {u"SupplierId"_s, u"supplier"_s, u"s"_s, u"SupplierName"_s, &RBuy::SupplierId,
             &RBuy::SupplierName, true},
            {u"BuymanId"_s, u"employee"_s, u"e"_s, u"BuymanName"_s, &RBuy::BuymanId,
             &RBuy::BuymanName, true},
        };
        d.head = {DocColumn<RBuy>(u"OldCode"_s, &RBuy::OldCode, TFieldType::WideString),
                  DocColumn<RBuy>(u"BizDate"_s, &RBuy::BizDate, TFieldType::Date),
                  DocColumn<RBuy>(u"TaxRate"_s, &RBuy::TaxRate, TFieldType::Integer),
                  DocColumn<RBuy>(u"TotalFund"_s, &RBuy::TotalFund, TFieldType::Float),
                  DocColumn<RBuy>(u"Note"_s, &RBuy::Note, TFieldType::WideString)};
        using L = RBuydl;
        // The stored line columns come first, then the shown source numbers, which are read
        // through the aliases that sourceJoins sets up on d.
        d.lines = {DocColumn<L>(u"WareId"_s, &L::WareId, TFieldType::Integer),
                   DocColumn<L>(u"WareColor"_s, &L::WareColor, TFieldType::WideString),
                   DocColumn<L>(u"WareSize"_s, &L::WareSize, TFieldType::WideString),
                   DocColumn<L>(u"WareProp"_s, &L::WareProp, TFieldType::WideString),
                   DocColumn<L>(u"Qty"_s, &L::Qty, TFieldType::Float),
                   DocColumn<L>(u"Price"_s, &L::Price, TFieldType::Float),
                   DocColumn<L>(u"Tax"_s, &L::Tax, TFieldType::Float),
                   DocColumn<L>(u"Fund"_s, &L::Fund, TFieldType::Float),
                   DocColumn<L>(u"dlNote"_s, &L::dlNote, TFieldType::WideString),
                   DocColumn<L>(u"OrdlId"_s, &L::OrdlId, TFieldType::Integer),
                   DocColumn<L>(u"PlandlId"_s, &L::PlandlId, TFieldType::Integer),
                   DocColumn<L>(u"AppdlId"_s, &L::AppdlId, TFieldType::Integer),
                   DocShown<L>(u"AppCode"_s, &L::AppCode, TFieldType::WideString, u"am.Code"_s),
                   DocShown<L>(u"OrderCode"_s, &L::OrderCode, TFieldType::WideString, u"om.Code"_s),
                   DocShown<L>(u"PlanCode"_s, &L::PlanCode, TFieldType::WideString, u"pm.Code"_s)};
        d.lines << WareTextColumns<L>();
        // A line whose ware is gone is not loaded.
        d.lineJoins = u" inner join ware w on d.WareId=w.Id"_s + sourceJoins(u"d"_s);
        // The window shows the rate of the whole receipt on every line.
        d.afterLoad = [](RBuy &b) {
            // Any per-line Tax as stored is replaced. With TaxRate 13, every loaded line shows Tax
            // 13.
            for (RBuydl &l : b.Lines)
                l.Tax = b.TaxRate;
        };
        // An order line is received beyond its quantity only as the clerk agreed, and never
        // returned below nothing.
        d.refuseChange = &ReceivedOrderCheck;
        d.refuseDelete = &ReceivedOrderAfterDelete;
        // TotalFund is summed from the lines' Fund with the format 0.00; the builders below call
        // DeriveTotals to fill it.
        d.totals = {{DocColumn<RBuy>(u"TotalFund"_s, &RBuy::TotalFund, TFieldType::Float),
                     u"Fund"_s, u"0.00"_s, nullptr}};
        d.party = {u"SupplierId"_s, u"supplier"_s, u"供货商"_s};
        // Each source links a line column to the table of the line it answers. Only the order
        // entry also names its master table.
        d.sources = {{u"OrdlId"_s, u"buorderfrmdl"_s, u"订单"_s, u"buorderfrm"_s},
                     {u"PlandlId"_s, u"buplanfrmdl"_s, u"计划单"_s},
                     {u"AppdlId"_s, u"buappfrmdl"_s, u"申请单"_s}};
        // Checks and invoices refer to a receipt's lines through their BuydlId column.
        d.lineReferrers = {{u"buqualifrm"_s, u"buqualifrmdl"_s, u"BuydlId"_s, u"质检单"_s},
                           {u"buinvfrm"_s, u"buinvfrmdl"_s, u"BuydlId"_s, u"发票单"_s}};
        // A check shows the whole line as it stands, an invoice turned by the receipt's
        // type; payments settle the receipt's amount.
        using Taker = TDocDef<RBuy>::Taker;
        const Taker check{u"质检单"_s, u"buqualifrm"_s, u"buqualifrmdl"_s, u"BuydlId"_s, {}, {}};
        const Taker invoice{u"发票单"_s, u"buinvfrm"_s, u"buinvfrmdl"_s, u"BuydlId"_s, {}, {}};
        const Taker payment =
            SettlingTaker<RBuy>(u"付款单"_s, u"payment"_s, u"paymentdl"_s, u"BuyCode"_s);
        d.held = HeldAsShown<RBuy>(check);
        // coalesce(ts.Sign,1) counts a receipt whose type has no sign as positive. hb and ts reach
        // that type from the held line's master receipt.
        d.held << HeldAsShown<RBuy>(
            invoice, u"coalesce(ts.Sign,1)"_s,
            u" left join buy hb on hb.Id=d.MastId left join buytype ts on ts.Id=hb.TypeId"_s);
        d.held << HeldSettled<RBuy>(u"buytype"_s, payment);
        // What they rely on of the head: a check shows the supplier and the date, an invoice
        // the type and the rate, a payment the supplier, date and buyer (the settled amount
        // holds the direction it settled).
        const QString date = u"p.BizDate"_s;
        d.held << HeldHeadRef<RBuy>(u"供货商"_s, u"SupplierId"_s, u"supplier"_s, {check, invoice})
               << HeldHeadRef<RBuy>(u"供货商"_s, u"SupplierId"_s, u"supplier"_s, {payment}, true)
               << HeldHeadRef<RBuy>(u"类型"_s, u"TypeId"_s, u"buytype"_s, {invoice})
               << HeldHead<RBuy>(u"税率"_s, u"coalesce(p.TaxRate,0)"_s, u"''"_s, {}, {invoice})
               << HeldHead<RBuy>(u"日期"_s, u"0"_s, date, {}, {check})
               << HeldHead<RBuy>(u"日期"_s, u"0"_s, date, {}, {payment}, true)
               << HeldHeadRef<RBuy>(u"采购员"_s, u"BuymanId"_s, u"employee"_s, {payment}, true);
        // Each query lists the numbers of documents still referring to this receipt, and its
        // message takes them as %1. The payment query binds :Code and the line queries bind :Id.
        d.referrers = {
            // A payment names the receipt by its number: a receipt reusing the number
            // would inherit the payment.
            {u"select m.Code from paymentdl d inner join payment m on d.MastId=m.Id "
             "where d.BuyCode=:Code order by m.Id"_s,
             u"付款单%1已经引用本单,不允许删除,除非先删除相应的付款记录.\r\n"_s, true},
            {u"select om.Code from buydl a inner join buinvfrmdl o on a.dlId=o.BuydlId "
             "inner join buinvfrm om on o.MastId=om.Id where a.MastId=:Id order by om.Id"_s,
             u"发票单%1已经引用本单明细,不允许删除,除非先删除相应的发票记录.\r\n"_s},
            {u"select bm.Code from buydl a inner join buqualifrmdl b on a.dlId=b.BuydlId "
             "inner join buqualifrm bm on b.MastId=bm.Id where a.MastId=:Id order by bm.Id"_s,
             u"质检单%1已经引用本单明细,不允许删除,除非先删除相应的质检记录.\r\n"_s},
        };
        return d;
    }();
    return def;
}

template <> const TDocDef<RQua> &TDocStore<RQua>::Def()
{
    // Built once like the receipt definition above.
    static const TDocDef<RQua> def = [] {
        TDocDef<RQua> d;
        d.setKind(PurchaseKind(BillKindQua));
        d.uncheckNull = true;
        d.refs = {{u"HandmanId"_s, u"employee"_s, u"e"_s, u"HandmanName"_s, &RQua::HandmanId,
                   &RQua::HandmanName, true}};
        d.head = {DocColumn<RQua>(u"UserCode"_s, &RQua::UserCode, TFieldType::WideString),
                  DocColumn<RQua>(u"BizDate"_s, &RQua::BizDate, TFieldType::Date),
                  DocColumn<RQua>(u"TotalFund"_s, &RQua::TotalFund, TFieldType::Float),
                  DocColumn<RQua>(u"Notes"_s, &RQua::Notes, TFieldType::WideString)};
        using L = RQuadl;
        // The receipt line's values as stored, not turned by its type's sign.
        d.lines = {
            DocColumn<L>(u"BuydlId"_s, &L::BuydlId, TFieldType::Integer),
            DocColumn<L>(u"Quatxt"_s, &L::Quatxt, TFieldType::WideString),
            DocColumn<L>(u"UnQty"_s, &L::UnQty, TFieldType::Float),
            DocColumn<L>(u"Trtmnt"_s, &L::Trtmnt, TFieldType::WideString),
            DocColumn<L>(u"dlNote"_s, &L::dlNote, TFieldType::WideString),
            DocShown<L>(u"BuyDate"_s, &L::BuyDate, TFieldType::Date, u"bm.BizDate"_s),
            DocShown<L>(u"SupplierId"_s, &L::SupplierId, TFieldType::Integer, u"bm.SupplierId"_s),
            DocShown<L>(u"SupplierName"_s, &L::SupplierName, TFieldType::WideString, u"p.Name"_s)};
        // Passing false reads the receipt line's quantity and amount without t.Sign, as the
        // comment above the lines requires.
        d.lines << ReceiptLineColumns<L>(false);
        // Without the type join, only b, w, bm and the sources are joined. The supplier p is added
        // so SupplierName can read p.Name, while bm.BizDate and bm.SupplierId come from the
        // receipt joined as bm.
        d.lineJoins = ReceiptLineJoins(false) + u" left join supplier p on bm.SupplierId=p.Id"_s;
        d.totals = {{DocColumn<RQua>(u"TotalFund"_s, &RQua::TotalFund, TFieldType::Float),
                     u"Fund"_s, u"0.00"_s, nullptr}};
        // A receipt line is checked once.
        d.sources = {{u"BuydlId"_s, u"buydl"_s, u"收货单"_s}};
        // The check window shows the figures without the receipt's sign, as loaded.
        SeenAsShown(d, u"收货单"_s, u"WareS02"_s, false, true);
        // Passes the check's own Id and each line's BuydlId to TakenElsewhere against the check
        // line table. A save can then be refused when a receipt line is already on a check, as the
        // sources comment requires.
        d.refuseSave = [](TDatabase &db, const RQua &doc) {
            return TakenElsewhere(db, doc.Id, doc.Lines, u"buqualifrm"_s, u"buqualifrmdl"_s,
                                  u"BuydlId"_s, &RQuadl::BuydlId, u"收货记录"_s, u"质检单"_s, true);
        };
        return d;
    }();
    return def;
}

// These explicit instantiations, placed after both Def specialisations, match the extern template
// declarations in the header.
template struct TDocDef<RBuy>;
template class TDocStore<RBuy>;
template struct TDocDef<RQua>;
template class TDocStore<RQua>;

namespace {

// The header every generated receipt starts with.
RBuy newReceipt(const QVariant &deptId, const QString &note, TDatabase *db)
{
    // Dates come from the server clock. Type 1, no buyer or supplier (-1), rate 0 and a null
    // CheckTime make an unchecked header; TotalFund stays null until DeriveTotals runs.
    const QDateTime now = docstore::dbOf(db).ServerNow();
    RBuy b;
    b.BizDate = now.date();
    b.DeptId = deptId;
    b.TypeId = 1;
    b.BuymanId = -1;
    b.SupplierId = -1;
    b.TaxRate = 0;
    b.TotalFund = Null();
    b.Billman = docstore::loginId();
    b.BillTime = now;
    b.CheckTime = Null();
    b.Note = note;
    return b;
}

// Copies the ware, quantity, price and note of a plan or application line, and clears every source
// link so the caller sets only the ones its line answers.
template <class L> RBuydl receiptLine(const L &source)
{
    RBuydl l;
    TakeWare(l, source);
    l.Qty = source.Qty;
    l.Price = source.Price;
    l.Fund = Null();
    l.Tax = 0;
    l.dlNote = source.dlNote;
    l.AppdlId = Null();
    l.PlandlId = Null();
    l.OrdlId = Null();
    return l;
}

} // namespace

void TBuyBill2::MakeFromPlan(const RPlan &source, RBuy &doc, TDatabase *db)
{
    RBuy b = newReceipt(source.DeptId, source.Note, db);
    // Plan lines that StoppedPlanLines reports for this plan are left out of the receipt.
    const QSet<int> stopped = StoppedPlanLines(source.Id, db);
    for (const RPlandl &p : source.Lines) {
        if (stopped.contains(p.dlId))
            continue;
        RBuydl l = receiptLine(p);
        l.PlanCode = source.Code;
        l.PlandlId = p.dlId;
        b.Lines << l;
    }
    // The whole `doc` is replaced, so nothing the caller had in it survives.
    doc = b;
    TDocStore<RBuy>::DeriveTotals(doc);
}

void TBuyBill2::MakeFromApp(const RApp &source, RBuy &doc, TDatabase *db)
{
    RBuy b = newReceipt(source.DeptId, source.Note, db);
    // The applicant becomes the receipt's buyer, which a plan-built receipt leaves at -1.
    b.BuymanId = source.AppmanId;
    const QSet<int> stopped = StoppedAppLines(source.Id, db);
    for (const RAppdl &a : source.Lines) {
        if (stopped.contains(a.dlId))
            continue;
        RBuydl l = receiptLine(a);
        // An application line carries its own plan link, so the receipt line names both the plan
        // line and the application line.
        l.PlanCode = a.PlanCode;
        l.PlandlId = a.PlandlId;
        l.AppCode = source.Code;
        l.AppdlId = a.dlId;
        b.Lines << l;
    }
    doc = b;
    TDocStore<RBuy>::DeriveTotals(doc);
}

void TQuaBill2::MakeFromBuy(const RBuy &source, RQua &doc, TDatabase *db)
{
    // With no lines to check, `doc` is returned untouched, as the header promises.
    if (source.Lines.isEmpty())
        return;
    TDatabase &d = docstore::dbOf(db);
    const QDateTime now = d.ServerNow();
    RQua q;
    q.BizDate = now.date();
    q.HandmanId = source.BuymanId;
    // The total starts at 0.0 here, whereas a new receipt starts with a null total.
    q.TotalFund = 0.0;
    q.Billman = docstore::loginId();
    q.BillTime = now;
    q.CheckTime = Null();
    q.Notes = source.Note;
    // A receipt line already checked is not checked again.
    QSet<int> checked;
    // Collects every line of this receipt that already appears on any check, so that those lines
    // are skipped below.
    d.ReadQuery(u"select d.BuydlId from buqualifrmdl d inner join buydl b on b.dlId=d.BuydlId "
                "where b.MastId=:Id"_s,
                {DBParam(u"Id"_s, source.Id)}, [&checked](QSqlQuery &rows) {
                    while (rows.next())
                        checked.insert(rows.value(0).toInt());
                });
    for (const RBuydl &b : source.Lines) {
        if (checked.contains(b.dlId))
            continue;
        RQuadl l;
        TakeWare(l, b);
        l.BuyDate = source.BizDate;
        l.SupplierId = VarToInt(source.SupplierId);
        l.SupplierName = source.SupplierName;
        l.BuydlId = b.dlId;
        l.Qty = b.Qty;
        l.Price = b.Price;
        l.Fund = b.Fund;
        l.dlNote = b.dlNote;
        l.OrderCode = b.OrderCode;
        l.PlanCode = b.PlanCode;
        l.AppCode = b.AppCode;
        // As a picked line and a loaded one: a check keeps no rate.
        l.Tax = Null();
        // No unqualified quantity or net price is known yet; the clerk enters them.
        l.UnQty = Null();
        l.PurePrice = Null();
        q.Lines << l;
    }
    doc = q;
    TDocStore<RQua>::DeriveTotals(doc);
}

RLinesLeftOut TBuyBill2::MakeFromOrder(const RbuOrder &source, RBuy &doc, TDatabase *db)
{
    // Unlike the plan and application builders, the header copies the order's buyer, supplier,
    // rate, total and note.
    const QDateTime now = docstore::dbOf(db).ServerNow();
    RBuy b;
    b.BizDate = now.date();
    b.Billman = docstore::loginId();
    b.BillTime = now;
    b.CheckTime = Null();
    b.TypeId = 1;
    b.DeptId = source.DeptId;
    b.BuymanId = source.BuymanId;
    b.SupplierId = source.SupplierId;
    b.TaxRate = source.TaxRate;
    b.TotalFund = source.TotalFund;
    b.Note = source.Note;
    // Lines stopped through buordercom for this order; each one is passed to LeaveOut below.
    const QSet<int> stopped = StoppedLines(docstore::dbOf(db), u"buordercom"_s, u"OrdlId"_s,
                                           u"buorderfrmdl"_s, source.Id);
    RLinesLeftOut left;
    for (const RbuOrderdl &o : source.Lines) {
        RLineOwed owed;
        // A line with dlId 0 or less has nothing received against it, so the owed figures come
        // from the order line alone.
        if (o.dlId > 0)
            ReadLineOwed(docstore::dbOf(db), kOrderReceipts, o.dlId, owed);
        TakeOwedFigures(owed, o, 1.0);
        // kReceiptTakes drops the discount and rounds the price, so rest.price is the net price a
        // receipt line keeps.
        const RLineRest rest = LineRest(owed, kReceiptTakes);
        // When LeaveOut returns true, the line is skipped and `left` keeps it for the caller.
        if (left.LeaveOut(rest.open, stopped.contains(o.dlId)))
            continue;
        RBuydl l;
        // Copies the ware texts through the shared RWareTexts base.
        static_cast<RWareTexts &>(l) = o;
        l.WareId = o.WareId;
        l.WareColor = o.WareColor;
        l.WareSize = o.WareSize;
        l.WareProp = o.WareProp;
        // Quantity, price and amount are what is still open of the order line, not its ordered
        // figures.
        l.Qty = rest.qty;
        l.Price = rest.price;
        l.Fund = rest.amount;
        // The receipt's rate, as a picked line takes it.
        l.Tax = b.TaxRate;
        l.dlNote = o.dlNote;
        l.PlanCode = o.PlanCode;
        l.PlandlId = o.PlandlId;
        l.AppCode = o.AppCode;
        l.AppdlId = o.AppdlId;
        l.OrderCode = source.Code;
        l.OrdlId = o.dlId;
        b.Lines << l;
    }
    doc = b;
    TDocStore<RBuy>::DeriveTotals(doc);
    return left;
}

RLineRest ReceiptRestOfOrderLine(int ordlId, TDatabase *db)
{
    RLineOwed owed;
    // Returns an empty RLineRest without querying for an id of 0 or less, or when the line cannot
    // be read.
    if (ordlId <= 0 || !ReadLineOwed(docstore::dbOf(db), kOrderReceipts, ordlId, owed))
        return {};
    return LineRest(owed, kReceiptTakes);
}
