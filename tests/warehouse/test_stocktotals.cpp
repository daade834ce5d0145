/*
 * Checks the period totals against one scenario traced by hand. The calculators TWareCalc,
 * THouseCalc and TWclassCalc give stock and value at an end date. The total sets split February
 * 2024 into opening, stock-in, stock-out, transfer and stocktake figures plus the closing one, per
 * warehouse, ware or class. Each test builds the scenario in a fresh database per engine row and
 * reads a row through rowText, where a null field shows as "-" and a 0 shows as a number.
 */
#include "core/AppSettings.h"
#include "core/Database.h"
#include "core/Variants.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/StockFixture.h"
#include "warehouse/stock/HouseCalc.h"
#include "warehouse/stock/HouseTotalSet.h"
#include "warehouse/stock/PeriodWhere.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareCalc.h"
#include "warehouse/stock/WareTotalSet.h"
#include "warehouse/stock/WclassCalc.h"
#include "warehouse/stock/WclassTotalSet.h"

#include <QtTest>

using namespace zdtest;

namespace {

// Two warehouses with movements before, in and after February 2024, and a third
// without any; classes 01. with 01.02. below it, and 02.
struct Scenario
{
    // These are the ids of the three warehouses and the four wares, used to locate rows and to
    // open the calculators.
    int h1, h2, h3, a, b, c, d;
    explicit Scenario(TStockFixture &fx)
    {
        h1 = fx.House(QStringLiteral("一号库"));
        h2 = fx.House(QStringLiteral("二号库"));
        h3 = fx.House(QStringLiteral("空库"));
        const int c1 = fx.Class(QStringLiteral("01."), QStringLiteral("工具"));
        const int c12 = fx.Class(QStringLiteral("01.02."), QStringLiteral("扳手"));
        const int c2 = fx.Class(QStringLiteral("02."), QStringLiteral("材料"));
        a = fx.Ware(QStringLiteral("A"), 1, c1);
        b = fx.Ware(QStringLiteral("B"), 1, c12);
        c = fx.Ware(QStringLiteral("C"), 1, c2);
        d = fx.Ware(QStringLiteral("D"), 1, 0);
        // D is only carried: 2 at 5, value 10, in the first warehouse, and no bill ever moves it.
        fx.Carry(QDate(2023, 12, 31), {TCarryLine{h1, d, 2, 5, 10}});
        fx.PutIn(h1, QDate(2024, 1, 5), {Line(a, 10, 2), Line(b, 5, 4)});
        fx.PutIn(h2, QDate(2024, 1, 6), {Line(c, 3, 10)});
        fx.PutIn(h1, QDate(2024, 2, 1), {Line(a, 5, 2)});
        // The trailing -1 marks a returning bill. Going by the houseTotals figures, its amount
        // lands in InFund1 and is taken off in InFund9 (10 - 2 = 8), so A drops by 1.
        fx.PutIn(h1, QDate(2024, 2, 2), {Line(a, 1, 2)}, -1);
        fx.TakeOut(h1, QDate(2024, 2, 3), {Line(b, 2, 6)});
        // This returned stock-out likewise lands in OutFund1 and is subtracted, 12 - 6 = 6, which
        // brings B back up by 1.
        fx.TakeOut(h1, QDate(2024, 2, 4), {Line(b, 1, 6)}, -1);
        fx.Move(h1, h2, QDate(2024, 2, 5), {Line(a, 3, 2)});
        // Two stocktake lines of C at 10, +1 and -2: a gain of 10 and a loss of 20.
        fx.Regulate(h2, QDate(2024, 2, 6), {Line(c, 1, 10), Line(c, -2, 10)});
        // Quantity 1 with price and amount 0: a gain without any value.
        fx.Regulate(h1, QDate(2024, 2, 29), {TLine{b, 1, 0, 0}});
        // This falls after the period, so only the calculation over all dates sees it.
        fx.PutIn(h1, QDate(2024, 3, 1), {Line(a, 100, 1)});
    }
};

// The row's values of the fields, "-" for an empty one.
QString rowText(TDataSet &set, const QStringList &fields)
{
    QStringList parts;
    for (const QString &f : fields) {
        TField *fld = set.FieldByName(f);
        parts << (fld->IsNull() ? QStringLiteral("-") : QString::number(fld->AsFloat()));
    }
    return parts.join(QLatin1Char(' '));
}

// February 2024 is the period of the total sets, and kEnd is also the end date for most calculator
// opens.
const QDate kBegin(2024, 2, 1);
const QDate kEnd(2024, 2, 29);

} // namespace

class TestStockTotals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init() { ResetAppSettings(); }

    void calculators();
    void houseTotals();
    void wareTotals_data();
    void wareTotals();
    void wareTotalsPerHouse();
    void pingHeing();
    void classTotals_data();
    void classTotals();
    void classTotalsPerHouse();
};

void TestStockTotals::calculators()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const Scenario s(fx);
    double q, f, p;

    TWareCalc all;
    // Open takes a warehouse, a ware and an end date, with -1 standing for all. A is 10 + 5 - 1 =
    // 14 with fund 28, and the transfer leaves the total unchanged.
    all.Open(-1, -1, kEnd);
    all.WareStock(s.a, q, f, p);
    QCOMPARE(QList<double>({q, f, p}), QList<double>({14, 28, 2}));
    all.WareStock(s.d, q, f, p); // carry rows count at every date
    QCOMPARE(QList<double>({q, f, p}), QList<double>({2, 10, 5}));
    all.Open(-1, -1, QDate(2023, 1, 1));
    all.WareStock(s.d, q, f, p);
    QCOMPARE(QList<double>({q, f, p}), QList<double>({2, 10, 5}));
    all.WareStock(s.a, q, f, p);
    // A has nothing before its first bill.
    QCOMPARE(QList<double>({q, f, p}), QList<double>({0, 0, 0}));
    all.Open(-1, -1, QDate()); // all dates
    all.WareStock(s.a, q, f, p);
    // Over all dates the March stock-in adds 100 at 1, giving 114 and 128, and the price 128/114
    // shows to eight decimals.
    QCOMPARE(QList<double>({q, f, p}), QList<double>({114, 128, 1.12280702}));

    TWareCalc house;
    house.Open(s.h1, -1, kEnd);
    house.WareStock(s.a, q, f, p);
    // The first warehouse holds the 14 less the 3 moved out.
    QCOMPARE(QList<double>({q, f, p}), QList<double>({11, 22, 2}));
    house.Open(s.h2, -1, kEnd);
    house.WareStock(s.a, q, f, p);
    QCOMPARE(QList<double>({q, f, p}), QList<double>({3, 6, 2}));

    TWareCalc ware;
    // Opened for ware a alone. HouseStock gives one warehouse's figures, and 0s for the warehouse
    // without any.
    ware.Open(-1, s.a, kEnd);
    ware.HouseStock(s.a, s.h1, q, f, p);
    QCOMPARE(QList<double>({q, f, p}), QList<double>({11, 22, 2}));
    ware.HouseStock(s.a, s.h3, q, f, p);
    QCOMPARE(QList<double>({q, f, p}), QList<double>({0, 0, 0}));
    ware.WareStock(s.a, q, f, p);
    QCOMPARE(QList<double>({q, f, p}), QList<double>({14, 28, 2}));

    // A negative quantity with a positive value: the price takes the sign of the value.
    const int e = fx.Ware(QStringLiteral("E"));
    // A stock-out of 2 with amount -10 leaves quantity -2 and value +10.
    fx.TakeOut(s.h1, QDate(2024, 1, 9), {TLine{e, 2, -5, -10}});
    all.Open(-1, -1, kEnd);
    all.WareStock(e, q, f, p);
    QCOMPARE(QList<double>({q, f, p}), QList<double>({-2, 10, 5}));

    THouseCalc houses;
    houses.Open(kEnd);
    QCOMPARE(houses.HouseFund(s.h1), 56.0); // 46 and the value of E
    QCOMPARE(houses.HouseFund(s.h2), 26.0);
    QCOMPARE(houses.HouseFund(s.h3), 0.0);
    // -1 sums every warehouse: 56 + 26 + 0.
    QCOMPARE(houses.HouseFund(-1), 82.0);

    TWclassCalc classes;
    // Class 01. includes 01.02. A's 22 + 6 plus B's 14 gives 42, where B is 20 - 12 + 6 + 0.
    classes.OpenAll(kEnd);
    QVariant v;
    classes.ClassFund(QStringLiteral("01."), v);
    QCOMPARE(v, QVariant(42.0));
    classes.ClassFund(QStringLiteral("01.02."), v);
    QCOMPARE(v, QVariant(14.0));
    classes.ClassFund(QStringLiteral("null"), v);
    QCOMPARE(v, QVariant(20.0)); // D by its carry row, E by its stock-out
    classes.ClassFund(QStringLiteral("all"), v);
    QCOMPARE(v, QVariant(82.0));
    classes.ClassFund(QStringLiteral("03."), v);
    // An unknown class gives a null value, not 0.
    QVERIFY(VarIsNull(v));
    classes.OpenHouse(s.h2, kEnd);
    classes.ClassFund(QStringLiteral("01."), v);
    // OpenHouse limits the figures to the second warehouse, where class 01. holds only the 3 of A
    // moved in, worth 6.
    QCOMPARE(v, QVariant(6.0));
}

void TestStockTotals::houseTotals()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const Scenario s(fx);
    THouseTotalSet set;
    set.Query({kBegin, kEnd});
    // One row per warehouse, including the one without movements.
    QCOMPARE(set.RecordCount(), 3);
    // The suffix 0 is for plain bills, 1 for the returning ones and 9 for the net 0 minus 1. For
    // transfers 0 is what came in and 1 what went out, and for stocktakes 0 is gains and 1 is
    // losses.
    const QStringList cols{"BeginFund", "InFund0",   "InFund1",   "InFund9",   "OutFund0",
                           "OutFund1",  "OutFund9",  "MoveFund0", "MoveFund1", "MoveFund9",
                           "ReguFund0", "ReguFund1", "ReguFund9", "EndFund"};
    QVERIFY(set.Locate(QStringLiteral("HouseId"), s.h1));
    QCOMPARE(set.FieldByName(QStringLiteral("HouseName"))->AsString(), QStringLiteral("一号库"));
    // The stocktake line with amount 0 counts as a gain.
    QCOMPARE(rowText(set, cols), QStringLiteral("50 10 2 8 12 6 6 - 6 -6 0 - 0 46"));
    QVERIFY(set.Locate(QStringLiteral("HouseId"), s.h2));
    // The opening is C's 30; A's transfer adds 6 and the stocktake takes off 10, so 26 remains.
    QCOMPARE(rowText(set, cols), QStringLiteral("30 - - 0 - - 0 6 - 6 10 20 -10 26"));
    QVERIFY(set.Locate(QStringLiteral("HouseId"), s.h3));
    // The nets and the ends show 0, while the single columns stay null.
    QCOMPARE(rowText(set, cols), QStringLiteral("0 - - 0 - - 0 - - 0 - - 0 0"));
    QCOMPARE(set.Where()->BeginDateFld()->AsDate(), kBegin);
}

void TestStockTotals::wareTotals_data()
{
    QTest::addColumn<QString>("ware");
    QTest::addColumn<QString>("row");
    // The columns run opening, stock-in, stock-out, stocktake, closing and PingHeing. For A, 5 - 1
    // = 4 comes in at 2, and 10/20 becomes 14/28.
    QTest::newRow("A") << "A"
                       << "10 20 4 8 - - - - 14 28 -";
    // B issues 2 - 1 = 1 for 6 and gains 1 at 0, so 5/20 becomes 5/14.
    QTest::newRow("B") << "B"
                       << "5 20 - - 1 6 1 0 5 14 -";
    QTest::newRow("C") << "C"
                       << "3 30 - - - - -1 -10 2 20 -";
    QTest::newRow("D-carry-only") << "D"
                                  << "2 10 - - - - - - 2 10 -";
}

void TestStockTotals::wareTotals()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, ware);
    QFETCH(QString, row);
    TStockFixture fx(t.db());
    const Scenario s(fx);
    TWareTotalSet set;
    int progress = 0, count = 0;
    set.CalcProgressEvent = [&](int c, int p) {
        count = c;
        progress = p;
    };
    RWareTotalWhere w;
    w.House.Id = -1;
    w.BeginDate = kBegin;
    w.EndDate = kEnd;
    set.Query(w);
    // There is one row per ware, and the progress ends at its count.
    QCOMPARE(set.RecordCount(), 4);
    QCOMPARE(progress, count);
    QVERIFY(set.Locate(QStringLiteral("WareCode"), ware));
    QCOMPARE(rowText(set, {"StockA", "FundA", "InQty", "InFund", "OutQty", "OutFund", "ReguQty",
                           "ReguFund", "StockZ", "FundZ", "PingHeing"}),
             row);
    // Over all warehouses a transfer nets to nothing, and the set has no transfer column.
    QVERIFY(!set.FindField(QStringLiteral("MoveQty")));
}

void TestStockTotals::wareTotalsPerHouse()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const Scenario s(fx);
    TWareTotalSetH set;
    RWareTotalWhere w;
    w.House.Id = s.h1;
    w.BeginDate = kBegin;
    w.EndDate = kEnd;
    // The class criterion takes the class and the classes below it.
    w.Cata.Code = QStringLiteral("01.");
    set.Query(w);
    // Only A and B are kept: C is in class 02. and D has no class.
    QCOMPARE(set.RecordCount(), 2);
    const QStringList cols{"StockA",   "FundA",     "InQty",      "InFund",     "MoveQty",
                           "MoveFund", "MoveInQty", "MoveInFund", "MoveOutQty", "MoveOutFund",
                           "StockZ",   "FundZ",     "PingHeing"};
    QVERIFY(set.Locate(QStringLiteral("WareCode"), QStringLiteral("A")));
    // The net transfer is -3 with MoveOut 3 and no MoveIn, so 10 + 4 - 3 = 11.
    QCOMPARE(rowText(set, cols), QStringLiteral("10 20 4 8 -3 -6 - - 3 6 11 22 -"));
    w.House.Id = s.h2;
    set.Query(w);
    QVERIFY(set.Locate(QStringLiteral("WareCode"), QStringLiteral("A")));
    // The second warehouse sees A only by the transfer in.
    QCOMPARE(rowText(set, cols), QStringLiteral("- - - - 3 6 3 6 - - 3 6 -"));
}

void TestStockTotals::pingHeing()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const int h = fx.House(QStringLiteral("库"));
    const int e = fx.Ware(QStringLiteral("E"));
    fx.PutIn(h, QDate(2024, 1, 3), {TLine{e, 3, 0.111, 0.333}});
    fx.PutIn(h, QDate(2024, 2, 3), {TLine{e, 1, 0.004, 0.004}});
    TWareTotalSet set;
    RWareTotalWhere w;
    w.House.Id = -1;
    w.BeginDate = kBegin;
    w.EndDate = kEnd;
    set.Query(w);
    // Each figure rounded as it is summed: opening 0.33 + 0.00 differs from the closing
    // 0.34 (0.337).
    QCOMPARE(rowText(set, {"FundA", "InFund", "FundZ"}), QStringLiteral("0.33 0 0.34"));
    // The check figure is the closing minus the opening and the stock-in, 0.34 - (0.33 + 0) =
    // 0.01. In balanced rows it stays null.
    QCOMPARE(set.FieldByName(QStringLiteral("PingHeing"))->AsFloat(), 0.01);
}

void TestStockTotals::classTotals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("row");
    // The opening is 50 + 30 = 80 and the closing 46 + 26 = 72 over all warehouses.
    QTest::newRow("all") << "all"
                         << "全部|全部"
                         << "80 10 2 8 12 6 6 10 20 -10 72 -";
    // The first part is WclassName, and the other parts joined give WclassName2. Keeping the
    // spaces in a part of their own leaves them visible in the data.
    QTest::newRow("01.") << "01."
                         << "    工具|  |    工具"
                         << "40 10 2 8 12 6 6 - - - 42 -";
    QTest::newRow("01.02.") << "01.02."
                            << "    扳手|        |    扳手"
                            << "20 - - - 12 6 6 - - - 14 -";
    QTest::newRow("02.") << "02."
                         << "    材料|  |    材料"
                         << "30 - - - - - - 10 20 -10 20 -";
    // D's carry is the only unclassed figure, 10.
    QTest::newRow("null") << "null"
                          << "未分类|未分类"
                          << "10 - - - - - - - - - 10 -";
}

void TestStockTotals::classTotals()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, code);
    QFETCH(QString, names);
    QFETCH(QString, row);
    TStockFixture fx(t.db());
    const Scenario s(fx);
    TWclassTotalSet set;
    set.Query({kBegin, kEnd});
    // There are five rows: "all" first, "null" last, and the three classes between them.
    QCOMPARE(set.RecordCount(), 5);
    set.First();
    QCOMPARE(set.FieldByName(QStringLiteral("WclassCode"))->AsString(), QStringLiteral("all"));
    set.Last();
    QCOMPARE(set.FieldByName(QStringLiteral("WclassCode"))->AsString(), QStringLiteral("null"));
    QVERIFY(set.Locate(QStringLiteral("WclassCode"), code));
    const QString name = set.FieldByName(QStringLiteral("WclassName"))->AsString();
    const QString name2 = set.FieldByName(QStringLiteral("WclassName2"))->AsString();
    const QStringList expected = names.split(QLatin1Char('|'));
    QCOMPARE(name, expected.first());
    QCOMPARE(name2, expected.size() == 3 ? expected.at(1) + expected.at(2) : expected.at(1));
    QCOMPARE(
        rowText(set, {"BeginFund", "InFund0", "InFund1", "InFund9", "OutFund0", "OutFund1",
                      "OutFund9", "ReguFund0", "ReguFund1", "ReguFund9", "EndFund", "PingHeing"}),
        row);
    // The class totals have no transfer columns.
    QVERIFY(!set.FindField(QStringLiteral("MoveFund0")));
}

void TestStockTotals::classTotalsPerHouse()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const Scenario s(fx);
    TWclassTotalSetH set;
    RWclassTotalWhereH w;
    w.House.Id = s.h2;
    w.BeginDate = kBegin;
    w.EndDate = kEnd;
    set.Query(w);
    QVERIFY(set.Locate(QStringLiteral("WclassCode"), QStringLiteral("01.")));
    QCOMPARE(
        rowText(set, {"BeginFund", "MoveFund0", "MoveFund1", "MoveFund9", "EndFund", "PingHeing"}),
        QStringLiteral("- 6 - 6 6 -"));
    QVERIFY(set.Locate(QStringLiteral("WclassCode"), QStringLiteral("all")));
    QCOMPARE(rowText(set, {"BeginFund", "MoveFund9", "ReguFund9", "EndFund"}),
             QStringLiteral("30 6 -10 26"));
}

QTEST_GUILESS_MAIN(TestStockTotals)
#include "test_stocktotals.moc"
