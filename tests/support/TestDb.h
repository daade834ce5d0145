#pragma once

#include "core/Database.h"

#include <QString>
#include <QTest>
#include <memory>

namespace zdtest {

// Every data-layer test runs once per engine: call from initTestCase_data().
// Rows: "sqlite" always; "pg" too (it is skipped when no test server is configured,
// and fails when ZD_TEST_PG_REQUIRED is set but the server cannot be reached).
void addEngineRows();

bool pgConfigured();
bool pgRequired();

// A fresh database of one engine, installed as AppDatabase while it lives: empty, or
// with the full schema and its required rows. SQLite: a file in a temporary folder;
// PostgreSQL: a new database on the test server, dropped again by the destructor.
// The schema is built once per test program (a template database on PostgreSQL, a
// prepared file on SQLite) and copied for every fresh database.
class TestDb
{
public:
    enum Content { Empty, WithSchema };
    explicit TestDb(const QString &engine, Content content = Empty);
    ~TestDb();
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    TDatabase &db() { return *m_db; }
    QString connectionString() const { return m_connStr; }
    QString engine() const { return m_engine; }
    // Another connection to the same database (a second program).
    std::unique_ptr<TDatabase> secondConnection() const;

private:
    QString m_engine;
    QString m_connStr;
    QString m_pgName;
    QString m_dir;
    std::unique_ptr<TDatabase> m_db;
};

// PostgreSQL connection text for a database on the test server.
QString pgConnectionString(const QString &database);

// The first column of the first row as an integer (-1 without a row): counts in tests.
int queryInt(TDatabase &db, const QString &sql);

// While it lives, a role of the test server that may not log in, for the "login refused"
// cases: named by noLoginUser(); any other name is left alone.
class NoLoginRole
{
public:
    explicit NoLoginRole(const QString &user);
    ~NoLoginRole();
    NoLoginRole(const NoLoginRole &) = delete;
    NoLoginRole &operator=(const NoLoginRole &) = delete;

private:
    QString m_user;
};

// The user name of this program's NoLoginRole.
QString noLoginUser();

} // namespace zdtest

// Skips (or fails, when the server is required) a "pg" row without a test server.
#define ZD_REQUIRE_ENGINE(engine)                                                                \
    if (engine == QLatin1String("pg") && !zdtest::pgConfigured()) {                              \
        if (zdtest::pgRequired())                                                                \
            QFAIL("PostgreSQL test server required but not configured");                         \
        QSKIP("no PostgreSQL test server");                                                      \
    }

// Opens a fresh, empty database for the engine of the current global data row, or skips.
#define ZD_FRESH_DB(var)                                                                         \
    QFETCH_GLOBAL(QString, engine);                                                              \
    ZD_REQUIRE_ENGINE(engine)                                                                    \
    zdtest::TestDb var(engine)

// The same with the full schema and its required rows (the "sa" operator, directions,
// costing methods, fixed types, pick lists, settings).
#define ZD_FRESH_SCHEMA_DB(var)                                                                  \
    QFETCH_GLOBAL(QString, engine);                                                              \
    ZD_REQUIRE_ENGINE(engine)                                                                    \
    zdtest::TestDb var(engine, zdtest::TestDb::WithSchema)
