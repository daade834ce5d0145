/*
 * Registers the four sales document kinds and builds, once for each, the static description the
 * document store uses to load, save, total and guard that document: its columns, joined
 * references, line joins, what other documents hold on it and what blocks a delete. The quotation,
 * order and sale all start from salesDef and add their own parts; the invoice starts from
 * InvoiceDef and shows each line from the sale line it points to. SalesKind registers the kinds on
 * first use, and every description reaches it before reading its kind. The free functions then
 * copy one document into another: a quotation into an order, an order into a sale and a sale line
 * into an invoice line.
 */
#include "sales/SalesBills.h"

#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/Variants.h"
#include "core/docs/DocStoreImpl.h"
#include "core/docs/InvoiceDef.h"
#include "sales/OrderDelivery.h"

#include <QHash>

using namespace Qt::StringLiterals;

// Registration runs only on the first call, through a function-local static; later calls only look
// the kind up, and any id outside the four goes to TDocKinds::Get unchanged.
const TDocKind &SalesKind(int id)
{
    // A function-local static is initialised exactly once, even when the first calls come from
    // several threads at the same time.
    static const bool added = [] {
        TDocKinds::Add({BillKindQuot, u"报价单"_s, u"CD"_s, u"slquotfrm"_s, {}, 58, 59, 0, 59});
        // The check right is the purchase order's: stored rights rely on it.
        TDocKinds::Add({BillKindOrder,
                        u"销售订单"_s,
                        u"CD"_s,
                        u"slorderfrm"_s,
                        {},
                        RightCheckOrders,
                        1054,
                        0,
                        1054});
        TDocKinds::Add({BillKindSale, u"销售发货单"_s, u"CG"_s, u"sale"_s, {}, 17, 16, 0, 16});
        // Anyone may open the invoice window; making one needs right 70.
        TDocKinds::Add({BillKindSlInv, u"发票"_s, u"IV"_s, u"slinvfrm"_s, {}, 69, 0, 0, 70, u"销售发票"_s});
        return true;
    }();
    // The flag exists only to run the lambda; Q_UNUSED keeps the compiler from warning that it is
    // never read.
    Q_UNUSED(added);
    return TDocKinds::Get(id);
}

namespace {

// The description the quotation, the order and the sale share: their header references and
// columns, and the line columns with the ware texts (a line whose ware is gone loads with
// empty texts).
template <class R> TDocDef<R> salesDef(int kind)
{
    // setKind goes through SalesKind, so the kinds are registered before this description reads
    // one.
    TDocDef<R> d;
    d.setKind(SalesKind(kind));
    // Each reference pairs a head id column with the table it points to, an alias and the name
    // column that is loaded into the record's name member.
    d.refs = {
        {u"DeptId"_s, u"departments"_s, u"h"_s, u"DeptName"_s, &R::DeptId, &R::DeptName, true},
        {u"ClientId"_s, u"client"_s, u"u"_s, u"ClientName"_s, &R::ClientId, &R::ClientName, true},
        {u"SalemanId"_s, u"employee"_s, u"e"_s, u"SalemanName"_s, &R::SalemanId, &R::SalemanName,
         true},
    };
    d.head = {DocColumn<R>(u"OldCode"_s, &R::OldCode, TFieldType::WideString),
              DocColumn<R>(u"BizDate"_s, &R::BizDate, TFieldType::Date),
              DocColumn<R>(u"TotalFund"_s, &R::TotalFund, TFieldType::Float),
              DocColumn<R>(u"Note"_s, &R::Note, TFieldType::WideString)};
    // Only a record type with a TimeLimit member gets this column; for any other type the branch
    // is discarded at compile time.
    if constexpr (requires { &R::TimeLimit; })
        d.head << DocColumn<R>(u"TimeLimit"_s, &R::TimeLimit, TFieldType::Date);
    using L = typename TDocDef<R>::Line;
    d.lines = {DocColumn<L>(u"WareId"_s, &L::WareId, TFieldType::Integer),
               DocColumn<L>(u"WareColor"_s, &L::WareColor, TFieldType::WideString),
               DocColumn<L>(u"WareSize"_s, &L::WareSize, TFieldType::WideString),
               DocColumn<L>(u"WareProp"_s, &L::WareProp, TFieldType::WideString),
               DocColumn<L>(u"UnitRate"_s, &L::UnitRate, TFieldType::Float),
               DocColumn<L>(u"UnitName"_s, &L::UnitName, TFieldType::WideString),
               DocColumn<L>(u"Qty"_s, &L::Qty, TFieldType::Float),
               DocColumn<L>(u"Price"_s, &L::Price, TFieldType::Float),
               DocColumn<L>(u"Fund"_s, &L::Fund, TFieldType::Float),
               DocColumn<L>(u"dlNote"_s, &L::dlNote, TFieldType::WideString)};
    // The ware texts are read, not stored: each one becomes a shown line column named Ware plus
    // its text, so "Code" yields WareCode, read from w.Code.
    const std::pair<const char *, QString RSlWareTexts::*> texts[] = {
        {"Code", &RSlWareTexts::WareCode},       {"Name", &RSlWareTexts::WareName},
        {"PartNo", &RSlWareTexts::WarePartNo},   {"Brand", &RSlWareTexts::WareBrand},
        {"Package", &RSlWareTexts::WarePackage}, {"Unit", &RSlWareTexts::WareUnit}};
    for (const auto &[column, member] : texts)
        d.lines << DocShown<L>(u"Ware"_s + QLatin1String(column), static_cast<QString L::*>(member),
                               TFieldType::WideString, u"w."_s + QLatin1String(column));
    // The alias w is the one the shown text columns above read from.
    d.lineJoins = u" left join ware w on d.WareId=w.Id"_s;
    // The head TotalFund is the sum of the line Fund values, shown as "0.00"; with no finish step
    // the sum is used as it is, and the sale replaces this step further down.
    d.totals = {{DocColumn<R>(u"TotalFund"_s, &R::TotalFund, TFieldType::Float), u"Fund"_s,
                 u"0.00"_s, nullptr}};
    return d;
}

} // namespace

// The quotation uses the shared description unchanged; it is built on the first call and reused
// after that.
template <> const TDocDef<RQuot> &TDocStore<RQuot>::Def()
{
    static const TDocDef<RQuot> def = salesDef<RQuot>(BillKindQuot);
    return def;
}

template <> const TDocDef<ROrder> &TDocStore<ROrder>::Def()
{
    static const TDocDef<ROrder> def = [] {
        TDocDef<ROrder> d = salesDef<ROrder>(BillKindOrder);
        // Saved without a type (-1 from the window) the order refers to none.
        d.refs << TDocDef<ROrder>::Ref{u"TypeId"_s,     u"slorderfrmtype"_s, u"t"_s, u"TypeName"_s,
                                       &ROrder::TypeId, &ROrder::TypeName,   true};
        // These two line columns exist only on the order; the sale adds its own Discount and
        // RulePrice further down.
        d.lines << DocColumn<ROrderdl>(u"Discount"_s, &ROrderdl::Discount, TFieldType::Float)
                << DocColumn<ROrderdl>(u"RulePrice"_s, &ROrderdl::RulePrice, TFieldType::Integer);
        // Sale lines point back at order lines through OrdlId, so an order line is held while any
        // sale line names it.
        d.lineReferrers = {{u"sale"_s, u"saledl"_s, u"OrdlId"_s, u"发货单"_s}};
        // Sales deliver the ordered quantity in base units, a return's taking back.
        const QList<TDocDef<ROrder>::Taker> sales{{u"发货单"_s, u"sale"_s, u"saledl"_s, u"OrdlId"_s,
                                                   u"o.Qty*o.UnitRate*st.Sign"_s,
                                                   u" left join saletype st on st.Id=m.TypeId"_s}};
        // Sales are made out to the order's client and deliver its lines' wares.
        d.held = {HeldQuantity<ROrder>(u"d.Qty*d.UnitRate"_s, sales, u"d.UnitRate"_s),
                  HeldWare<ROrder>(sales),
                  HeldHeadRef<ROrder>(u"客户"_s, u"ClientId"_s, u"client"_s, sales)};
        d.refuseSave = [](TDatabase &, const ROrder &doc) { return EmptyOrderRefusal(doc.Lines); };
        // Lists one sale code for each sale line that points at a line of this order, ordered by
        // sale id; the codes fill %1 of the refusal text.
        d.referrers = {{u"select sm.Code from slorderfrmdl d inner join saledl sd on "
                        "sd.OrdlId=d.dlId inner join sale sm on sm.Id=sd.MastId "
                        "where d.MastId=:Id order by sm.Id"_s,
                        u"发货单%1已经引用本订单明细,不允许删除,除非先删除相应的发货单记录."_s}};
        return d;
    }();
    return def;
}

template <> const TDocDef<RSale> &TDocStore<RSale>::Def()
{
    static const TDocDef<RSale> def = [] {
        TDocDef<RSale> d = salesDef<RSale>(BillKindSale);
        // The sale's type reference comes from saletype, the same table whose Sign turns the
        // quantities and amounts of invoice and receipt rows.
        d.refs << TDocDef<RSale>::Ref{u"TypeId"_s,    u"saletype"_s,    u"t"_s, u"TypeName"_s,
                                      &RSale::TypeId, &RSale::TypeName, true};
        d.head << DocColumn<RSale>(u"DiscountFund"_s, &RSale::DiscountFund, TFieldType::Float)
               << DocColumn<RSale>(u"Conveyancer"_s, &RSale::Conveyancer, TFieldType::WideString)
               << DocColumn<RSale>(u"Transcosts"_s, &RSale::Transcosts, TFieldType::Float)
               << DocColumn<RSale>(u"Transcode"_s, &RSale::Transcode, TFieldType::WideString);
        using L = RSaledl;
        // OrdlId ties a sale line to the order line it delivers; OrdCode is only shown, read from
        // om.Code through the joins added below.
        d.lines << DocColumn<L>(u"Discount"_s, &L::Discount, TFieldType::Float)
                << DocColumn<L>(u"OrdlId"_s, &L::OrdlId, TFieldType::Integer)
                << DocColumn<L>(u"CostPrice"_s, &L::CostPrice, TFieldType::Float)
                << DocColumn<L>(u"InnerPrice"_s, &L::InnerPrice, TFieldType::Float)
                << DocColumn<L>(u"ProfitRate"_s, &L::ProfitRate, TFieldType::Integer)
                << DocColumn<L>(u"RulePrice"_s, &L::RulePrice, TFieldType::Integer)
                << DocShown<L>(u"OrdCode"_s, &L::OrdCode, TFieldType::WideString, u"om.Code"_s);
        // The += keeps the shared ware join. Because both joins are left joins, a line with no
        // order still loads, and its OrdCode is left empty.
        d.lineJoins += u" left join slorderfrmdl od on od.dlId=d.OrdlId"
                       " left join slorderfrm om on om.Id=od.MastId"_s;
        // 合计: the lines less the allowance plus the freight, in the currency's grain.
        d.totals.first().finish = [](const RSale &s, double lines) {
            // The amounts are turned into whole currency units before the sum and converted back
            // after it. For example, lines of 120.00, an allowance of 5.00 and freight of 3.50
            // give 118.50.
            return FromMoneyUnits(MoneyUnits(lines) - MoneyUnits(s.DiscountFund) +
                                  MoneyUnits(s.Transcosts));
        };
        d.party = {u"ClientId"_s, u"client"_s, u"客户"_s};
        // A sale line's OrdlId points into the order lines, and through them into the orders
        // themselves.
        d.sources = {{u"OrdlId"_s, u"slorderfrmdl"_s, u"销售订单"_s, u"slorderfrm"_s}};
        // An invoice line holds a sale line through its SaledlId.
        d.lineReferrers = {{u"slinvfrm"_s, u"slinvfrmdl"_s, u"SaledlId"_s, u"发票单"_s}};
        // An order line is delivered beyond its quantity only as the clerk agreed, and never
        // returned below nothing.
        d.refuseChange = &DeliveredOrderCheck;
        // The change check runs when a sale is saved, and this check runs when one is deleted;
        // both are shared with the order delivery code.
        d.refuseDelete = &DeliveredOrderAfterDelete;
        // An invoice shows the whole line as it stands, turned by the sale's type; receipts
        // settle the sale's amount.
        using Taker = TDocDef<RSale>::Taker;
        // An invoice takes the sale line whole, so it needs no quantity expression and no extra
        // join.
        const Taker invoice{u"发票单"_s, u"slinvfrm"_s, u"slinvfrmdl"_s, u"SaledlId"_s, {}, {}};
        // A receipt line finds its sale by the SaleCode column.
        const Taker receipt =
            SettlingTaker<RSale>(u"收款单"_s, u"receipt"_s, u"receiptdl"_s, u"SaleCode"_s);
        // The sale type's Sign, reached through the line's sale and that sale's type, turns what
        // the invoice holds in the same way the invoice shows it.
        d.held = HeldAsShown<RSale>(
            invoice, u"ts.Sign"_s,
            u" left join sale hs on hs.Id=d.MastId left join saletype ts on ts.Id=hs.TypeId"_s,
            true, true);
        d.held << HeldSettled<RSale>(u"saletype"_s, receipt);
        // What they rely on of the head: an invoice the client and the type, a receipt the
        // client, date and salesman (the settled amount holds the direction it settled).
        d.held << HeldHeadRef<RSale>(u"客户"_s, u"ClientId"_s, u"client"_s, {invoice})
               << HeldHeadRef<RSale>(u"客户"_s, u"ClientId"_s, u"client"_s, {receipt}, true)
               << HeldHeadRef<RSale>(u"类型"_s, u"TypeId"_s, u"saletype"_s, {invoice})
               << HeldHead<RSale>(u"日期"_s, u"0"_s, u"p.BizDate"_s, {}, {receipt}, true)
               << HeldHeadRef<RSale>(u"业务员"_s, u"SalemanId"_s, u"employee"_s, {receipt}, true);
        // A receipt names the sale by its Id or by its number, and a deleted sale's number
        // is issued again: a later sale would inherit the settlement. Every receipt is
        // named, as each has to go before the sale can.
        d.referrers = {
            {u"select m.Code from receiptdl d inner join receipt m on d.MastId=m.Id "
             "where d.SaleId=:Id or d.SaleCode=(select s.Code from sale s "
             "where s.Id=:Id) order by m.Id"_s,
             u"收款单%1已经引用本单,不允许删除,除非先删除相应的收款记录.\r\n"_s, false},
            {u"select im.Code from saledl a inner join slinvfrmdl o on a.dlId=o.SaledlId "
             "inner join slinvfrm im on o.MastId=im.Id where a.MastId=:Id "
             "order by im.Id"_s,
             u"发票单%1已经引用本单,不允许删除,除非先删除相应的发票记录.\r\n"_s}};
        return d;
    }();
    return def;
}

template <> const TDocDef<RSlInv> &TDocStore<RSlInv>::Def()
{
    // The invoice's client reference, the SaledlId line link and the "发货记录" label all go into the
    // shared invoice description.
    static const TDocDef<RSlInv> def = [] {
        // A refused save names every sale line that another invoice holds.
        TDocDef<RSlInv> d =
            InvoiceDef<RSlInv>({SalesKind(BillKindSlInv),
                                {u"ClientId"_s, u"client"_s, u"c"_s, u"ClientName"_s,
                                 &RSlInv::ClientId, &RSlInv::ClientName, true},
                                u"SaledlId"_s,
                                &RSlInvdl::SaledlId,
                                u"发货记录"_s,
                                true});
        using L = RSlInvdl;
        // The sale line's values with its type's sign, as the picker gives them, so that a
        // re-saved invoice keeps its total; a line whose sale line is gone loads empty.
        const std::pair<const char *, const char *> shown[] = {
            {"WareSize", "b.WareSize"}, {"WareColor", "b.WareColor"}, {"WareProp", "b.WareProp"},
            {"WareLookId", "w.LookId"}, {"WareName", "w.Name"},       {"WareCode", "w.Code"},
            {"WarePartNo", "w.PartNo"}, {"WareBrand", "w.Brand"},     {"WarePackage", "w.Package"},
            {"WareUnit", "w.Unit"},     {"WareBarcode", "w.Barcode"}};
        // This must stay in step with the shown array: the loop pairs the two by index, and each
        // holds eleven entries.
        QString L::*const texts[] = {&L::WareSize,    &L::WareColor, &L::WareProp,   &L::WareLookId,
                                     &L::WareName,    &L::WareCode,  &L::WarePartNo, &L::WareBrand,
                                     &L::WarePackage, &L::WareUnit,  &L::WareBarcode};
        for (int i = 0; i < int(std::size(shown)); ++i)
            d.lines << DocShown<L>(QLatin1String(shown[i].first), texts[i], TFieldType::WideString,
                                   QLatin1String(shown[i].second));
        // The shown UnitRate falls back to 1 when the sale line's rate is zero, negative or null,
        // so a rate of 0 loads as 1; Qty and Fund take the sale type's Sign, as the picker does.
        d.lines << DocShown<L>(u"WareId"_s, &L::WareId, TFieldType::Integer, u"w.Id"_s)
                << DocShown<L>(u"UnitName"_s, &L::UnitName, TFieldType::WideString, u"b.UnitName"_s)
                << DocShown<L>(u"UnitRate"_s, &L::UnitRate, TFieldType::Float,
                               u"case when b.UnitRate>0 then b.UnitRate else 1 end"_s)
                << DocShown<L>(u"Qty"_s, &L::Qty, TFieldType::Float, u"t.Sign*b.Qty"_s)
                << DocShown<L>(u"Price"_s, &L::Price, TFieldType::Float, u"b.Price"_s)
                << DocShown<L>(u"Fund"_s, &L::Fund, TFieldType::Float, u"t.Sign*b.Fund"_s)
                << DocShown<L>(u"OrderCode"_s, &L::OrderCode, TFieldType::WideString, u"om.Code"_s);
        // The party is the client column, the same one the sale uses.
        d.party = {u"ClientId"_s, u"client"_s, u"客户"_s};
        // Each invoice line comes from a sale line, and through that line from a sale.
        d.sources = {{u"SaledlId"_s, u"saledl"_s, u"发货单"_s, u"sale"_s}};
        SeenAsShown(d, u"发货单"_s, u"WareName"_s, true);
        // The joins run from the invoice line to the sale line b, then to its ware w, its sale sm
        // and that sale's type t, and finally to its order line od and order om. Every join is a
        // left join, so a line whose sale line is gone still loads, with empty values.
        d.lineJoins =
            u" left join saledl b on d.SaledlId=b.dlId left join ware w on b.WareId=w.Id"
            " left join sale sm on sm.Id=b.MastId left join saletype t on t.Id=sm.TypeId"
            " left join slorderfrmdl od on od.dlId=b.OrdlId"
            " left join slorderfrm om on om.Id=od.MastId"_s;
        return d;
    }();
    return def;
}

// Explicit instantiation emits these classes in this file, where their specialised Def functions
// live, so other files can link against them.
template struct TDocDef<RSale>;
template class TDocStore<RSale>;
template struct TDocDef<RSlInv>;
template class TDocStore<RSlInv>;
template struct TDocDef<RQuot>;
template class TDocStore<RQuot>;
template struct TDocDef<ROrder>;
template class TDocStore<ROrder>;

// Builds the invoice line the picker adds from a sale detail row; Qty and Fund are copied as the
// row holds them, already signed by the sale type.
RSlInvdl InvoiceLineOfSale(const RSaleDetail &row)
{
    RSlInvdl l;
    l.SaledlId = row.dlId;
    l.WareId = row.WareId;
    l.WareCode = row.WareCode;
    l.WareName = row.WareName;
    l.WarePartNo = row.WarePartNo;
    l.WareBrand = row.WareBrand;
    l.WarePackage = row.WarePackage;
    l.WareUnit = row.WareUnit;
    // Applies the same fallback as the shown UnitRate, so a picked line and a reloaded one agree:
    // a rate of 0 becomes 1.
    l.UnitRate = row.UnitRate > 0 ? row.UnitRate : 1.0;
    l.UnitName = row.UnitName;
    l.Qty = row.Qty;
    l.Price = row.Price;
    l.Fund = row.Fund;
    l.OrderCode = row.OrdCode;
    return l;
}

// Fills a new order from a quotation: Id 0, dated now, type 1, no time limit and not checked, with
// the logged-in user as the one who made it.
void TOrderBill::MakeFromQuot(const RQuot &quot, ROrder &doc)
{
    doc.Id = 0;
    const QDateTime now = QDateTime::currentDateTime();
    doc.BizDate = now.date();
    doc.BillTime = now;
    doc.DeptId = quot.DeptId;
    doc.SalemanId = quot.SalemanId;
    doc.ClientId = quot.ClientId;
    doc.TotalFund = quot.TotalFund;
    doc.TypeId = 1;
    doc.TimeLimit = Null();
    doc.Billman = docstore::loginId();
    doc.CheckTime = Null();
    doc.Lines.clear();
    for (const RQuotdl &q : quot.Lines) {
        ROrderdl l;
        // Copies only the RSlLine part that the quotation and order lines share; the ids are
        // cleared right after, so every line saves as a new one.
        static_cast<RSlLine &>(l) = q;
        l.dlId = 0;
        l.MastId = 0;
        l.Discount = 1.0;
        doc.Lines << l;
    }
    // The totals are derived again from the copied lines, after the TotalFund copied from the
    // quotation.
    TDocStore<ROrder>::DeriveTotals(doc);
}

// Picks the price from the newest quotation by BizDate and, within one date, from the highest line
// id.
QVariant TQuotDetails::LastQuotedPrice(int clientId, int wareId, TDatabase *db)
{
    // A line priced per picked ware: the statement stays prepared between calls.
    return VarFloatOrNull(docstore::dbOf(db).FirstValue(
        u"select d.Price from slquotfrm m inner join slquotfrmdl d on m.Id=d.MastId "
        "where m.ClientId=:Client and d.WareId=:Ware order by m.BizDate desc, d.dlId desc"_s,
        {DBParam(u"Client"_s, clientId), DBParam(u"Ware"_s, wareId)}));
}

// The total is cut to whole currency units before the store saves it, so it matches the receipts
// that settle against it.
bool TSaleBill::Save(RSale &bill, QString &msg, const SaveCheck &onSaved, QObject *form,
                     TDatabase *db)
{
    // The total settles against receipts in the currency's grain.
    bill.TotalFund = FromMoneyUnits(MoneyUnits(bill.TotalFund));
    return TDocStore<RSale>::Save(bill, msg, onSaved, form, db);
}

RLinesLeftOut TSaleBill::MakeFromOrder(const ROrder &order, RSale &doc, TDatabase *db)
{
    const QDateTime now = QDateTime::currentDateTime();
    doc.Id = 0;
    doc.BizDate = now.date();
    doc.DeptId = order.DeptId;
    doc.SalemanId = order.SalemanId;
    doc.ClientId = order.ClientId;
    doc.TypeId = 1;
    doc.DiscountFund = 0;
    doc.TotalFund = order.TotalFund;
    doc.Billman = docstore::loginId();
    doc.BillTime = now;
    doc.CheckTime = Null();
    doc.Lines.clear();
    // These are the order's lines recorded in slordercom, looked up once before the loop runs.
    const QSet<int> stopped =
        StoppedLines(docstore::dbOf(db), u"slordercom"_s, u"OrdlId"_s, u"slorderfrmdl"_s, order.Id);
    RLinesLeftOut left;
    for (const ROrderdl &o : order.Lines) {
        // The rest of each line is what is still open for the sale; LeaveOut uses it and the
        // stopped set to decide whether to skip the line, and records each skipped line in the
        // result returned to the caller.
        const RLineRest rest = SaleRestOfOrderLine(o, db);
        if (left.LeaveOut(rest.open, stopped.contains(o.dlId)))
            continue;
        RSaledl l;
        static_cast<RSlLine &>(l) = o;
        l.dlId = 0;
        l.MastId = 0;
        l.Discount = o.Discount;
        // OrdlId and OrdCode tie the new line to the order line, which is what the delivery checks
        // and the sale's order join read.
        l.OrdlId = o.dlId;
        l.OrdCode = order.Code;
        // TakeRest sets the new line from the still-open rest, not from the ordered amount.
        TakeRest(l, rest);
        doc.Lines << l;
    }
    // The sale's totals are derived again from the lines that were kept, after the TotalFund
    // copied from the order.
    TDocStore<RSale>::DeriveTotals(doc);
    return left;
}
