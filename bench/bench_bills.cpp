// Speed of the warehouse bill store and lists against bare SQL doing the same work in the
// same run, on SQLite and (when ZD_TEST_PG_HOST is set) PostgreSQL:
//   save 1,000 stock-in bills of 20 lines into tables that already hold 1,000,000 lines
//   (baseline: the same reads and inserts as bare prepared statements, one transaction per
//   bill, and all in one transaction);
//   list the bills and the lines of one month with a ware-name criterion (baseline: the
//   same statement run bare, every value of every row read).
#include "BenchSupport.h"
#include "core/DocNumbering.h"
#include "core/Operator.h"
#include "tests/support/TestDb.h"
#include "warehouse/InOutLists.h"
#include "warehouse/PutinBill2.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// 50,000 bills × 20 lines give the 1,000,000 preloaded lines; kDays is 1825 days from 2020-01-01.
const int kWares = 1000;
const int kPreloadBills = 50000;
const int kLinesPerBill = 20;
const int kSaves = 1000;
const QDate kFirstDay(2020, 1, 1);
const int kDays = 5 * 365;

// Wall time of fn in milliseconds, taken from nanoseconds.
double timeMs(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed() / 1e6;
}

// Master data and 50,000 bills of 20 lines (1,000,000 lines) spread over five years.
// Ware names: every hundredth is a "螺丝" (the criterion of the list benchmark).
void preload(TDatabase &db)
{
    // The whole preload is one transaction.
    db.BeginTrans();
    db.ExecSQL(QStringLiteral("insert into warehouse(Id, Name) values (1, '主仓')"));
    db.ExecSQL(QStringLiteral("insert into employee(Id, Name) values (1, '张三')"));
    db.ExecSQL(QStringLiteral("insert into supplier(Id, Name) values (1, '供货商甲')"));
    db.ExecSQL(
        QStringLiteral("insert into putintype(Id, Name, Corp, Dept) values (1, '采购', 0, 0)"));
    // Rows are built from a 0-based index, so i % 100 == 7 names wares 8, 108, … 908: 10 of the
    // 1000 wares match the list criterion.
    zdbench::insertChunked(
        db, QStringLiteral("insert into ware(Id, Code, Name, CostId) values "), kWares, [](int i) {
            return QStringLiteral("(%1,'W%1','%2%1',0)")
                .arg(i + 1)
                .arg(i % 100 == 7 ? QStringLiteral("螺丝") : QStringLiteral("货品"));
        });
    // Per-month running numbers indexed 1 to 60, from (year − 2020) × 12 + month; December 2024 is
    // 60, and index 0 is unused.
    QList<int> seq(61, 0);
    zdbench::insertChunked(
        db,
        QStringLiteral("insert into putin(Id, Code, BizDate, HouseId, SignId, TypeId, "
                       "SupplierId, HandmanId, Fund, Billman, BillTime) values "),
        kPreloadBills, [&](int i) {
            const QDate d = kFirstDay.addDays(qint64(i) * kDays / kPreloadBills);
            const int month = (d.year() - 2020) * 12 + d.month();
            // For example "NK20010001" for the first bill of January 2020; about 833 bills a month
            // fit in 4 digits.
            const QString code = QStringLiteral("NK%1%2")
                                     .arg(d.toString(QStringLiteral("yyMM")))
                                     .arg(++seq[month], 4, 10, QLatin1Char('0'));
            return QStringLiteral("(%1,'%2','%3',1,1,1,1,1,100,'sa','%3 08:00:00')")
                .arg(i + 1)
                .arg(code, d.toString(QStringLiteral("yyyy-MM-dd")));
        });
    zdbench::insertChunked(
        db,
        QStringLiteral("insert into putindl(dlId, MastId, WareId, Qty, Price, Fund, dlNote) "
                       "values "),
        kPreloadBills * kLinesPerBill, [](int i) {
            // Line i belongs to bill i / 20 + 1 with ware (i × 37) % 1000 + 1: i = 25 gives bill
            // 2, ware 926.
            return QStringLiteral("(%1,%2,%3,2,2.5,5,'')")
                .arg(i + 1)
                .arg(i / kLinesPerBill + 1)
                .arg((i * 37) % kWares + 1);
        });
    db.CommitTrans();
    // Refreshes planner statistics before anything is timed.
    db.ExecSQL(QStringLiteral("analyze"));
}

// The same n always gives the same bill; bill 0 has wares 1, 8, 15 … 134, and dates repeat every
// 1825 bills.
RPutin makeBill(int n)
{
    RPutin b;
    b.BizDate = kFirstDay.addDays(n % kDays);
    b.HouseId = 1;
    b.SignId = 1;
    b.TypeId = 1;
    b.SupplierId = 1;
    b.HandmanId = 1;
    b.Fund = 100.0;
    b.Billman = QStringLiteral("sa");
    for (int k = 0; k < kLinesPerBill; ++k) {
        RPutindl l;
        l.WareId = (n * 13 + k * 7) % kWares + 1;
        l.Qty = 2.0;
        l.Price = 2.5;
        l.Fund = 5.0;
        b.Lines << l;
    }
    return b;
}

// Reads the single value of an aggregate; a null max reads as 0, and finish releases the result so
// the prepared query can run again.
int scalarInt(QSqlQuery &q)
{
    q.exec();
    q.next();
    const int v = q.value(0).toInt();
    q.finish();
    return v;
}

// The same rows as the store writes, as bare prepared statements.
double bareSaves(TDatabase &db, int firstBill, bool oneTransaction)
{
    // Ids come from max + 1 for each bill, as separate reads, so each save reads the two maxima
    // before it inserts.
    QSqlQuery maxId(db.Db()), maxDl(db.Db()), master(db.Db()), line(db.Db());
    maxId.prepare(QStringLiteral("select max(Id) from putin"));
    maxDl.prepare(QStringLiteral("select max(dlId) from putindl"));
    master.prepare(QStringLiteral(
        "insert into putin(Id, Code, UserCode, BizDate, HouseId, SignId, TypeId, SupplierId, "
        "DeptId, HandmanId, BatchNo, Fund, Billman, BillTime, Note) "
        "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    line.prepare(QStringLiteral("insert into putindl(MastId, WareId, Qty, Price, Fund, dlNote, "
                                "dlId) values (?,?,?,?,?,?,?)"));
    const SqlDialect &dia = db.Dialect();
    // Transactions are opened with the dialect's begin statement and closed with a plain commit,
    // not through TDatabase.
    auto begin = [&] { QSqlQuery(db.Db()).exec(dia.beginStatement()); };
    auto commit = [&] { QSqlQuery(db.Db()).exec(QStringLiteral("commit")); };
    return timeMs([&] {
        if (oneTransaction)
            begin();
        for (int n = 0; n < kSaves; ++n) {
            if (!oneTransaction)
                begin();
            const RPutin b = makeBill(firstBill + n);
            const int id = scalarInt(maxId) + 1;
            // The 15 values follow the column order of the prepared master insert; null DeptId and
            // empty strings stand for unset fields.
            const QVariant values[] = {id,         QStringLiteral("BB%1").arg(firstBill + n),
                                       QString(),  dia.toDb(b.BizDate),
                                       1,          1,
                                       1,          1,
                                       QVariant(), 1,
                                       QString(),  b.Fund,
                                       b.Billman,  dia.toDb(QDateTime::currentDateTime()),
                                       QString()};
            for (int i = 0; i < 15; ++i)
                master.bindValue(i, values[i]);
            master.exec();
            // Line ids continue from the highest dlId, one per line of the bill.
            int dl = scalarInt(maxDl) + 1;
            for (const RPutindl &l : b.Lines) {
                line.bindValue(0, id);
                line.bindValue(1, l.WareId);
                line.bindValue(2, l.Qty);
                line.bindValue(3, l.Price);
                line.bindValue(4, l.Fund);
                line.bindValue(5, l.dlNote);
                line.bindValue(6, dl++);
                line.exec();
            }
            if (!oneTransaction)
                commit();
        }
        if (oneTransaction)
            commit();
    });
}

// Saves through the bill store; a refused bill is reported, and the timing still includes it.
double storeSaves(TDatabase &db, int firstBill)
{
    return timeMs([&] {
        for (int n = 0; n < kSaves; ++n) {
            RPutin b = makeBill(firstBill + n);
            QString msg;
            if (!TPutinBill2::Save(b, msg, {}, nullptr, &db))
                std::printf("!! save refused: %s\n", qPrintable(msg));
        }
    });
}

// Every value of every row of the statement.
double bareSelect(TDatabase &db, const QString &sql, const TDBParameters &params, int *rows)
{
    return timeMs([&] {
        QSqlQuery q = db.OpenQuery(sql, params);
        const int cols = q.record().count();
        qint64 sink = 0;
        int n = 0;
        while (q.next()) {
            for (int i = 0; i < cols; ++i)
                sink += q.value(i).isNull() ? 0 : 1;
            ++n;
        }
        *rows = n;
        // sink counts non-null values, so it is never negative; the test only makes the loop's
        // result used.
        if (sink < 0)
            std::printf("-");
    });
}

// Column headings; the rule is 94 characters, the width of one result line.
void header()
{
    std::printf("%-52s %8s %10s %12s %7s\n", "operation", "rows", "time ms", "baseline ms",
                "ratio");
    std::printf("%s\n", QByteArray(94, '-').constData());
}

// A ratio above 1 means the measured operation was slower than its baseline.
void line(const char *what, int rows, double ms, double bare)
{
    std::printf("%-52s %8d %10.1f %12.1f %7.2f\n", what, rows, ms, bare, ms / bare);
    std::fflush(stdout);
}

// Set must offer SetDatabase, QueryWhere returning the row count, SqlText and Params; each of the
// 5 runs uses a fresh set, and the baseline reruns exactly the SQL and parameters that set built.
template <class Set> void listBench(TDatabase &db, const char *what)
{
    RPutinWhere w = EmptyPutinWhere();
    w.BeginDate = QDate(2022, 6, 1);
    w.EndDate = QDate(2022, 6, 30);
    w.WareName = QStringLiteral("螺丝");
    double best = 1e300, bestBare = 1e300;
    int rows = 0, bareRows = 0;
    for (int run = 0; run < 5; ++run) {
        Set set;
        set.SetDatabase(&db);
        best = std::min(best, timeMs([&] { rows = set.QueryWhere(w); }));
        bestBare = std::min(bestBare, bareSelect(db, set.SqlText(), set.Params(), &bareRows));
    }
    line(what, rows, best, bestBare);
}

void run(zdtest::TestDb &t, const char *engine)
{
    TDatabase &db = t.db();
    std::printf("\n%s: loading %d bills with %d lines...\n", engine, kPreloadBills,
                kPreloadBills * kLinesPerBill);
    std::fflush(stdout);
    const double loadMs = timeMs([&] { preload(db); });
    std::printf("   (%.1f s)\n", loadMs / 1000);
    header();
    // The first bill numbers differ for each run, 0, 1000 and 2000, so their codes do not repeat;
    // each save run adds 1000 bills to the tables the next run writes to.
    const double bare = bareSaves(db, 0, false);
    const double store = storeSaves(db, kSaves);
    // The store is compared first with bare statements that commit once per bill, then with one
    // transaction for all 1,000 bills.
    line("save 1,000 bills x 20 lines (TPutinBill2::Save)", kSaves, store, bare);
    const double bareOne = bareSaves(db, 2 * kSaves, true);
    line("   the same against bare, one transaction", kSaves, store, bareOne);
    // NextCode is timed alone after the saves, to show its share of the store's save time.
    const double codes = timeMs([&] {
        for (int n = 0; n < kSaves; ++n)
            NextCode(db, QStringLiteral("NK"), QStringLiteral("putin"));
    });
    std::printf("   (of which the bill numbers, NextCode x 1,000: %.1f ms)\n", codes);
    // The lists run after all 3,000 saves, so the tables hold more than the preload.
    listBench<TPutinSet>(db, "bill list, one month + ware name (TPutinSet)");
    listBench<TPutinWareSet>(db, "line list, one month + ware name (TPutinWareSet)");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CurrentOperator().LoginId = QStringLiteral("sa");
    std::printf("Warehouse bill benchmark (saves once; lists best of 5)\n");
    {
        // The scope closes the SQLite database before any PostgreSQL run.
        zdtest::TestDb sqlite(QStringLiteral("sqlite"), zdtest::TestDb::WithSchema);
        run(sqlite, "SQLite");
    }
    // PostgreSQL runs only when pgConfigured reports a server; otherwise a skip notice is printed.
    if (zdtest::pgConfigured()) {
        zdtest::TestDb pg(QStringLiteral("pg"), zdtest::TestDb::WithSchema);
        run(pg, "PostgreSQL");
    } else {
        std::printf("\n(PostgreSQL skipped: ZD_TEST_PG_HOST is not set)\n");
    }
    return 0;
}
