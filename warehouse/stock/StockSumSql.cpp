/*
 * Builds the SQL text of the stock figures: stock and value per ware, warehouse, ware class or
 * warehouse-and-ware pair at one or more end dates, period in, out and stocktake figures, and
 * plain stock per ware. There are two routes. The FromLines statements add up every signed
 * movement line from the union SignedMovements builds. StockSumStatement and
 * WarePeriodFiguresStatement start from the stockbalance rows and subtract only the movements
 * after the earliest date asked for. Every member of each union follows the column order of its
 * first member, which alone carries the column names.
 */
#include "warehouse/stock/StockSumSql.h"

#include "core/Database.h"
#include "warehouse/stock/Movements.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

QString SignedMovements(const TSumFilter &f, const TDatabase &db)
{
    // Transfers move stock between warehouses, so they only matter when warehouses are told apart:
    // a warehouse key or a warehouse filter.
    const bool withTransfers =
        f.key == TSumKey::House || f.key == TSumKey::HouseWare || f.houseId > 0;
    // The last date bounds the scan; an invalid date means no bound.
    bool unbounded = false;
    QDate last;
    // Any invalid end date drops the date bound altogether; otherwise the scan stops at the latest
    // date, and StockSumFromLines sorts the rows into the earlier dates itself. For example, dates
    // D1 < D2 scan up to D2, while dates D1 and an invalid one scan everything.
    for (const QDate &d : f.endDates) {
        if (!d.isValid())
            unbounded = true;
        else if (!last.isValid() || d > last)
            last = d;
    }
    // The signed movements, one member per kind, then one grouping over all of them.
    QStringList parts;
    bool first = true;
    for (const TStockMove &m : Movements()) {
        if (m.transfer() && !withTransfers)
            continue;
        // A bill filter keeps only the movement kinds of that bill's type, and m.Id then picks the
        // bill itself.
        if (f.billId > 0 && m.billType != f.billType)
            continue;
        // Carry rows have no master table: they come from their lines table alone, with a Null
        // date, and escape the date bound, so they count at every date.
        const bool carry = m.carry();
        QStringList where;
        if (!carry)
            where << u"m.Id=d.MastId"_s;
        if (f.billId > 0)
            where << u"m.Id=%1"_s.arg(f.billId);
        if (f.wareId > 0)
            where << u"d.WareId=%1"_s.arg(f.wareId);
        // Each kind names its own warehouse column (m.house), so the warehouse filter is written
        // per member.
        if (f.houseId > 0)
            where << u"%1=%2"_s.arg(m.house).arg(f.houseId);
        if (!carry && !unbounded && last.isValid())
            where << u"m.BizDate<="_s + db.DateLiteral(last);
        const QString date = carry ? u"null"_s : u"m.BizDate"_s;
        const QString kind = QString::number(int(m.part));
        const QString qty = m.signedQty(), fund = m.signedFund();
        QString sql =
            first ? u"select %1 as HouseId, d.WareId as WareId, %2 as BizDate, %3 as Qty, "
                    "%4 as Fund, %5 as Kind"_s.arg(m.house, date, qty, fund, kind)
                  : u"select %1, d.WareId, %2, %3, %4, %5"_s.arg(m.house, date, qty, fund, kind);
        sql += u" from "_s + (carry ? m.lines + u" d"_s : u"%1 m, %2 d"_s.arg(m.master, m.lines));
        if (!where.isEmpty())
            sql += u" where "_s + where.join(u" and "_s);
        parts << sql;
        first = false;
    }
    return parts.join(u" union all "_s);
}

namespace {

// The grouping over rows t (HouseId, WareId, ...) with the given sums.
QString grouped(TSumKey key, QString from, const QStringList &sums, const QString &having)
{
    QString keys;
    switch (key) {
    case TSumKey::Ware:
        keys = u"t.WareId"_s;
        break;
    case TSumKey::House:
        keys = u"t.HouseId"_s;
        break;
    // By class, the movement rows are inner-joined to the ware, which drops rows whose ware is not
    // in the ware table. They are then left-joined to the class, so wares without a class group
    // under a Null code.
    case TSumKey::Class:
        keys = u"c.Code"_s;
        from = u"("_s + from +
               u" inner join ware w on t.WareId=w.Id) left join wareclass c on "
               "w.ClassId=c.Id"_s;
        break;
    case TSumKey::HouseWare:
        keys = u"t.HouseId, t.WareId"_s;
        break;
    }
    return u"select "_s + keys + u", "_s + sums.join(u", "_s) + u" from "_s + from +
           u" group by "_s + keys + having;
}

bool withTransfers(const TSumFilter &f)
{
    return f.key == TSumKey::House || f.key == TSumKey::HouseWare || f.houseId > 0;
}

} // namespace

QString StockSumFromLines(const TSumFilter &f, const TDatabase &db)
{
    // With one date, SignedMovements has already bounded the scan, so plain sums suffice.
    const bool dated = f.endDates.size() > 1;
    const QString from = u"("_s + SignedMovements(f, db) + u") t"_s;
    // Several dates: each sum tests the date of the row (carry rows have none and count
    // at every date).
    QStringList sums;
    for (int i = 0; i < f.endDates.size(); ++i) {
        const QDate &d = f.endDates.at(i);
        // An invalid date among several means no bound, so its column sums every row.
        if (!dated || !d.isValid()) {
            sums << u"sum(t.Qty) as Qty%1, sum(t.Fund) as Fund%1"_s.arg(i + 1);
        } else {
            // For example, with dates D1 < D2 a line dated between them counts in Qty2 only, while
            // a carry row counts in both.
            const QString cond = u"t.BizDate is null or t.BizDate<="_s + db.DateLiteral(d);
            sums << u"sum(case when %1 then t.Qty else 0 end) as Qty%2, "
                    "sum(case when %1 then t.Fund else 0 end) as Fund%2"_s.arg(cond)
                        .arg(i + 1);
        }
    }
    return grouped(f.key, from, sums, QString());
}

namespace {

// The conditions of a movement's lines of the filter after a date.
QStringList movedAfter(const TSumFilter &f, const TStockMove &m, const QDate &after,
                       const TDatabase &db)
{
    // Strictly after: lines on the date itself belong to the balance at that date.
    QStringList w{u"m.Id=d.MastId"_s, u"m.BizDate>"_s + db.DateLiteral(after)};
    if (f.wareId > 0)
        w << u"d.WareId=%1"_s.arg(f.wareId);
    if (f.houseId > 0)
        w << u"%1=%2"_s.arg(m.house).arg(f.houseId);
    return w;
}

// The balances of the filter as rows t (HouseId, WareId, BizDate Null, Qty, Fund, Kind -1,
// Lines), then, when a date is given, the movements after it (Kind of the movement, Lines
// 0), read through the date index. Without transfers the balance rows still hold them:
// over all warehouses they net to zero, and their lines are not counted.
QString balanceRows(const TSumFilter &f, const QDate &after, const TDatabase &db)
{
    const bool transfers = withTransfers(f);
    // In the output, a stored 0 warehouse or ware id becomes Null through nullif, while the
    // filters here compare the stored ids.
    QStringList where;
    if (f.wareId > 0)
        where << u"b.WareId=%1"_s.arg(f.wareId);
    if (f.houseId > 0)
        where << u"b.HouseId=%1"_s.arg(f.houseId);
    // Without transfers, the transfer lines are taken off the line count, so a key whose only
    // lines are transfers can fall out through movedBy.
    const QString lines = transfers ? u"b.Lines"_s : u"b.Lines-b.TransferLines"_s;
    // Cast: a bare expression has no type on SQLite, and its join on the ware's Id would
    // then use no index.
    QString rows = u"select cast(nullif(b.HouseId, 0) as integer) as HouseId, "
                   "cast(nullif(b.WareId, 0) as integer) as WareId, null as BizDate, b.Qty as Qty, "
                   "b.Fund as Fund, -1 as Kind, %1 as Lines "
                   "from stockbalance b"_s.arg(lines);
    if (!where.isEmpty())
        rows += u" where "_s + where.join(u" and "_s);
    if (!after.isValid())
        return rows;
    for (const TStockMove &m : Movements()) {
        // Carry rows are not added, since only dated lines can lie after the date.
        if (m.carry() || (m.transfer() && !transfers))
            continue;
        const QStringList w = movedAfter(f, m, after, db);
        rows += u" union all select %1, d.WareId, m.BizDate, %2, %3, %4, 0 from %5 m, %6 d "
                "where "_s.arg(m.house, m.signedQty(), m.signedFund(), QString::number(int(m.part)),
                               m.master, m.lines) +
                w.join(u" and "_s);
    }
    return rows;
}

// A sum over balanceRows: the balance less the movements after the date (an invalid
// date: the balance).
QString balanceAt(const QString &column, const QDate &d, const TDatabase &db)
{
    if (!d.isValid())
        return u"sum(case when t.Kind=-1 then t.%1 else 0 end)"_s.arg(column);
    // For example, a balance of 10 with a line of +3 after d gives 10 - 3 = 7 at d. Another line
    // of +2 that lies after the earlier date asked for, but not after d, counts nothing here.
    return u"sum(case when t.Kind=-1 then t.%1 when t.BizDate>%2 then -1*t.%1 else 0 end)"_s.arg(
        column, db.DateLiteral(d));
}

// Only the pairs with a movement up to the date are rows, as with the lines summed.
QString movedBy(const QDate &d, const TDatabase &db)
{
    if (!d.isValid())
        return u" having sum(t.Lines)>0"_s;
    // A balance row brings its line count, and each movement row after the date takes one off. For
    // example, a balance of 5 lines with 2 of them after d leaves 3 and keeps the key; all 5 after
    // d leaves 0 and drops it.
    return u" having sum(case when t.Kind=-1 then t.Lines when t.BizDate>%1 then -1 else 0 "
           "end)>0"_s.arg(db.DateLiteral(d));
}

// One balance row per key (a warehouse and ware): the balances are read as they stand
// and only the movements after the earliest date are grouped, then joined to them.
QString pairStatement(const TSumFilter &f, const QDate &first, const QDate &last, bool unbounded,
                      const TDatabase &db)
{
    QStringList where;
    if (f.wareId > 0)
        where << u"b.WareId=%1"_s.arg(f.wareId);
    if (f.houseId > 0)
        where << u"b.HouseId=%1"_s.arg(f.houseId);
    // Cast: see balanceRows.
    QStringList columns;
    // The warehouse column is selected only for the pair key; with a ware key and a warehouse
    // filter, every row already shares the warehouse.
    if (f.key == TSumKey::HouseWare)
        columns << u"cast(nullif(b.HouseId, 0) as integer) as HouseId"_s;
    columns << u"cast(nullif(b.WareId, 0) as integer) as WareId"_s;
    for (int i = 0; i < f.endDates.size(); ++i) {
        // An invalid date reads the balance as it stands. A valid one takes off what moved after
        // it, which is 0 when the pair moved nothing since.
        const bool later = f.endDates.at(i).isValid();
        for (const QString &c : {u"Qty"_s, u"Fund"_s})
            columns << (later ? u"b.%1-coalesce(a.%1%2, 0) as %1%2"_s
                              : u"b.%1 as %1%2"_s)
                           .arg(c)
                           .arg(i + 1);
    }
    QString from = u"stockbalance b"_s;
    if (first.isValid()) {
        QStringList members;
        for (const TStockMove &m : Movements()) {
            // Transfers are kept in every case, as both keys that reach this statement tell
            // warehouses apart.
            if (m.carry())
                continue;
            const QStringList w = movedAfter(f, m, first, db);
            // coalesce turns a Null warehouse or ware into 0, so these rows can meet the balance
            // rows, which store 0 there, in the join below.
            members << u"select coalesce(%1, 0) as HouseId, coalesce(d.WareId, 0) as WareId, "
                       "m.BizDate as BizDate, %2 as Qty, %3 as Fund from %4 m, %5 d where "_s
                               .arg(m.house, m.signedQty(), m.signedFund(), m.master, m.lines) +
                           w.join(u" and "_s);
        }
        QStringList sums;
        for (int i = 0; i < f.endDates.size(); ++i) {
            const QDate &d = f.endDates.at(i);
            if (!d.isValid())
                continue;
            const QString after = db.DateLiteral(d);
            sums << u"sum(case when t.BizDate>%1 then t.Qty else 0 end) as Qty%2, "
                    "sum(case when t.BizDate>%1 then t.Fund else 0 end) as Fund%2"_s.arg(after)
                        .arg(i + 1);
        }
        // Lines counts the lines after the latest date, to be taken from the balance's line count
        // in the filter below.
        sums << u"sum(case when t.BizDate>%1 then 1 else 0 end) as Lines"_s.arg(
            db.DateLiteral(last.isValid() ? last : first));
        // This is a left join: a pair that moved nothing after the earliest date has no a row, and
        // the coalesce calls read that as 0.
        from += u" left join (select t.HouseId, t.WareId, "_s + sums.join(u", "_s) +
                u" from ("_s + members.join(u" union all "_s) +
                u") t group by t.HouseId, t.WareId) a on a.HouseId=b.HouseId and "
                "a.WareId=b.WareId"_s;
    }
    // Only the pairs with a movement up to the date are rows, as with the lines summed.
    where << (first.isValid() && !unbounded ? u"b.Lines-coalesce(a.Lines, 0)>0"_s
                                            : u"b.Lines>0"_s);
    // For example, a pair with 4 balance lines, all dated after the latest date, gives 4 - 4 = 0
    // and is left out; without dates, or with an invalid one, any line keeps the pair.
    return u"select "_s + columns.join(u", "_s) + u" from "_s + from + u" where "_s +
           where.join(u" and "_s);
}

} // namespace

QString StockSumStatement(const TSumFilter &f, const TDatabase &db)
{
    // The balances, less the movements after the earliest date asked for.
    bool unbounded = false;
    QDate first, last;
    // first bounds the movements read back, and last bounds the line test, which an invalid date
    // switches off.
    for (const QDate &d : f.endDates) {
        if (!d.isValid()) {
            unbounded = true;
            continue;
        }
        if (!first.isValid() || d < first)
            first = d;
        if (!last.isValid() || d > last)
            last = d;
    }
    if (f.key == TSumKey::HouseWare || (f.key == TSumKey::Ware && f.houseId > 0))
        return pairStatement(f, first, last, unbounded, db);
    QStringList sums;
    for (int i = 0; i < f.endDates.size(); ++i) {
        const QDate &d = f.endDates.at(i);
        sums << balanceAt(u"Qty"_s, d, db) + u" as Qty%1"_s.arg(i + 1)
             << balanceAt(u"Fund"_s, d, db) + u" as Fund%1"_s.arg(i + 1);
    }
    // For example, with dates D1 < D2 the rows hold the movements after D1; Qty1 subtracts all of
    // them, and Qty2 only those after D2.
    return grouped(f.key, u"("_s + balanceRows(f, first, db) + u") t"_s, sums,
                   movedBy(unbounded ? QDate() : last, db));
}

QString WareStockStatement(int houseId, const QList<int> &wareIds)
{
    QStringList ids;
    for (int w : wareIds)
        ids << QString::number(w);
    // An empty list becomes in (null), which matches no row, so the statement stays valid and
    // returns nothing.
    if (ids.isEmpty())
        ids << u"null"_s;
    QString sql = u"select WareId, sum(Qty) as Qty from stockbalance where WareId in (%1)"_s.arg(
        ids.join(u", "_s));
    if (houseId > 0)
        sql += u" and HouseId=%1"_s.arg(houseId);
    return sql + u" group by WareId"_s;
}

QString PeriodSumStatement(bool byClass, int houseId, const QDate &beginDate, const QDate &endDate,
                           const TDatabase &db)
{
    const QString period = u"m.BizDate>=%1 and m.BizDate<=%2"_s.arg(db.DateLiteral(beginDate),
                                                                    db.DateLiteral(endDate));
    struct Member
    {
        int bizId;
        TMovePart part;
        QString sign, fund, extra;
    };
    // Six members: stock in and out, grouped also by the bill's SignId; transfers in and out with
    // fixed signs; and stocktake lines split by the sign of their Fund, with the losses negated so
    // Fund is positive under sign -1.
    const QList<Member> members{
        {0, TMovePart::In, u"m.SignId"_s, u"sum(d.Fund)"_s, QString()},
        {1, TMovePart::Out, u"m.SignId"_s, u"sum(d.Fund)"_s, QString()},
        {2, TMovePart::MoveIn, u"1"_s, u"sum(d.Fund)"_s, QString()},
        {3, TMovePart::MoveOut, u"-1"_s, u"sum(d.Fund)"_s, QString()},
        {4, TMovePart::Stocktake, u"1"_s, u"sum(d.Fund)"_s, u"d.Fund>=0"_s},
        {5, TMovePart::Stocktake, u"-1"_s, u"-1*sum(d.Fund)"_s, u"d.Fund<0"_s},
    };
    QStringList parts;
    for (const Member &m : members) {
        const TStockMove &mv = Movement(m.part);
        if (byClass && mv.transfer() && houseId <= 0)
            continue;
        const bool first = parts.isEmpty();
        const QString key = byClass ? u"c.Code"_s : mv.house;
        const bool signGrouped = m.sign == u"m.SignId"_s;
        QString sql = u"select %1%2, %3%4, %5%6, %7%8, count(*)%9"_s.arg(
            QString::number(m.bizId), first ? u" as BizId"_s : QString(), key,
            first ? (byClass ? u" as ClassId"_s : u" as HouseId"_s) : QString(), m.sign,
            first ? u" as SignId"_s : QString(), m.fund, first ? u" as Fund"_s : QString(),
            first ? u" as Lines"_s : QString());
        if (byClass)
            sql += u" from (((%1 m inner join %2 d on m.Id=d.MastId) inner join ware w on "
                   "d.WareId=w.Id) left join wareclass c on w.ClassId=c.Id) where "_s.arg(mv.master,
                                                                                          mv.lines);
        else
            sql += u" from %1 m, %2 d where m.Id=d.MastId and "_s.arg(mv.master, mv.lines);
        if (!m.extra.isEmpty())
            sql += m.extra + u" and "_s;
        // Only the class figures filter by warehouse; by warehouse, every member already groups on
        // its warehouse column.
        if (byClass && houseId > 0)
            sql += u"%1=%2 and "_s.arg(mv.house).arg(houseId);
        sql += period + u" group by "_s + key + (signGrouped ? u", m.SignId"_s : QString());
        parts << sql;
    }
    return parts.join(u" union all "_s);
}

QString WarePeriodFiguresFromLines(int houseId, const QDate &beginDate, const QDate &endDate,
                                   const TDatabase &db)
{
    TSumFilter f;
    f.key = TSumKey::Ware;
    f.houseId = houseId;
    f.endDates = {endDate};
    // The opening figures take every line before the first day, carry rows included; the scan
    // itself stops at endDate through SignedMovements.
    const QString before = u"(t.BizDate is null or t.BizDate<%1)"_s.arg(db.DateLiteral(beginDate));
    const QString in = u"t.BizDate>=%1"_s.arg(db.DateLiteral(beginDate));
    // A sum of a kind is Null when the period has no line of it.
    auto period = [&](const QString &name, int kind, const QString &sign) {
        return u"sum(case when t.Kind=%1 and %2 then %3t.Qty end) as %4Qty, "
               "sum(case when t.Kind=%1 and %2 then %3t.Fund end) as %4Fund"_s.arg(
                   QString::number(kind), in, sign, name);
    };
    QStringList cols{u"t.WareId as WareId"_s,
                     u"sum(case when %1 then t.Qty else 0 end) as sQtyA"_s.arg(before),
                     u"sum(case when %1 then t.Fund else 0 end) as sFundA"_s.arg(before),
                     period(u"sIn"_s, 0, QString()),
                     period(u"sOut"_s, 1, u"-1*"_s),
                     period(u"sRegu"_s, 4, QString())};
    // Transfer columns appear only with a warehouse, because without one SignedMovements leaves
    // transfers out.
    if (houseId > 0)
        cols << period(u"sMoveIn"_s, 2, QString()) << period(u"sMoveOut"_s, 3, u"-1*"_s);
    cols << u"sum(t.Qty) as sQtyZ"_s << u"sum(t.Fund) as sFundZ"_s;
    return u"select "_s + cols.join(u", "_s) + u" from ("_s + SignedMovements(f, db) +
           u") t group by t.WareId"_s;
}

QString WarePeriodFiguresStatement(int houseId, const QDate &beginDate, const QDate &endDate,
                                   const TDatabase &db)
{
    TSumFilter f;
    f.key = TSumKey::Ware;
    f.houseId = houseId;
    // The balances less the movements from the first day of the period on: the closing
    // stock takes off those after the period, the opening stock all of them.
    const QDate before = beginDate.addDays(-1);
    const QString in =
        u"t.BizDate>=%1"_s.arg(db.DateLiteral(beginDate)) +
        (endDate.isValid() ? u" and t.BizDate<=%1"_s.arg(db.DateLiteral(endDate)) : QString());
    auto period = [&](const QString &name, int kind, const QString &sign) {
        return u"sum(case when t.Kind=%1 and %2 then %3t.Qty end) as %4Qty, "
               "sum(case when t.Kind=%1 and %2 then %3t.Fund end) as %4Fund"_s.arg(
                   QString::number(kind), in, sign, name);
    };
    QStringList cols{u"t.WareId as WareId"_s,
                     balanceAt(u"Qty"_s, before, db) + u" as sQtyA"_s,
                     balanceAt(u"Fund"_s, before, db) + u" as sFundA"_s,
                     period(u"sIn"_s, 0, QString()),
                     period(u"sOut"_s, 1, u"-1*"_s),
                     period(u"sRegu"_s, 4, QString())};
    if (houseId > 0)
        cols << period(u"sMoveIn"_s, 2, QString()) << period(u"sMoveOut"_s, 3, u"-1*"_s);
    cols << balanceAt(u"Qty"_s, endDate, db) + u" as sQtyZ"_s
         << balanceAt(u"Fund"_s, endDate, db) + u" as sFundZ"_s;
    // For example, a balance of 10 with +4 in the period and +1 after it gives an opening of 10 -
    // 5 = 5, sIn of 4 and a closing of 10 - 1 = 9.
    return u"select "_s + cols.join(u", "_s) + u" from ("_s + balanceRows(f, before, db) +
           u") t group by t.WareId"_s + movedBy(endDate, db);
}
