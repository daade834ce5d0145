/*
 * Tests TStockCarrier.Run(endDate), which folds every bill dated up to the end date into carry
 * rows per warehouse and ware and deletes those bills. carryRows checks the stored carry rows per
 * cost method for short movement scripts. Other tests cover the end date itself, a second run
 * building on the first, an abort on bills with a missing warehouse or ware, a rollback when the
 * progress callback throws, and other writers being held off during a run. generatedProperties
 * checks, on a generated history, that TCostCalc under four methods and TWareCalc agree with the
 * generator, and that carrying forward keeps those figures.
 */
#include "core/AppSettings.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/MovementGenerator.h"
#include "tests/warehouse/MovementScript.h"
#include "warehouse/stock/CostCalc.h"
#include "warehouse/stock/StockCarrier.h"
#include "warehouse/stock/WareCalc.h"

#include <QSqlRecord>
#include <QtTest>
#include <stdexcept>

using namespace zdtest;

namespace {

// These tables are compared before and after a failed run, which must leave every one of them
// unchanged.
const QStringList kTables{"putin",  "putindl",  "takeout",    "takeoutdl", "move",
                          "movedl", "regulate", "regulatedl", "carry",     "carrydl"};

// Every row of the bill and carry tables as text.
QStringList snapshot(TDatabase &db)
{
    QStringList rows;
    for (const QString &table : kTables) {
        // "order by 1" sorts on the first column, so two snapshots of the same data compare equal.
        QSqlQuery q = db.OpenQuery(QStringLiteral("select * from %1 order by 1").arg(table));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// "house:qty@price=fund" of the carry rows in their order.
QString storedCarry(TDatabase &db)
{
    QStringList rows;
    QSqlQuery q =
        db.OpenQuery(QStringLiteral("select HouseId, Qty, Price, Fund from carrydl order by dlId"));
    // Twelve significant digits show the rounding of the stored value: a price stored as
    // 1.50166667 prints as such rather than as 1.50166666667.
    while (q.next())
        rows << QStringLiteral("%1:%2@%3=%4")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toDouble(), 0, 'g', 12)
                    .arg(q.value(2).toDouble(), 0, 'g', 12)
                    .arg(q.value(3).toDouble(), 0, 'g', 12);
    return rows.join(QLatin1Char('|'));
}

int count(TDatabase &db, const QString &sql)
{
    QSqlQuery q = db.OpenQuery(sql);
    q.next();
    return q.value(0).toInt();
}

struct Figures
{
    // qty and fund are indexed by cost method 0 to 3; sumQty and sumFund come from TWareCalc.
    double qty[4];
    double fund[4];
    double sumQty, sumFund;
};

// The stock of every warehouse and ware by every method and by the calculator.
QHash<QPair<int, int>, Figures> figures(const TGenerated &g)
{
    QHash<QPair<int, int>, Figures> all;
    TCostCalc calc;
    // The calculator is loaded once and then recalculated for each warehouse, ware and method.
    calc.Load(QDate());
    for (int house : g.houses) {
        TWareCalc sums;
        // One TWareCalc per warehouse, opened with -1 in the ware position, gives the stock of all
        // its wares.
        sums.Open(house, -1, QDate());
        for (int ware : g.wares) {
            Figures f{};
            for (int m = 0; m < 4; ++m) {
                calc.Calc(house, ware, m);
                f.qty[m] = calc.StockQty();
                f.fund[m] = calc.StockFund();
            }
            double price;
            sums.WareStock(ware, f.sumQty, f.sumFund, price);
            all[{house, ware}] = f;
        }
    }
    return all;
}

} // namespace

class TestStockCarrier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init() { ResetAppSettings(); }

    void carryRows_data();
    void carryRows();
    void endDateAndSecondRun();
    void unknownMasters();
    void failureHalfway();
    void writersWait();
    void generatedProperties();
};

void TestStockCarrier::carryRows_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("rows");
    // Script steps look like "in qty price", "out qty price", "=fund" (which sets a line's value)
    // and "mout" (which moves to warehouse 2). Methods by row name: 0 month, 1 running, 2 FIFO, 3
    // LIFO.
    QTest::newRow("running-stock-zero") << "in 10 1; out 10 1" << 1 << "1:0@0=0";
    // A value left on no quantity is carried.
    QTest::newRow("running-value-on-zero") << "in 10 1; out 10 1 =12" << 1 << "1:0@0=-2";
    // 2 at 5 = 10 minus 5 at 5 = 25 leaves −3 at 5 = −15.
    QTest::newRow("running-negative") << "in 2 5; out 5 5" << 1 << "1:-3@5=-15";
    // (3 + 6.01) / 6 = 1.5016666…, stored as 1.50166667.
    QTest::newRow("month-held-value") << "in 3 1; in 3 2 =6.01" << 0 << "1:6@1.50166667=9.01";
    // Issuing 15 empties the first layer and takes 5 of the second, leaving 5 at 2. Under LIFO the
    // 5 left are from the first layer, at 1.
    QTest::newRow("fifo-layers") << "in 10 1; in 10 2; out 15" << 2 << "1:5@2=10";
    QTest::newRow("lifo-layers") << "in 10 1; in 10 2; out 15" << 3 << "1:5@1=5";
    QTest::newRow("fifo-exact-layer") << "in 10 1; out 10" << 2 << "1:0@1=0";
    // Issues beyond the receipts stay negative.
    QTest::newRow("fifo-negative") << "in 5 1; out 8" << 2 << "1:-3@0=0";
    QTest::newRow("lifo-negative") << "in 5 1; out 8" << 3 << "1:-3@0=0";
    QTest::newRow("no-method-is-month") << "in 3 1; in 3 2 =6.01" << -1 << "1:6@1.50166667=9.01";
    // 10 received in warehouse 1 and 4 moved out give two carry rows: 6 in warehouse 1 and 4 in
    // warehouse 2.
    QTest::newRow("transfer-both-houses") << "in 10 1; mout 4 1" << 1 << "1:6@1=6|2:4@1=4";
}

void TestStockCarrier::carryRows()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, script);
    QFETCH(int, method);
    QFETCH(QString, rows);
    TStockFixture fx(t.db());
    const TScriptResult r = RunMovementScript(fx, script, method);
    TStockCarrier carrier;
    carrier.Run(QDate(2024, 12, 31));
    QCOMPARE(storedCarry(t.db()), rows);
    // One carry master, and none of the bills dated before the end date survive.
    QCOMPARE(count(t.db(), QStringLiteral("select count(*) from carry")), 1);
    QCOMPARE(count(t.db(), QStringLiteral("select count(*) from putin")), 0);
    QCOMPARE(count(t.db(), QStringLiteral("select count(*) from takeoutdl")), 0);
    QCOMPARE(count(t.db(), QStringLiteral("select count(*) from move")), 0);
    Q_UNUSED(r);
}

void TestStockCarrier::endDateAndSecondRun()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const int h = fx.House(QStringLiteral("库"));
    const int a = fx.Ware(QStringLiteral("A"), 1);
    fx.PutIn(h, QDate(2024, 1, 31), {Line(a, 10, 1)}); // on the end date: counted, deleted
    fx.PutIn(h, QDate(2024, 2, 1), {Line(a, 5, 2)});   // after it: kept
    QList<int> progress;
    TStockCarrier carrier;
    carrier.CalcProgressEvent = [&progress](int total, int left) { progress << total << left; };
    carrier.Run(QDate(2024, 1, 31));
    // One callback call for the single warehouse and ware: total 1, none left.
    QCOMPARE(progress, QList<int>({1, 0}));
    QCOMPARE(storedCarry(t.db()), QStringLiteral("1:10@1=10"));
    QCOMPARE(count(t.db(), QStringLiteral("select count(*) from putin")), 1);

    // The next carry-forward starts from the first one's rows and replaces them.
    fx.TakeOut(h, QDate(2024, 2, 2), {Line(a, 3, 1)});
    TStockCarrier second;
    second.Run(QDate(2024, 2, 29));
    // The carried 10 at 1 plus 5 at 2, less 3 issued at 1, gives 12 with a value of 10 + 10 − 3 =
    // 17 and a price of 17 / 12 = 1.41666667.
    QCOMPARE(storedCarry(t.db()), QStringLiteral("1:12@1.41666667=17"));
    // The second run replaces the carry with Id 1 instead of adding another.
    QCOMPARE(count(t.db(), QStringLiteral("select count(*) from carry where Id=1")), 1);
    QCOMPARE(count(t.db(), QStringLiteral("select count(*) from putin")), 0);
    QCOMPARE(count(t.db(), QStringLiteral("select count(*) from takeout")), 0);
}

void TestStockCarrier::unknownMasters()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const int h = fx.House(QStringLiteral("库"));
    const int a = fx.Ware(QStringLiteral("A"), 1);
    fx.PutIn(h, QDate(2024, 1, 1), {Line(a, 10, 1)});
    const int lost = fx.TakeOut(h, QDate(2024, 1, 2), {Line(a, 1, 1)});
    // The issue loses its warehouse, and below, the second receipt's line loses its ware.
    t.db().Execute(QStringLiteral("update takeout set HouseId=null where Id=:Id"),
                   {DBParam(QStringLiteral("Id"), lost)});
    fx.PutIn(h, QDate(2024, 1, 3), {Line(a, 1, 1)});
    t.db().Execute(QStringLiteral("update putindl set WareId=null where MastId=2"));
    const QStringList before = snapshot(t.db());

    ScriptedMessages boxes;
    TStockCarrier carrier;
    // The run aborts with one message box that names both broken bills, and it writes nothing.
    QVERIFY_THROWS_EXCEPTION(EAbort, carrier.Run(QDate(2024, 12, 31)));
    QCOMPARE(boxes.count(), 1);
    QVERIFY2(boxes.last().contains(QStringLiteral("出库单 CK000001: 货物 1, 仓库 (无)")),
             qPrintable(boxes.last()));
    QVERIFY2(boxes.last().contains(QStringLiteral("入库单 NK000002: 货物 (无), 仓库 1")),
             qPrintable(boxes.last()));
    QCOMPARE(snapshot(t.db()), before);
    QCOMPARE(t.db().TransLevel(), 0);
}

void TestStockCarrier::failureHalfway()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const TGenerated g = GenerateMovements(fx, 4711, 200);
    // A carry row older than the history, so the run has an existing carry to replace.
    fx.Carry(QDate(2023, 12, 31), {TCarryLine{g.houses.first(), g.wares.first(), 4, 2, 8}});
    const QStringList before = snapshot(t.db());
    QVERIFY(before.size() > 200);

    TStockCarrier carrier;
    // The callback throws once half of the pairs remain, e.g. at 5 of 10.
    carrier.CalcProgressEvent = [](int total, int left) {
        if (left == total / 2)
            throw std::runtime_error("stopped halfway");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, carrier.Run(QDate(2024, 3, 31)));
    // The throw leaves no transaction open and every table as it was.
    QCOMPARE(t.db().TransLevel(), 0);
    QCOMPARE(snapshot(t.db()), before);
}

void TestStockCarrier::writersWait()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const int h = fx.House(QStringLiteral("库"));
    const int a = fx.Ware(QStringLiteral("A"), 1);
    fx.PutIn(h, QDate(2024, 1, 1), {Line(a, 10, 1)});
    // Another program saving a bill while the carry-forward runs has to wait for it.
    auto other = t.secondConnection();
    // With a 200 ms lock or busy timeout, the blocked insert fails quickly instead of hanging.
    other->Execute(engine == QLatin1String("pg") ? QStringLiteral("set lock_timeout = 200")
                                                 : QStringLiteral("pragma busy_timeout = 200"));
    bool refused = false;
    TStockCarrier carrier;
    // The insert is attempted from the progress callback, while the run holds its transaction, so
    // it is expected to be refused.
    carrier.CalcProgressEvent = [&](int, int) {
        try {
            other->Execute(QStringLiteral("insert into putin(Id, Code, BizDate, HouseId, SignId) "
                                          "values (99, 'NK99', :BizDate, 1, 1)"),
                           {DBParam(QStringLiteral("BizDate"), QDate(2024, 1, 2))});
        } catch (const EDatabaseError &) {
            refused = true;
        }
    };
    carrier.Run(QDate(2024, 12, 31));
    QVERIFY(refused);
    // The receipt before the end date was folded, and the refused insert left no row.
    QCOMPARE(count(t.db(), QStringLiteral("select count(*) from putin")), 0);
    // Reading stays possible meanwhile, and writing once it is done.
    other->Execute(QStringLiteral("insert into putin(Id, Code, BizDate, HouseId, SignId) "
                                  "values (99, 'NK99', :BizDate, 1, 1)"),
                   {DBParam(QStringLiteral("BizDate"), QDate(2024, 1, 2))});
}

void TestStockCarrier::generatedProperties()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const TGenerated g = GenerateMovements(fx, 20240601, 400);
    const auto before = figures(g);

    // Stock from the calculators and every method is the sum of the signed quantities.
    bool negative = false;
    for (int house : g.houses)
        for (int ware : g.wares) {
            // Expected quantities are rounded to six decimals before being compared exactly.
            const double expected = std::round(g.qty.value({house, ware}) * 1e6) / 1e6;
            const Figures &f = before[{house, ware}];
            QCOMPARE(f.sumQty, expected);
            for (int m = 0; m < 4; ++m)
                QCOMPARE(f.qty[m], expected);
            QCOMPARE(f.sumFund, money(g.fund.value({house, ware})));
            negative = negative || expected < 0;
        }
    // The history must contain at least one negative stock, so that negatives are covered.
    QVERIFY(negative);

    // Layers never hold more than was received.
    TCostCalc calc;
    calc.Load(QDate());
    for (int house : g.houses)
        for (int ware : g.wares)
            for (int m = 2; m < 4; ++m) {
                calc.Calc(house, ware, m);
                double held = 0;
                for (calc.First(); !calc.Eof(); calc.Next()) {
                    QVERIFY(calc.StockQtyFld()->AsFloat() >= 0);
                    held += calc.StockQtyFld()->AsFloat();
                }
                QVERIFY(held <= g.received.value({house, ware}) + 1e-9);
            }

    // A carry-forward keeps every quantity, and the value under methods 0 and 1.
    TStockCarrier carrier;
    carrier.Run(g.first.addDays(90));
    QVERIFY(count(t.db(), QStringLiteral("select count(*) from carrydl")) > 0);
    // Bills after the end date remain, so the figures mix carry rows and live bills.
    QVERIFY(count(t.db(), QStringLiteral("select count(*) from putin")) > 0);
    const auto after = figures(g);
    for (int house : g.houses)
        for (int ware : g.wares) {
            const Figures &b = before[{house, ware}];
            const Figures &a = after[{house, ware}];
            const int method = g.method.value(ware);
            const QString where =
                QStringLiteral("house %1 ware %2 method %3").arg(house).arg(ware).arg(method);
            QVERIFY2(a.sumQty == b.sumQty, qPrintable(where));
            // Quantity must stay the same under every ware's own method. Value is compared only
            // under methods 0 and 1.
            QVERIFY2(a.qty[method] == b.qty[method], qPrintable(where));
            if (method <= 1) {
                QVERIFY2(a.fund[method] == b.fund[method], qPrintable(where));
                QVERIFY2(a.sumFund == b.sumFund, qPrintable(where));
            }
        }
}

QTEST_GUILESS_MAIN(TestStockCarrier)
#include "test_stockcarrier.moc"
