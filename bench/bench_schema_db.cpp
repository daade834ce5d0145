// Time to get a fresh test database with the full schema (ZD_FRESH_SCHEMA_DB) beside the
// time to get an empty one (ZD_FRESH_DB), per engine. Store tests take one per test
// function, so this is their fixed cost.
//
// PostgreSQL runs when ZD_TEST_PG_HOST (and the other ZD_TEST_PG_* variables) are set.

#include "core/schema/SchemaInstaller.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

double msPerDb(const QString &engine, zdtest::TestDb::Content content, int n)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < n; ++i) {
        zdtest::TestDb db(engine, content);
        db.db().OpenQuery(QStringLiteral("select 1"));
    }
    return double(timer.nsecsElapsed()) / 1e6 / n;
}

double msInstall(const QString &engine, int n)
{
    double total = 0;
    for (int i = 0; i < n; ++i) {
        zdtest::TestDb db(engine);
        QElapsedTimer timer;
        timer.start();
        InstallSchema(db.db());
        total += double(timer.nsecsElapsed()) / 1e6;
    }
    return total / n;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList engines{QStringLiteral("sqlite")};
    if (zdtest::pgConfigured())
        engines << QStringLiteral("pg");
    const int n = 20;
    for (const QString &engine : engines) {
        // The first schema database also builds the template: keep it out of the figure.
        zdtest::TestDb warm(engine, zdtest::TestDb::WithSchema);
        const double empty = msPerDb(engine, zdtest::TestDb::Empty, n);
        const double schema = msPerDb(engine, zdtest::TestDb::WithSchema, n);
        const double install = msInstall(engine, 3);
        std::printf("%-6s empty database (baseline) %8.1f ms\n", qPrintable(engine), empty);
        std::printf("%-6s schema database           %8.1f ms  ratio %.2f\n", qPrintable(engine),
                    schema, schema / empty);
        std::printf("%-6s installing the schema     %8.1f ms  ratio %.2f\n", qPrintable(engine),
                    install, install / empty);
    }
    return 0;
}
