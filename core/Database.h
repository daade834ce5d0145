#pragma once

#include "core/SqlDialect.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// A named parameter of a statement (":Name" marker); an invalid or null value is SQL NULL.
struct TDBParameter
{
    QString name;
    QVariant value;
};

// A named binary parameter (blob).
struct TxDBParameter
{
    QString name;
    QByteArray data;
};

using TDBParameters = QList<TDBParameter>;
using TxDBParameters = QList<TxDBParameter>;

TDBParameter DBParam(const QString &name, const QVariant &value);
TxDBParameter xDBParam(const QString &name, const QByteArray &data);
// A reference to another table's Id where the record says "none" with 0 or a negative
// Id (the lookup combos' nothing-selected value): those bind NULL, which the foreign key
// takes as "no row". Not for the directions and costing methods, whose -1 and 0 are rows.
TDBParameter RefParam(const QString &name, const QVariant &id);

// Splits "Key=Value;Key=Value" connection text; values may be double-quoted.
QHash<QString, QString> ParseConnectionString(const QString &text);
// Quotes a value that would otherwise break the connection text.
QString ConnValue(const QString &value);
// The connection texts of the two engines, built only here. The port and the workstation
// are left out when empty.
QString PostgresConnectionText(const QString &user, const QString &password,
                               const QString &database, const QString &server, const QString &port,
                               const QString &workstation = QString());
QString SQLiteConnectionText(const QString &path, bool persistSecurityInfo = false);
// The file of an SQLite connection text; empty for any other engine.
QString SQLiteFileOf(const QString &connectionText);

// The words for a database refused before anything was written to it: the file (or the
// database and its server) of the connection text, then the reason, that nothing changed
// and how a backup is restored.
QString RefusedDatabaseText(const QString &connectionText, const QString &reason);

// Why an SQLite file cannot serve as the database, in the clerk's words: the file cannot be
// read, or its folder or the file itself cannot be written (the program writes the file and
// keeps its work files beside it). Empty when all of that can be done, or the file is
// missing in a folder that can be written.
QString SQLiteReadOnlyReason(const QString &file);

// Reads an existing SQLite file through a connection of its own that writes nothing into it,
// also while other programs write it: read-only in place where the engine can read it so,
// else (a crash left a journal that the engine must first recover) on one copy of that state,
// in the temporary folder or, when that has no room, beside the file. The file and its
// journals stay as they are whatever the read finds. Its header is read and its copy made
// only while no connection of the process has it open (closing a handle of the file would
// drop that connection's locks); beside one that has, it is read in place. False when the
// file is not there, else what read returns. Raises EDatabaseError, in the clerk's words,
// when it cannot be read.
bool ReadSQLiteFile(const QString &file, const std::function<bool(QSqlDatabase &)> &read);

class TOpenFileMark;

// The one database connection of the process (or of a test).
class TDatabase
{
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase &) = delete;
    TDatabase &operator=(const TDatabase &) = delete;

    // What opening does to a database of this program.
    enum class TSchema {
        Upgrade, // brought to today's shape (SchemaSteps.h); a newer one is refused
        Program, // the same, and an SQLite file that does not hold this program's tables is
                 // refused as it is: the program's working database
        AsIs     // left as it is: a backup's source, an old database read by a script, a
                 // server's own database, one being made
    };
    // Opens the connection; on failure shows "连接时失败,提示如下:" and returns false.
    bool Connect(const QString &connectionString, TSchema schema = TSchema::Upgrade);
    // Like Connect, but throws EDatabaseError instead of showing a box. An SQLite file that
    // cannot be written is refused before anything opens it (SQLiteReadOnlyReason); one that
    // can is read whole (quick_check) before anything writes it, in place (ReadSQLiteFile says
    // how): a damaged one is refused as it was, with its journals, and so is a database
    // whose version cannot be read or is newer than the program (RefusedDatabaseText).
    void Open(const QString &connectionString, TSchema schema = TSchema::Upgrade);
    bool Connected() const;
    void SetConnected(bool connected);
    QString ConnectionString() const { return m_connStr; }

    int ExecSQL(const QString &sql, const TDBParameters &params = {},
                const TxDBParameters &blobs = {});
    void Execute(const QString &sql, const TDBParameters &params = {},
                 const TxDBParameters &blobs = {});
    // Runs a statement that returns rows; the query is positioned before the first row.
    // Throws EDatabaseError with the driver's message and the statement.
    QSqlQuery OpenQuery(const QString &sql, const TDBParameters &params = {});
    // The same through the statement kept prepared, for small reads repeated with other
    // parameters, where preparing would cost as much as the read: read gets the query
    // positioned before the first row, and the query is finished when read returns.
    void ReadQuery(const QString &sql, const TDBParameters &params,
                   const std::function<void(QSqlQuery &)> &read);
    // The first column of the first row (an invalid QVariant when there is none), the
    // statement kept prepared: for look-ups that run many times with other parameters.
    QVariant FirstValue(const QString &sql, const TDBParameters &params);
    // Runs a statement whose failure the caller ignores, inside a savepoint when a
    // transaction is open (PostgreSQL would otherwise abort the whole transaction).
    bool ExecIgnoringError(const QString &sql, const TDBParameters &params = {});
    // A statement of a script, run as written: it carries no parameters, and ":" in it
    // (casts, literals) is not taken for a marker.
    void ExecScript(const QString &sql);

    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int TransLevel() const { return m_transLevel; }
    // How many transactions and savepoints were rolled back on this connection: caches of
    // values written inside one compare it to tell whether their writes still stand.
    quint64 RollbackCount() const { return m_rollbacks; }

    QString ConnProperty(const QString &item) const;
    QString Provider() const { return ConnProperty(QStringLiteral("Provider")); }
    QString DataSource() const { return ConnProperty(QStringLiteral("Data Source")); }
    bool IsSqlServer() const;
    QString DateLiteral(const QDate &date) const;
    QDateTime ServerNow();

    const SqlDialect &Dialect() const { return m_dialect; }
    QSqlDatabase &Db() { return m_db; }
    QString ConnectionName() const { return m_name; }

private:
    void ensureOpen();
    void openDb(const QString &name, const QString &file);
    void lookBeforeWriting(const QString &file);
    void closeDb();
    void registerFunctions();
    void setPragmas();
    QSqlQuery &prepared(const QString &sql, QStringList *markers, QString *parsedSql);
    void bindAll(QSqlQuery &q, const QStringList &markers, const QString &sql,
                 const TDBParameters &params, const TxDBParameters &blobs);
    [[noreturn]] void fail(const QString &driverMessage, const QString &sql) const;
    void rawExec(const QString &sql);

    QString m_name;
    QString m_connStr;
    TSchema m_schema = TSchema::Upgrade;
    QSqlDatabase m_db;
    std::unique_ptr<TOpenFileMark> m_openFile; // the SQLite file, while open
    SqlDialect m_dialect;
    int m_transLevel = 0;
    quint64 m_rollbacks = 0;
    struct Prepared
    {
        QSqlQuery query;
        QStringList markers;
        QString parsedSql;
        bool reading = false; // a ReadQuery's rows are being read from it
    };
    QHash<QString, std::shared_ptr<Prepared>> m_cache;
};

// The process-wide connection. Tests may put another one in its place.
TDatabase &AppDatabase();
void SetAppDatabase(TDatabase *db); // nullptr restores the process default

// The box of a delete refused because a row of another table refers to the record, with
// the driver's message (DeleteOrTellRefusal in core/Refusals.h decides when).
void ShowDeleteRefused(const QString &driverMessage);

// Rolls back in its destructor unless commit() was reached.
class Transaction
{
public:
    explicit Transaction(TDatabase &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    TDatabase &m_db;
    bool m_done = false;
};
