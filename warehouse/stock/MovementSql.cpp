#include "warehouse/stock/MovementSql.h"

#include "core/Database.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

struct Member
{
    QString columns;  // BillCode .. Cost, with the bill's own BillTime after them
    QString from;     // tables and join condition
    QString house;    // column of the warehouse condition
    QString date;     // column of the date condition, empty for none
    QString ware;     // column of the ware condition
};

QString textColumns(bool lean, const QString &deptAndBrief)
{
    if (lean)
        return u"null as BillCode, null as UserCode, null as Dept, null as Brief"_s;
    return u"m.Code as BillCode, m.UserCode as UserCode, "_s + deptAndBrief;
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
    const bool lean = f.lean;
    QList<Member> members;
    members << Member{textColumns(lean, u"(select Name from departments where Id=m.DeptId) as Dept, "
                                         "(select Name from takeoutype where Id=m.TypeId) as Brief"_s) +
                          u", -1*m.SignId*d.Qty as Qty, d.Price as Price, d.Fund as Fund, "
                          "d.WareId as WareId, m.BizDate as BizDate, 18 as BillType, "
                          "d.MastId as MastId, m.HouseId as HouseId, 0 as IsSale, d.Cost as Cost, "
                          "m.BillTime as BillTime, 1 as SortKind, d.dlId as dlId"_s,
                      u"takeoutdl d, takeout m where d.MastId=m.Id"_s, u"m.HouseId"_s,
                      u"m.BizDate"_s, u"d.WareId"_s};
    members << Member{textColumns(lean, u"(select Name from departments where Id=m.DeptId), "
                                         "(select Name from putintype where Id=m.TypeId)"_s) +
                          u", m.SignId*d.Qty, d.Price, d.Fund, d.WareId, m.BizDate, 17, d.MastId, "
                          "m.HouseId, 0, 0, m.BillTime, 1, d.dlId"_s,
                      u"putindl d, putin m where d.MastId=m.Id"_s, u"m.HouseId"_s, u"m.BizDate"_s,
                      u"d.WareId"_s};
    members << Member{textColumns(lean, u"null, '盘盈'"_s) +
                          u", d.Qty, d.Price, d.Fund, d.WareId, m.BizDate, 20, d.MastId, m.HouseId, "
                          "0, 0, m.BillTime, 1, d.dlId"_s,
                      u"regulatedl d, regulate m where d.MastId=m.Id and d.Qty>0"_s, u"m.HouseId"_s,
                      u"m.BizDate"_s, u"d.WareId"_s};
    members << Member{textColumns(lean, u"null, '盘亏'"_s) +
                          u", d.Qty, d.Price, -1*d.Fund, d.WareId, m.BizDate, 20, d.MastId, "
                          "m.HouseId, 0, 0, m.BillTime, 1, d.dlId"_s,
                      u"regulatedl d, regulate m where d.MastId=m.Id and d.Qty<0"_s, u"m.HouseId"_s,
                      u"m.BizDate"_s, u"d.WareId"_s};
    if (f.transfers) {
        members << Member{textColumns(lean, u"null, '调入'"_s) +
                              u", d.Qty, d.Price, d.Fund, d.WareId, m.BizDate, 19, d.MastId, m.InId, "
                              "-1, 0, m.BillTime, 1, d.dlId"_s,
                          u"movedl d, move m where d.MastId=m.Id"_s, u"m.InId"_s, u"m.BizDate"_s,
                          u"d.WareId"_s};
        members << Member{textColumns(lean, u"null, '调出'"_s) +
                              u", -1*d.Qty, d.Price, d.Fund, d.WareId, m.BizDate, 19, d.MastId, "
                              "m.OutId, -1, 0, m.BillTime, 1, d.dlId"_s,
                          u"movedl d, move m where d.MastId=m.Id"_s, u"m.OutId"_s, u"m.BizDate"_s,
                          u"d.WareId"_s};
    }
    if (f.carry) {
        // A carry row holds its value with its sign; the list shows amounts as magnitudes
        // whose sign the quantity gives, so a negative row's value is turned round here.
        members << Member{u"null, null, null, '结转', d.Qty, d.Price, "
                          "case when d.Qty<0 then -1*d.Fund else d.Fund end, d.WareId, m.EndDate, "
                          "-1, d.MastId, d.HouseId, -1, 0, null, 0, d.dlId"_s,
                          u"carrydl d, carry m where d.MastId=m.Id"_s, u"d.HouseId"_s, QString(),
                          u"d.WareId"_s};
    }

    QStringList parts;
    for (const Member &m : members) {
        QString sql = u"select "_s + m.columns + u" from "_s + m.from;
        if (!f.wareIds.isEmpty())
            sql += u" and "_s + m.ware + u" in ("_s + IdList(f.wareIds) + u")"_s;
        else if (f.wareId > 0)
            sql += u" and "_s + m.ware + u"="_s + QString::number(f.wareId);
        if (f.houseId > 0)
            sql += u" and "_s + m.house + u"="_s + QString::number(f.houseId);
        if (!m.date.isEmpty() && f.beginDate.isValid())
            sql += u" and "_s + m.date + u">="_s + db.DateLiteral(f.beginDate);
        if (!m.date.isEmpty() && f.endDate.isValid())
            sql += u" and "_s + m.date + u"<="_s + db.DateLiteral(f.endDate);
        parts << sql;
    }
    return parts.join(u" union all "_s) +
           u" order by BizDate, SortKind, BillTime, BillType, MastId, dlId, Qty desc"_s;
}
