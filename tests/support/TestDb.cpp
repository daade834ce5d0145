#include "tests/support/TestDb.h"

#include "core/Errors.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

namespace zdtest {

namespace {
QAtomicInt g_counter;
}

void addEngineRows()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("pg") << QStringLiteral("pg");
}

bool pgConfigured() { return !qEnvironmentVariableIsEmpty("ZD_TEST_PG_HOST"); }
bool pgRequired() { return !qEnvironmentVariableIsEmpty("ZD_TEST_PG_REQUIRED"); }

QString pgConnectionString(const QString &database)
{
    return QStringLiteral("Provider=PostgreSQL;User ID=%1;Password=%2;Initial Catalog=%3;Data Source=%4;Port=%5")
        .arg(ConnValue(qEnvironmentVariable("ZD_TEST_PG_USER", QStringLiteral("zdtest"))),
             ConnValue(qEnvironmentVariable("ZD_TEST_PG_PASSWORD")), ConnValue(database),
             ConnValue(qEnvironmentVariable("ZD_TEST_PG_HOST")),
             qEnvironmentVariable("ZD_TEST_PG_PORT", QStringLiteral("5432")));
}

namespace {

void adminExec(const QString &sql)
{
    TDatabase admin;
    admin.Open(pgConnectionString(QStringLiteral("postgres")));
    admin.ExecSQL(sql);
}

} // namespace

TestDb::TestDb(const QString &engine) : m_engine(engine), m_db(std::make_unique<TDatabase>())
{
    if (engine == QLatin1String("pg")) {
        m_pgName = QStringLiteral("zdt_%1_%2_%3")
                       .arg(QCoreApplication::applicationPid())
                       .arg(g_counter.fetchAndAddRelaxed(1))
                       .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
        adminExec(QStringLiteral("create database %1").arg(m_pgName));
        m_connStr = pgConnectionString(m_pgName);
    } else {
        m_dir = QDir::tempPath() + QStringLiteral("/zdt_%1_%2_%3")
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(g_counter.fetchAndAddRelaxed(1))
                                       .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
        QDir().mkpath(m_dir);
        m_connStr = QStringLiteral("Provider=SQLite;Data Source=%1;Persist Security Info=True")
                        .arg(ConnValue(m_dir + QStringLiteral("/test.db")));
    }
    m_db->Open(m_connStr);
    SetAppDatabase(m_db.get());
}

TestDb::~TestDb()
{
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
    db->Open(m_connStr);
    return db;
}

} // namespace zdtest
