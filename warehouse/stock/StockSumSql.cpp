#include "warehouse/stock/StockSumSql.h"

#include "core/Database.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One kind of movement: its tables, the signed quantity and amount, and the columns
// the key and the conditions read.
struct SumMember
{
    QString lineTable;  // putindl, ...; empty for the carry rows
    QString billTable;
    QString qty;
    QString fund;
    QString house;      // warehouse column
    bool transfer = false;
};

QList<SumMember> sumMembers()
{
    return {
        {u"putindl"_s, u"putin"_s, u"m.SignId*d.Qty"_s, u"m.SignId*d.Fund"_s, u"m.HouseId"_s, false},
        {u"takeoutdl"_s, u"takeout"_s, u"-1*m.SignId*d.Qty"_s, u"-1*m.SignId*d.Fund"_s,
         u"m.HouseId"_s, false},
        {u"movedl"_s, u"move"_s, u"d.Qty"_s, u"d.Fund"_s, u"m.InId"_s, true},
        {u"movedl"_s, u"move"_s, u"-1*d.Qty"_s, u"-1*d.Fund"_s, u"m.OutId"_s, true},
        {u"regulatedl"_s, u"regulate"_s, u"d.Qty"_s, u"d.Fund"_s, u"m.HouseId"_s, false},
        {QString(), QString(), u"d.Qty"_s, u"d.Fund"_s, u"d.HouseId"_s, false},
    };
}

} // namespace

QString StockSumStatement(const TSumFilter &f, const TDatabase &db)
{
    const bool withTransfers = f.key == TSumKey::House || f.key == TSumKey::HouseWare || f.houseId > 0;
    // The last date bounds the scan; an invalid date means no bound.
    bool unbounded = false;
    QDate last;
    for (const QDate &d : f.endDates) {
        if (!d.isValid())
            unbounded = true;
        else if (!last.isValid() || d > last)
            last = d;
    }

    QStringList parts;
    bool first = true;
    for (const SumMember &m : sumMembers()) {
        if (m.transfer && !withTransfers)
            continue;
        const bool carry = m.lineTable.isEmpty();
        QString from;
        if (f.key == TSumKey::Class) {
            from = carry ? u"((carrydl d inner join ware w on d.WareId=w.Id) left join wareclass c "
                           "on w.ClassId=c.Id)"_s
                         : u"(((%1 m inner join %2 d on m.Id=d.MastId) inner join ware w on "
                           "d.WareId=w.Id) left join wareclass c on w.ClassId=c.Id)"_s.arg(
                               m.billTable, m.lineTable);
        } else {
            from = carry ? u"carrydl d"_s : u"%1 m, %2 d"_s.arg(m.billTable, m.lineTable);
        }
        QStringList where;
        if (!carry && f.key != TSumKey::Class)
            where << u"m.Id=d.MastId"_s;
        if (f.wareId > 0)
            where << u"d.WareId=%1"_s.arg(f.wareId);
        if (f.houseId > 0)
            where << u"%1=%2"_s.arg(m.house).arg(f.houseId);
        if (!carry && !unbounded && last.isValid())
            where << u"m.BizDate<="_s + db.DateLiteral(last);

        QString keys;
        QString group;
        switch (f.key) {
        case TSumKey::Ware:
            keys = first ? u"d.WareId as WareId"_s : u"d.WareId"_s;
            group = u"d.WareId"_s;
            break;
        case TSumKey::House:
            keys = first ? m.house + u" as HouseId"_s : m.house;
            group = m.house;
            break;
        case TSumKey::Class:
            keys = first ? u"c.Code as ClassId"_s : u"c.Code"_s;
            group = u"c.Code"_s;
            break;
        case TSumKey::HouseWare:
            keys = first ? m.house + u" as HouseId, d.WareId as WareId"_s : m.house + u", d.WareId"_s;
            group = m.house + u", d.WareId"_s;
            break;
        }
        QStringList sums;
        for (int i = 0; i < f.endDates.size(); ++i) {
            const QDate &d = f.endDates.at(i);
            // Carry rows count at every date; a date that bounds the scan needs no test.
            const bool plain = carry || !d.isValid() || (f.endDates.size() == 1);
            const QString cond = u"m.BizDate<="_s + db.DateLiteral(d);
            const QString q = plain ? m.qty : u"case when %1 then %2 else 0 end"_s.arg(cond, m.qty);
            const QString v = plain ? m.fund : u"case when %1 then %2 else 0 end"_s.arg(cond, m.fund);
            sums << (first ? u"sum(%1) as Qty%2, sum(%3) as Fund%2"_s.arg(q).arg(i + 1).arg(v)
                           : u"sum(%1), sum(%2)"_s.arg(q, v));
        }
        QString sql = u"select "_s + keys + u", "_s + sums.join(u", "_s) + u" from "_s + from;
        if (!where.isEmpty())
            sql += u" where "_s + where.join(u" and "_s);
        sql += u" group by "_s + group;
        parts << sql;
        first = false;
    }
    return parts.join(u" union all "_s);
}

QString PeriodSumStatement(bool byClass, int houseId, const QDate &beginDate,
                           const QDate &endDate, const TDatabase &db)
{
    const QString period = u"m.BizDate>=%1 and m.BizDate<=%2"_s.arg(db.DateLiteral(beginDate),
                                                                     db.DateLiteral(endDate));
    struct Member
    {
        int bizId;
        QString bill, line, house, sign, fund, extra;
        bool transfer;
    };
    const QList<Member> members{
        {0, u"putin"_s, u"putindl"_s, u"m.HouseId"_s, u"m.SignId"_s, u"sum(d.Fund)"_s, QString(), false},
        {1, u"takeout"_s, u"takeoutdl"_s, u"m.HouseId"_s, u"m.SignId"_s, u"sum(d.Fund)"_s, QString(), false},
        {2, u"move"_s, u"movedl"_s, u"m.InId"_s, u"1"_s, u"sum(d.Fund)"_s, QString(), true},
        {3, u"move"_s, u"movedl"_s, u"m.OutId"_s, u"-1"_s, u"sum(d.Fund)"_s, QString(), true},
        {4, u"regulate"_s, u"regulatedl"_s, u"m.HouseId"_s, u"1"_s, u"sum(d.Fund)"_s,
         u"d.Fund>=0"_s, false},
        {5, u"regulate"_s, u"regulatedl"_s, u"m.HouseId"_s, u"-1"_s, u"-1*sum(d.Fund)"_s,
         u"d.Fund<0"_s, false},
    };
    QStringList parts;
    for (const Member &m : members) {
        if (byClass && m.transfer && houseId <= 0)
            continue;
        const bool first = parts.isEmpty();
        const QString key = byClass ? u"c.Code"_s : m.house;
        const bool signGrouped = m.sign == u"m.SignId"_s;
        QString sql = u"select %1%2, %3%4, %5%6, %7%8, count(*)%9"_s
                          .arg(QString::number(m.bizId), first ? u" as BizId"_s : QString(), key,
                               first ? (byClass ? u" as ClassId"_s : u" as HouseId"_s) : QString(),
                               m.sign, first ? u" as SignId"_s : QString(), m.fund,
                               first ? u" as Fund"_s : QString(),
                               first ? u" as Lines"_s : QString());
        if (byClass)
            sql += u" from (((%1 m inner join %2 d on m.Id=d.MastId) inner join ware w on "
                   "d.WareId=w.Id) left join wareclass c on w.ClassId=c.Id) where "_s.arg(m.bill, m.line);
        else
            sql += u" from %1 m, %2 d where m.Id=d.MastId and "_s.arg(m.bill, m.line);
        if (!m.extra.isEmpty())
            sql += m.extra + u" and "_s;
        if (byClass && houseId > 0)
            sql += u"%1=%2 and "_s.arg(m.house).arg(houseId);
        sql += period + u" group by "_s + key + (signGrouped ? u", m.SignId"_s : QString());
        parts << sql;
    }
    return parts.join(u" union all "_s);
}

QString WarePeriodStatement(int houseId, const QDate &beginDate, const QDate &endDate,
                            const TDatabase &db)
{
    const QString period = u"m.BizDate>=%1 and m.BizDate<=%2"_s.arg(db.DateLiteral(beginDate),
                                                                     db.DateLiteral(endDate));
    auto member = [&](int ioId, const QString &bill, const QString &line, const QString &houseCol,
                      const QString &qty, const QString &fund, bool first) {
        QString h = houseId > 0 ? u"%1=%2 and "_s.arg(houseCol).arg(houseId) : QString();
        return u"select d.WareId%1, %2%3, sum(%4)%5, sum(%6)%7, count(*)%8 from %9 m, %10 d "
               "where m.Id=d.MastId and "_s
                   .arg(first ? u" as WareId"_s : QString(), QString::number(ioId),
                        first ? u" as IoId"_s : QString(), qty, first ? u" as Qty"_s : QString(),
                        fund, first ? u" as Fund"_s : QString(),
                        first ? u" as Lines"_s : QString(), bill)
                   .arg(line) +
               h + period + u" group by d.WareId"_s;
    };
    QStringList parts;
    parts << member(1, u"putin"_s, u"putindl"_s, u"m.HouseId"_s, u"m.SignId*d.Qty"_s,
                    u"m.SignId*d.Fund"_s, true);
    parts << member(2, u"takeout"_s, u"takeoutdl"_s, u"m.HouseId"_s, u"m.SignId*d.Qty"_s,
                    u"m.SignId*d.Fund"_s, false);
    if (houseId > 0) {
        parts << member(4, u"move"_s, u"movedl"_s, u"m.InId"_s, u"d.Qty"_s, u"d.Fund"_s, false);
        parts << member(5, u"move"_s, u"movedl"_s, u"m.OutId"_s, u"d.Qty"_s, u"d.Fund"_s, false);
    }
    parts << member(3, u"regulate"_s, u"regulatedl"_s, u"m.HouseId"_s, u"d.Qty"_s, u"d.Fund"_s,
                    false);
    return parts.join(u" union all "_s);
}
