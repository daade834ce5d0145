// Speed of the master-data sets against a bare QSqlQuery loop over the same rows in the
// same run: 50,000 wares in 500 categories three levels deep; the ware query with no
// criterion, with a look-up text and by category; the client-side filters over the open
// 50,000 rows; the save of a category tree of 2,000 nodes. SQLite always, PostgreSQL too
// when ZD_TEST_PG_HOST is set.
#include "core/RecordSet.h"
#include "core/masterdata/TreeSets.h"
#include "core/masterdata/WareQuery.h"
#include "core/masterdata/WareSet.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <functional>

namespace {

const int kWares = 50000;
const int kTreeNodes = 2000;

// Wall time of fn in milliseconds, from the timer's nanoseconds.
double timeMs(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed() / 1e6;
}

// The smallest of runs results. With zero runs it returns 1e300.
double best(int runs, const std::function<double()> &fn)
{
    double b = 1e300;
    for (int i = 0; i < runs; ++i)
        b = std::min(b, fn());
    return b;
}

// Every value of every row of the statement through QSqlQuery.
double bareLoop(TDatabase &db, const TWareStatement &st, int *rows)
{
    return timeMs([&] {
        QSqlQuery q = db.OpenQuery(st.sql, st.params);
        const int cols = q.record().count();
        // sink counts the non-null values so every value is read and used. It never drops below
        // zero, so int(sink < 0) adds nothing to n.
        qint64 sink = 0;
        int n = 0;
        while (q.next()) {
            for (int i = 0; i < cols; ++i)
                sink += q.value(i).isNull() ? 0 : 1;
            ++n;
        }
        *rows = n + int(sink < 0);
    });
}

void header()
{
    // The widths match those in line, so the rows print under this header.
    std::printf("%-46s %8s %10s %13s %7s  %s\n", "operation", "rows", "time ms", "bare loop ms",
                "ratio", "target");
    std::printf("%s\n", QByteArray(100, '-').constData());
}

void line(const char *what, int rows, double ms, double bare, const char *target)
{
    std::printf("%-46s %8d %10.1f %13.1f %7.2f  %s\n", what, rows, ms, bare, ms / bare, target);
    std::fflush(stdout);
}

// 10 top categories, 7 below each, about 6 below each of those: 500 in all.
RWareCatas categoryTree(int nodes, int top, int second)
{
    RWareCatas cs;
    // SlfId is the node's position plus one, and PrtId is the parent's SlfId, or 0 at the top.
    // Code extends the parent's code. The first top node gets 1., its first child 1.2. and that
    // child's first child 1.2.3.
    auto add = [&](int prtIndex, const QString &name) {
        RWareCata c;
        c.Name = name;
        c.SlfId = int(cs.size()) + 1;
        c.PrtId = prtIndex < 0 ? 0 : cs[prtIndex].SlfId;
        c.Code =
            (prtIndex < 0 ? QString() : cs[prtIndex].Code) + QStringLiteral("%1.").arg(c.SlfId);
        cs << c;
    };
    // Node order: a parent before its children, depth first.
    int left = nodes;
    for (int a = 0; a < top && left > 0; ++a) {
        add(-1, QStringLiteral("类%1").arg(a));
        --left;
        const int ai = int(cs.size()) - 1;
        for (int b = 0; b < second && left > 0; ++b) {
            add(ai, QStringLiteral("类%1-%2").arg(a).arg(b));
            --left;
            const int bi = int(cs.size()) - 1;
            // per = (nodes - top - top*second) / (top*second) + 1. This is 420/70 + 1 = 7 for
            // (500, 10, 7), and 1800/180 + 1 = 11 for (2000, 20, 9).
            const int per = (nodes - top - top * second) / (top * second) + 1;
            for (int c = 0; c < per && left > 0; ++c) {
                add(bi, QStringLiteral("类%1-%2-%3").arg(a).arg(b).arg(c));
                --left;
            }
        }
    }
    return cs;
}

void makeWares(TDatabase &db, const RWareCatas &cs)
{
    QRandomGenerator rng(20120305);
    const QString family = QStringLiteral("螺丝钉铜铁钢管阀门轴承齿轮电机线缆开关");
    db.BeginTrans();
    const int chunk = 250;
    for (int start = 1; start <= kWares; start += chunk) {
        QStringList values;
        for (int id = start; id < std::min(kWares + 1, start + chunk); ++id) {
            // Draws of k at or above cs.size() leave ClassId null, which happens in 10 of
            // cs.size()+10 cases. The ClassId comes from cs[k].Id, which categoryTree does not
            // set, and runEngine passes cs to TWareCataSet::SaveAll before calling this.
            const int k = rng.bounded(int(cs.size()) + 10);
            const QString cls = k < cs.size() ? QString::number(cs[k].Id) : QStringLiteral("null");
            QString name = family.at(rng.bounded(family.size()));
            name += family.at(rng.bounded(family.size()));
            // Code is W plus the zero-padded id and Name is two family characters plus 0 to 999.
            // LookId is L plus 0 to 99999, PartNo is M plus 0 to 499, InPrice runs 0 to 999.99 and
            // CostId runs 0 to 3.
            values << QStringLiteral("(%1,%2,'W%3','%4%5','L%6','M%7',%8,%9,'个')")
                          .arg(id)
                          .arg(cls)
                          .arg(id, 6, 10, QLatin1Char('0'))
                          .arg(name)
                          .arg(rng.bounded(1000))
                          .arg(rng.bounded(100000))
                          .arg(rng.bounded(500))
                          .arg(rng.bounded(100000) / 100.0)
                          .arg(rng.bounded(4));
        }
        db.ExecSQL(
            QStringLiteral(
                "insert into ware(Id, ClassId, Code, Name, LookId, PartNo, InPrice, CostId, Unit) "
                "values ") +
            values.join(QLatin1Char(',')));
    }
    db.CommitTrans();
}

void runQuery(TDatabase &db, const char *what, const RWareWhere &w)
{
    // The bare loop runs the same SQL and parameters that WareQueryStatement builds for the set. A
    // fresh TWareSet is used each run, and a different row count is printed as a warning.
    const TWareStatement st = WareQueryStatement(w, db.Dialect());
    int rows = 0;
    const double bare = best(3, [&] { return bareLoop(db, st, &rows); });
    int got = 0;
    const double ms = best(3, [&] {
        TWareSet set;
        return timeMs([&] { got = set.QueryWhere(w); });
    });
    if (got != rows)
        std::printf("!! %d rows instead of %d\n", got, rows);
    line(what, rows, ms, bare, "< 500 ms");
}

void runEngine(const QString &engine)
{
    zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
    TDatabase &db = t.db();
    ResetScratchRecordSet();
    std::printf("\n%s: building %d wares in 500 categories...\n", qPrintable(engine), kWares);
    // The tree is saved before the wares are inserted, because makeWares reads each category's Id.
    // SQLite is analyzed after the load.
    RWareCatas cs = categoryTree(500, 10, 7);
    TWareCataSet::SaveAll(cs);
    makeWares(db, cs);
    if (db.Dialect().isSQLite())
        db.ExecSQL(QStringLiteral("analyze"));
    header();

    RWareWhere all = EmptyWareWhere();
    runQuery(db, "ware query, no criterion", all);
    RWareWhere look = EmptyWareWhere();
    look.LookId = QStringLiteral("l12");
    runQuery(db, "ware query, look-up text", look);
    RWareWhere byCata = EmptyWareWhere();
    // cs[0] is the first top node, code 1., so this query covers that node and every category
    // below it.
    byCata.Cata.Code = cs[0].Code; // a top category and everything below it
    runQuery(db, "ware query, top category", byCata);

    // Client-side filters over the open set.
    TWareSet open;
    // All wares are opened once. Each filter is then timed best of 5 over this set, and the
    // printed count is RecordCount after the timed call.
    open.QueryWhere(all);
    int rows = 0;
    const double bareAll =
        best(3, [&] { return bareLoop(db, WareQueryStatement(all, db.Dialect()), &rows); });
    TWareWhere where;
    RWareWhere name = EmptyWareWhere();
    name.WareName = QStringLiteral("螺丝");
    where.SetAsData(name);
    const double nameMs = best(5, [&] { return timeMs([&] { open.FilterWhere(where); }); });
    line("filter, name text", open.RecordCount(), nameMs, bareAll, "< 50 ms");
    const double cataMs = best(5, [&] { return timeMs([&] { open.FilterByCata(cs[0].Code); }); });
    line("filter, category and below", open.RecordCount(), cataMs, bareAll, "< 50 ms");
    const double partsMs = best(5, [&] {
        return timeMs([&] {
            // cs[1] is the first second-level node, code 1.2., combined with the look-up text L1.
            open.SetFilterValue(TWareSet::ClassIdFilter, cs[1].Code);
            open.SetFilterValue(TWareSet::LookIdFilter, QStringLiteral("L1"));
        });
    });
    line("filter parts, category + look-up", open.RecordCount(), partsMs, bareAll, "< 50 ms");

    // Tree save: 2,000 new nodes replacing the 500 (the wares lose their category), then
    // the same tree saved again (all updates).
    RWareCatas big = categoryTree(kTreeNodes, 20, 9);
    // The baseline inserts the same 2,000 nodes with one prepared statement and rolls back,
    // leaving districts as it was for SaveAll.
    const double bareInsert = timeMs([&] {
        db.BeginTrans();
        QSqlQuery q(db.Db());
        q.prepare(QStringLiteral(
            "insert into districts(Code, Name, Note, SlfId, PrtId, Id) values (?,?,?,?,?,?)"));
        for (int i = 0; i < big.size(); ++i) {
            const RWareCata &c = big[i];
            q.addBindValue(c.Code);
            q.addBindValue(c.Name);
            q.addBindValue(QString());
            q.addBindValue(c.SlfId);
            q.addBindValue(c.PrtId);
            q.addBindValue(i + 1);
            q.exec();
        }
        db.RollbackTrans();
    });
    // The first save writes the 2,000 nodes in place of the 500. The second save of the same tree
    // is timed separately against the same baseline.
    const double firstSave = timeMs([&] { TWareCataSet::SaveAll(big); });
    line("category tree save, new nodes", int(big.size()), firstSave, bareInsert, "< 1000 ms");
    const double againSave = timeMs([&] { TWareCataSet::SaveAll(big); });
    line("category tree save, same tree again", int(big.size()), againSave, bareInsert,
         "< 1000 ms");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf(
        "Master data benchmark (best of several runs; the bare loop reads the same rows)\n");
    runEngine(QStringLiteral("sqlite"));
    if (zdtest::pgConfigured())
        runEngine(QStringLiteral("pg"));
    else
        std::printf("\n(PostgreSQL skipped: ZD_TEST_PG_HOST is not set)\n");
    return 0;
}
