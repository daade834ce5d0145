#pragma once

#include "core/DataSet.h"
#include "core/Database.h"

// The part shared by the record sets that read rows with a statement: OpenSql,
// Reopen and the failed-open box.
class TSqlDataSet : public TDataSet
{
public:
    // Without a database the set reads through AppDatabase() at each open.
    explicit TSqlDataSet(TDatabase *database = nullptr) : m_database(database) {}

    TDatabase &Database() const { return m_database ? *m_database : AppDatabase(); }
    void SetDatabase(TDatabase *database) { m_database = database; }

    // Replaces the rows with those of the statement; returns the row count.
    // A statement the database refuses shows "SQL语句错误,原文如下:" with the
    // statement and the driver's text once, then ends the operation silently
    // (EAbort); the set stays closed.
    int OpenSql(const QString &sql, const TDBParameters &params = {});
    // When open: the same statement and parameters again, bound controls frozen.
    virtual void Reopen();
    // The statement stays prepared for the set's next read (a list read again and again
    // with other criteria values).
    void SetKeepPrepared(bool keep) { m_keepPrepared = keep; }
    const QString &SqlText() const { return m_sql; }
    const TDBParameters &Params() const { return m_params; }

protected:
    // The same, read in two passes (see openFrom): what fill reads besides fails the same way.
    // A set read so reopens its own way.
    // `order` as openFrom's.
    int OpenSql(const QString &sql, const TDBParameters &params,
                const std::function<void(TReadRow &)> &gather,
                const std::function<bool(TReadRow &)> &fill, const QStringList &order = {});

private:
    TDatabase *m_database;
    bool m_keepPrepared = false;
    QString m_sql;
    TDBParameters m_params;
};
