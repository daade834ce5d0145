// Time to get a fresh test database with the full schema (ZD_FRESH_SCHEMA_DB) beside the
// time to get an empty one (ZD_FRESH_DB), per engine. Store tests take one per test
// function, so this is their fixed cost. Also the cost of the schema version check in
// every open of a current database, beside an open that skips it. And the open of an SQLite
// file of some 360 MB, which reads it whole before it writes, beside pragma quick_check of the
// same file alone (its floor), with and without another program saving into it meanwhile
// (with its connection kept, or one opened for each row, back to back).
//
// PostgreSQL runs when ZD_TEST_PG_HOST (and the other ZD_TEST_PG_* variables) are set.

#include "BenchSupport.h"
#include "core/schema/SchemaInstaller.h"
#include "tests/support/TestDb.h"
#include "tests/support/WritingProgram.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>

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

// The whole-file check alone, on a plain connection of its own.
double msQuickCheck(const QString &file)
{
    const QString name = QStringLiteral("zdbenchcheck");
    double ms = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        ms = timeMs([&] {
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("pragma quick_check"));
            q.next();
            q.finish();
            db.close();
        });
    }
    QSqlDatabase::removeDatabase(name);
    return ms;
}

// The open and its floor take turns; the best of three each.
void openBesideQuickCheck(const char *what, const QString &connection)
{
    double open = 1e300, check = 1e300;
    for (int i = 0; i < 3; ++i) {
        open = std::min(open, msOpen(connection, TDatabase::TSchema::Upgrade, 1));
        check = std::min(check, msQuickCheck(SQLiteFileOf(connection)));
    }
    printBeside(what, open, check);
}

void largeFileOpening()
{
    zdtest::TestDb large(QStringLiteral("sqlite"), zdtest::TestDb::WithSchema);
    zdtest::addLinkRows(large.db(), 300000, 1000);
    const QString connection = large.connectionString();
    large.db().SetConnected(false);
    const QString file = SQLiteFileOf(connection);
    const qint64 mb = QFileInfo(file).size() >> 20;
    openBesideQuickCheck(
        qPrintable(
            QStringLiteral("sqlite opening a database of %1 MB, beside quick_check").arg(mb)),
        connection);
    zdtest::WritingProgram other(file);
    other.waitForSaves(20);
    const int before = other.saves();
    openBesideQuickCheck("sqlite opening it while another program saves, beside quick_check",
                         connection);
    std::printf("  (the other program saved %d rows meanwhile)\n", other.saves() - before);
    other.stop();
    zdtest::WritingProgram perRow(file, 1000000, zdtest::WritingProgram::ConnectionPerRowAtOnce);
    perRow.waitForSaves(20);
    const int perRowBefore = perRow.saves();
    openBesideQuickCheck(
        "sqlite opening it while another program saves, a connection per row, beside quick_check",
        connection);
    std::printf("  (the other program saved %d rows meanwhile)\n", perRow.saves() - perRowBefore);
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
        largeFileOpening();
    }
    return 0;
}
