/*
 * Tests TCostCalc, which works out the stock quantity, amount and price of one ware in one
 * warehouse, or in all warehouses with house -1, under costing methods 0 to 3, and keeps the
 * remaining cost layers as records. Movements are written through RunMovementScript on a fresh
 * database for each engine row. The calculator is loaded in three ways, and all three must agree.
 * TReference recomputes results in whole hundredths for random two-decimal sequences: methods 0
 * and 1 sum quantities and amounts, method 2 consumes the oldest layer and method 3 the newest.
 * init resets the settings, and each test then sets QtyFormat and PriceFormat, on which the
 * rounding of results depends.
 */
#include "core/AppSettings.h"
#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/MovementScript.h"
#include "warehouse/stock/CostCalc.h"
#include "warehouse/stock/WareInoutSet.h"

#include <QRandomGenerator>
#include <QtTest>
#include <deque>

using namespace zdtest;

namespace {

// "qty@price=fund|..." of the layers in order.
QString layersText(TCostCalc &c)
{
    QStringList parts;
    // First, Eof and Next walk the layer records; a calculator with no layers gives an empty
    // string.
    for (c.First(); !c.Eof(); c.Next())
        parts << QStringLiteral("%1@%2=%3")
                     .arg(c.StockQtyFld()->AsFloat())
                     .arg(c.InPriceFld()->AsFloat())
                     .arg(c.CostFundFld()->AsFloat());
    return parts.join(QLatin1Char('|'));
}

// a * b / 100 in whole hundredths, halves away from zero.
qint64 hundredths(qint64 a, qint64 b)
{
    // A product of two hundredths is in ten-thousandths, and adding 50 before dividing rounds
    // halves away from zero: 121 * 650 = 78650 gives 787, that is 7.87.
    const qint64 p = a * b;
    return p >= 0 ? (p + 50) / 100 : -((-p + 50) / 100);
}

// Stock quantity and amount, in hundredths, of stock-ins and stock-outs (negative
// quantities) with two decimals, by the costing rules worked out in whole numbers.
struct TReference
{
    struct Move
    {
        qint64 qty, price, fund;
    };
    QList<Move> moves;

    std::pair<qint64, qint64> run(int method) const
    {
        if (method < 2) {
            qint64 qty = 0, fund = 0;
            for (const Move &m : moves) {
                qty += m.qty;
                // A stock-in adds its amount and a stock-out subtracts its own amount, with no
                // cost assigned from stock.
                fund += m.qty > 0 ? m.fund : -m.fund;
            }
            return {qty, fund};
        }
        std::deque<Move> layers;
        for (const Move &m : moves) {
            if (m.qty > 0) {
                layers.push_back(m);
                continue;
            }
            qint64 need = -m.qty;
            while (need > 0) {
                // Method 3 takes from the newest layer, any other method from the oldest.
                Move &l = method == 3 ? layers.back() : layers.front();
                need -= l.qty;
                // The layer is used up, so it is dropped and the loop moves on to the next one.
                if (need > 0) {
                    if (method == 3)
                        layers.pop_back();
                    else
                        layers.pop_front();
                } else {
                    // need is now at most 0, and -need is what stays on the layer. The amount is
                    // recomputed from the layer price, not reduced: 1931 at 650 less 1810 leaves
                    // 121, worth 787. An exact take keeps a zero layer.
                    l.qty = -need;
                    l.fund = hundredths(l.qty, l.price);
                    need = 0;
                }
            }
        }
        qint64 qty = 0, fund = 0;
        for (const Move &l : layers) {
            qty += l.qty;
            fund += l.fund;
        }
        return {qty, fund};
    }
};

} // namespace

class TestCostCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init() { ResetAppSettings(); }

    void methods_data();
    void methods();
    void transfers();
    void eventsAndFilter();
    void layerTexts();
    void rounding();
    void decimalSequences_data();
    void decimalSequences();
};

void TestCostCalc::methods_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("layers");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("fund");
    QTest::addColumn<double>("price");

    // With no movements, every method gives no layers and zeros.
    for (int m = 0; m < 4; ++m)
        QTest::addRow("no-movement-m%d", m) << QString() << m << QString() << 0.0 << 0.0 << 0.0;

    const QString twoIn = QStringLiteral("in 10 1; in 10 2; out 15 1.5");
    // 10 at 1, 10 at 2, then 15 out. FIFO takes 10 at 1 and 5 at 2, leaving 5 at 2; LIFO leaves 5
    // at 1; the averaging methods leave 5 at 30/20 = 1.5.
    QTest::newRow("fifo-takes-oldest") << twoIn << 2 << "5@2=10" << 5.0 << 10.0 << 2.0;
    QTest::newRow("lifo-takes-newest") << twoIn << 3 << "5@1=5" << 5.0 << 5.0 << 1.0;
    QTest::newRow("running-two-in") << twoIn << 1 << "5@1.5=7.5" << 5.0 << 7.5 << 1.5;
    QTest::newRow("month-two-in") << twoIn << 0 << "5@1.5=7.5" << 5.0 << 7.5 << 1.5;

    QTest::newRow("fifo-debt-taken-from-receipt")
        << "out 4; in 10 3" << 2 << "6@3=18" << 6.0 << 18.0 << 3.0;
    QTest::newRow("lifo-debt-across-receipts")
        << "out 4; in 3 1; in 5 2" << 3 << "4@2=8" << 4.0 << 8.0 << 2.0;
    QTest::newRow("fifo-issues-beyond-receipts")
        << "in 5 1; out 8" << 2 << "" << -3.0 << 0.0 << 0.0;
    QTest::newRow("lifo-issues-beyond-receipts")
        << "in 5 1; out 8" << 3 << "" << -3.0 << 0.0 << 0.0;
    QTest::newRow("fifo-exact-layer-stays")
        << "in 10 1; out 10" << 2 << "0@1=0" << 0.0 << 0.0 << 0.0;
    // 19.31 less 18.10 leaves 1.21 worth 7.865, the rest of a layer in decimals.
    QTest::newRow("fifo-cut-layer-rounds")
        << "in 19.31 6.5; out 18.10" << 2 << "1.21@6.5=7.87" << 1.21 << 7.87 << 6.5041;
    QTest::newRow("lifo-cut-layer-rounds") << "in 1 1; in 19.31 6.5; out 18.10" << 3
                                           << "1@1=1|1.21@6.5=7.87" << 2.21 << 8.87 << 4.0136;
    QTest::newRow("fifo-decimal-issues-take-layer-exactly")
        << "in 0.3 1; out 0.1; out 0.2" << 2 << "0@1=0" << 0.0 << 0.0 << 0.0;
    QTest::newRow("fifo-exact-layer-then-issue")
        << "in 10 1; out 10; in 4 2; out 1" << 2 << "3@2=6" << 3.0 << 6.0 << 2.0;

    // The amount stays on a quantity of 0: the price then shows the amount.
    QTest::newRow("running-zero-qty-with-amount")
        << "in 10 1; out 10 0 =12" << 1 << "0@0=-2" << 0.0 << -2.0 << -2.0;
    QTest::newRow("month-zero-qty-with-amount")
        << "in 10 1; out 10 0 =12" << 0 << "0@0=-2" << 0.0 << -2.0 << -2.0;
    QTest::newRow("running-issue-at-own-amount")
        << "in 10 2; in 10 4; out 5 3" << 1 << "15@3=45" << 15.0 << 45.0 << 3.0;
    QTest::newRow("running-negative-stock")
        << "in 2 5; out 5 5" << 1 << "-3@5=-15" << -3.0 << -15.0 << 5.0;

    for (int m = 0; m < 4; ++m)
        QTest::addRow("stocktake-loss-m%d", m)
            << "in 10 1; loss 5 1" << m << "5@1=5" << 5.0 << 5.0 << 1.0;
    QTest::newRow("stocktake-gain-fifo")
        << "in 10 1; gain 2 3" << 2 << "10@1=10|2@3=6" << 12.0 << 16.0 << 1.3333;
    QTest::newRow("stock-in-return-running")
        << "in 10 2; ret 4 2" << 1 << "6@2=12" << 6.0 << 12.0 << 2.0;
    QTest::newRow("stock-out-return-fifo")
        << "in 10 2; out 6; oret 1 3" << 2 << "4@2=8|1@3=3" << 5.0 << 11.0 << 2.2;

    // Carry rows: a negative one keeps its sign, a value on no quantity is kept.
    QTest::newRow("carry-negative-running")
        << "carry -5 10 =-50; in 10 10" << 1 << "5@10=50" << 5.0 << 50.0 << 10.0;
    QTest::newRow("carry-negative-fifo")
        << "carry -5 0 =0; in 10 10" << 2 << "5@10=50" << 5.0 << 50.0 << 10.0;
    QTest::newRow("carry-value-no-qty-running")
        << "carry 0 0 =7" << 1 << "0@0=7" << 0.0 << 7.0 << 7.0;
    QTest::newRow("carry-layers-fifo")
        << "carry 3 1; carry 2 4; out 4" << 2 << "1@4=4" << 1.0 << 4.0 << 4.0;
}

void TestCostCalc::methods()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, script);
    QFETCH(int, method);
    QFETCH(QString, layers);
    QFETCH(double, qty);
    QFETCH(double, fund);
    QFETCH(double, price);
    // Four decimals for quantity and price, so expected prices such as 7.87 / 1.21 = 6.5041
    // compare exactly.
    QtyFormat = DecimalFormat(4);
    PriceFormat = DecimalFormat(4);
    TStockFixture fx(t.db());
    const TScriptResult r = RunMovementScript(fx, script, method);

    // The same results from the loaded list, the ware's own movement list and the ware
    // loaded alone.
    for (int source = 0; source < 3; ++source) {
        TCostCalc calc;
        if (source == 0)
            calc.Load(QDate());
        else if (source == 1)
            calc.InoutSet().OpenWare(r.ware);
        else
            calc.LoadWare(r.ware);
        calc.Calc(r.house1, r.ware, method);
        QCOMPARE(layersText(calc), layers);
        QCOMPARE(calc.StockQty(), qty);
        QCOMPARE(calc.StockFund(), fund);
        QCOMPARE(calc.StockPrice(), price);
    }
}

void TestCostCalc::transfers()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    // 10 in warehouse 1, 3 moved to warehouse 2 and 1 moved back: 8 and 2, with 10 over all
    // warehouses, under every method.
    const TScriptResult r = RunMovementScript(fx, QStringLiteral("in 10 2; mout 3 2; min 1 2"));
    TCostCalc calc;
    calc.Load(QDate());
    for (int m = 0; m < 4; ++m) {
        calc.Calc(r.house1, r.ware, m);
        QCOMPARE(calc.StockQty(), 8.0);
        calc.Calc(r.house2, r.ware, m);
        QCOMPARE(calc.StockQty(), 2.0);
        calc.Calc(-1, r.ware, m);
        QCOMPARE(calc.StockQty(), 10.0);
    }
}

void TestCostCalc::eventsAndFilter()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const TScriptResult r =
        RunMovementScript(fx, QStringLiteral("in 10 2; in 10 4; out 5 3; mout 1 3"));
    TCostCalc calc;
    QList<QList<double>> seen;
    calc.OnCostCalc = [&seen](double s, double p, double f) { seen << QList<double>{s, p, f}; };
    calc.InoutSet().OpenWare(r.ware);
    // Five rows: two stock-ins, one stock-out and the transfer once in each warehouse.
    QCOMPARE(calc.InoutSet().RecordCount(), 5);

    calc.Calc(r.house1, r.ware, 1);
    // Stock, price and amount after each row: 10 at 2 = 20; plus 10 at 4 gives 60 on 20, price 3;
    // the issue at its own 15 gives 45; the transfer of 1 at 3 gives 42 on 14.
    const QList<QList<double>> running{{10, 2, 20}, {20, 3, 60}, {15, 3, 45}, {14, 3, 42}};
    QCOMPARE(seen, running);
    // The movement list stays filtered on the pair.
    QCOMPARE(calc.InoutSet().Filter(),
             QStringLiteral("HouseId=%1 and WareId=%2").arg(r.house1).arg(r.ware));
    QCOMPARE(calc.InoutSet().RecordCount(), 4);

    seen.clear();
    calc.Calc(r.house1, r.ware, 0);
    QCOMPARE(seen, running);
    seen.clear();
    calc.Calc(r.house1, r.ware, 2);
    calc.Calc(r.house1, r.ware, 3);
    // Methods 2 and 3 raise no OnCostCalc events.
    QVERIFY(seen.isEmpty());

    // House -1 filters on the ware only, which brings back all five rows.
    calc.Calc(-1, r.ware, 1);
    QCOMPARE(calc.InoutSet().Filter(), QStringLiteral("WareId=%1").arg(r.ware));
    QCOMPARE(calc.InoutSet().RecordCount(), 5);
}

void TestCostCalc::layerTexts()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const TScriptResult r = RunMovementScript(fx, QStringLiteral("in 10 1; gain 2 3; out 1"));
    TCostCalc calc;
    calc.InoutSet().OpenWare(r.ware);
    calc.Calc(r.house1, r.ware, 2);
    // After 10 in, a gain of 2 and 1 out under FIFO, two layers remain: 9 at 1 from the first
    // stock-in bill, then 2 at 3 from stocktake bill 1 of kind 20.
    QCOMPARE(calc.RecordCount(), 2);
    calc.First();
    QCOMPARE(calc.OrdIdFld()->AsInteger(), 1);
    QCOMPARE(calc.BriefFld()->AsString(), QStringLiteral("采购入库"));
    QCOMPARE(calc.FieldByName(QStringLiteral("BillCode"))->AsString(), QStringLiteral("NK000001"));
    QCOMPARE(calc.BizDateFld()->AsDate(), QDate(2024, 1, 1));
    QCOMPARE(calc.HouseIdFld()->AsInteger(), r.house1);
    calc.Next();
    QCOMPARE(calc.OrdIdFld()->AsInteger(), 2);
    QCOMPARE(calc.BriefFld()->AsString(), QStringLiteral("盘盈"));
    QCOMPARE(calc.FieldByName(QStringLiteral("BillType"))->AsInteger(), 20);
    QCOMPARE(calc.FieldByName(QStringLiteral("BillId"))->AsInteger(), 1);
}

void TestCostCalc::rounding()
{
    ZD_FRESH_SCHEMA_DB(t);
    QtyFormat = DecimalFormat(2);
    PriceFormat = DecimalFormat(4);
    TStockFixture fx(t.db());
    // Three at 1.00 for 3.00 and one at 0.335: prices and amounts round at every step.
    const TScriptResult r =
        RunMovementScript(fx, QStringLiteral("in 3 1; in 1 0.335 =0.335; out 1 0 =0.005"));
    TCostCalc calc;
    calc.Load(QDate());
    calc.Calc(r.house1, r.ware, 1);
    // 3.00 + 0.34 (the amount is rounded first) - 0.01 = 3.33 on 3: price 1.11.
    QCOMPARE(calc.StockFund(), 3.33);
    QCOMPARE(calc.StockQty(), 3.0);
    QCOMPARE(calc.StockPrice(), 1.11);
    calc.Calc(r.house1, r.ware, 0);
    // Unrounded amounts: 3.335 -> 3.34, less 0.005 -> 3.335 -> 3.34.
    QCOMPARE(calc.StockFund(), 3.34);
    // 3.34 on 3 gives 1.11333…, which is 1.1133 at four decimals.
    QCOMPARE(calc.StockPrice(), 1.1133);
}

void TestCostCalc::decimalSequences_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 4; ++seed)
        QTest::addRow("seed-%u", seed) << seed;
}

// Random stock-ins and stock-outs with two-decimal quantities and prices, every method
// against the reference.
void TestCostCalc::decimalSequences()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(quint32, seed);
    QtyFormat = DecimalFormat(2);
    QRandomGenerator rng(seed);
    TReference ref;
    QStringList script;
    qint64 stock = 0;
    for (int i = 0; i < 40; ++i) {
        // Below 1.00 in stock (100 hundredths), a stock-in is forced, so a stock-out, drawn up to
        // the current stock, never exceeds it; otherwise a stock-in has a 45 in 100 chance.
        const bool in = stock < 100 || rng.bounded(100) < 45;
        // Stock-ins are 0.01 to 30.00, stock-outs 0.01 up to the stock on hand, and prices 0.50 to
        // 10.49.
        const qint64 qty = in ? 1 + rng.bounded(3000) : 1 + rng.bounded(stock);
        const qint64 price = 50 + rng.bounded(1000);
        const qint64 fund = hundredths(qty, price);
        ref.moves << TReference::Move{in ? qty : -qty, price, fund};
        stock += in ? qty : -qty;
        // The amount is written with =, so the program stores the same rounded amount the
        // reference uses.
        script << QStringLiteral("%1 %2 %3 =%4")
                      .arg(in ? u"in" : u"out")
                      .arg(qty / 100.0, 0, 'f', 2)
                      .arg(price / 100.0, 0, 'f', 2)
                      .arg(fund / 100.0, 0, 'f', 2);
    }
    TStockFixture fx(t.db());
    const TScriptResult r = RunMovementScript(fx, script.join(u"; "));
    TCostCalc calc;
    calc.Load(QDate());
    for (int m = 0; m < 4; ++m) {
        const auto [qty, fund] = ref.run(m);
        calc.Calc(r.house1, r.ware, m);
        QCOMPARE(calc.StockQty(), qty / 100.0);
        QCOMPARE(calc.StockFund(), fund / 100.0);
    }
}

QTEST_GUILESS_MAIN(TestCostCalc)
#include "test_costcalc.moc"
