#include "purchasing/OrderReceipts.h"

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

// What each order line gets from a receipt, by order line, in the order of its first line;
// `first` the 1-based line naming it first.
struct RShares
{
    QList<int> order;
    QHash<int, double> qty;
    QHash<int, int> first;
    void add(int ordl, double q, int line = 0)
    {
        if (!qty.contains(ordl)) {
            order << ordl;
            first.insert(ordl, line);
        }
        qty[ordl] += q;
    }
};

double signOf(TDatabase &db, const QVariant &typeId)
{
    const QVariant sign =
        db.FirstValue(u"select Sign from buytype where Id=:Id"_s, {DBParam(u"Id"_s, typeId)});
    return VarHasValue(sign) ? sign.toDouble() : 0.0;
}

// The record's lines, with its type's sign.
RShares recordShares(TDatabase &db, const RBuy &r)
{
    RShares s;
    for (int i = 0; i < r.Lines.size(); ++i) {
        const RBuydl &l = r.Lines.at(i);
        const int ordl = VarToInt(l.OrdlId);
        if (ordl > 0)
            s.add(ordl, VarToFloat(l.Qty), i + 1);
    }
    if (!s.order.isEmpty()) {
        const double sign = signOf(db, r.TypeId);
        for (double &q : s.qty)
            q *= sign;
    }
    return s;
}

// The stored lines of receipt `id`, as the tracking counts them.
RShares storedShares(TDatabase &db, int id)
{
    RShares s;
    if (id <= 0)
        return s;
    db.ReadQuery(u"select d.OrdlId, sum(d.Qty*t.Sign) from buydl d inner join buy m on "
                 "m.Id=d.MastId inner join buytype t on t.Id=m.TypeId where d.MastId=:Id and "
                 "d.OrdlId>0 group by d.OrdlId order by min(d.dlId)"_s,
                 {DBParam(u"Id"_s, id)}, [&s](QSqlQuery &q) {
                     while (q.next())
                         s.add(q.value(0).toInt(), VarToFloat(q.value(1)));
                 });
    return s;
}

// The order line as it stands, with what every receipt but `id` received of it; false when
// the line is gone.
bool readOrderLine(TDatabase &db, int ordl, int id, ROverReceipt &o)
{
    QSqlQuery q = db.OpenQuery(
        u"select m.Code, w.Name, d.Qty, (select sum(l.Qty*t.Sign) from buydl l inner join buy h "
        "on h.Id=l.MastId inner join buytype t on t.Id=h.TypeId where l.OrdlId=d.dlId and "
        "h.Id<>:Receipt) from buorderfrmdl d inner join buorderfrm m on m.Id=d.MastId "
        "left join ware w on w.Id=d.WareId where d.dlId=:Line"_s,
        {DBParam(u"Receipt"_s, id), DBParam(u"Line"_s, ordl)});
    if (!q.next())
        return false;
    o.ordlId = ordl;
    o.orderCode = q.value(0).toString();
    o.wareName = q.value(1).toString();
    o.ordered = qty(VarToFloat(q.value(2)));
    o.received = qty(VarToFloat(q.value(3)));
    return true;
}

QString overLine(const ROverReceipt &o)
{
    return u"\r\n明细第 %1 行 (订单 %2, %3): 订单 %4, 已到 %5, 未到 %6, 本单收货 %7"_s.arg(o.line)
        .arg(o.orderCode, o.wareName, shown(o.ordered), shown(o.received),
             shown(o.ordered - o.received), shown(o.adding));
}

// A receipt taking the received quantity below nothing: `after` is what it would be.
QString belowNothing(const ROverReceipt &o, const QString &after)
{
    const QString where =
        o.line > 0 ? u"明细第 %1 行 (订单 %2, %3)"_s.arg(o.line).arg(o.orderCode, o.wareName)
                   : u"订单 %1 (%2)"_s.arg(o.orderCode, o.wareName);
    return u"%1: 订单 %2, 本单以外已到 %3, %4已到合计 %5, 不能少于0: 退回的数量不能多于已到的数量.\r\n"_s
        .arg(where, shown(o.ordered), shown(o.received), after, shown(o.received + o.adding));
}

// The order lines of `now` and `was` (the receipt's stored lines), each with what the other
// receipts of receipt `id` received and what the receipt adds now.
QList<ROverReceipt> orderLines(TDatabase &db, int id, const RShares &now, const RShares &was)
{
    QList<ROverReceipt> lines;
    QList<int> order = now.order;
    for (int ordl : was.order)
        if (!now.qty.contains(ordl))
            order << ordl;
    for (int ordl : order) {
        ROverReceipt o;
        if (!readOrderLine(db, ordl, id, o))
            continue; // an order line gone: the store refuses the link itself
        o.line = now.first.value(ordl);
        o.adding = qty(now.qty.value(ordl));
        lines << o;
    }
    return lines;
}

bool receivesMore(const ROverReceipt &o, const RShares &was)
{
    return o.adding > qty(was.qty.value(o.ordlId)) && qty(o.received + o.adding) > o.ordered;
}

bool returnsMore(const ROverReceipt &o, const RShares &was)
{
    return o.adding < qty(was.qty.value(o.ordlId)) && qty(o.received + o.adding) < 0;
}

} // namespace

QList<ROverReceipt> OverReceipts(const RBuy &receipt, TDatabase *db)
{
    TDatabase &d = db ? *db : AppDatabase();
    const RShares was = storedShares(d, receipt.Id);
    QList<ROverReceipt> over;
    for (const ROverReceipt &o : orderLines(d, receipt.Id, recordShares(d, receipt), {}))
        if (receivesMore(o, was))
            over << o;
    return over;
}

QString OverReceiptQuestion(const QList<ROverReceipt> &over)
{
    QString text = u"\r\n本单收货将超出订单的数量:"_s;
    for (const ROverReceipt &o : over)
        text += overLine(o);
    return text + u"\r\n\r\n仍然保存吗?"_s;
}

QHash<int, double> AcceptedOverReceipts(const QList<ROverReceipt> &over)
{
    QHash<int, double> accepted;
    for (const ROverReceipt &o : over)
        accepted.insert(o.ordlId, o.received);
    return accepted;
}

std::function<QString(TDatabase &, const RBuy &)> ReceivedOrderCheck(TDatabase &db,
                                                                     const RBuy &receipt)
{
    const RShares was = storedShares(db, receipt.Id);
    return [was](TDatabase &d, const RBuy &written) {
        QString over, below;
        // The record's lines as written, numbered as the clerk sees them.
        for (const ROverReceipt &o : orderLines(d, written.Id, recordShares(d, written), was)) {
            if (returnsMore(o, was)) {
                below += belowNothing(o, u"本单保存后"_s);
            } else if (receivesMore(o, was)) {
                // Agreed to while the others had received no more than they have now.
                const auto agreed = written.OverAccepted.constFind(o.ordlId);
                if (agreed == written.OverAccepted.cend() || qty(*agreed) < o.received)
                    over += overLine(o);
            }
        }
        if (!over.isEmpty())
            over = u"本单收货将超出订单的数量:"_s + over +
                   u"\r\n超出的数量须经确认: 请重新保存.\r\n"_s;
        return below + over;
    };
}

QString ReceivedOrderAfterDelete(TDatabase &db, const RBuy &stored)
{
    RShares was;
    const double sign = signOf(db, stored.TypeId);
    for (const RBuydl &l : stored.Lines)
        if (VarToInt(l.OrdlId) > 0)
            was.add(VarToInt(l.OrdlId), VarToFloat(l.Qty) * sign);
    QString below;
    for (const ROverReceipt &o : orderLines(db, stored.Id, {}, was))
        if (returnsMore(o, was))
            below += belowNothing(o, u"删除本单后"_s);
    return below;
}
