#include "warehouse/stock/MovementSql.h"

#include "core/Database.h"
#include "warehouse/stock/Movements.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// One kind of movement and the expressions of the columns that only the list reads.
struct Member
{
    const TStockMove *move;
    QString dept; // department name, "null" for none
    QString brief;
    QString fund; // amount of the movement list
    int isSale;
    QString cost;
    QString where; // the member's own condition
    QString names; // joins that the texts need

    bool bill() const { return !move->carry(); }
};

QList<Member> members(const TMovementFilter &f)
{
    // Names come through left joins: a bill without department or type keeps its lines.
    const QString dept = u"dp.Name"_s;
    const QString deptJoin = u" left join departments dp on dp.Id=m.DeptId"_s;
    // A negative stocktake line and a negative carry row hold their value with its sign;
    // the list shows amounts as magnitudes whose sign the quantity gives.
    const QString magnitude = u"case when d.Qty<0 then -1*d.Fund else d.Fund end"_s;
    QList<Member> list;
    list << Member{&Movement(TMovePart::Out),
                   dept,
                   u"tt.Name"_s,
                   u"d.Fund"_s,
                   0,
                   f.lean ? u"0"_s : u"d.Cost"_s,
                   QString(),
                   deptJoin + u" left join takeoutype tt on tt.Id=m.TypeId"_s};
    list << Member{&Movement(TMovePart::In),
                   dept,
                   u"tt.Name"_s,
                   u"d.Fund"_s,
                   0,
                   u"0"_s,
                   QString(),
                   deptJoin + u" left join putintype tt on tt.Id=m.TypeId"_s};
    // Stocktake lines: gains and losses in one pass over the lines; a line of no quantity
    // only moves the value and is read only with it.
    list << Member{&Movement(TMovePart::Stocktake),
                   u"null"_s,
                   u"case when d.Qty>0 then '盘盈' when d.Qty<0 then '盘亏' end"_s,
                   magnitude,
                   0,
                   u"0"_s,
                   f.withValue ? QString() : u"d.Qty<>0"_s,
                   QString()};
    if (f.transfers) {
        list << Member{&Movement(TMovePart::MoveIn),
                       u"null"_s,
                       u"'调入'"_s,
                       u"d.Fund"_s,
                       -1,
                       u"0"_s,
                       QString(),
                       QString()};
        list << Member{&Movement(TMovePart::MoveOut),
                       u"null"_s,
                       u"'调出'"_s,
                       u"d.Fund"_s,
                       -1,
                       u"0"_s,
                       QString(),
                       QString()};
    }
    if (f.carry)
        list << Member{&Movement(TMovePart::Carry),
                       u"null"_s,
                       u"'结转'"_s,
                       magnitude,
                       -1,
                       u"0"_s,
                       QString(),
                       QString()};
    return list;
}

} // namespace

QString IdList(const QList<int> &ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(u", "_s);
}

QString MovementStatement(const TMovementFilter &f, const TDatabase &db)
{
    QStringList parts;
    bool first = true;
    for (const Member &m : members(f)) {
        // Texts of a bill only where they are read: none in a lean list, none before the
        // date from which they are wanted.
        auto text = [&](const QString &expr) {
            if (f.lean || !m.bill())
                return expr == u"'结转'"_s && !f.lean ? expr : u"null"_s;
            if (f.textsFrom.isValid())
                return u"case when m.BizDate>=%1 then %2 end"_s.arg(db.DateLiteral(f.textsFrom),
                                                                    expr);
            return expr;
        };
        const QString date = m.bill() ? u"m.BizDate"_s : u"m.EndDate"_s;
        QStringList cols{text(u"m.Code"_s), text(u"m.UserCode"_s), text(m.dept), text(m.brief),
                         m.move->signedQty(), u"d.Price"_s, m.fund, u"d.WareId"_s, date,
                         QString::number(m.move->billType), u"d.MastId"_s, m.move->house,
                         QString::number(m.isSale), m.cost,
                         // As text: read and ordered alike on both engines, and without a
                         // local date-time made for every row.
                         m.bill() ? db.Dialect().castText(u"m.BillTime"_s) : u"null"_s,
                         m.bill() ? u"1"_s : u"0"_s, u"d.dlId"_s};
        if (f.withValue)
            cols << m.move->signedFund();
        if (first) {
            const QStringList names{u"BillCode"_s, u"UserCode"_s, u"Dept"_s,     u"Brief"_s,
                                    u"Qty"_s,      u"Price"_s,    u"Fund"_s,     u"WareId"_s,
                                    u"BizDate"_s,  u"BillType"_s, u"MastId"_s,   u"HouseId"_s,
                                    u"IsSale"_s,   u"Cost"_s,     u"BillTime"_s, u"SortKind"_s,
                                    u"dlId"_s,     u"Value"_s};
            for (int i = 0; i < cols.size(); ++i)
                cols[i] += u" as "_s + names.at(i);
        }
        QString sql =
            u"select "_s + cols.join(u", "_s) +
            u" from %1 d inner join %2 m on d.MastId=m.Id"_s.arg(m.move->lines, m.move->master);
        if (!f.lean)
            sql += m.names;
        QStringList where;
        if (!m.where.isEmpty())
            where << m.where;
        if (!f.wareIds.isEmpty())
            where << u"d.WareId in ("_s + IdList(f.wareIds) + u")"_s;
        else if (f.wareId > 0)
            where << u"d.WareId="_s + QString::number(f.wareId);
        if (f.houseId > 0)
            where << m.move->house + u"="_s + QString::number(f.houseId);
        // Carry rows count at every date.
        if (m.bill() && f.beginDate.isValid())
            where << u"m.BizDate>="_s + db.DateLiteral(f.beginDate);
        if (m.bill() && f.endDate.isValid())
            where << u"m.BizDate<="_s + db.DateLiteral(f.endDate);
        if (!where.isEmpty())
            sql += u" where "_s + where.join(u" and "_s);
        parts << sql;
        first = false;
    }
    QString sql = parts.join(u" union all "_s);
    if (f.ordered)
        sql += u" order by BizDate, SortKind, BillTime, BillType, MastId, dlId, Qty desc"_s;
    return sql;
}
