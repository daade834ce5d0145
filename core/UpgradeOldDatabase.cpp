#include "core/UpgradeOldDatabase.h"

#include "core/Database.h"
#include "core/Errors.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Rows sent to the server per statement: a batch is one JSON text bound as a value.
constexpr int kBatchRows = 1000;
constexpr qsizetype kBatchChars = 4 * 1024 * 1024;

struct OldColumn
{
    QString name;
    QString type;
};

struct OldTable
{
    QString name;
    QList<OldColumn> columns;
};

QString q(const QString &name)
{
    return SqlDialect::quotedName(name);
}

[[noreturn]] void failCopy(const QString &table, const QString &reason)
{
    throw EDatabaseError(QStringLiteral("复制旧版数据库的表 %1 时失败:\r\n%2").arg(table, reason));
}

} // namespace

TOldPgDatabase::TOldPgDatabase(TDatabase &db, const QString &name) : m_name(name)
{
    // The script reads the old tables as "name.table": the name must be one a statement
    // takes unquoted, and then reads folded to lower case.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!plain.match(name).hasMatch() ||
        name.startsWith(QStringLiteral("pg_"), Qt::CaseInsensitive))
        throw EDatabaseError(QStringLiteral("旧版数据库名 %1 不能在语句中用来读取它的表: "
                                            "只能由字母、数字和下划线组成,不以数字或 pg_ 开头.")
                                 .arg(name));
    m_schema = name.toLower();
    QSqlQuery taken =
        db.OpenQuery(QStringLiteral("select count(*) from pg_namespace where nspname = :Name"),
                     {DBParam(QStringLiteral("Name"), m_schema)});
    if (taken.next() && taken.value(0).toInt() > 0)
        throw EDatabaseError(QStringLiteral("当前数据库中已有名为 %1 的模式(schema),"
                                            "不能用它来读取旧版数据库.")
                                 .arg(m_schema));
    taken.finish();

    m_connName = QStringLiteral("zdupgradeold_") + QUuid::createUuid().toString();
    m_old = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connName);
    m_old.setHostName(db.DataSource());
    bool ok = false;
    const int port = db.ConnProperty(QStringLiteral("Port")).toInt(&ok);
    m_old.setPort(ok ? port : 5432);
    m_old.setUserName(db.ConnProperty(QStringLiteral("User ID")));
    m_old.setPassword(db.ConnProperty(QStringLiteral("Password")));
    m_old.setDatabaseName(name);
    // Read-only: nothing of the upgrade may change the old database.
    m_old.setConnectOptions(QStringLiteral("connect_timeout=30;options='-c "
                                           "default_transaction_read_only=on -c DateStyle=ISO'"));
    if (!m_old.open())
        throw EDatabaseError(QStringLiteral("无法连接旧版数据库 %1:\r\n%2")
                                 .arg(name, m_old.lastError().text().trimmed()));
}

TOldPgDatabase::~TOldPgDatabase()
{
    m_old.close();
    m_old = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connName);
}

void TOldPgDatabase::CopyInto(TDatabase &db)
{
    QSqlQuery read(m_old);
    read.setForwardOnly(true);
    // One snapshot for all the tables.
    if (!read.exec(QStringLiteral("begin isolation level repeatable read read only")))
        failCopy(m_name, read.lastError().text());
    if (!read.exec(QStringLiteral("select current_schema()")) || !read.next())
        failCopy(m_name, read.lastError().text());
    const QString oldSchema = read.value(0).toString();

    // Columns of types that the current database may lack (the old one's own types)
    // arrive as their text.
    QList<OldTable> tables;
    if (!read.exec(QStringLiteral(
            "select c.relname, a.attname, case when t.typnamespace = 'pg_catalog'::regnamespace "
            "then format_type(a.atttypid, a.atttypmod) else 'text' end "
            "from pg_class c "
            "join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped "
            "join pg_type t on t.oid = a.atttypid "
            "where c.relnamespace = (select oid from pg_namespace where nspname = "
            "current_schema()) and c.relkind in ('r', 'p') and not c.relispartition "
            "order by c.relname, a.attnum")))
        failCopy(m_name, read.lastError().text());
    while (read.next()) {
        const QString table = read.value(0).toString();
        if (tables.isEmpty() || tables.last().name != table)
            tables << OldTable{table, {}};
        tables.last().columns << OldColumn{read.value(1).toString(), read.value(2).toString()};
    }

    QSqlQuery current = db.OpenQuery(QStringLiteral("select current_schema()"));
    const QString ownSchema = current.next() ? current.value(0).toString() : QString();
    current.finish();
    db.ExecScript(QStringLiteral("create schema %1").arg(q(m_schema)));
    // A schema named as the login would come first on the search path: the script's own
    // tables stay those of the program's schema.
    if (!ownSchema.isEmpty())
        db.ExecScript(QStringLiteral("set local search_path to %1").arg(q(ownSchema)));

    for (const OldTable &table : tables) {
        const QString target = q(m_schema) + QLatin1Char('.') + q(table.name);
        QStringList columns;
        for (const OldColumn &c : table.columns)
            columns << q(c.name) + QLatin1Char(' ') + c.type;
        try {
            db.ExecScript(QStringLiteral("create table %1 (%2)")
                              .arg(target, columns.join(QStringLiteral(", "))));
        } catch (const EDatabaseError &e) {
            failCopy(table.name, e.message());
        }
        const QString insert =
            QStringLiteral("insert into %1 select * from json_populate_recordset(null::%1, :Rows)")
                .arg(target);
        // "table.*" is the whole row even where a column bears the table's name.
        if (!read.exec(QStringLiteral("select row_to_json(%2.*)::text from %1.%2")
                           .arg(q(oldSchema), q(table.name))))
            failCopy(table.name, read.lastError().text());
        QString batch;
        int rows = 0;
        auto flush = [&] {
            if (rows == 0)
                return;
            try {
                db.Execute(insert, {DBParam(QStringLiteral("Rows"),
                                            QLatin1Char('[') + batch + QLatin1Char(']'))});
            } catch (const EDatabaseError &e) {
                failCopy(table.name, e.message());
            }
            batch.clear();
            rows = 0;
        };
        while (read.next()) {
            if (rows > 0)
                batch += QLatin1Char(',');
            batch += read.value(0).toString();
            if (++rows >= kBatchRows || batch.size() >= kBatchChars)
                flush();
        }
        if (read.lastError().isValid())
            failCopy(table.name, read.lastError().text());
        flush();
    }
    read.exec(QStringLiteral("commit"));
}

void TOldPgDatabase::Drop(TDatabase &db)
{
    // The drop would otherwise print a notice for each table it takes along.
    db.ExecScript(QStringLiteral("set local client_min_messages to warning"));
    db.ExecScript(QStringLiteral("drop schema %1 cascade").arg(q(m_schema)));
}
