/*
 * Helpers for the set-up tests that use the PostgreSQL test server. They read the server login
 * from ZD_TEST_PG_* environment variables and give each test its own database name. They also list
 * or drop databases through a connection to the "postgres" maintenance database. ZD_REQUIRE_PG()
 * guards the tests that cannot run without that server.
 */
#pragma once

// Helpers of the set-up tests for the PostgreSQL test server (ZD_TEST_PG_*).

#include "core/Database.h"
#include "setup/SetupInstaller.h"
#include "tests/support/TestDb.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QStringList>

namespace zdtest {

// Fields are filled in declaration order. An unset port becomes 5432 and an unset user becomes
// zdtest, while an unset host or password stays empty.
inline TServerLogin pgLogin()
{
    return {qEnvironmentVariable("ZD_TEST_PG_HOST"),
            qEnvironmentVariable("ZD_TEST_PG_PORT", QStringLiteral("5432")),
            qEnvironmentVariable("ZD_TEST_PG_USER", QStringLiteral("zdtest")),
            qEnvironmentVariable("ZD_TEST_PG_PASSWORD")};
}

// A database name that no other test program uses.
inline QString uniqueDatabaseName()
{
    // Process id plus a per-process counter, so process 4711 gets zds_4711_0, then zds_4711_1. The
    // atomic increment keeps two calls from getting the same number.
    static QAtomicInt counter;
    return QStringLiteral("zds_%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}

inline QStringList pgDatabases()
{
    // Each call opens its own connection to the maintenance database, so it works whether or not
    // the tested database exists yet.
    TDatabase admin;
    admin.Open(pgConnectionString(QStringLiteral("postgres")));
    QSqlQuery q = admin.OpenQuery(QStringLiteral("select datname from pg_database"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

inline void dropDatabaseIfExists(const QString &name)
{
    TDatabase admin;
    admin.Open(pgConnectionString(QStringLiteral("postgres")));
    // The "with (force)" option makes PostgreSQL end other sessions on the database before
    // dropping it, and "if exists" makes a missing name a no-op.
    admin.ExecSQL(QStringLiteral("drop database if exists \"%1\" with (force)").arg(name));
}

} // namespace zdtest

// Skips (or fails when a server is required) without a PostgreSQL test server.
#define ZD_REQUIRE_PG()                                                                            \
    if (!zdtest::pgConfigured()) {                                                                 \
        if (zdtest::pgRequired())                                                                  \
            QFAIL("PostgreSQL test server required but not configured");                           \
        QSKIP("no PostgreSQL test server");                                                        \
    }
