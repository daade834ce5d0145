#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// Everything that differs between the two engines lives here.
enum class SqlEngine { SQLite, PostgreSQL };

class SqlDialect
{
public:
    explicit SqlDialect(SqlEngine engine = SqlEngine::SQLite) : m_engine(engine) {}
    SqlEngine engine() const { return m_engine; }
    bool isSQLite() const { return m_engine == SqlEngine::SQLite; }
    bool isPostgres() const { return m_engine == SqlEngine::PostgreSQL; }
    QString driverName() const;

    // "col <op> :param" where text anywhere in the column matches regardless of case.
    QString likeOperator() const;   // "like" / "ilike"
    QString nowExpression() const;  // the server's local clock
    QString beginStatement() const; // starts a write transaction
    // A statement that serialises, until the transaction ends, the writers that allocate
    // keys (max+1) under the same fixed name; empty where a write transaction already
    // excludes every other writer (SQLite). The name is program text, never user input.
    QString allocationLockStatement(const QString &name) const;
    QString castText(const QString &expr) const; // expression as text
    // Inside a write transaction: keeps other programs from writing to the tables until
    // the transaction ends, while they may still read them. Empty when the transaction's
    // own write lock does that already (SQLite's immediate transaction).
    QString lockTablesForWrite(const QStringList &tables) const;
    QString castInteger(const QString &expr) const;
    // Ends a derived table's statement so that the planner reads it as a table of its own
    // instead of folding it into the outer statement (figures grouped by key first, texts
    // joined to the grouped rows after), where that is the faster way; empty where not.
    QString keptApart() const;
    // `expr` rounded to `decimals` places (0..8), giving exactly what the engine's own
    // decimal rounding of the value gives, bit for bit once read as a double, NULL staying
    // NULL; cheaper on the common value that is not near a half.
    QString rounded(const QString &expr, int decimals) const;
    // True when a and b differ, Null counting as a value.
    QString differs(const QString &a, const QString &b) const;
    // A row trigger that runs `statements` (which read NEW and OLD) after `event` ("insert",
    // "update", "delete") on `table` when `when` holds (empty: always). Names are program text.
    QStringList rowTrigger(const QString &name, const QString &table, const QString &event,
                           const QString &when, const QStringList &statements) const;
    // A trigger that runs `statements` once after a statement's `event` on `table`, reading
    // the rows it removed or changed as table `rows`. Empty where the engine has none
    // (SQLite): the caller keeps a row trigger then.
    QStringList statementTrigger(const QString &name, const QString &table, const QString &event,
                                 const QString &rows, const QStringList &statements) const;
    // The database's own triggers: name and table, one per row.
    QString triggerNamesQuery() const;
    // The names of the databases attached to the connection beside its own, one per row;
    // empty where a connection reads its own database only (PostgreSQL).
    QString attachedDatabasesQuery() const;
    QString detachStatement(const QString &name) const;
    // A name quoted for a statement whatever it holds (a catalog's or a user's name).
    static QString quotedName(const QString &name);
    // Drops the trigger of `table` (and what the engine made for it); nothing when missing.
    QStringList dropTrigger(const QString &name, const QString &table) const;
    // The columns of a table as rows of (name in lower case, declared type in lower case,
    // e.g. "varchar(50)"); no rows when the table is missing.
    QString columnsQuery(const QString &table) const;
    // One row when the database has a table or view of that name, whatever the login may
    // read of it (a missing one and one that cannot be read are different things).
    QString relationQuery(const QString &name) const;
    // The database's named indexes: name and table, lower case, one per row.
    QString indexNamesQuery() const;
    // Changes a column's declared type in place; empty where the engine cannot (SQLite):
    // the caller then builds the table anew.
    QStringList alterColumnType(const QString &table, const QString &column,
                                const QString &type) const;
    // Renames a table on the way to building it anew where alterColumnType cannot: the
    // foreign keys and triggers of other tables keep naming the old name, so the table
    // built in its place takes over their references.
    QStringList renameTableAway(const QString &from, const QString &to) const;
    // `expr` rounded to `decimals` places by the engine's own function, for statements kept
    // in the database (triggers): they also run on connections without the program's
    // functions.
    QString storedRounded(const QString &expr, int decimals) const;
    // A value as the engine stores it (dates as text on SQLite, date-times to the second).
    QVariant toDb(const QVariant &value) const;

    // Column types of the schema. Flags are integers 0/1 on both engines; dates and
    // time stamps are text on SQLite ('yyyy-MM-dd', 'yyyy-MM-dd HH:mm:ss').
    QString booleanType() const;
    QString floatType() const;
    QString dateType() const;
    QString dateTimeType() const;
    QString blobType() const;
    QString identityKeyType() const; // an integer primary key that the engine assigns
    // Rows (table, column, referenced table, referenced column) of every foreign key,
    // names in lower case.
    QString foreignKeysQuery() const;
    // "`column` is one of the keys" with the keys bound as the one parameter `marker`
    // (":Keys"), whose value keyList gives: the statement's text stays the same for any
    // keys, so it can be kept prepared.
    QString inKeyList(const QString &column, const QString &marker) const;
    QString keyList(const QList<qint64> &keys) const;

    static QString dateText(const QDate &d);         // yyyy-MM-dd
    static QString dateTimeText(const QDateTime &d); // yyyy-MM-dd HH:mm:ss
    static QDateTime parseDateTime(const QVariant &v);
    static QDate parseDate(const QVariant &v);

private:
    SqlEngine m_engine;
};
