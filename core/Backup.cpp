#include "core/Backup.h"

#include "core/AppPaths.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/LiveDatabase.h"
#include "core/SettingsKeys.h"
#include "core/Upsert.h"
#include "core/schema/SchemaInstaller.h"
#include "core/schema/SchemaModel.h"
#include "core/schema/SchemaSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <postgresql/libpq-fe.h>

namespace {

const QString kBackupFailed =
    QStringLiteral("备份时,复制文件失败,请检查备份路径是否正确,或者目标文件已存在.");
const QString kRestoreCopyFailed =
    QStringLiteral("恢复时,复制文件失败,请检查数据文件是否正在使用.");
const QString kNotABackup =
    QStringLiteral("恢复时,备份文件 %1 无法读取或已损坏,数据库和备份文件都没有改变.");
const QString kCannotRead =
    QStringLiteral("恢复时,备份文件 %1 不能读取(程序没有读取它的权限,或者它不是一个文件),"
                   "数据库和备份文件都没有改变.\r\n请给该文件读取的权限后再试.");
const QString kMissing =
    QStringLiteral("恢复时,备份文件 %1 不存在,数据库没有改变.\r\n请选择已有的备份文件.");
const QString kNotOurBackup =
    QStringLiteral("恢复时,备份文件 %1 不是本系统的数据库备份,数据库和备份文件都没有改变.");
// A backup of the other edition: what it is, and where it can be restored.
const QString kServerBackup = QStringLiteral(
    "恢复时,备份文件 %1 是本系统网络版(数据库服务器)的备份,不能在单机版(数据库文件)中恢复,"
    "数据库和备份文件都没有改变.\r\n请在连接到数据库服务器的程序中恢复它.");
const QString kFileBackup =
    QStringLiteral("恢复时,备份文件 %1 是本系统单机版的数据库文件,不能在网络版(数据库服务器)中恢复,"
                   "数据库和备份文件都没有改变.\r\n请在使用数据库文件的程序中恢复它, "
                   "或者在连接设置中选择这个文件(的副本)作为数据库.");
const QString kRestoredUnreadable =
    QStringLiteral("恢复后,数据库中本系统的数据表无法读取,已恢复为原来的数据.");
const QString kNotUpgradable =
    QStringLiteral("恢复时,备份不能升级到本程序的数据库结构,数据库没有改变.\r\n");
// The temporary name beside a file that is renamed into place when complete.
QString partName(const QString &fileName)
{
    return fileName + QStringLiteral(".part");
}

const QString kTargetIsDatabase =
    QStringLiteral("备份文件不能是正在使用的数据库文件,请另选备份文件.");

// A backup written over the database or one of its journals would destroy it, and a look at
// it through a handle of its own would drop the engine's locks: refused before either.
void refuseLiveFile(const QString &fileName, bool writing)
{
    RefuseLiveDatabaseFile(fileName);
    // The backup is written beside its name first.
    if (writing && IsLiveDatabaseFile(partName(fileName)))
        throw ERefused(kTargetIsDatabase);
}

// Tables every database of this program has had; a backup must hold them, readable with
// the columns the program uses.
const QStringList &keyTables()
{
    static const QStringList tables{QStringLiteral("operator"), QStringLiteral("keyvalue"),
                                    QStringLiteral("warehouse"), QStringLiteral("ware")};
    return tables;
}

// Whether the connection reads every key table with the program's columns.
bool keyTablesReadable(QSqlDatabase &db)
{
    for (const QString &name : keyTables()) {
        const SchemaTable *table = FindSchemaTable(name);
        QStringList columns;
        for (const SchemaColumn &c : table->columns())
            columns << c.name;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("select %1 from %2 where 1=0").arg(columns.join(u','), name)))
            return false;
    }
    return true;
}

void replaceWith(const QString &part, const QString &fileName, const QString &failure)
{
    if (QFile::exists(fileName) && !QFile::remove(fileName)) {
        QFile::remove(part);
        throw EDatabaseError(failure);
    }
    if (!QFile::rename(part, fileName)) {
        QFile::remove(part);
        throw EDatabaseError(failure);
    }
}

// --- SQLite ---------------------------------------------------------------------------

enum class TBackupLook { Missing, CannotOpen, Unreadable, NotOurs, Ours, ServerDump };

// What the file is as a backup: a sound SQLite database that holds this program's tables,
// another sound database, a server's dump, no file, one that is there but cannot be opened,
// or none of these. Looking leaves it and its
// journals as they were. A backup of this program is also written whole to copyTo when
// given, as it stands then, also while another program writes it.
TBackupLook lookAtSQLiteBackup(const QString &fileName, const QString &copyTo = QString(),
                               bool *copied = nullptr)
{
    TBackupLook look = TBackupLook::Unreadable;
    QFile f(fileName);
    // One that is there but cannot be opened is not called damaged.
    if (!f.open(QIODevice::ReadOnly) || !QFileInfo(fileName).isFile())
        return QFileInfo::exists(fileName) ? TBackupLook::CannotOpen : TBackupLook::Missing;
    // SQLite reads an empty file as an empty database; no backup is empty.
    if (f.size() == 0)
        return look;
    if (f.read(5) == QByteArrayLiteral("PGDMP"))
        return TBackupLook::ServerDump;
    f.close();
    ReadSQLiteFile(fileName, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        // One state judged whole, however others write meanwhile.
        q.exec(QStringLiteral("begin"));
        if (q.exec(QStringLiteral("pragma integrity_check")) && q.next() &&
            q.value(0).toString() == QStringLiteral("ok"))
            look = keyTablesReadable(db) ? TBackupLook::Ours : TBackupLook::NotOurs;
        q.finish();
        q.exec(QStringLiteral("commit"));
        if (look == TBackupLook::Ours && !copyTo.isEmpty()) {
            q.prepare(QStringLiteral("vacuum into ?"));
            q.addBindValue(copyTo);
            *copied = q.exec();
        }
        return true;
    });
    return look;
}

// The file with the journals a copy of it may have beside it.
void removeSQLiteFile(const QString &fileName)
{
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(fileName + suffix);
}

void backupSQLite(TDatabase &db, const QString &fileName)
{
    const QString part = partName(fileName);
    QFile::remove(part);
    try {
        db.Execute(QStringLiteral("vacuum into :FileName"),
                   {DBParam(QStringLiteral("FileName"), part)});
    } catch (const EDatabaseError &) {
        QFile::remove(part);
        throw EDatabaseError(kBackupFailed);
    }
    replaceWith(part, fileName, kBackupFailed);
}

// The refusal of a file that is not a backup this edition can restore.
[[noreturn]] void refuseBackup(const QString &fileName, TBackupLook look)
{
    const QString file = QDir::toNativeSeparators(fileName);
    switch (look) {
    case TBackupLook::ServerDump:
        throw EDatabaseError(kServerBackup.arg(file));
    case TBackupLook::Ours:
        throw EDatabaseError(kFileBackup.arg(file));
    case TBackupLook::NotOurs:
        throw EDatabaseError(kNotOurBackup.arg(file));
    case TBackupLook::Missing:
        throw EDatabaseError(kMissing.arg(file));
    case TBackupLook::CannotOpen:
        throw EDatabaseError(kCannotRead.arg(file));
    case TBackupLook::Unreadable:
        break;
    }
    throw EDatabaseError(kNotABackup.arg(file));
}

void restoreSQLite(TDatabase &db, const QString &fileName)
{
    const QString target = db.DataSource();
    const QString part = partName(target);
    removeSQLiteFile(part);
    // The backup is judged and written out as it stands, with what its -wal holds.
    bool copied = false;
    const TBackupLook look = lookAtSQLiteBackup(fileName, part, &copied);
    if (look != TBackupLook::Ours)
        refuseBackup(fileName, look);
    if (!copied) {
        removeSQLiteFile(part);
        throw EDatabaseError(kRestoreCopyFailed);
    }
    // The copy is brought to today's shape before it takes the database's place; closing
    // it leaves it whole, without journals.
    try {
        TDatabase copy;
        copy.Open(SQLiteConnectionText(part));
    } catch (const EDatabaseError &e) {
        removeSQLiteFile(part);
        throw EDatabaseError(kNotUpgradable + e.message());
    }
    const QString connStr = db.ConnectionString();
    db.SetConnected(false);
    // The last connection to close removes the write-ahead files; while they stay,
    // another program is still using the database.
    const bool inUse = QFile::exists(target + QStringLiteral("-wal")) ||
                       QFile::exists(target + QStringLiteral("-shm"));
    if (inUse) {
        removeSQLiteFile(part);
        db.Open(connStr);
        throw EDatabaseError(kRestoreCopyFailed);
    }
    try {
        replaceWith(part, target, kRestoreCopyFailed);
    } catch (...) {
        db.Open(connStr);
        throw;
    }
    db.Open(connStr);
}

// --- PostgreSQL -----------------------------------------------------------------------

// The client program of the server's major version when installed, else the one on the
// path: pg_dump refuses servers newer than itself.
QString pgTool(TDatabase &db, const QString &name)
{
    QSqlQuery q = db.OpenQuery(QStringLiteral("show server_version_num"));
    const int major = q.next() ? q.value(0).toInt() / 10000 : 0;
    const QString versioned = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(major).arg(name);
    return QFileInfo(versioned).isExecutable() ? versioned : name;
}

struct PgTarget
{
    QStringList connection; // -h -p -U
    QString database;
    QProcessEnvironment environment;
};

PgTarget pgTarget(const TDatabase &db)
{
    PgTarget t;
    t.connection << QStringLiteral("-h") << db.DataSource();
    const QString port = db.ConnProperty(QStringLiteral("Port"));
    t.connection << QStringLiteral("-p") << (port.isEmpty() ? QStringLiteral("5432") : port);
    const QString user = db.ConnProperty(QStringLiteral("User ID"));
    if (!user.isEmpty())
        t.connection << QStringLiteral("-U") << user;
    t.connection << QStringLiteral("-w"); // never wait for a password prompt
    t.database = db.ConnProperty(QStringLiteral("Initial Catalog"));
    t.environment = QProcessEnvironment::systemEnvironment();
    t.environment.insert(QStringLiteral("PGPASSWORD"), db.ConnProperty(QStringLiteral("Password")));
    t.environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("30"));
    // A restore waits for other programs' locks no longer than this, instead of for ever.
    t.environment.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c lock_timeout=60000"));
    return t;
}

// Runs the program with its arguments (no shell); the error output on failure, and its
// output when asked for.
bool runTool(const QString &program, const QStringList &arguments,
             const QProcessEnvironment &environment, QString *errors, QString *output = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    if (!p.waitForStarted()) {
        *errors = QStringLiteral("无法启动 %1").arg(program);
        return false;
    }
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    *errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void backupPostgres(TDatabase &db, const QString &fileName)
{
    const PgTarget t = pgTarget(db);
    const QString part = partName(fileName);
    QFile::remove(part);
    QString errors;
    const QStringList args = t.connection + QStringList{QStringLiteral("-Fc"), QStringLiteral("-f"),
                                                        part, QStringLiteral("-d"), t.database};
    if (!runTool(pgTool(db, QStringLiteral("pg_dump")), args, t.environment, &errors)) {
        QFile::remove(part);
        throw EDatabaseError(kBackupFailed + QStringLiteral("\r\n") + errors);
    }
    replaceWith(part, fileName, kBackupFailed);
}

// The tables of the public schema that a dump's table of contents creates.
QStringList dumpedTables(const QString &contents)
{
    static const QRegularExpression entry(QStringLiteral("^\\d+; \\d+ \\d+ TABLE public (\\S+) "),
                                          QRegularExpression::MultilineOption);
    QStringList tables;
    for (const QRegularExpressionMatch &m : entry.globalMatch(contents))
        tables << m.captured(1).toLower();
    return tables;
}

// The connection of the server's client library under the program's connection.
PGconn *pgConnection(TDatabase &db)
{
    const QVariant handle = db.Db().driver()->handle();
    // Named by the type or by the struct behind it, as the driver's build has it.
    if (handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 ||
                             qstrcmp(handle.typeName(), "pg_conn*") == 0))
        return *static_cast<PGconn *const *>(handle.constData());
    return nullptr;
}

// Runs the script pg_restore writes for a dump on the program's own connection, inside its
// transaction: the statements as they stand, each table's rows copied in. The lines of the
// script's own client (\restrict) say nothing to the server.
bool runDumpScript(TDatabase &db, const QString &script, QString *errors)
{
    PGconn *conn = pgConnection(db);
    QFile f(script);
    if (!conn || !f.open(QIODevice::ReadOnly)) {
        *errors = QStringLiteral("无法读取备份的内容");
        return false;
    }
    auto result = [&](PGresult *r, std::initializer_list<ExecStatusType> good) {
        const bool ok = r && std::find(good.begin(), good.end(), PQresultStatus(r)) != good.end();
        if (!ok)
            *errors =
                QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
        PQclear(r);
        return ok;
    };
    QByteArray sql;
    auto runSql = [&] {
        const bool empty = sql.trimmed().isEmpty();
        const bool ok = empty || result(PQexec(conn, sql.constData()),
                                        {PGRES_COMMAND_OK, PGRES_TUPLES_OK, PGRES_EMPTY_QUERY});
        sql.clear();
        return ok;
    };
    bool dataFollows = false; // under a "-- Data for Name:" heading
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (line.startsWith("\\restrict ") || line.startsWith("\\unrestrict "))
            continue;
        if (line.startsWith("-- Data for Name: "))
            dataFollows = true;
        const QByteArray trimmed = line.trimmed();
        if (dataFollows && line.startsWith("COPY ") && trimmed.endsWith(" FROM stdin;")) {
            dataFollows = false;
            if (!runSql() || !result(PQexec(conn, trimmed.constData()), {PGRES_COPY_IN}))
                return false;
            bool sent = true;
            while (!f.atEnd()) {
                const QByteArray row = f.readLine();
                if (row == "\\.\n" || row == "\\.")
                    break;
                sent = sent && PQputCopyData(conn, row.constData(), int(row.size())) == 1;
            }
            if (PQputCopyEnd(conn, sent ? nullptr : "copy broken off") != 1 ||
                !result(PQgetResult(conn), {PGRES_COMMAND_OK})) {
                while (PGresult *r = PQgetResult(conn))
                    PQclear(r);
                return false;
            }
            while (PGresult *r = PQgetResult(conn))
                PQclear(r);
            continue;
        }
        if (!trimmed.isEmpty() && !trimmed.startsWith("--"))
            dataFollows = false;
        sql += line;
    }
    return runSql();
}

// Other programs connected to the database would go on with what they read before the
// restore, and their saves would mix with the restored rows: the restore waits for them
// to end. The server lists every session; the login and address where it shows them.
void refuseWhileOthersConnected(TDatabase &db)
{
    QSqlQuery q = db.OpenQuery(
        QStringLiteral("select count(*), string_agg(coalesce(usename, '?') || coalesce('@' || "
                       "host(client_addr), ''), ', ' order by pid) from pg_stat_activity "
                       "where datname = current_database() and pid <> pg_backend_pid() and "
                       "backend_type = 'client backend'"));
    if (!q.next() || q.value(0).toInt() == 0)
        return;
    throw EDatabaseError(QStringLiteral("恢复时,还有 %1 个其他连接正在使用数据库(%2).\r\n"
                                        "请先让其他电脑上的本系统退出,再进行恢复,"
                                        "数据库没有改变.")
                             .arg(q.value(0).toInt())
                             .arg(q.value(1).toString()));
}

std::function<void()> &whileHeldHook()
{
    static std::function<void()> hook;
    return hook;
}

// Holds other programs out of the database while it lives: the server takes no new
// connection to it, and hold() refuses while one is still connected. The server turns that
// on and off only from another database (its maintenance database), whatever happens.
class THoldOut
{
public:
    explicit THoldOut(TDatabase &db) : m_db(db)
    {
        QSqlQuery q = db.OpenQuery(QStringLiteral("select quote_ident(current_database())"));
        m_name = q.next() ? q.value(0).toString() : QString();
    }
    ~THoldOut()
    {
        if (!m_held)
            return;
        try {
            if (!m_server.Connected())
                openServer();
            m_server.Execute(statement(true));
        } catch (const EDatabaseError &) {
        }
    }
    THoldOut(const THoldOut &) = delete;
    THoldOut &operator=(const THoldOut &) = delete;

    void hold()
    {
        try {
            openServer();
            m_server.Execute(statement(false));
        } catch (const EDatabaseError &e) {
            throw EDatabaseError(
                QStringLiteral("恢复时,不能让其他程序暂时不连接数据库 (需要数据库所有者的权限, "
                               "并且能连接服务器的 postgres 数据库), 数据库没有改变.\r\n"
                               "请用数据库的所有者登录后再恢复.\r\n") +
                e.message());
        }
        m_held = true;
        // Those connected before the hold are not held out by it.
        refuseWhileOthersConnected(m_db);
    }

private:
    void openServer()
    {
        m_server.Open(PostgresConnectionText(m_db.ConnProperty(QStringLiteral("User ID")),
                                             m_db.ConnProperty(QStringLiteral("Password")),
                                             QStringLiteral("postgres"), m_db.DataSource(),
                                             m_db.ConnProperty(QStringLiteral("Port"))),
                      TDatabase::TSchema::AsIs);
    }
    QString statement(bool allow) const
    {
        return QStringLiteral("alter database %1 with allow_connections %2")
            .arg(m_name, allow ? QStringLiteral("true") : QStringLiteral("false"));
    }

    TDatabase &m_db;
    TDatabase m_server;
    QString m_name;
    bool m_held = false;
};

void restorePostgres(TDatabase &db, const QString &fileName)
{
    const PgTarget t = pgTarget(db);
    refuseWhileOthersConnected(db);
    QString errors, contents;
    // The table of contents first: a file that is no dump, or the dump of some other
    // database, is refused before anything runs.
    if (!QFileInfo(fileName).isFile() ||
        !runTool(pgTool(db, QStringLiteral("pg_restore")), {QStringLiteral("-l"), fileName},
                 t.environment, &errors, &contents)) {
        // A dump the server's tool cannot read is damaged, whatever its first bytes say.
        const TBackupLook look = lookAtSQLiteBackup(fileName);
        refuseBackup(fileName, look == TBackupLook::ServerDump ? TBackupLook::Unreadable : look);
    }
    const QStringList tables = dumpedTables(contents);
    for (const QString &table : keyTables())
        if (!tables.contains(table))
            throw EDatabaseError(kNotOurBackup.arg(QDir::toNativeSeparators(fileName)));
    // The dump as statements, written without the server.
    QTemporaryDir keep;
    const QString script = keep.filePath(QStringLiteral("restore.sql"));
    if (!keep.isValid() ||
        !runTool(pgTool(db, QStringLiteral("pg_restore")),
                 {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                  QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                  QStringLiteral("-f"), script, fileName},
                 t.environment, &errors))
        throw EDatabaseError(kNotABackup.arg(QDir::toNativeSeparators(fileName)) +
                             QStringLiteral("\r\n") + errors);
    // Everything on the program's own connection, in one transaction, while no other
    // program can connect: a restore that fails anywhere leaves the database as it was.
    {
        THoldOut holdOut(db);
        holdOut.hold();
        if (whileHeldHook())
            whileHeldHook()();
        Transaction tx(db);
        if (!runDumpScript(db, script, &errors))
            throw EDatabaseError(kNotABackup.arg(QDir::toNativeSeparators(fileName)) +
                                 QStringLiteral("\r\n") + errors);
        // The script's settings (an empty search path among them) end with it.
        db.Execute(QStringLiteral("reset all"));
        if (!keyTablesReadable(db.Db()))
            throw EDatabaseError(kRestoredUnreadable);
        try {
            // The restore leaves today's tables that the backup does not have (those made
            // since it was taken, its version among them): the database is the backup's.
            for (const QString &table : db.Db().tables())
                if (!tables.contains(table.toLower()))
                    db.ExecSQL(QStringLiteral("drop table if exists %1 cascade").arg(table));
            UpgradeSchema(db);
        } catch (const EDatabaseError &e) {
            throw EDatabaseError(kNotUpgradable + e.message());
        }
        if (whileHeldHook())
            whileHeldHook()();
        tx.commit();
    }
    db.Open(db.ConnectionString());
}

} // namespace

QString WithTrailingSeparator(const QString &dir)
{
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('/')))
        return dir;
    return dir + QLatin1Char('/');
}

TBackupSettings LoadBackupSettings(TDatabase &db)
{
    TBackupSettings s;
    QSqlQuery q = db.OpenQuery(QStringLiteral("select TypeId, BackDir from backup"));
    if (q.next()) {
        s.TypeId = q.value(0).toInt();
        s.BackDir = q.value(1).toString();
    }
    return s;
}

void SaveBackupSettings(TDatabase &db, const TBackupSettings &settings)
{
    db.Execute(QStringLiteral("update backup set TypeId=:TypeId, BackDir=:BackDir"),
               {DBParam(QStringLiteral("TypeId"), settings.TypeId),
                DBParam(QStringLiteral("BackDir"), WithTrailingSeparator(settings.BackDir))});
}

QString AutoBackupFolder(const QString &backDir)
{
    return WithTrailingSeparator(backDir.isEmpty() ? AppPaths::DataFolder() : backDir);
}

QString AutoBackupFileName(const QString &backDir, const QDate &day)
{
    return QStringLiteral("%1bak%2.bak")
        .arg(AutoBackupFolder(backDir), day.toString(QStringLiteral("yyyyMMdd")));
}

bool BackupDueOn(int typeId, const QDate &day)
{
    switch (typeId) {
    case BackupAtExit:
        return true;
    case BackupMondays:
        return day.dayOfWeek() == 1;
    case BackupMonthly:
        return day.day() == 1;
    default:
        return false;
    }
}

void BackupDatabase(TDatabase &db, const QString &fileName)
{
    refuseLiveFile(fileName, true);
    if (db.Dialect().isPostgres())
        backupPostgres(db, fileName);
    else
        backupSQLite(db, fileName);
}

void SetWhileRestoreHolds(std::function<void()> hook)
{
    whileHeldHook() = std::move(hook);
}

void RestoreDatabase(TDatabase &db, const QString &fileName)
{
    refuseLiveFile(fileName, false);
    if (db.Dialect().isPostgres())
        restorePostgres(db, fileName);
    else
        restoreSQLite(db, fileName);
}

QString AutoBackup(TDatabase &db, const QDate &today)
{
    const TBackupSettings s = LoadBackupSettings(db);
    if (!BackupDueOn(s.TypeId, today))
        return QString();
    const QString file = AutoBackupFileName(s.BackDir, today);
    if (s.TypeId != BackupAtExit) {
        // The first program to end on the day claims the backup for all of them.
        const QString day = SqlDialect::dateText(today);
        Transaction tx(db);
        const QString lock = db.Dialect().allocationLockStatement(QStringLiteral("backup"));
        if (!lock.isEmpty())
            db.OpenQuery(lock);
        QSqlQuery q =
            db.OpenQuery(QStringLiteral("select Value from keyvalue where KeyId=:KeyId"),
                         {DBParam(QStringLiteral("KeyId"), int(SettingsKey::LastAutoBackup))});
        if (q.next() && q.value(0).toString() == day)
            return QString();
        q.finish();
        db.Execute(UpsertStatement(QStringLiteral("keyvalue"), QStringLiteral("KeyId"),
                                   {QStringLiteral("Value")}),
                   {DBParam(QStringLiteral("KeyId"), int(SettingsKey::LastAutoBackup)),
                    DBParam(QStringLiteral("Value"), day)});
        tx.commit();
        try {
            BackupDatabase(db, file);
        } catch (...) {
            // Let the next program of the day try again.
            db.Execute(QStringLiteral("update keyvalue set Value=null where KeyId=:KeyId"),
                       {DBParam(QStringLiteral("KeyId"), int(SettingsKey::LastAutoBackup))});
            throw;
        }
        return file;
    }
    BackupDatabase(db, file);
    return file;
}
