// Speed of the stock computations on a generated warehouse, each beside one bare SQL
// statement that computes the same figures in the same run (a grouped or ordered scan of
// the lines, or a read of the stock balances), with the ratio.
//   bench_warehouse [S|M|L]     (or ZD_BENCH_SIZE=S|M|L; S by default)
// S: 2,000 wares, 3 warehouses, 50,000 lines over 12 months.
// M: 20,000 wares, 10 warehouses, 100,000 bills, 1,000,000 lines over 36 months.
// L: 20,000 wares, 10 warehouses, 500,000 bills, 5,000,000 lines over 60 months.
//   bench_warehouse M stock     only the stock reports and the stock-out save (best of 5;
//                               or ZD_BENCH_ONLY=stock); ZD_BENCH_STOCK_ROUNDS=3 runs the
//                               stock reports three times on the same data
// The stock reports are also printed beside their floor: the narrow grouped statement of
// the figures by key read bare, plus one read of the ware columns the report shows.
// SQLite always; PostgreSQL too when ZD_TEST_PG_HOST is set (scripts/bench starts one).
#include "bench/WarehouseData.h"
#include "core/AppSettings.h"
#include "core/Database.h"
#include "core/Heap.h"
#include "core/masterdata/Records.h"
#include "core/schema/StockBalances.h"
#include "tests/support/BalanceTriggers.h"
#include "tests/support/TestDb.h"
#include "warehouse/stock/CostCalc.h"
#include "warehouse/stock/HouseTotalSet.h"
#include "warehouse/stock/NegativeStockCheck.h"
#include "warehouse/stock/StockCarrier.h"
#include "warehouse/stock/StockSumSql.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareCalc.h"
#include "warehouse/stock/WareDetailSetH.h"
#include "warehouse/stock/WareFiguresSql.h"
#include "warehouse/stock/WareInoutSet.h"
#include "warehouse/stock/WareStockSet.h"
#include "warehouse/stock/WareTotalSet.h"
#include "warehouse/stock/WclassTotalSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using zdbench::TWarehouseData;

namespace {

// Runs fn once and returns the wall time in milliseconds from the nanosecond count, so 2,500,000
// ns gives 2.5.
double timeMs(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed() / 1e6;
}

// Keeps the fastest of the runs. The start value 1e300 is beaten by any real time, so the first
// run always sets b; with runs 0 the result stays 1e300.
double best(int runs, const std::function<void()> &fn)
{
    double b = 1e300;
    for (int i = 0; i < runs; ++i)
        b = std::min(b, timeMs(fn));
    return b;
}

// Runs a bare statement reading every value of every row; the sums of the columns given.
struct Bare
{
    // Time of the fastest run. The rows and sums below come from that same run.
    double ms = 0;
    int rows = 0;
    QList<double> sums;
};

// Times each run around exec and the whole fetch, so the engine's work and the driver's delivery
// of every row are both counted, as they are for a report. Forward-only keeps the query from
// caching rows it has already passed. A failing statement stops the program through qFatal rather
// than timing an empty result.
Bare bare(TDatabase &db, const QString &sql, const QList<int> &sumColumns, int runs)
{
    Bare result;
    result.ms = 1e300;
    for (int r = 0; r < runs; ++r) {
        // Fresh totals for each run, so repeated runs never add up into one another.
        QList<double> sums(sumColumns.size(), 0.0);
        int rows = 0;
        const double ms = timeMs([&] {
            QSqlQuery q(db.Db());
            q.setForwardOnly(true);
            if (!q.exec(sql))
                qFatal("bare statement failed: %s", qPrintable(q.lastError().text()));
            // Each column of each row is fetched and thrown away, so a wide row costs what a
            // report pays to read it, even where nothing is summed.
            const int cols = q.record().count();
            while (q.next()) {
                for (int c = 0; c < cols; ++c)
                    (void)q.value(c);
                for (int i = 0; i < sumColumns.size(); ++i)
                    sums[i] += q.value(sumColumns[i]).toDouble();
                ++rows;
            }
        });
        // Rows and sums are taken from the same run as the time they are printed with.
        if (ms < result.ms) {
            result.ms = ms;
            result.rows = rows;
            result.sums = sums;
        }
    }
    return result;
}

// The floor of a stock report: its grouped figures by key read bare, then the ware
// columns it shows read once per ware; each part the best of its runs.
struct Floor
{
    // The floor's time is the sum of its two parts, each the best of its own turns. The two bests
    // can come from different turns.
    Bare figures, wares;
    double ms() const { return figures.ms + wares.ms; }
    QString note() const
    {
        return u"floor: %1 key rows %2 ms + %3 wares %4 ms"_s.arg(figures.rows)
            .arg(figures.ms, 0, 'f', 1)
            .arg(wares.rows)
            .arg(wares.ms, 0, 'f', 1);
    }
};

// A stock report beside its floor: the report and the parts of the floor take turns, so
// that both meet the machine as it is at that moment (on a shared machine a run of one
// after the other compares two different loads). The best of the runs of each.
struct BesideFloor
{
    // Starts at 1e300 so the first turn's time always replaces it.
    double ms = 1e300;
    Floor floor;
    // The middle of the ratios of each turn: the report against the floor of the same turn.
    double turnRatio = 0;
    QString note() const
    {
        return floor.note() + u"; ratio of a turn, median %1"_s.arg(turnRatio, 0, 'f', 2);
    }
};

// Runs the report, then the narrow grouped statement for the same filter, then the ware columns,
// once each per turn. Each part keeps its own best, and each turn adds one ratio of report time to
// that turn's floor, e.g. 12 ms against 8 + 2 ms gives 1.2.
BesideFloor stockBesideFloor(TDatabase &db, const TSumFilter &f, int runs,
                             const std::function<void()> &report)
{
    const QString figures = StockSumStatement(f, db);
    // The floor's first sum is read from column 2 for the HouseWare key and from column 1
    // otherwise. Callers compare it with the report's quantity total.
    const QList<int> sums{f.key == TSumKey::HouseWare ? 2 : 1};
    // The ware columns with an empty where, so every ware is read once, whichever warehouse the
    // report asks for.
    const TWareStatement st =
        WareFiguresStatement(EmptyWareWhere(), QString(), {}, {}, db.Dialect());
    BesideFloor b;
    // Both floor parts start at 1e300 so that keepBest takes the first turn's runs.
    b.floor.figures.ms = b.floor.wares.ms = 1e300;
    auto keepBest = [](Bare &best, const Bare &run) {
        if (run.ms < best.ms)
            best = run;
    };
    std::vector<double> ratios;
    for (int i = 0; i < runs; ++i) {
        const double ms = timeMs(report);
        const Bare fig = bare(db, figures, sums, 1);
        const Bare wares = bare(db, st.sql, {}, 1);
        b.ms = std::min(b.ms, ms);
        keepBest(b.floor.figures, fig);
        keepBest(b.floor.wares, wares);
        ratios.push_back(ms / (fig.ms + wares.ms));
    }
    // The middle of the sorted ratios: with 5 turns it is index 2. With an even count it is the
    // upper of the two middle values.
    std::sort(ratios.begin(), ratios.end());
    b.turnRatio = ratios[ratios.size() / 2];
    return b;
}

// The date written as a literal in the engine's own dialect, for SQL built as text.
QString lit(const TDatabase &db, const QDate &d)
{
    return db.DateLiteral(d);
}

// The signed movements as rows (House, WareId, BizDate, Kind, SignId, Qty, Fund, SortKind,
// BillTime, MastId, dlId), Kind 0 stock-in, 1 stock-out, 2 transfer in, 3 transfer out,
// 4 stocktake, 9 carry; each member with the conditions given.
QString movements(const TDatabase &db, const QString &wareCond, int house, const QDate &end,
                  bool transfers)
{
    // Builds the extra conditions for one member of the union. wareCond is glued straight after
    // d.WareId, so it must start with its operator, e.g. "=42" or " in (1, 2)". house 0 or below
    // adds no warehouse condition. An invalid end date adds no date bound.
    auto cond = [&](const QString &houseCol, bool dated) {
        QStringList c;
        if (!wareCond.isEmpty())
            c << u"d.WareId"_s + wareCond;
        if (house > 0)
            c << u"%1=%2"_s.arg(houseCol).arg(house);
        if (dated && end.isValid())
            c << u"m.BizDate<="_s + lit(db, end);
        return c.isEmpty() ? QString() : u" and "_s + c.join(u" and "_s);
    };
    QStringList m;
    // The first member names the columns; the later members are matched by position only.
    // Stock-out rows negate the stored sign, so a line of 5 on a bill with SignId 1 gives -5.
    // Carry rows take SortKind 0, so kListOrder puts them before the bills of the same date.
    m << u"select m.HouseId as House, d.WareId as WareId, m.BizDate as BizDate, 0 as Kind, "
         "m.SignId as SignId, m.SignId*d.Qty as Qty, m.SignId*d.Fund as Fund, 1 as SortKind, "
         "m.BillTime as BillTime, m.Id as MastId, d.dlId as dlId from putin m, putindl d "
         "where m.Id=d.MastId"_s +
             cond(u"m.HouseId"_s, true);
    m << u"select m.HouseId, d.WareId, m.BizDate, 1, m.SignId, -1*m.SignId*d.Qty, "
         u"-1*m.SignId*d.Fund, "
         "1, m.BillTime, m.Id, d.dlId from takeout m, takeoutdl d where m.Id=d.MastId"_s +
             cond(u"m.HouseId"_s, true);
    // A transfer line gives a +Qty row for the receiving warehouse and a -Qty row for the sending
    // one. Summed over every warehouse the two cancel, so callers that group over all warehouses
    // may leave transfers out.
    if (transfers) {
        m << u"select m.InId, d.WareId, m.BizDate, 2, 1, d.Qty, d.Fund, 1, m.BillTime, m.Id, "
             u"d.dlId "
             "from move m, movedl d where m.Id=d.MastId"_s +
                 cond(u"m.InId"_s, true);
        m << u"select m.OutId, d.WareId, m.BizDate, 3, -1, -1*d.Qty, -1*d.Fund, 1, m.BillTime, "
             u"m.Id, "
             "d.dlId from move m, movedl d where m.Id=d.MastId"_s +
                 cond(u"m.OutId"_s, true);
    }
    // Stocktake rows are taken with their stored quantity and fund, under sign 1.
    m << u"select m.HouseId, d.WareId, m.BizDate, 4, 1, d.Qty, d.Fund, 1, m.BillTime, m.Id, d.dlId "
         "from regulate m, regulatedl d where m.Id=d.MastId"_s +
             cond(u"m.HouseId"_s, true);
    // Carry rows are dated by the carry's EndDate and filtered by the detail's own HouseId. Their
    // date flag is false, so they are never cut off by the end date.
    m << u"select d.HouseId, d.WareId, m.EndDate, 9, 1, d.Qty, d.Fund, 0, null, m.Id, d.dlId "
         "from carry m, carrydl d where m.Id=d.MastId"_s +
             cond(u"d.HouseId"_s, false);
    // Union all keeps identical rows from different members, which a plain union would merge away.
    return m.join(u" union all "_s);
}

// The order in which the costing takes the movements.
const QString kListOrder = u" order by BizDate, SortKind, BillTime, Kind, MastId, dlId"_s;

// One printed line: the computation's time, the bare statement's time, whether the figures agree,
// the target ratio or time, and an optional note.
struct Report
{
    QString name;
    double ms;
    double bareMs;
    bool same;
    QString target;
    QString note;
};

void printHeader(const char *engine, const TWarehouseData &d)
{
    // The four line counts are printed in the order in, out, transfer, stocktake, as the header
    // text names them.
    std::printf("\n== %s, size %s: %d wares, %d warehouses, %lld+%lld+%lld+%lld lines "
                "(in, out, transfer, stocktake), %d carry rows, busiest ware %d with %d lines, "
                "%d negative stocks\n",
                engine, d.size.name, d.size.wares, d.size.houses, d.lineCounts[0], d.lineCounts[1],
                d.lineCounts[2], d.lineCounts[3], d.carryRows, d.busiestWare, d.busiestLines,
                d.negativePairs);
    std::printf("%-46s %11s %11s %7s %6s  %s\n", "operation", "time ms", "bare ms", "ratio", "same",
                "target");
    // A rule of 104 dashes under the column titles.
    std::printf("%s\n", QByteArray(104, '-').constData());
}

void print(const Report &r)
{
    // The ratio is time over bare time. A mismatch prints "NO" in capitals, and a note appears in
    // parentheses only when it is non-empty.
    std::printf("%-46s %11.1f %11.1f %7.2f %6s  %s%s\n", qPrintable(r.name), r.ms, r.bareMs,
                r.ms / r.bareMs, r.same ? "yes" : "NO", qPrintable(r.target),
                r.note.isEmpty() ? "" : qPrintable(u"  ("_s + r.note + u")"_s));
    // Flushed after each line so results show as they finish during long runs.
    std::fflush(stdout);
}

bool near(double a, double b, double tolerance = 0.01)
{
    // The tolerance grows with large values: the scale is max(1, |b|·1e-6). With b = 1,000 the
    // default allows 0.01; with b = 50,000,000 the scale is 50 and it allows 0.5.
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b) * 1e-6);
}

void runEngine(const QString &engine, const zdbench::TWarehouseSize &size, bool stockOnly)
{
    // Each engine gets its own test database with the schema, generated fresh. The sections below
    // share that one database, so their order matters: the stock-out save and the bill writes
    // remove their own rows, and the carry-forward comes last.
    zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
    TDatabase &db = t.db();
    ResetAppSettings();
    TWarehouseData d;
    const double genMs = timeMs([&] { d = zdbench::TWarehouseGenerator(db, size).Generate(); });
    std::printf("\n(%s: data generated in %.1f s)", qPrintable(engine), genMs / 1000);
    // For SQLite only: when ZD_BENCH_COPY names a path, the generated database is copied there
    // before anything is timed.
    if (engine == u"sqlite"_s && qEnvironmentVariableIsSet("ZD_BENCH_COPY"))
        db.ExecSQL(u"vacuum into '%1'"_s.arg(qEnvironmentVariable("ZD_BENCH_COPY")));
    printHeader(qPrintable(engine), d);
    // Three runs for the period reports and bare statements; five turns for the stock reports
    // beside their floor.
    const int runs = 3;
    const int stockRuns = 5;
    const QDate end = d.last;
    // The month and the year of the period reports: month 24 (the last month at size S).
    const int monthNo = std::min(24, size.months);
    // monthBegin is monthNo - 1 months after the first date, and monthEnd the day before the
    // following month. yearBegin is the day after monthEnd moved back one year, so the ledger
    // covers the twelve months ending at monthEnd.
    const QDate monthBegin = d.first.addMonths(monthNo - 1);
    const QDate monthEnd = monthBegin.addMonths(1).addDays(-1);
    const QDate yearBegin = monthEnd.addDays(1).addYears(-1);

    // The stock reports, as often as ZD_BENCH_STOCK_ROUNDS asks (1 by default), on the same
    // data: how far the figures move from one round to the next.
    const int stockRounds = std::max(1, qEnvironmentVariableIntValue("ZD_BENCH_STOCK_ROUNDS"));
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so the max
    // makes at least one round.
    for (int round = 1; round <= stockRounds; ++round) {
        if (stockRounds > 1)
            std::printf("(stock reports, round %d of %d)\n", round, stockRounds);
        // 1. Stock of all wares in one warehouse.
        {
            // One row per ware with the ware columns the report shows, in its order.
            const Bare b =
                bare(db,
                     u"select s.Qty, s.Fund, w.Id, w.LookId, w.Code, w.Name, w.PartNo, "
                     "w.Brand, w.Package, w.Barcode, w.Unit, w.ClassId, c.Name, w.InPrice, "
                     "w.OutPrice, w.MinQty, w.MaxQty, w.Location from (ware w left join "
                     "wareclass c on c.Id=w.ClassId) left join (select WareId, "
                     "sum(Qty) as Qty, sum(Fund) as Fund from ("_s +
                         movements(db, QString(), 1, end, true) +
                         u") t group by WareId) s on s.WareId=w.Id order by w.ClassId, "
                         "w.Name, w.PartNo, w.Brand, w.Package, w.Unit"_s,
                     {0, 1}, runs);
            // The report asks for warehouse 1 at the last date. The floor's filter states the same
            // warehouse and end date, so both compute the same figures.
            TWareStockSetH set;
            RWareStockHWhere w;
            w.House.Id = 1;
            w.EndDate = end;
            TSumFilter f;
            f.houseId = 1;
            f.endDates = {end};
            // The set keeps the result of its last turn, and the sums below are read from that.
            const BesideFloor bf = stockBesideFloor(db, f, stockRuns, [&] { set.Query(w); });
            const double ms = bf.ms;
            const Floor &fl = bf.floor;
            const double qty = set.SumColumn(set.StockFld());
            const double fund = set.SumColumn(set.FundFld());
            // The fund may differ by 0.01 per ware row before scaling, e.g. 2,000 rows allow 20,
            // since each row's fund may be rounded on its own.
            print({u"stock of all wares in warehouse 1"_s, ms, b.ms,
                   near(qty, b.sums[0]) && near(fund, b.sums[1], 0.01 * b.rows), u"<= 1.5 x"_s,
                   u"%1 wares"_s.arg(set.RecordCount())});
            // Against the floor only the quantity is checked, through the floor's first sum.
            print({u"  the same beside its floor"_s, ms, fl.ms(), near(qty, fl.figures.sums[0]),
                   u"<= 1.3 x"_s, bf.note()});
            // The same columns and order as the bare statement above, but with the stock read from
            // the stockbalance table instead of summed from the movements.
            const Bare kept =
                bare(db,
                     u"select s.Qty, s.Fund, w.Id, w.LookId, w.Code, w.Name, w.PartNo, "
                     "w.Brand, w.Package, w.Barcode, w.Unit, w.ClassId, c.Name, "
                     "w.InPrice, w.OutPrice, w.MinQty, w.MaxQty, w.Location from (ware w "
                     "left join wareclass c on c.Id=w.ClassId) left join stockbalance s "
                     "on s.WareId=w.Id and s.HouseId=1 order by w.ClassId, w.Name, "
                     "w.PartNo, w.Brand, w.Package, w.Unit"_s,
                     {0, 1}, runs);
            print({u"  the same beside reading the balances"_s, ms, kept.ms,
                   near(qty, kept.sums[0]), u"<= 1.2 x"_s, QString()});
        }
        // 2. Stock of all wares across warehouses.
        {
            // Grouped by warehouse and ware over every warehouse, with transfers, so each row is
            // one warehouse's stock of one ware. Columns 2 and 3 are its quantity and fund.
            const Bare b =
                bare(db,
                     u"select House, WareId, sum(Qty), sum(Fund) from ("_s +
                         movements(db, QString(), -1, end, true) + u") t group by House, WareId"_s,
                     {2, 3}, runs);
            TWareStockSetAll set;
            RWareStockWhere w;
            w.EndDate = end;
            TSumFilter f;
            // With the HouseWare key the floor takes its quantity from column 2.
            f.key = TSumKey::HouseWare;
            f.endDates = {end};
            const BesideFloor bf = stockBesideFloor(db, f, stockRuns, [&] { set.Query(w); });
            const double ms = bf.ms;
            const Floor &fl = bf.floor;
            const double qty = set.SumColumn(set.StockFld());
            print({u"stock of all wares across warehouses"_s, ms, b.ms, near(qty, b.sums[0]),
                   u"<= 1.5 x"_s, u"%1 wares"_s.arg(set.RecordCount())});
            print({u"  the same beside its floor"_s, ms, fl.ms(), near(qty, fl.figures.sums[0]),
                   u"<= 1.3 x"_s, bf.note()});
            // The kept balances with no ware columns and no ordering.
            const Bare kept =
                bare(db, u"select HouseId, WareId, Qty, Fund from stockbalance"_s, {2, 3}, runs);
            print({u"  the same beside reading the balances"_s, ms, kept.ms,
                   near(qty, kept.sums[0]), u"<= 1.2 x"_s, u"the table alone"_s});
            // The report lists every ware with its columns, in its order, as in 1.
            const Bare listed = bare(
                db,
                u"select s.HouseId, s.Qty, s.Fund, w.Id, w.LookId, w.Code, w.Name, w.PartNo, "
                "w.Brand, w.Package, w.Barcode, w.Unit, w.ClassId, c.Name, w.InPrice, w.OutPrice, "
                "w.MinQty, w.MaxQty, w.Location from (ware w left join wareclass c on "
                "c.Id=w.ClassId) left join stockbalance s on s.WareId=w.Id order by w.ClassId, "
                "w.Name, w.PartNo, w.Brand, w.Package, w.Unit"_s,
                {1, 2}, runs);
            // The left join from ware keeps wares without any balance row, with null figures, and
            // repeats a ware once for each warehouse it has a balance in.
            print({u"  the same beside the wares and balances"_s, ms, listed.ms,
                   near(qty, listed.sums[0]), u"<= 1.2 x"_s, u"one row per warehouse and ware"_s});
        }
    }
    // The period statements below split their sums at BizDate < b1, the first day of the month.
    const QString b1 = lit(db, monthBegin), e1 = lit(db, monthEnd);
    if (!stockOnly) {
        // 3. Ware totals of one month (all warehouses).
        {
            // Columns per ware: the opening stock (rows before the month, and every carry row),
            // then in, out and stocktake inside the month, then the totals; each as quantity and
            // fund. Movements go up to monthEnd, without transfers.
            const QString sql =
                u"select WareId, sum(case when BizDate<%1 or Kind=9 then Qty else 0 end), "
                "sum(case when BizDate<%1 or Kind=9 then Fund else 0 end), "
                "sum(case when Kind=0 and BizDate>=%1 then Qty else 0 end), "
                "sum(case when Kind=0 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=1 and BizDate>=%1 then Qty else 0 end), "
                "sum(case when Kind=1 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=4 and BizDate>=%1 then Qty else 0 end), "
                "sum(case when Kind=4 and BizDate>=%1 then Fund else 0 end), sum(Qty), sum(Fund) from ("_s
                    .arg(b1) +
                movements(db, QString(), -1, monthEnd, false) + u") t group by WareId"_s;
            // One row per ware, as the report has them.
            const QString perWare =
                u"select w.Id, s.* from ware w left join ("_s + sql + u") s on s.WareId=w.Id"_s;
            // The s.* columns follow w.Id, so the total quantity and fund land at indexes 10 and
            // 11.
            const Bare b = bare(db, perWare, {10, 11}, runs);
            TWareTotalSet set;
            RWareTotalWhere w;
            // House.Id -1 asks for every warehouse.
            w.House.Id = -1;
            w.BeginDate = monthBegin;
            w.EndDate = monthEnd;
            const double ms = best(runs, [&] { set.Query(w); });
            // StockZ summed over the report is compared with the bare total quantity up to
            // monthEnd.
            const double qty = set.SumColumn(set.FieldByName(u"StockZ"_s));
            print({u"ware totals of month %1"_s.arg(monthNo), ms, b.ms, near(qty, b.sums[0]),
                   u"<= 1.5 x"_s, QString()});
        }
        // 4. Warehouse totals of the month.
        {
            // Per warehouse, transfers included. Bills are split by their stored SignId and
            // stocktakes by the sign of their fund. Counting House as 0, the ten sums take indexes
            // 1 to 10, so the month-end fund is column 10.
            const QString sql =
                u"select House, sum(case when BizDate<%1 or Kind=9 then Fund else 0 end), "
                "sum(case when Kind=0 and SignId=1 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=0 and SignId=-1 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=1 and SignId=1 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=1 and SignId=-1 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=2 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=3 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=4 and Fund>=0 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=4 and Fund<0 and BizDate>=%1 then Fund else 0 end), "
                "sum(Fund) from ("_s.arg(b1) +
                movements(db, QString(), -1, monthEnd, true) + u") t group by House"_s;
            const Bare b = bare(db, sql, {10}, runs);
            THouseTotalSet set;
            const double ms = best(runs, [&] { set.Query({monthBegin, monthEnd}); });
            const double fund = set.SumColumn(set.FieldByName(u"EndFund"_s));
            // The fund is compared with a tolerance of 1 before scaling.
            print({u"warehouse totals of month %1"_s.arg(monthNo), ms, b.ms,
                   near(fund, b.sums[0], 1), u"<= 1.5 x"_s, QString()});
        }
        // 5. Class totals of the month.
        {
            // Without transfers, which cancel over all warehouses. The inner join keeps only
            // movements whose ware exists. The left join to wareclass keeps wares without a class,
            // grouped under a null code.
            QString lines = movements(db, QString(), -1, monthEnd, false);
            const QString sql =
                u"select c.Code, sum(case when BizDate<%1 or Kind=9 then Fund else 0 end), "
                "sum(case when Kind=0 and SignId=1 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=0 and SignId=-1 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=1 and SignId=1 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=1 and SignId=-1 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=4 and Fund>=0 and BizDate>=%1 then Fund else 0 end), "
                "sum(case when Kind=4 and Fund<0 and BizDate>=%1 then Fund else 0 end), "
                "sum(Fund) from (("_s.arg(b1) +
                lines +
                u") t inner join ware w on t.WareId=w.Id) left join wareclass c on w.ClassId=c.Id "
                "group by c.Code"_s;
            // Counting c.Code as 0, the final sum(Fund) is column 8, totalled over every class
            // row.
            const Bare b = bare(db, sql, {8}, runs);
            TWclassTotalSet set;
            const double ms = best(runs, [&] { set.Query({monthBegin, monthEnd}); });
            // The report's first row's EndFund is compared with the bare total over all class
            // rows.
            set.First();
            const double fund = set.FieldByName(u"EndFund"_s)->AsFloat();
            print({u"class totals of month %1"_s.arg(monthNo), ms, b.ms, near(fund, b.sums[0], 1),
                   u"<= 1.5 x"_s, QString()});
        }
        // 6. Ledger of the busiest ware over a year, all warehouses.
        const QString busiest = u"="_s + QString::number(d.busiestWare);
        {
            // Not bounded by yearBegin. The bare Qty total (column 5) is the ware's stock at
            // monthEnd over all warehouses, and it is matched against the ledger's last row.
            const QString sql = u"select * from ("_s + movements(db, busiest, -1, monthEnd, false) +
                                u") t"_s + kListOrder;
            const Bare b = bare(db, sql, {5}, runs);
            TWareDetailSetH set;
            RWareDetailWhereH w;
            w.House.Id = -1;
            w.BeginDate = yearBegin;
            w.EndDate = monthEnd;
            w.Ware = EmptyWare();
            w.Ware.Id = d.busiestWare;
            const double ms = best(runs, [&] { set.Query(w); });
            // The last row of the ledger carries the running stock quantity at the end of the
            // period.
            set.Last();
            print({u"ledger of the busiest ware over a year"_s, ms, b.ms,
                   near(set.StockQtyFld()->AsFloat(), b.sums[0]), u"<= 1.5 x"_s,
                   u"%1 rows"_s.arg(set.RecordCount())});
        }
        // 7. FIFO layers of the busiest ware, all warehouses.
        {
            // An invalid end date and transfers included: every movement of the ware, in costing
            // order.
            const QString sql = u"select * from ("_s + movements(db, busiest, -1, QDate(), true) +
                                u") t"_s + kListOrder;
            const Bare b = bare(db, sql, {5}, runs);
            TCostCalc calc;
            // Each timed run opens the ware's movements and recomputes the layers.
            const double ms = best(runs, [&] {
                calc.InoutSet().OpenWare(d.busiestWare);
                calc.Calc(-1, d.busiestWare, 2);
            });
            print({u"FIFO layers of the busiest ware (OpenWare)"_s, ms, b.ms,
                   near(calc.StockQty(), b.sums[0]), u"<= 1.5 x"_s,
                   u"%1 layers"_s.arg(calc.RecordCount())});
            // The same costing fed by LoadWare instead. It must give the same stock quantity and
            // the same number of layers as the OpenWare path.
            TCostCalc direct;
            const double loaded = best(runs, [&] {
                direct.LoadWare(d.busiestWare);
                direct.Calc(-1, d.busiestWare, 2);
            });
            print({u"FIFO layers of the busiest ware (LoadWare)"_s, loaded, b.ms,
                   near(direct.StockQty(), b.sums[0]) && direct.RecordCount() == calc.RecordCount(),
                   u"<= 1.5 x"_s, u"%1 layers"_s.arg(direct.RecordCount())});
        }
    }
    // 8. Save of a 20-line stock-out with the negative-stock check: wares drawn by their
    // popularity, as a bill would have them.
    {
        const QList<int> wares = d.saleWares;
        // Builds " in (a, b, c)" from the generator's list of sale wares, for use as the ware
        // condition of movements.
        const QString list = u" in ("_s + [&] {
            QStringList s;
            for (int w : wares)
                s << QString::number(w);
            return s.join(u", "_s);
        }() + u")"_s;
        // The bare side is the stock of those wares in warehouse 1, over all dates and with
        // transfers, best of 5.
        const Bare b = bare(db,
                            u"select WareId, sum(Qty) from ("_s +
                                movements(db, list, 1, QDate(), true) + u") t group by WareId"_s,
                            {1}, 5);
        // New bills take ids after the current maximum. On an empty table max is null, toInt gives
        // 0, and the first id is 1.
        int nextId = 0;
        {
            QSqlQuery q(db.Db());
            q.exec(u"select max(Id) from takeout"_s);
            q.next();
            nextId = q.value(0).toInt();
        }
        bool allowed = true;
        int shortWares = 0;
        double save = 1e300;
        for (int r = 0; r < 5; ++r) {
            // A new id each run, so the code BENCH<id> differs from one run to the next.
            const int id = ++nextId;
            const double ms = timeMs([&] {
                // The bill is committed only when the check allows it.
                Transaction tx(db);
                db.Execute(
                    u"insert into takeout(Id, Code, BizDate, HouseId, SignId, TypeId, Billman, "
                    "BillTime) values (:Id, :Code, :BizDate, 1, 1, 1, 'sa', :BillTime)"_s,
                    {DBParam(u"Id"_s, id), DBParam(u"Code"_s, u"BENCH%1"_s.arg(id)),
                     DBParam(u"BizDate"_s, end),
                     DBParam(u"BillTime"_s, QDateTime(end, QTime(12, 0)))});
                TNegativeStockCheck check(2);
                int dl = 0;
                for (int w : wares) {
                    // Each line's dlId is one past the current maximum, looked up as part of every
                    // insert.
                    db.Execute(
                        u"insert into takeoutdl(dlId, MastId, WareId, Qty, Price, Fund) "
                        "values ((select coalesce(max(dlId), 0) + 1 from takeoutdl), :MastId, "
                        ":WareId, 1, 1, 1)"_s,
                        {DBParam(u"MastId"_s, id), DBParam(u"WareId"_s, w)});
                    RWare ware = EmptyWare();
                    ware.Id = w;
                    check.AddWare(ware);
                    ++dl;
                }
                // The result of the last run is the one printed below, along with the number of
                // shortage rows when the check reports a shortage.
                allowed = check.Decide(1);
                shortWares = check.Short() ? check.Shortage().RecordCount() : 0;
                if (allowed)
                    tx.commit();
            });
            // The deletes fall outside the timed part, so each run starts from the same data
            // whether or not its bill was committed.
            save = std::min(save, ms);
            db.Execute(u"delete from takeoutdl where MastId=:Id"_s, {DBParam(u"Id"_s, id)});
            db.Execute(u"delete from takeout where Id=:Id"_s, {DBParam(u"Id"_s, id)});
        }
        print({u"save of a 20-line stock-out with the check"_s, save, b.ms, true, u"< 50 ms"_s,
               u"%1 short wares, %2"_s.arg(shortWares).arg(allowed ? u"saved"_s : u"refused"_s)});
    }
    // The stock-only run stops before the bill writes and the carry-forward, which change the
    // data.
    if (stockOnly)
        return;
    // 9. 1,000 stock-in bills of 5 lines written (and rolled back), with the balances kept
    // and with the triggers dropped for the run.
    {
        // Ids and dlIds continue from the current maxima; an empty table starts both at 1. Only
        // the inserts are timed, not the lookups or the dropping of the triggers.
        auto writeBills = [&](bool dropTriggers) {
            Transaction tx(db);
            if (dropTriggers)
                zdtest::DropBalanceTriggers(db);
            QSqlQuery q(db.Db());
            q.exec(u"select max(Id) from putin"_s);
            q.next();
            const int first = q.value(0).toInt() + 1;
            q.exec(u"select max(dlId) from putindl"_s);
            q.next();
            int dl = q.value(0).toInt();
            return timeMs([&] {
                for (int id = first; id < first + 1000; ++id) {
                    db.Execute(u"insert into putin(Id, Code, BizDate, HouseId, SignId, TypeId, "
                               "Billman, BillTime) values (:Id, :Code, :BizDate, 1, 1, 1, 'sa', "
                               ":BillTime)"_s,
                               {DBParam(u"Id"_s, id), DBParam(u"Code"_s, u"RUN%1"_s.arg(id)),
                                DBParam(u"BizDate"_s, end),
                                DBParam(u"BillTime"_s, QDateTime(end, QTime(12, 0)))});
                    for (int l = 0; l < 5; ++l)
                        db.Execute(u"insert into putindl(dlId, MastId, WareId, Qty, Price, Fund) "
                                   "values (:dlId, :MastId, :WareId, 2, 1.5, 3)"_s,
                                   {DBParam(u"dlId"_s, ++dl), DBParam(u"MastId"_s, id),
                                    DBParam(u"WareId"_s, 1 + (id * 5 + l) % size.wares)});
                }
            });
        };
        // Taken in turns, best of three: the first run also prepares the statements.
        double kept = 1e300, without = 1e300;
        // The two kinds alternate within each turn, so both meet the machine under the same load.
        // The bare column is the time without triggers.
        for (int r = 0; r < runs; ++r) {
            kept = std::min(kept, writeBills(false));
            without = std::min(without, writeBills(true));
        }
        print({u"1,000 bills of 5 lines, balances kept"_s, kept, without, true, u"<= 1.3 x"_s,
               u"bare: without the triggers"_s});
        QStringList diff;
        // Compared with one run of the movement sum statement. The figures agree when no warehouse
        // and ware pair differs.
        const double checkMs = timeMs([&] { diff = StockBalanceDifferences(db); });
        const Bare b = bare(db, StockMovementSumStatement(db.Dialect()), {2}, 1);
        print({u"consistency check of the balances"_s, checkMs, b.ms, diff.isEmpty(), QString(),
               u"%1 pairs differ"_s.arg(diff.size())});
    }
    // 10. Carry-forward at month 24 (last: it deletes the bills).
    {
        // The day before the month that follows month min(24, months) counted from the first date.
        const QDate carryEnd = d.first.addMonths(std::min(24, size.months)).addDays(-1);
        // Only the bare statement's time is printed; its sum is not checked.
        const Bare b =
            bare(db,
                 u"select House, WareId, sum(Qty), sum(Fund) from ("_s +
                     movements(db, QString(), -1, carryEnd, true) + u") t group by House, WareId"_s,
                 {2}, 1);
        // Stock per warehouse and ware with no date bound, read before the carry and again after
        // it.
        TWareCalc before;
        before.OpenHouseWares(QDate());
        TStockCarrier carrier;
        const double ms = timeMs([&] { carrier.Run(carryEnd); });
        // The stock after it is what it was.
        TWareCalc after;
        after.OpenHouseWares(QDate());
        double diff = 0;
        // Warehouse ids come from the warehouse table, and ware ids are taken as 1 through
        // size.wares.
        QSqlQuery q(db.Db());
        q.exec(u"select Id from warehouse"_s);
        QList<int> houses;
        while (q.next())
            houses << q.value(0).toInt();
        for (int h : houses)
            for (int w = 1; w <= size.wares; ++w) {
                double q1, f1, p1, q2, f2, p2;
                before.HouseWareStock(h, w, q1, f1, p1);
                after.HouseWareStock(h, w, q2, f2, p2);
                // Only quantities are compared. The fund and price are read but left aside, and
                // the absolute differences over every pair must stay below 1e-6.
                diff += std::fabs(q1 - q2);
            }
        print({u"carry-forward at month %1"_s.arg(std::min(24, size.months)), ms, b.ms, diff < 1e-6,
               u"< 60 s"_s, u"quantities kept"_s});
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Qt's SQL drivers need the application object to exist.
    QCoreApplication app(argc, argv);
    // Timed as the program runs, which keeps freed memory for its next read.
    KeepFreedMemoryForReuse();
    // The first argument overrides ZD_BENCH_SIZE; any name other than M or L, in either case,
    // means S.
    QString sizeName = qEnvironmentVariable("ZD_BENCH_SIZE", u"S"_s);
    if (argc > 1)
        sizeName = QString::fromLocal8Bit(argv[1]);
    zdbench::TWarehouseSize size = zdbench::kSizeS;
    if (sizeName.compare(u"M"_s, Qt::CaseInsensitive) == 0)
        size = zdbench::kSizeM;
    else if (sizeName.compare(u"L"_s, Qt::CaseInsensitive) == 0)
        size = zdbench::kSizeL;
    // The second argument "stock", or ZD_BENCH_ONLY=stock, limits the run to the stock reports and
    // the save.
    const bool stockOnly = (argc > 2 && qstrcmp(argv[2], "stock") == 0) ||
                           qEnvironmentVariable("ZD_BENCH_ONLY") == u"stock"_s;
    std::printf("Warehouse benchmark, size %s (best of 3 runs; the stock reports and the save "
                "best of 5; the carry-forward and the consistency check once)\n",
                size.name);
    // SQLite always runs; PostgreSQL only when a server is configured, on its own freshly
    // generated data.
    runEngine(u"sqlite"_s, size, stockOnly);
    if (zdtest::pgConfigured())
        runEngine(u"pg"_s, size, stockOnly);
    else
        std::printf("\n(PostgreSQL skipped: ZD_TEST_PG_HOST is not set)\n");
    return 0;
}
