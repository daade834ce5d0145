/*
 * Turns a TMasterTable into update, insert and delete statements and runs them on the application
 * database. A new key is max(key)+1, read after the dialect's allocation lock inside a
 * transaction, and it reaches the caller only after commit. Updates and deletes count as done only
 * when exactly one row changed.
 */
#include "core/masterdata/MasterTable.h"

#include "core/Errors.h"
#include "core/Refusals.h"

#include <QSqlQuery>

QString TMasterTable::updateSql() const
{
    QStringList sets;
    // Each column is bound to a parameter of its own name, so the values list must use the column
    // names.
    for (const QString &c : columns)
        sets << QStringLiteral("%1=:%1").arg(c);
    return QStringLiteral("update %1 set %2 where %3=:%3")
        .arg(table, sets.join(QLatin1Char(',')), key);
}

QString TMasterTable::insertSql() const
{
    const QStringList all = columns + QStringList{key};
    QStringList params;
    for (const QString &c : all)
        params << QLatin1Char(':') + c;
    return QStringLiteral("insert into %1(%2)values(%3)")
        .arg(table, all.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
}

QString TMasterTable::deleteSql() const
{
    return QStringLiteral("delete from %1 where %2=:%2").arg(table, key);
}

QVariant ScalarValue(const QString &sql, const TDBParameters &params)
{
    QSqlQuery q = AppDatabase().OpenQuery(sql, params);
    if (!q.next())
        return {};
    return q.value(0);
}

int NextId(const QString &table, const QString &key)
{
    const QVariant v = ScalarValue(QStringLiteral("select max(%1) from %2").arg(key, table));
    // max over an empty table is Null, giving 0+1 = 1; with keys 1, 2 and 7 the next key is 8.
    return (v.isNull() ? 0 : v.toInt()) + 1;
}

void LockAllocation(TDatabase &db, const QString &table)
{
    const QString lock = db.Dialect().allocationLockStatement(table);
    // A dialect with no such statement returns an empty one, and no lock is taken.
    if (!lock.isEmpty())
        db.OpenQuery(lock);
}

int AllocateId(TDatabase &db, const QString &table, const QString &key)
{
    // The lock must come before the read; without it, two inserts could both read max 7 and both
    // use 8.
    LockAllocation(db, table);
    QSqlQuery q = db.OpenQuery(QStringLiteral("select max(%1) from %2").arg(key, table));
    return (q.next() && !q.value(0).isNull() ? q.value(0).toInt() : 0) + 1;
}

bool SaveMasterRow(const TMasterTable &t, int &id, const TDBParameters &values)
{
    TDatabase &db = AppDatabase();
    TDBParameters params = values;
    if (t.isUpdate(id)) {
        params << DBParam(t.key, id);
        return db.ExecSQL(t.updateSql(), params) == 1;
    }
    Transaction tx(db);
    const int newId = AllocateId(db, t.table, t.key);
    params << DBParam(t.key, newId);
    if (db.ExecSQL(t.insertSql(), params) != 1)
        return false;
    tx.commit();
    // id changes only after commit, so a failed insert leaves the caller's id as it was.
    id = newId;
    return true;
}

bool DeleteMasterRow(const TMasterTable &t, const QVariant &key)
{
    return AppDatabase().ExecSQL(t.deleteSql(), {DBParam(t.key, key)}) == 1;
}

bool DeleteMasterRowOrRefuse(const TMasterTable &t, const QVariant &key)
{
    return DeleteOrTellRefusal([&] { return DeleteMasterRow(t, key); }, &ShowDeleteRefused);
}
