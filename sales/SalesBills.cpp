#include "sales/SalesBills.h"

#include "core/docs/DocStoreImpl.h"

using namespace Qt::StringLiterals;

const TDocKind &SalesKind(int id)
{
    static const bool added = [] {
        TDocKinds::Add({BillKindQuot, u"报价单"_s, u"CD"_s, u"slquotfrm"_s, {}, 58, 59, 0});
        // The check right is the purchase order's: stored rights rely on it.
        TDocKinds::Add({BillKindOrder,
                        u"销售订单"_s,
                        u"CD"_s,
                        u"slorderfrm"_s,
                        {},
                        RightCheckOrders,
                        1054,
                        0});
        return true;
    }();
    Q_UNUSED(added);
    return TDocKinds::Get(id);
}

namespace {

// The description both kinds share: their header references and columns, and the line
// columns with the ware texts (a line whose ware is gone loads with empty texts).
template <class R> TDocDef<R> salesDef(int kind)
{
    TDocDef<R> d;
    d.setKind(SalesKind(kind));
    d.refs = {
        {u"DeptId"_s, u"departments"_s, u"h"_s, u"DeptName"_s, &R::DeptId, &R::DeptName, true},
        {u"ClientId"_s, u"client"_s, u"u"_s, u"ClientName"_s, &R::ClientId, &R::ClientName, true},
        {u"SalemanId"_s, u"employee"_s, u"e"_s, u"SalemanName"_s, &R::SalemanId, &R::SalemanName,
         true},
    };
    d.head = {DocColumn<R>(u"OldCode"_s, &R::OldCode, TFieldType::WideString),
              DocColumn<R>(u"BizDate"_s, &R::BizDate, TFieldType::Date),
              DocColumn<R>(u"TotalFund"_s, &R::TotalFund, TFieldType::Float),
              DocColumn<R>(u"TimeLimit"_s, &R::TimeLimit, TFieldType::Date),
              DocColumn<R>(u"Note"_s, &R::Note, TFieldType::WideString)};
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
    const std::pair<const char *, QString RSlWareTexts::*> texts[] = {
        {"Code", &RSlWareTexts::WareCode},       {"Name", &RSlWareTexts::WareName},
        {"PartNo", &RSlWareTexts::WarePartNo},   {"Brand", &RSlWareTexts::WareBrand},
        {"Package", &RSlWareTexts::WarePackage}, {"Unit", &RSlWareTexts::WareUnit}};
    for (const auto &[column, member] : texts)
        d.lines << DocShown<L>(u"Ware"_s + QLatin1String(column), static_cast<QString L::*>(member),
                               TFieldType::WideString, u"w."_s + QLatin1String(column));
    d.lineJoins = u" left join ware w on d.WareId=w.Id"_s;
    return d;
}

} // namespace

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
        d.lines << DocColumn<ROrderdl>(u"Discount"_s, &ROrderdl::Discount, TFieldType::Float);
        d.referrers = {{u"select sm.Code from slorderfrmdl d inner join saledl sd on "
                        "sd.OrdlId=d.dlId inner join sale sm on sm.Id=sd.MastId "
                        "where d.MastId=:Id order by sm.Id"_s,
                        u"发货单%1已经引用本订单明细,不允许删除,除非先删除相应的发货单记录."_s}};
        return d;
    }();
    return def;
}

template struct TDocDef<RQuot>;
template class TDocStore<RQuot>;
template struct TDocDef<ROrder>;
template class TDocStore<ROrder>;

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
        static_cast<RSlLine &>(l) = q;
        l.dlId = 0;
        l.MastId = 0;
        l.Discount = 1.0;
        doc.Lines << l;
    }
}

QVariant TQuotDetails::LastQuotedPrice(int clientId, int wareId, TDatabase *db)
{
    QSqlQuery q = docstore::dbOf(db).OpenQuery(
        u"select d.Price from slquotfrm m inner join slquotfrmdl d on m.Id=d.MastId "
        "where m.ClientId=:Client and d.WareId=:Ware order by m.BizDate desc, d.dlId desc"_s,
        {DBParam(u"Client"_s, clientId), DBParam(u"Ware"_s, wareId)});
    return q.next() ? VarFloatOrNull(q.value(0)) : Null();
}
