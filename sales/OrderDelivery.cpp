#include "sales/OrderDelivery.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/Variants.h"

#include <QHash>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

double qty(double value)
{
    return RoundByFormat(QtyFormat, value);
}

// A quantity as a plain number: as many decimals as it has.
QString shown(double value)
{
    return FormatFloat(u"0.########"_s, qty(value));
}

} // namespace

QList<ROverDelivery> OverDeliveries(const RSale &sale, TDatabase *db)
{
    TDatabase &d = db ? *db : AppDatabase();
    // What the sale adds per order line, in base units with its type's sign.
    QList<int> order;
    QHash<int, double> adding;
    QHash<int, int> firstLine;
    for (int i = 0; i < sale.Lines.size(); ++i) {
        const RSaledl &l = sale.Lines.at(i);
        const int ordl = VarToInt(l.OrdlId);
        if (ordl <= 0)
            continue;
        if (!adding.contains(ordl)) {
            order << ordl;
            firstLine.insert(ordl, i + 1);
        }
        adding[ordl] += VarToFloat(l.Qty) * l.UnitRate;
    }
    QList<ROverDelivery> over;
    if (order.isEmpty())
        return over;
    const QVariant sign =
        d.FirstValue(u"select Sign from saletype where Id=:Id"_s, {DBParam(u"Id"_s, sale.TypeId)});
    const double s = VarHasValue(sign) ? sign.toDouble() : 0.0;
    const QString delivered =
        u"(select sum(sd.Qty*sd.UnitRate*st.Sign) from saledl sd inner join sale sm on "
        "sm.Id=sd.MastId left join saletype st on st.Id=sm.TypeId where sd.OrdlId=d.dlId and "
        "sm.Id%1:Sale)"_s;
    for (int ordl : order) {
        QSqlQuery q = d.OpenQuery(
            u"select m.Code, w.Name, d.Qty*d.UnitRate, %1, %2 from slorderfrmdl d inner join "
            "slorderfrm m on m.Id=d.MastId left join ware w on w.Id=d.WareId "
            "where d.dlId=:Line"_s.arg(delivered.arg(u"<>"_s), delivered.arg(u"="_s)),
            {DBParam(u"Sale"_s, sale.Id), DBParam(u"Line"_s, ordl)});
        if (!q.next())
            continue; // an order line gone: nothing to deliver beyond
        ROverDelivery o;
        o.line = firstLine.value(ordl);
        o.orderCode = q.value(0).toString();
        o.wareName = q.value(1).toString();
        o.ordered = qty(VarToFloat(q.value(2)));
        o.delivered = qty(VarToFloat(q.value(3)));
        o.adding = qty(adding.value(ordl) * s);
        const double stored = qty(VarToFloat(q.value(4)));
        if (o.adding > stored && qty(o.delivered + o.adding) > o.ordered)
            over << o;
    }
    return over;
}

QString OverDeliveryQuestion(const QList<ROverDelivery> &over)
{
    QString text = u"\r\n本单发货将超出订单的数量:"_s;
    for (const ROverDelivery &o : over)
        text +=
            u"\r\n明细第 %1 行 (订单 %2, %3): 订单 %4, 已发 %5, 待发 %6, 本单发货 %7"_s.arg(o.line)
                .arg(o.orderCode, o.wareName, shown(o.ordered), shown(o.delivered),
                     shown(o.ordered - o.delivered), shown(o.adding));
    return text + u"\r\n\r\n仍然保存吗?"_s;
}

namespace {

const RDeliveryTables kSales{u"slorderfrmdl"_s, true,          u"saledl"_s,
                             u"sale"_s,         u"saletype"_s, u"OrdlId"_s};

} // namespace

RLineRest SaleRestOfOrderLine(int ordlId, TDatabase *db)
{
    RLineOwed owed;
    if (ordlId <= 0 || !ReadLineOwed(db ? *db : AppDatabase(), kSales, ordlId, owed))
        return {};
    return LineRest(owed, {});
}

RLineRest SaleRestOfOrderLine(const ROrderdl &line, TDatabase *db)
{
    RLineOwed owed;
    if (line.dlId > 0)
        ReadLineOwed(db ? *db : AppDatabase(), kSales, line.dlId, owed);
    TakeOwedFigures(owed, line, line.UnitRate);
    return LineRest(owed, {});
}

void TakeRest(RSaledl &line, const RLineRest &rest)
{
    line.Qty = rest.qty;
    line.UnitRate = rest.rate;
    if (!rest.packed)
        line.UnitName = line.WareUnit;
    line.Price = rest.price;
    line.Fund = rest.amount;
}
