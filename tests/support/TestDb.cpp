/*
 * Creates a throwaway database per test, on SQLite or on a PostgreSQL test server, with or without
 * the schema. The schema is built once per process into a template (a file copied on SQLite, a
 * template database on PostgreSQL), and TestDb copies it. All PostgreSQL create and drop
 * statements go through one shared admin connection, and a post routine registered on first use
 * drops the templates and that connection when the application shuts down. Static initialisers set
 * hooks that fail tests on boxes inside transactions and lower the password hash work.
 */
#include "tests/support/TestDb.h"

#include "core/Errors.h"
#include "core/MessageGuard.h"
#include "core/PasswordHash.h"
#include "core/schema/SchemaInstaller.h"
#include "tests/support/ArgWarnings.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace zdtest {

namespace {
// Shared counter that keeps names unique within this process even when two are made in the same
// moment.
QAtomicInt g_counter;

// A box asked for while a transaction is open fails the test that asked for it.
const bool g_refusedBoxesFail = [] {
    // The hook reports the failure on the test that is running when the refused box is asked for.
    SetRefusedMessageHook([](const MsgRequest &r) {
        QTest::qFail(
            qPrintable(QStringLiteral("message box inside a transaction: ") + DisplayText(r.text)),
            __FILE__, __LINE__);
    });
    return true;
}();

// The tests hash thousands of passwords: each with the least work, not a login's.
const bool g_leastHashWork = [] {
    // Runs before main because it is the initialiser of a namespace-scope constant.
    SetPasswordHashWork(THashWork::Least);
    return true;
}();
} // namespace

// Sets the warning check first so that argument warnings raised while the rows are made also fail.
void addEngineRows()
{
    failOnArgWarnings();
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("pg") << QStringLiteral("pg");
}

// Each check only tests that the variable is set and not empty; its value is not read.
bool pgConfigured() { return !qEnvironmentVariableIsEmpty("ZD_TEST_PG_HOST"); }
bool pgRequired() { return !qEnvironmentVariableIsEmpty("ZD_TEST_PG_REQUIRED"); }

QString pgConnectionString(const QString &database)
{
    return PostgresConnectionText(qEnvironmentVariable("ZD_TEST_PG_USER", QStringLiteral("zdtest")),
                                  qEnvironmentVariable("ZD_TEST_PG_PASSWORD"), database,
                                  qEnvironmentVariable("ZD_TEST_PG_HOST"),
                                  qEnvironmentVariable("ZD_TEST_PG_PORT", QStringLiteral("5432")));
}

namespace {

// One connection to the server's "postgres" database for the whole test program, so
// that a fresh database costs no extra connections. Closed by the clean-up at exit (a
// static object would be destroyed after the SQL drivers).
TDatabase *g_admin = nullptr;

// Opens the admin connection lazily on first use and reopens it if it was closed, so callers never
// manage it.
void adminExec(const QString &sql)
{
    if (!g_admin)
        g_admin = new TDatabase;
    if (!g_admin->Connected())
        g_admin->Open(pgConnectionString(QStringLiteral("postgres")));
    g_admin->ExecSQL(sql);
}

// Joins prefix, process id, counter and eight characters of a fresh UUID, giving names such as
// zdt_4211_3_ followed by those characters, so parallel test programs on one server do not
// collide.
QString uniqueName(const char *prefix)
{
    return QStringLiteral("%1_%2_%3_%4")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(g_counter.fetchAndAddRelaxed(1))
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
}

// The schema is built once per test program and copied for each fresh database.
QString g_sqliteTemplateDir;
QString g_sqliteTemplate;
QString g_pgTemplate;

// The template database is dropped while g_admin still exists, and only then is the admin
// connection deleted; errors from the drop are ignored because the program is exiting.
void dropTemplates()
{
    if (!g_pgTemplate.isEmpty()) {
        try {
            adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(g_pgTemplate));
        } catch (const EDatabaseError &) {
        }
        g_pgTemplate.clear();
    }
    delete g_admin;
    g_admin = nullptr;
    if (!g_sqliteTemplateDir.isEmpty()) {
        QDir(g_sqliteTemplateDir).removeRecursively();
        g_sqliteTemplateDir.clear();
        g_sqliteTemplate.clear();
    }
}

// The static flag keeps the routine from being added more than once however many callers ask.
void cleanUpAtExit()
{
    static bool registered = false;
    if (!registered) {
        qAddPostRoutine(dropTemplates);
        registered = true;
    }
}

// Built on the first request only; later calls return the same path.
QString sqliteTemplate()
{
    if (g_sqliteTemplate.isEmpty()) {
        cleanUpAtExit();
        g_sqliteTemplateDir = QDir::tempPath() + QLatin1Char('/') + uniqueName("zdtpl");
        QDir().mkpath(g_sqliteTemplateDir);
        const QString path = g_sqliteTemplateDir + QStringLiteral("/schema.db");
        CreateDatabaseFile(path);
        g_sqliteTemplate = path;
    }
    return g_sqliteTemplate;
}

QString pgTemplate()
{
    if (g_pgTemplate.isEmpty()) {
        cleanUpAtExit();
        const QString name = uniqueName("zdtpl");
        // The database is created before the schema is installed; if installing fails it is
        // dropped again so that a half-built template never remains, and the error is passed on.
        adminExec(QStringLiteral("create database %1").arg(name));
        try {
            TDatabase db;
            db.Open(pgConnectionString(name));
            InstallSchema(db);
        } catch (...) {
            adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
            throw;
        }
        g_pgTemplate = name;
    }
    return g_pgTemplate;
}

} // namespace

// On PostgreSQL a new database is created, copied from the template when the schema is wanted; on
// SQLite a new folder holds test.db, copied from the template file. Either way the connection is
// opened and made the application's database.
TestDb::TestDb(const QString &engine, Content content)
    : m_engine(engine), m_db(std::make_unique<TDatabase>())
{
    failOnArgWarnings();
    if (engine == QLatin1String("pg")) {
        cleanUpAtExit();
        m_pgName = uniqueName("zdt");
        if (content == WithSchema) {
            // A file copy is several times faster than the default copy through the WAL;
            // servers before 15 know only the file copy and refuse the option.
            const QString sql =
                QStringLiteral("create database %1 template %2").arg(m_pgName, pgTemplate());
            try {
                // If the server refuses the strategy option, the same statement is run again
                // without it.
                adminExec(sql + QStringLiteral(" strategy file_copy"));
            } catch (const EDatabaseError &) {
                adminExec(sql);
            }
        } else {
            adminExec(QStringLiteral("create database %1").arg(m_pgName));
        }
        m_connStr = pgConnectionString(m_pgName);
    } else {
        m_dir = QDir::tempPath() + QLatin1Char('/') + uniqueName("zdt");
        QDir().mkpath(m_dir);
        const QString file = m_dir + QStringLiteral("/test.db");
        // A failed copy throws, so the constructor never opens an empty file in place of a schema
        // database.
        if (content == WithSchema && !QFile::copy(sqliteTemplate(), file))
            throw EDatabaseError(QStringLiteral("cannot copy the schema file to %1").arg(file));
        m_connStr = SQLiteConnectionText(file, true);
    }
    m_db->Open(m_connStr);
    SetAppDatabase(m_db.get());
}

TestDb::~TestDb()
{
    // The application's database pointer is cleared and the connection closed before the database
    // is dropped, since an open connection would otherwise hold it.
    SetAppDatabase(nullptr);
    m_db.reset();
    if (!m_pgName.isEmpty()) {
        try {
            adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(m_pgName));
        } catch (const EDatabaseError &) {
        }
    }
    if (!m_dir.isEmpty())
        QDir(m_dir).removeRecursively();
}

std::unique_ptr<TDatabase> TestDb::secondConnection() const
{
    auto db = std::make_unique<TDatabase>();
    // Opens a new connection with the same text, so both connections see one database.
    db->Open(m_connStr);
    return db;
}

int queryInt(TDatabase &db, const QString &sql)
{
    QSqlQuery q = db.OpenQuery(sql);
    // Returns -1 when the query yields no row.
    return q.next() ? q.value(0).toInt() : -1;
}

QString noLoginUser()
{
    return QStringLiteral("zd_nologin_%1").arg(QCoreApplication::applicationPid());
}

NoLoginRole::NoLoginRole(const QString &user)
{
    // Only the name from noLoginUser() is created; for any other name m_user stays empty and the
    // destructor drops nothing.
    if (user != noLoginUser())
        return;
    cleanUpAtExit();
    adminExec(QStringLiteral("create role %1 nologin").arg(user));
    m_user = user;
}

NoLoginRole::~NoLoginRole()
{
    if (m_user.isEmpty())
        return;
    try {
        // Drop errors are ignored so that clean-up never throws from the destructor.
        adminExec(QStringLiteral("drop role if exists %1").arg(m_user));
    } catch (const EDatabaseError &) {
    }
}

} // namespace zdtest
