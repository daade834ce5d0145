#pragma once

#include <QSqlDatabase>
#include <QString>

class TDatabase;

// The old database an upgrade script reads on PostgreSQL, where a statement reads one
// database only: another database of the same server, opened read-only with the program's
// own login over a connection of its own. Its tables are copied into a schema of the
// current database that bears the name the script reads them by, so that the script's
// "old.ware" finds them; the schema lives inside the script's transaction only.
class TOldPgDatabase
{
public:
    // Connects to the database `name` on the program's server. Throws EDatabaseError
    // with the reason when the name cannot serve as the schema's name, when the current
    // database already has a schema of that name, or when the connection fails.
    TOldPgDatabase(TDatabase &db, const QString &name);
    ~TOldPgDatabase();
    TOldPgDatabase(const TOldPgDatabase &) = delete;
    TOldPgDatabase &operator=(const TOldPgDatabase &) = delete;

    // The schema the script reads: the name as an unquoted name in a statement reads it.
    QString Schema() const { return m_schema; }

    // Inside the caller's open transaction: makes the schema and copies into it every
    // table of the old database's schema, with its columns' types and all its rows.
    // Unqualified names of the script keep reading the program's own schema. Throws
    // EDatabaseError naming the table that could not be copied.
    void CopyInto(TDatabase &db);
    // Drops the schema again, in the same transaction.
    void Drop(TDatabase &db);

private:
    QString m_connName;
    QString m_name;
    QString m_schema;
    QSqlDatabase m_old;
};
