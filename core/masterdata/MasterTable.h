#pragma once

// The storage scheme that every master-data kind shares: one row per record, keyed by an
// integer that the client allocates as max(key)+1 just before the insert, one adding program
// at a time per table; a save or delete succeeds exactly when one row is affected.

#include "core/Database.h"

#include <QString>
#include <QStringList>

// When a save updates instead of inserting.
enum class TUpdateTest {
    Positive, // Id > 0
    NonZero,  // Id <> 0 (wares, departments, warehouses: Id -1 updates nothing)
};

struct TMasterTable
{
    QString table;
    QStringList columns; // stored columns besides the key; each is also its parameter name
    QString key = QStringLiteral("Id");
    TUpdateTest updateWhen = TUpdateTest::Positive;

    bool isUpdate(int id) const { return updateWhen == TUpdateTest::Positive ? id > 0 : id != 0; }
    QString updateSql() const; // update t set A=:A,B=:B where Id=:Id
    QString insertSql() const; // insert into t(A,B,Id)values(:A,:B,:Id)
    QString deleteSql() const; // delete from t where Id=:Id
};

// The first value of the first row of a statement (an invalid QVariant when no row).
QVariant ScalarValue(const QString &sql, const TDBParameters &params = {});
// max(key)+1 of a table; 1 for an empty table.
int NextId(const QString &table, const QString &key = QStringLiteral("Id"));
// Inside a transaction: waits for, and then holds until the transaction ends, the table's
// allocation lock (the one the documents take per kind), so that two programs adding at
// once never read the same max(key).
void LockAllocation(TDatabase &db, const QString &table);
// LockAllocation, then max(key)+1 as the caller's transaction sees it.
int AllocateId(TDatabase &db, const QString &table, const QString &key = QStringLiteral("Id"));

// Stores one row: update or insert by the table's test; `values` holds every stored
// column (not the key). On success (one row) `id` holds the stored row's key.
// An insert runs in a transaction of its own (a savepoint inside the caller's) that holds
// the allocation lock; database errors reach the caller.
bool SaveMasterRow(const TMasterTable &t, int &id, const TDBParameters &values);
// Deletes one row by key; true when exactly one went.
bool DeleteMasterRow(const TMasterTable &t, const QVariant &key);
// The same, showing the delete-refused box on a database error and giving false.
bool DeleteMasterRowOrRefuse(const TMasterTable &t, const QVariant &key);
