/*
 * Describes stored purchase plans and applications to the generic document store. Each Def builds,
 * once, a static definition of header references and columns, line columns and joins, the
 * documents whose lines point at these lines, and which of them take quantity. MakeFromPlan turns
 * a plan into an unsaved application, leaving out stopped lines and giving each line its ware
 * category's buyer through TakeWareBuyer. The explicit instantiations at the end pair with the
 * header's extern declarations, so the store templates are compiled here.
 */
#include "purchasing/PlanBill2.h"

#include "core/docs/DocStoreImpl.h"
#include "purchasing/PurchaseKinds.h"

using namespace Qt::StringLiterals;

namespace {

// The ware, variant texts, amounts and line note that plan and application lines both store; each
// Def appends its own columns after these.
template <class L> TRecordFields<L> waredLine()
{
    return {DocColumn<L>(u"WareId"_s, &L::WareId, TFieldType::Integer),
            DocColumn<L>(u"WareColor"_s, &L::WareColor, TFieldType::WideString),
            DocColumn<L>(u"WareSize"_s, &L::WareSize, TFieldType::WideString),
            DocColumn<L>(u"WareProp"_s, &L::WareProp, TFieldType::WideString),
            DocColumn<L>(u"Qty"_s, &L::Qty, TFieldType::Float),
            DocColumn<L>(u"Price"_s, &L::Price, TFieldType::Float),
            DocColumn<L>(u"Fund"_s, &L::Fund, TFieldType::Float),
            DocColumn<L>(u"dlNote"_s, &L::dlNote, TFieldType::WideString)};
}

// The quantity that `takers` take of a line, and the ware of a line drawn from, an inquiry's
// (naming it by `column`) too.
template <class R>
QList<typename TDocDef<R>::Held> heldLines(const QString &column,
                                           const QList<typename TDocDef<R>::Taker> &takers)
{
    // Inquiries go only into the ware check, not the quantity check, so a line made into an
    // inquiry holds its ware but none of its quantity.
    const QList<typename TDocDef<R>::Taker> inquiries{
        {u"询价单"_s, u"buinquiryfrm"_s, u"buinquiryfrmdl"_s, column, {}, {}}};
    return {HeldQuantity<R>(u"d.Qty"_s, takers), HeldWare<R>(takers + inquiries)};
}

} // namespace

template <> const TDocDef<RPlan> &TDocStore<RPlan>::Def()
{
    // Built by the lambda on first call; a function-local static is initialised once even across
    // threads, and every later call returns the same definition.
    static const TDocDef<RPlan> def = [] {
        TDocDef<RPlan> d;
        d.setKind(PurchaseKind(BillKindPlan));
        // Department and plan type are read from departments and buplantype beside the header,
        // filling both the id and the name members.
        d.refs = {{u"DeptId"_s, u"departments"_s, u"h"_s, u"DeptName"_s, &RPlan::DeptId,
                   &RPlan::DeptName, true},
                  {u"TypeId"_s, u"buplantype"_s, u"t"_s, u"TypeName"_s, &RPlan::TypeId,
                   &RPlan::TypeName, true}};
        d.head = {DocColumn<RPlan>(u"PlanName"_s, &RPlan::PlanName, TFieldType::WideString),
                  DocColumn<RPlan>(u"BatchNo"_s, &RPlan::BatchNo, TFieldType::WideString),
                  DocColumn<RPlan>(u"BizDate"_s, &RPlan::BizDate, TFieldType::Date),
                  DocColumn<RPlan>(u"TimeLimit"_s, &RPlan::TimeLimit, TFieldType::Date),
                  DocColumn<RPlan>(u"Note"_s, &RPlan::Note, TFieldType::WideString)};
        d.lines = waredLine<RPlandl>() + WareTextColumns<RPlandl>();
        // A line whose ware is gone is not loaded.
        d.lineJoins = u" inner join ware w on d.WareId=w.Id"_s;
        // Lines of applications, orders, inquiries and receipts that name a plan line through
        // PlandlId, each with its label.
        d.lineReferrers = {{u"buappfrm"_s, u"buappfrmdl"_s, u"PlandlId"_s, u"申请单"_s},
                           {u"buorderfrm"_s, u"buorderfrmdl"_s, u"PlandlId"_s, u"订单"_s},
                           {u"buinquiryfrm"_s, u"buinquiryfrmdl"_s, u"PlandlId"_s, u"询价单"_s},
                           {u"buy"_s, u"buydl"_s, u"PlandlId"_s, u"收货单"_s}};
        // Applications, orders and receipts each count against the planned quantity.
        const QList<TDocDef<RPlan>::Taker> takers{
            {u"申请单"_s, u"buappfrm"_s, u"buappfrmdl"_s, u"PlandlId"_s, u"o.Qty"_s, {}},
            {u"订单"_s, u"buorderfrm"_s, u"buorderfrmdl"_s, u"PlandlId"_s, u"o.Qty"_s, {}},
            ReceiptQtyTaker<RPlan>(u"PlandlId"_s)};
        // Quantity is held by applications, orders and receipts; ware by those and inquiries too.
        d.held = heldLines<RPlan>(u"PlandlId"_s, takers);
        // Refusals of a whole-plan delete: each query lists, ordered by id, the codes of the
        // orders, receipts, applications or inquiries whose lines name any line of plan :Id, for
        // the message with %1.
        d.referrers = {
            {u"select om.Code from buplanfrmdl a inner join buorderfrmdl o on a.dlId=o.PlandlId "
             "inner join buorderfrm om on o.MastId=om.Id where a.MastId=:Id order by om.Id"_s,
             u"订单%1已经引用本单明细,不允许删除,除非先删除相应的订单记录.\r\n"_s},
            {u"select bm.Code from buplanfrmdl a inner join buydl b on a.dlId=b.PlandlId "
             "inner join buy bm on b.MastId=bm.Id where a.MastId=:Id order by bm.Id"_s,
             u"收货单%1已经引用本单明细,不允许删除,除非先删除相应的收货单记录.\r\n"_s},
            {u"select am.Code from buplanfrmdl pd inner join buappfrmdl ad on "
             "pd.dlId=ad.PlandlId inner join buappfrm am on am.Id=ad.MastId where pd.MastId=:Id "
             "order by am.Id"_s,
             u"申请单%1已经引用本单明细，不允许删除；除非先删除相应的申请记录\r\n"_s},
            {u"select im.Code from buplanfrmdl pd inner join buinquiryfrmdl id on "
             "pd.dlId=id.PlandlId inner join buinquiryfrm im on im.Id=id.MastId "
             "where pd.MastId=:Id order by im.Id"_s,
             u"询价单%1已经引用本单明细，不允许删除；除非先删除相应的询价记录\r\n"_s}};
        return d;
    }();
    return def;
}

template <> const TDocDef<RApp> &TDocStore<RApp>::Def()
{
    static const TDocDef<RApp> def = [] {
        TDocDef<RApp> d;
        d.setKind(PurchaseKind(BillKindApp));
        d.refs = {{u"DeptId"_s, u"departments"_s, u"h"_s, u"DeptName"_s, &RApp::DeptId,
                   &RApp::DeptName, true},
                  {u"AppmanId"_s, u"employee"_s, u"e"_s, u"AppmanName"_s, &RApp::AppmanId,
                   &RApp::AppmanName, true}};
        d.head = {DocColumn<RApp>(u"AppName"_s, &RApp::AppName, TFieldType::WideString),
                  DocColumn<RApp>(u"AppCode"_s, &RApp::AppCode, TFieldType::WideString),
                  DocColumn<RApp>(u"BizDate"_s, &RApp::BizDate, TFieldType::Date),
                  DocColumn<RApp>(u"TimeLimit"_s, &RApp::TimeLimit, TFieldType::Date),
                  DocColumn<RApp>(u"Note"_s, &RApp::Note, TFieldType::WideString)};
        using L = RAppdl;
        // The buyer is the only line column given nullUnlessPositive; TakeWareBuyer leaves it Null
        // when the category names no buyer.
        TRecordField<L> buyman = DocColumn<L>(u"BuymanId"_s, &L::BuymanId, TFieldType::Integer);
        buyman.nullUnlessPositive = true;
        d.lines = waredLine<L>();
        // BuymanName and PlanCode are shown columns read from e.Name and pm.Code through the joins
        // below.
        d.lines << DocColumn<L>(u"PrePrice"_s, &L::PrePrice, TFieldType::Float)
                << DocColumn<L>(u"Purpose"_s, &L::Purpose, TFieldType::WideString)
                << DocColumn<L>(u"Deadline"_s, &L::Deadline, TFieldType::Date) << buyman
                << DocColumn<L>(u"PlandlId"_s, &L::PlandlId, TFieldType::Integer)
                << DocShown<L>(u"BuymanName"_s, &L::BuymanName, TFieldType::WideString, u"e.Name"_s)
                << DocShown<L>(u"PlanCode"_s, &L::PlanCode, TFieldType::WideString, u"pm.Code"_s)
                << WareTextColumns<L>();
        // The ware join is inner, so a line whose ware is gone is not loaded; the plan and
        // employee joins are left, so a line with no plan line or buyer still loads with empty
        // names.
        d.lineJoins = u" inner join ware w on d.WareId=w.Id"
                      " left join buplanfrmdl pd on pd.dlId=d.PlandlId"
                      " left join buplanfrm pm on pm.Id=pd.MastId"
                      " left join employee e on e.Id=d.BuymanId"_s;
        // An inquiry keeps the line ids it was made from: deleting the application would
        // let the next one take them, and orders made from the inquiry would count for it.
        d.sources = {{u"PlandlId"_s, u"buplanfrmdl"_s, u"计划单"_s}};
        // Application lines are referred to by orders, inquiries and receipts; other applications
        // are not among them.
        d.lineReferrers = {{u"buorderfrm"_s, u"buorderfrmdl"_s, u"AppdlId"_s, u"订单"_s},
                           {u"buinquiryfrm"_s, u"buinquiryfrmdl"_s, u"AppdlId"_s, u"询价单"_s},
                           {u"buy"_s, u"buydl"_s, u"AppdlId"_s, u"收货单"_s}};
        // Only orders and receipts take an application line's quantity, unlike a plan, where
        // applications take it as well.
        const QList<TDocDef<RApp>::Taker> takers{
            {u"订单"_s, u"buorderfrm"_s, u"buorderfrmdl"_s, u"AppdlId"_s, u"o.Qty"_s, {}},
            ReceiptQtyTaker<RApp>(u"AppdlId"_s)};
        d.held = heldLines<RApp>(u"AppdlId"_s, takers);
        d.referrers = {
            {u"select om.Code from buappfrmdl a inner join buorderfrmdl o on a.dlId=o.AppdlId "
             "inner join buorderfrm om on o.MastId=om.Id where a.MastId=:Id order by om.Id"_s,
             u"订单%1已经引用本单明细,不允许删除,除非先删除相应的订单记录.\r\n"_s},
            {u"select bm.Code from buappfrmdl a inner join buydl b on a.dlId=b.AppdlId "
             "inner join buy bm on b.MastId=bm.Id where a.MastId=:Id order by bm.Id"_s,
             u"收货单%1已经引用本单明细,不允许删除,除非先删除相应的收货单记录.\r\n"_s},
            {u"select im.Code from buappfrmdl a inner join buinquiryfrmdl id on "
             "a.dlId=id.AppdlId inner join buinquiryfrm im on im.Id=id.MastId "
             "where a.MastId=:Id order by im.Id"_s,
             u"询价单%1已经引用本单明细，不允许删除；除非先删除相应的询价记录\r\n"_s}};
        return d;
    }();
    return def;
}

// Explicit instantiations matching the extern template declarations in PlanBill2.h.
template struct TDocDef<RPlan>;
template class TDocStore<RPlan>;
template struct TDocDef<RApp>;
template class TDocStore<RApp>;

void TAppBill2::MakeFromPlan(const RPlan &source, RApp &doc, TDatabase *db)
{
    // Business date and bill time both come from the database server's clock, read once so they
    // agree.
    const QDateTime now = docstore::dbOf(db).ServerNow();
    RApp a;
    a.BizDate = now.date();
    a.DeptId = source.DeptId;
    a.AppmanId = -1;
    a.TimeLimit = Null();
    a.Billman = docstore::loginId();
    a.BillTime = now;
    a.CheckTime = Null();
    a.Note = source.Note;
    const QSet<int> stopped = StoppedPlanLines(source.Id, db);
    for (const RPlandl &p : source.Lines) {
        if (stopped.contains(p.dlId))
            continue;
        RAppdl l;
        TakeWare(l, p);
        l.Qty = p.Qty;
        // Only the quantity comes from the plan; price, fund and deadline start Null.
        l.Price = Null();
        l.Fund = Null();
        l.Deadline = Null();
        l.dlNote = p.dlNote;
        // PlanCode is for display; PlandlId ties the new line to its plan line, which makes it
        // count against the planned quantity once saved.
        l.PlanCode = source.Code;
        l.PlandlId = p.dlId;
        // One query per line, run after TakeWare has set WareId.
        TakeWareBuyer(l, db);
        a.Lines << l;
    }
    // doc is replaced whole, and only after every line is built.
    doc = a;
}

void TakeWareBuyer(RAppdl &line, TDatabase *db)
{
    // Cleared first, so a missing ware, category or employee (the inner joins then return no row)
    // or an id of 0 or below leaves Null and an empty name.
    line.BuymanId = Null();
    line.BuymanName.clear();
    docstore::dbOf(db).ReadQuery(
        u"select e.Id, e.Name from ware w inner join wareclass c on c.Id=w.ClassId inner join "
        "employee e on e.Id=c.BuymanId where w.Id=:WareId"_s,
        {DBParam(u"WareId"_s, line.WareId)}, [&line](QSqlQuery &q) {
            // Only the first row is read.
            if (q.next() && q.value(0).toInt() > 0) {
                line.BuymanId = q.value(0).toInt();
                line.BuymanName = q.value(1).toString();
            }
        });
}
