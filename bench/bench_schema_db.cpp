// Time to get a fresh test database with the full schema (ZD_FRESH_SCHEMA_DB) beside the
// time to get an empty one (ZD_FRESH_DB), per engine. Store tests take one per test
// function, so this is their fixed cost. Also the cost of the schema version check in
// every open of a current database, beside an open that skips it, and of the whole-file
// check (quick_check) that every open of an SQLite file makes before it writes, alone beside
// the open that includes it: on the schema database and on one of some 25 MB.
//
// PostgreSQL runs when ZD_TEST_PG_HOST (and the other ZD_TEST_PG_* variables) are set.

#include "BenchSupport.h"
#include "core/schema/SchemaInstaller.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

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

// The whole-file check alone, on a connection of its own.
double msQuickCheck(const QString &file, int n)
{
    double ms = 0;
    ReadSQLiteFile(file, [&](QSqlDatabase &db) {
        ms = timeMs([&] {
                 for (int i = 0; i < n; ++i) {
                     QSqlQuery q(db);
                     q.exec(QStringLiteral("pragma quick_check"));
                     q.next();
                 }
             }) /
             n;
        return true;
    });
    return ms;
}

void openingAndItsCheck(const QString &what, const QString &connection, int n)
{
    const double open = msOpen(connection, TDatabase::TSchema::Upgrade, n);
    const double asIs = msOpen(connection, TDatabase::TSchema::AsIs, n);
    const double check = msQuickCheck(SQLiteFileOf(connection), n);
    printBeside(qPrintable(QStringLiteral("sqlite opening %1").arg(what)), open, asIs);
    printBeside(qPrintable(QStringLiteral("sqlite quick_check of %1, in that open").arg(what)),
                check, open);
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
        if (engine != QLatin1String("sqlite"))
            continue;
        openingAndItsCheck(QStringLiteral("the schema database"), warm.connectionString(), n);
        zdtest::TestDb large(engine, zdtest::TestDb::WithSchema);
        insertChunked(large.db(),
                      QStringLiteral("insert into link(GroupId, Title, lpFile, lpParameters, "
                                     "Note) values "),
                      100000, [](int i) {
                          return QStringLiteral("(%1, 't%2', 'f%2', '%3', null)")
                              .arg(i % 7)
                              .arg(i)
                              .arg(QString(200, QLatin1Char('p')));
                      });
        const QString connection = large.connectionString();
        large.db().SetConnected(false);
        openingAndItsCheck(QStringLiteral("a 25 MB database"), connection, 5);
    }
    return 0;
}
