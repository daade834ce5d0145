// Time to get a fresh test database with the full schema (ZD_FRESH_SCHEMA_DB) beside the
// time to get an empty one (ZD_FRESH_DB), per engine. Store tests take one per test
// function, so this is their fixed cost. Also the cost of the schema version check in
// every open of a current database, beside an open that skips it.
//
// PostgreSQL runs when ZD_TEST_PG_HOST (and the other ZD_TEST_PG_* variables) are set.

#include "BenchSupport.h"
#include "core/schema/SchemaInstaller.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>

namespace {

using namespace zdbench;

double msPerDb(const QString &engine, zdtest::TestDb::Content content, int n)
{
    return timeMs([&] {
               for (int i = 0; i < n; ++i) {
                   zdtest::TestDb db(engine, content);
                   db.db().OpenQuery(QStringLiteral("select 1"));
               }
           }) /
           n;
}

double msInstall(const QString &engine, int n)
{
    double total = 0;
    for (int i = 0; i < n; ++i) {
        zdtest::TestDb db(engine);
        total += timeMs([&] { InstallSchema(db.db()); });
    }
    return total / n;
}

double msOpen(const QString &connection, TDatabase::TSchema schema, int n)
{
    return timeMs([&] {
               for (int i = 0; i < n; ++i) {
                   TDatabase db;
                   db.Open(connection, schema);
               }
           }) /
           n;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int n = 20;
    for (const QString &engine : engines()) {
        // The first schema database also builds the template: keep it out of the figure.
        zdtest::TestDb warm(engine, zdtest::TestDb::WithSchema);
        const double empty = msPerDb(engine, zdtest::TestDb::Empty, n);
        const double schema = msPerDb(engine, zdtest::TestDb::WithSchema, n);
        const double install = msInstall(engine, 3);
        // Baseline: an empty database of the same engine.
        printBeside(qPrintable(engine + QStringLiteral(" schema database")), schema, empty);
        printBeside(qPrintable(engine + QStringLiteral(" installing the schema")), install, empty);
        const double open = msOpen(warm.connectionString(), TDatabase::TSchema::Upgrade, n);
        const double asIs = msOpen(warm.connectionString(), TDatabase::TSchema::AsIs, n);
        printBeside(qPrintable(engine + QStringLiteral(" opening a current database")), open, asIs);
    }
    return 0;
}
