#include "core/docs/SourceDeliveries.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/Variants.h"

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

// Base units of the lines of alias `a`.
QString base(const RDeliveryFamily &f, const QString &a)
{
    return f.tables.sourceHasRate ? u"%1.Qty*%1.UnitRate"_s.arg(a) : a + u".Qty"_s;
}

// The stored lines of document `id`, as the tracking counts them. The table names are the
// program's own; only ids are bound.
RDeliveryShares storedShares(TDatabase &db, const RDeliveryFamily &f, int id)
{
    RDeliveryShares s;
    if (id <= 0)
        return s;
    const RDeliveryTables &t = f.tables;
    db.ReadQuery(u"select d.%1, sum(%2*t.Sign) from %3 d inner join %4 m on m.Id=d.MastId "
                 "inner join %5 t on t.Id=m.TypeId where d.MastId=:Id and d.%1>0 group by d.%1 "
                 "order by min(d.dlId)"_s.arg(t.link, base(f, u"d"_s), t.lines, t.heads, t.types),
                 {DBParam(u"Id"_s, id)}, [&s](QSqlQuery &q) {
                     while (q.next())
                         s.add(q.value(0).toInt(), VarToFloat(q.value(1)));
                 });
    return s;
}

// The source line as it stands, with what every document but `id` delivered of it; false
// when the line is gone.
bool readSourceLine(TDatabase &db, const RDeliveryFamily &f, int source, int id, ROverDelivery &o)
{
    const RDeliveryTables &t = f.tables;
    QSqlQuery q = db.OpenQuery(
        u"select m.Code, w.Name, %1, (select sum(%2*t.Sign) from %3 l inner join %4 h on "
        "h.Id=l.MastId inner join %5 t on t.Id=h.TypeId where l.%6=d.dlId and h.Id<>:Doc) "
        "from %7 d inner join %8 m on m.Id=d.MastId left join ware w on w.Id=d.WareId "
        "where d.dlId=:Line"_s.arg(base(f, u"d"_s), base(f, u"l"_s), t.lines, t.heads, t.types,
                                   t.link, t.source, f.sourceHeads),
        {DBParam(u"Doc"_s, id), DBParam(u"Line"_s, source)});
    if (!q.next())
        return false;
    o.ordlId = source;
    o.orderCode = q.value(0).toString();
    o.wareName = q.value(1).toString();
    o.ordered = qty(VarToFloat(q.value(2)));
    o.delivered = qty(VarToFloat(q.value(3)));
    return true;
}

QString overLine(const RDeliveryFamily &f, const ROverDelivery &o)
{
    return u"\r\n明细第 %1 行 (订单 %2, %3): 订单 %4, %5 %6, %7 %8, 本单%9 %10"_s.arg(o.line)
        .arg(o.orderCode, o.wareName, shown(o.ordered), f.done, shown(o.delivered), f.open,
             shown(o.ordered - o.delivered), f.doing)
        .arg(shown(o.adding));
}

// A document taking the delivered quantity below nothing: `after` is when.
QString belowNothing(const RDeliveryFamily &f, const ROverDelivery &o, const QString &after)
{
    const QString where =
        o.line > 0 ? u"明细第 %1 行 (订单 %2, %3)"_s.arg(o.line).arg(o.orderCode, o.wareName)
                   : u"订单 %1 (%2)"_s.arg(o.orderCode, o.wareName);
    return u"%1: 订单 %2, 本单以外%3 %4, %5%3合计 %6, 不能少于0: 退回的数量不能多于%3的数量.\r\n"_s
        .arg(where, shown(o.ordered), f.done, shown(o.delivered), after,
             shown(o.delivered + o.adding));
}

// The source lines of `now` and `was` (the document's stored lines), each with what the
// other documents delivered and what document `id` adds now.
QList<ROverDelivery> sourceLines(TDatabase &db, const RDeliveryFamily &f, int id,
                                 const RDeliveryShares &now, const RDeliveryShares &was)
{
    QList<ROverDelivery> lines;
    QList<int> order = now.order;
    for (int source : was.order)
        if (!now.qty.contains(source))
            order << source;
    for (int source : order) {
        ROverDelivery o;
        if (!readSourceLine(db, f, source, id, o))
            continue; // a source line gone: the store refuses the link itself
        o.line = now.first.value(source);
        o.adding = qty(now.qty.value(source));
        lines << o;
    }
    return lines;
}

bool deliversMore(const ROverDelivery &o, const RDeliveryShares &was)
{
    return o.adding > qty(was.qty.value(o.ordlId)) && qty(o.delivered + o.adding) > o.ordered;
}

bool returnsMore(const ROverDelivery &o, const RDeliveryShares &was)
{
    return o.adding < qty(was.qty.value(o.ordlId)) && qty(o.delivered + o.adding) < 0;
}

} // namespace

double DeliverySign(TDatabase &db, const RDeliveryFamily &f, const QVariant &typeId)
{
    const QVariant sign = db.FirstValue(u"select Sign from %1 where Id=:Id"_s.arg(f.tables.types),
                                        {DBParam(u"Id"_s, typeId)});
    return VarHasValue(sign) ? sign.toDouble() : 0.0;
}

QList<ROverDelivery> OverDeliveries(TDatabase &db, const RDeliveryFamily &f, int docId,
                                    const RDeliveryShares &now)
{
    const RDeliveryShares was = storedShares(db, f, docId);
    QList<ROverDelivery> over;
    for (const ROverDelivery &o : sourceLines(db, f, docId, now, {}))
        if (deliversMore(o, was))
            over << o;
    return over;
}

QString OverDeliveryQuestion(const RDeliveryFamily &f, const QList<ROverDelivery> &over)
{
    QString text = u"\r\n本单%1将超出订单的数量:"_s.arg(f.doing);
    for (const ROverDelivery &o : over)
        text += overLine(f, o);
    return text + u"\r\n\r\n仍然保存吗?"_s;
}

QHash<int, double> AcceptedOverDeliveries(const QList<ROverDelivery> &over)
{
    QHash<int, double> accepted;
    for (const ROverDelivery &o : over)
        accepted.insert(o.ordlId, o.delivered);
    return accepted;
}

DeliveryCheck DeliveredSourceCheck(TDatabase &db, const RDeliveryFamily &f, int docId)
{
    const RDeliveryShares was = storedShares(db, f, docId);
    return [f, was](TDatabase &d, int id, const RDeliveryShares &now,
                    const QHash<int, double> &accepted) {
        QString over, below;
        // The document's lines as written, numbered as the clerk sees them.
        for (const ROverDelivery &o : sourceLines(d, f, id, now, was)) {
            if (returnsMore(o, was)) {
                below += belowNothing(f, o, u"本单保存后"_s);
            } else if (deliversMore(o, was)) {
                // Agreed to while the others had delivered no more than they have now.
                const auto agreed = accepted.constFind(o.ordlId);
                if (agreed == accepted.cend() || qty(*agreed) < o.delivered)
                    over += overLine(f, o);
            }
        }
        if (!over.isEmpty())
            over = u"本单%1将超出订单的数量:"_s.arg(f.doing) + over +
                   u"\r\n超出的数量须经确认: 请重新保存.\r\n"_s;
        return below + over;
    };
}

QString DeliveredAfterDelete(TDatabase &db, const RDeliveryFamily &f, int docId,
                             const RDeliveryShares &stored)
{
    QString below;
    for (const ROverDelivery &o : sourceLines(db, f, docId, {}, stored))
        if (returnsMore(o, stored))
            below += belowNothing(f, o, u"删除本单后"_s);
    return below;
}
