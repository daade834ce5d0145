#pragma once

// The definitions of the bill store scheme. Included only by the file of each kind, which
// instantiates the scheme for its record type; everyone else includes WhBillStore.h.

#include "warehouse/WhBillStore.h"

#include "core/Database.h"
#include "core/DocNumbering.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "core/Variants.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

template <class R> QString TWhBillDef<R>::refNames() const
{
    QStringList names;
    for (const Ref &r : refs)
        names << QStringLiteral("%1.Name as %2").arg(r.alias, r.nameAlias);
    return names.join(QStringLiteral(", "));
}

template <class R> QString TWhBillDef<R>::refJoins(const QString &head) const
{
    QString joins;
    for (const Ref &r : refs)
        joins += QStringLiteral(" left join %1 %2 on %3.%4=%2.Id")
                     .arg(r.refTable, r.alias, head, r.column);
    return joins;
}

namespace whbill {

inline TDatabase &dbOf(TDatabase *db)
{
    return db ? *db : AppDatabase();
}

inline int readInt(TDatabase &db, const QString &sql, const TDBParameters &params = {})
{
    QSqlQuery q = db.OpenQuery(sql, params);
    return q.next() ? VarToInt(q.value(0)) : 0;
}

inline QString loginId()
{
    return CurrentOperator().LoginId;
}

} // namespace whbill

template <class R> int TWhBillStore<R>::NextDetailId(TDatabase &db)
{
    return whbill::readInt(db, QStringLiteral("select max(dlId) from %1").arg(Def().lineTable())) +
           1;
}

template <class R>
bool TWhBillStore<R>::Save(R &bill, QString &msg, const SaveCheck &check, QObject *form,
                           TDatabase *db)
{
    TDatabase &d = whbill::dbOf(db);
    msg.clear();
    Transaction tx(d);
    // Ids and numbers are max+1 of committed rows: one saving program at a time per kind.
    const QString lock = d.Dialect().allocationLockStatement(Def().table);
    if (!lock.isEmpty())
        d.OpenQuery(lock);
    bool ok = SaveMaster(d, bill, msg);
    if (ok)
        ok = SaveDetails(d, bill, msg);
    if (ok && check)
        ok = check(form, bill);
    if (ok)
        tx.commit();
    return ok;
}

template <class R> bool TWhBillStore<R>::SaveMaster(TDatabase &db, R &bill, QString &msg)
{
    const TWhBillDef<R> &def = Def();
    TDBParameters params{DBParam(QStringLiteral("UserCode"), bill.UserCode),
                         DBParam(QStringLiteral("BizDate"), VarBindDate(bill.BizDate)),
                         DBParam(QStringLiteral("Fund"), bill.Fund),
                         DBParam(QStringLiteral("Note"), bill.Note),
                         DBParam(QStringLiteral("Id"), bill.Id)};
    QStringList columns{QStringLiteral("UserCode"), QStringLiteral("BizDate")};
    for (const auto &r : def.refs) {
        columns << r.column;
        params << (r.noneIsNull ? RefParam(r.column, bill.*(r.id))
                                : DBParam(r.column, VarBind(bill.*(r.id))));
    }
    for (const auto &t : def.texts) {
        columns << t.column;
        params << DBParam(t.column, bill.*(t.value));
    }
    columns << QStringLiteral("Fund") << QStringLiteral("Note");

    if (bill.Id == 0) {
        bill.Id = whbill::readInt(db, QStringLiteral("select max(Id) from %1").arg(def.table)) + 1;
        QDateTime now = QDateTime::currentDateTime();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        bill.BillTime = now;
        bill.Code = NextCode(db, def.prefix, def.table);
        params[4] = DBParam(QStringLiteral("Id"), bill.Id);
        params << DBParam(QStringLiteral("Code"), bill.Code)
               << DBParam(QStringLiteral("Billman"), bill.Billman)
               << DBParam(QStringLiteral("BillTime"), now);
        columns << QStringLiteral("Code") << QStringLiteral("Billman") << QStringLiteral("BillTime")
                << QStringLiteral("Id");
        const QString sql =
            QStringLiteral("insert into %1(%2) values(:%3)")
                .arg(def.table, columns.join(QLatin1Char(',')), columns.join(QStringLiteral(",:")));
        if (db.ExecSQL(sql, params) == 1)
            return true;
        msg = WhBillMsg::InsertFailed;
        return false;
    }

    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral("=:") + c;
    // Only the maker may change the bill, and only while it is unchecked.
    params << DBParam(QStringLiteral("Billman"), whbill::loginId());
    const QString sql =
        QStringLiteral("update %1 set %2 where Id=:Id and Billman=:Billman and CheckTime is null")
            .arg(def.table, sets.join(QLatin1Char(',')));
    if (db.ExecSQL(sql, params) == 1)
        return true;
    msg = diagnoseUpdate(db, bill.Id);
    return false;
}

template <class R> QString TWhBillStore<R>::diagnoseUpdate(TDatabase &db, int id)
{
    QSqlQuery q = db.OpenQuery(
        QStringLiteral("select CheckTime, Checkman, Billman from %1 where Id=:Id").arg(Def().table),
        {DBParam(QStringLiteral("Id"), id)});
    if (!q.next())
        return WhBillMsg::BillDeleted;
    const QVariant checkTime = q.value(0);
    if (!checkTime.isNull())
        return WhBillMsg::CheckedBy.arg(q.value(1).toString(), DateTimeText(checkTime));
    const QString maker = q.value(2).toString();
    if (maker != whbill::loginId())
        return WhBillMsg::NotMakerUpdate.arg(whbill::loginId(), maker);
    return WhBillMsg::UpdateFailed;
}

template <class R> bool TWhBillStore<R>::SaveDetails(TDatabase &db, R &bill, QString &msg)
{
    const TWhBillDef<R> &def = Def();
    const QString lineTable = def.lineTable();
    // The lines removed in the window (all of them when none is left).
    QStringList kept;
    for (const Line &l : bill.Lines)
        kept << QString::number(l.dlId);
    if (kept.isEmpty())
        kept << QStringLiteral("-1, -2");
    db.ExecSQL(QStringLiteral("delete from %1 where MastId=%2 and dlId not in (%3)")
                   .arg(lineTable)
                   .arg(bill.Id)
                   .arg(kept.join(QLatin1Char(','))));

    QStringList columns{QStringLiteral("MastId"), QStringLiteral("WareId")};
    for (const auto &n : def.lineNumbers)
        columns << n.column;
    columns << QStringLiteral("Qty") << QStringLiteral("Price") << QStringLiteral("Fund")
            << QStringLiteral("dlNote");
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral("=:") + c;
    const QString insertSql =
        QStringLiteral("insert into %1(%2,dlId) values(:%3,:dlId)")
            .arg(lineTable, columns.join(QLatin1Char(',')), columns.join(QStringLiteral(",:")));
    const QString updateSql = QStringLiteral("update %1 set %2 where dlId=:dlId")
                                  .arg(lineTable, sets.join(QLatin1Char(',')));

    int nextId = 0; // read once, when the first new line needs it
    for (Line &l : bill.Lines) {
        const bool isNew = l.dlId < 1;
        if (isNew) {
            if (nextId == 0)
                nextId = NextDetailId(db);
            l.dlId = nextId++;
        }
        TDBParameters params{DBParam(QStringLiteral("MastId"), bill.Id),
                             DBParam(QStringLiteral("WareId"), l.WareId)};
        for (const auto &n : def.lineNumbers)
            params << DBParam(n.column, VarBind(l.*(n.value)));
        params << DBParam(QStringLiteral("Qty"), VarBind(l.Qty))
               << DBParam(QStringLiteral("Price"), VarBind(l.Price))
               << DBParam(QStringLiteral("Fund"), VarBind(l.Fund))
               << DBParam(QStringLiteral("dlNote"), l.dlNote)
               << DBParam(QStringLiteral("dlId"), l.dlId);
        if (db.ExecSQL(isNew ? insertSql : updateSql, params) != 1) {
            msg = WhBillMsg::InsertFailed;
            return false;
        }
    }
    return true;
}

template <class R> bool TWhBillStore<R>::Load(R &bill, TDatabase *db)
{
    TDatabase &d = whbill::dbOf(db);
    const TWhBillDef<R> &def = Def();
    const int id = bill.Id;
    bill = R();
    bill.Id = id;

    QStringList cols{QStringLiteral("p.Code"), QStringLiteral("p.UserCode"),
                     QStringLiteral("p.BizDate")};
    for (const auto &r : def.refs)
        cols << QStringLiteral("p.") + r.column;
    for (const auto &t : def.texts)
        cols << QStringLiteral("p.") + t.column;
    cols << QStringLiteral("p.Fund") << QStringLiteral("p.Billman") << QStringLiteral("p.BillTime")
         << QStringLiteral("p.Checkman") << QStringLiteral("p.CheckTime")
         << QStringLiteral("p.Note");
    if (!def.refs.isEmpty())
        cols << def.refNames();
    QSqlQuery q = d.OpenQuery(
        QStringLiteral("select %1 from %2 p%3 where p.Id=:Id")
            .arg(cols.join(QStringLiteral(", ")), def.table, def.refJoins(QStringLiteral("p"))),
        {DBParam(QStringLiteral("Id"), id)});
    if (!q.next())
        return false;
    int c = 0;
    bill.Code = q.value(c++).toString();
    bill.UserCode = q.value(c++).toString();
    bill.BizDate = VarDateOrNull(q.value(c++));
    for (const auto &r : def.refs)
        bill.*(r.id) = VarIntOrNull(q.value(c++));
    for (const auto &t : def.texts)
        bill.*(t.value) = q.value(c++).toString();
    bill.Fund = VarFloatOrNull(q.value(c++));
    bill.Billman = q.value(c++).toString();
    bill.BillTime = VarDateTimeOrNull(q.value(c++));
    bill.Checkman = q.value(c++).toString();
    bill.CheckTime = VarDateTimeOrNull(q.value(c++));
    bill.Note = q.value(c++).toString();
    for (const auto &r : def.refs)
        bill.*(r.name) = q.value(c++).toString();
    q = QSqlQuery();

    QStringList lineCols{QStringLiteral("d.dlId"), QStringLiteral("d.MastId"),
                         QStringLiteral("d.WareId")};
    for (const auto &n : def.lineNumbers)
        lineCols << QStringLiteral("d.") + n.column;
    lineCols << QStringLiteral("d.Qty") << QStringLiteral("d.Price") << QStringLiteral("d.Fund")
             << QStringLiteral("d.dlNote") << QStringLiteral("w.Code") << QStringLiteral("w.Name")
             << QStringLiteral("w.PartNo") << QStringLiteral("w.Brand")
             << QStringLiteral("w.Package") << QStringLiteral("w.Unit")
             << QStringLiteral("w.Location") << QStringLiteral("w.InPrice")
             << QStringLiteral("w.OutPrice") << QStringLiteral("w.CostId");
    QSqlQuery lq =
        d.OpenQuery(QStringLiteral("select %1 from %2 d left join ware w on "
                                   "d.WareId=w.Id where d.MastId=:MastId order by d.dlId")
                        .arg(lineCols.join(QStringLiteral(", ")), def.lineTable()),
                    {DBParam(QStringLiteral("MastId"), id)});
    while (lq.next()) {
        Line l;
        int i = 0;
        l.dlId = VarToInt(lq.value(i++));
        l.MastId = VarToInt(lq.value(i++));
        l.WareId = VarToInt(lq.value(i++));
        for (const auto &n : def.lineNumbers)
            l.*(n.value) = VarFloatOrNull(lq.value(i++));
        l.Qty = VarFloatOrNull(lq.value(i++));
        l.Price = VarFloatOrNull(lq.value(i++));
        l.Fund = VarFloatOrNull(lq.value(i++));
        l.dlNote = lq.value(i++).toString();
        l.WareCode = lq.value(i++).toString();
        l.WareName = lq.value(i++).toString();
        l.WarePartNo = lq.value(i++).toString();
        l.WareBrand = lq.value(i++).toString();
        l.WarePackage = lq.value(i++).toString();
        l.WareUnit = lq.value(i++).toString();
        l.WareLocation = lq.value(i++).toString();
        l.WareInPrice = VarFloatOrNull(lq.value(i++));
        l.WareOutPrice = VarFloatOrNull(lq.value(i++));
        l.WareCostId = VarToInt(lq.value(i++));
        bill.Lines.append(l);
    }
    return true;
}

template <class R> bool TWhBillStore<R>::Delete(const R &bill, QString &msg, TDatabase *db)
{
    TDatabase &d = whbill::dbOf(db);
    const QString table = Def().table;
    msg.clear();
    try {
        Transaction tx(d);
        const TDBParameters id{DBParam(QStringLiteral("Id"), bill.Id)};
        d.ExecSQL(QStringLiteral("delete from %1 where MastId=:Id").arg(Def().lineTable()), id);
        // The guard names the operator at work, whatever maker the record claims.
        const int rows = d.ExecSQL(
            QStringLiteral("delete from %1 where Id=:Id and Billman=:Billman and CheckTime is null")
                .arg(table),
            id + TDBParameters{DBParam(QStringLiteral("Billman"), whbill::loginId())});
        if (rows == 1) {
            tx.commit();
            return true;
        }
        msg = diagnoseDelete(d, bill.Id);
        return false;
    } catch (const EDatabaseError &e) {
        msg = e.message();
        return false;
    }
}

template <class R> QString TWhBillStore<R>::diagnoseDelete(TDatabase &db, int id)
{
    QSqlQuery q = db.OpenQuery(
        QStringLiteral("select CheckTime, Billman, Checkman from %1 where Id=:Id").arg(Def().table),
        {DBParam(QStringLiteral("Id"), id)});
    if (!q.next())
        return WhBillMsg::DeletedByOther;
    const QString maker = q.value(1).toString();
    if (maker != whbill::loginId())
        return WhBillMsg::NotMakerDelete.arg(whbill::loginId(), maker);
    if (!q.value(0).isNull())
        return WhBillMsg::CheckedNoDelete.arg(q.value(2).toString());
    return WhBillMsg::Unknown;
}

template <class R> bool TWhBillStore<R>::ToggleCheck(R &bill, TDatabase *db)
{
    TDatabase &d = whbill::dbOf(db);
    const TWhBillDef<R> &def = Def();
    CheckRight(def.checkRight);
    const QString me = whbill::loginId();
    if (bill.Checkman.isEmpty()) {
        // Stamps only a bill nobody checked meanwhile.
        const QDateTime now = d.ServerNow();
        const int rows = d.ExecSQL(QStringLiteral("update %1 set Checkman=:Checkman, "
                                                  "CheckTime=:CheckTime where Id=:Id and "
                                                  "CheckTime is null")
                                       .arg(def.table),
                                   {DBParam(QStringLiteral("Checkman"), me),
                                    DBParam(QStringLiteral("CheckTime"), now),
                                    DBParam(QStringLiteral("Id"), bill.Id)});
        if (rows != 1)
            return false;
        bill.Checkman = me;
        bill.CheckTime = now;
        return true;
    }
    if (bill.Checkman != me) {
        ShowInfo(WhBillMsg::NotChecker);
        return false;
    }
    // Unchecks only a bill the operator checked himself, as it stands in the table.
    const QVariant checkman = def.uncheckNull ? Null() : QVariant(QStringLiteral(""));
    const int rows =
        d.ExecSQL(QStringLiteral("update %1 set Checkman=:Checkman, "
                                 "CheckTime=null where Id=:Id and Checkman=:Me "
                                 "and CheckTime is not null")
                      .arg(def.table),
                  {DBParam(QStringLiteral("Checkman"), checkman),
                   DBParam(QStringLiteral("Id"), bill.Id), DBParam(QStringLiteral("Me"), me)});
    if (rows != 1)
        return false;
    bill.Checkman.clear();
    bill.CheckTime = Null();
    return true;
}

template <class R> int TWhBillStore<R>::PriorId(const R &bill, TDatabase *db)
{
    return whbill::readInt(whbill::dbOf(db),
                           QStringLiteral("select max(Id) from %1 where Id<:Id").arg(Def().table),
                           {DBParam(QStringLiteral("Id"), bill.Id)});
}

template <class R> int TWhBillStore<R>::NextId(const R &bill, TDatabase *db)
{
    return whbill::readInt(whbill::dbOf(db),
                           QStringLiteral("select min(Id) from %1 where Id>:Id").arg(Def().table),
                           {DBParam(QStringLiteral("Id"), bill.Id)});
}

template <class R> bool TWhBillStore<R>::LastId(int &id, TDatabase *db)
{
    id = whbill::readInt(whbill::dbOf(db),
                         QStringLiteral("select max(Id) from %1").arg(Def().table));
    return id > 0;
}
