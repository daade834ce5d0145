/*
 * Checks the warehouse ledger, department ledger and ware ledger against one fixed set of
 * movements that Ledger lays down through TStockFixture. Each test makes a fresh schema database,
 * records the movements, queries a set with a where struct and compares the result. houseRows and
 * wareRows flatten the rows into space-separated cells joined by '|', with '-' for null, so a
 * whole report compares as one string. House -1 and 0 both select all warehouses, where the
 * transfer does not appear. noRowCap checks that a ware with many movements gets all its rows.
 */
#include "core/AppSettings.h"
#include "core/Database.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/StockFixture.h"
#include "warehouse/stock/HouseDetailSet.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareDetailSetH.h"
#include "warehouse/stock/WareInoutSet.h"

#include <QtTest>

using namespace zdtest;

namespace {

// Warehouse 1 holds 10 of A at 2.00 before February; February brings a stock-in, a
// stock-out, a stock-out return, a stocktake loss of 3 and a transfer to warehouse 2.
struct Ledger
{
    // Ids of the two warehouses and two wares, kept for the tests' criteria.
    int h1, h2, a, b;
    explicit Ledger(TStockFixture &fx)
    {
        h1 = fx.House(QStringLiteral("一号库"));
        h2 = fx.House(QStringLiteral("二号库"));
        a = fx.Ware(QStringLiteral("A"));
        b = fx.Ware(QStringLiteral("B"));
        // Trace for warehouse 1: January's 10 at 2 opens February at 20; +5 at 2 gives 30, out 4
        // gives 18, the return gives 21, the loss of 3 at 2 gives 15, and the transfer of 2 at 2
        // gives 11.
        fx.PutIn(h1, QDate(2024, 1, 10), {Line(a, 10, 2)});
        fx.PutIn(h1, QDate(2024, 2, 1), {Line(a, 5, 2)});
        fx.TakeOut(h1, QDate(2024, 2, 2), {Line(a, 4, 3)});
        // The trailing -1 makes this a stock-out return; the expected rows show it as an inflow of
        // 1 worth 3.
        fx.TakeOut(h1, QDate(2024, 2, 3), {Line(a, 1, 3)}, -1);
        // A negative quantity and amount (-3 at 2, -6) record the stocktake loss.
        fx.Regulate(h1, QDate(2024, 2, 4), {TLine{a, -3, 2, -6}});
        fx.Move(h1, h2, QDate(2024, 2, 5), {Line(a, 2, 2)});
    }
};

QString cell(TDataSet &set, const QString &field)
{
    TField *f = set.FieldByName(field);
    // Null cells print as "-", so empty fund and price columns show in the expected strings.
    return f->IsNull() ? QStringLiteral("-") : f->AsString();
}

// "Brief in out balance" of every row.
QString houseRows(THouseDetailSet &set)
{
    QStringList rows;
    for (set.First(); !set.Eof(); set.Next())
        rows << QStringList{cell(set, QStringLiteral("Brief")), cell(set, QStringLiteral("Qty")),
                            cell(set, QStringLiteral("InFund")),
                            cell(set, QStringLiteral("OutFund")),
                            cell(set, QStringLiteral("Balance"))}
                    .join(QLatin1Char(' '));
    return rows.join(QLatin1Char('|'));
}

QString wareRows(TWareDetailSetH &set)
{
    QStringList rows;
    for (set.First(); !set.Eof(); set.Next()) {
        QStringList r;
        for (const char *f : {"Brief", "InQty", "InFund", "OutQty", "OutFund", "StockQty",
                              "StockPrice", "StockFund"})
            r << cell(set, QLatin1String(f));
        rows << r.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('|'));
}

const QDate kBegin(2024, 2, 1);
const QDate kEnd(2024, 2, 29);

} // namespace

class TestLedgers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init() { ResetAppSettings(); }

    void houseLedger_data();
    void houseLedger();
    void deptLedger();
    void wareLedger_data();
    void wareLedger();
    void noRowCap();
};

void TestLedgers::houseLedger_data()
{
    QTest::addColumn<int>("house");
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QString>("rows");
    QTest::newRow("one-warehouse")
        << 1 << kBegin
        << "期初结存 - - - 20|采购入库 5 10 - 30|销售出库 4 - 12 18|销售出库 1 3 - 21|"
           "盘亏 3 - 6 15|调拨出库 2 - 4 11";
    QTest::newRow("all-warehouses-no-transfers")
        << -1 << kBegin
        << "期初结存 - - - 20|采购入库 5 10 - 30|销售出库 4 - 12 18|销售出库 1 3 - 21|"
           "盘亏 3 - 6 15";
    QTest::newRow("all-warehouses-as-0")
        << 0 << kBegin
        << "期初结存 - - - 20|采购入库 5 10 - 30|销售出库 4 - 12 18|销售出库 1 3 - 21|"
           "盘亏 3 - 6 15";
    // Warehouse 2 opens empty and sees only the transfer in: 2 at 2 is 4.
    QTest::newRow("receiving-warehouse") << 2 << kBegin << "期初结存 - - - 0|调拨入库 2 4 - 4";
    // From March on there are no movements, so only the opening row remains, carrying February's
    // closing 11.
    QTest::newRow("no-movements") << 1 << QDate(2024, 3, 1) << "期初结存 - - - 11";
}

void TestLedgers::houseLedger()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, house);
    QFETCH(QDate, begin);
    QFETCH(QString, rows);
    TStockFixture fx(t.db());
    const Ledger l(fx);
    THouseDetailSet set;
    RHouseDetailWhere w;
    w.BeginDate = begin;
    // 2024 is a leap year, so 28 days after February 1 is February 29 and the whole month is
    // covered.
    w.EndDate = begin.addDays(28);
    w.House.Id = house;
    set.Query(w);
    QCOMPARE(houseRows(set), rows);
    set.First();
    // The opening row is dated the day before the period and belongs to no bill.
    QCOMPARE(set.BizDateFld()->AsDate(), begin.addDays(-1));
    QVERIFY(set.BillIdFld()->IsNull());
}

void TestLedgers::deptLedger()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const Ledger l(fx);
    TDeptDetailSet set;
    QList<int> progress;
    // The event receives the row count and the current position; the expected 3,1,3,2,3,3 means it
    // fired once per row for three rows.
    set.CalcProgressEvent = [&progress](int count, int pos) { progress << count << pos; };
    RDeptDetailWhere w;
    w.Dept.Id = 1;
    w.BeginDate = kBegin;
    w.EndDate = kEnd;
    set.Query(w);
    QStringList rows;
    for (set.First(); !set.Eof(); set.Next())
        rows << cell(set, QStringLiteral("House")) + QLatin1Char(' ') +
                    cell(set, QStringLiteral("Balance"));
    QCOMPARE(rows, QStringList({"一号库 10", "一号库 -2", "一号库 1"}));
    QCOMPARE(progress, QList<int>({3, 1, 3, 2, 3, 3}));
}

void TestLedgers::wareLedger_data()
{
    QTest::addColumn<int>("house");
    QTest::addColumn<QString>("rows");
    // StockPrice is fund over quantity: 18/11 = 1.63636364, 21/12 = 1.75, 15/9 = 1.66666667, 11/7
    // = 1.57142857.
    QTest::newRow("one-warehouse")
        << 1
        << "期初结存 - - - - 10 2 20|采购入库 5 10 - - 15 2 30|销售出库 - - 4 12 11 1.63636364 18|"
           "销售出库 1 3 - - 12 1.75 21|盘亏 - - 3 6 9 1.66666667 15|调出 - - 2 4 7 1.57142857 11";
    QTest::newRow("all-warehouses-no-transfers")
        << -1
        << "期初结存 - - - - 10 2 20|采购入库 5 10 - - 15 2 30|销售出库 - - 4 12 11 1.63636364 18|"
           "销售出库 1 3 - - 12 1.75 21|盘亏 - - 3 6 9 1.66666667 15";
    QTest::newRow("all-warehouses-as-0")
        << 0
        << "期初结存 - - - - 10 2 20|采购入库 5 10 - - 15 2 30|销售出库 - - 4 12 11 1.63636364 18|"
           "销售出库 1 3 - - 12 1.75 21|盘亏 - - 3 6 9 1.66666667 15";
    // Warehouse 2 opens with no stock, so its opening price is null and prints as "-".
    QTest::newRow("receiving-warehouse") << 2 << "期初结存 - - - - 0 - 0|调入 2 4 - - 2 2 4";
}

void TestLedgers::wareLedger()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, house);
    QFETCH(QString, rows);
    TStockFixture fx(t.db());
    const Ledger l(fx);
    TWareDetailSetH set;
    RWareDetailWhereH w;
    w.House.Id = house;
    w.BeginDate = kBegin;
    w.EndDate = kEnd;
    w.Ware = EmptyWare();
    w.Ware.Id = l.a;
    w.Ware.Code = QStringLiteral("A");
    set.Query(w);
    QCOMPARE(wareRows(set), rows);
    set.First();
    // The opening row has TypeId -1 and the last day before kBegin.
    QCOMPARE(set.TypeIdFld()->AsInteger(), -1);
    QCOMPARE(set.BizDateFld()->AsDate(), QDate(2024, 1, 31));

    // The price stays empty while the stock is at or below zero.
    fx.TakeOut(l.h1, QDate(2024, 2, 6), {Line(l.b, 2, 5)});
    w.Ware.Id = l.b;
    set.Query(w);
    // The stock-out is in warehouse 1, so warehouse 2 has no row for B to compare.
    if (house == 2)
        return;
    QCOMPARE(wareRows(set), QStringLiteral("期初结存 - - - - 0 - 0|销售出库 - - 2 10 -2 - -10"));
}

void TestLedgers::noRowCap()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const int h = fx.House(QStringLiteral("库"));
    const int a = fx.Ware(QStringLiteral("A"));
    QList<TLine> lines;
    // 510 stock-in lines, one stock-out and the opening row give 512 ledger rows; the last row's
    // stock is 510 - 10 = 500.
    for (int i = 0; i < 510; ++i)
        lines << Line(a, 1, 1);
    fx.PutIn(h, kBegin, lines);
    fx.TakeOut(h, kEnd, {Line(a, 10, 1)});
    // A busy ware's ledger sees every movement.
    TWareDetailSetH set;
    RWareDetailWhereH w;
    w.House.Id = -1;
    w.BeginDate = kBegin;
    w.EndDate = kEnd;
    w.Ware = EmptyWare();
    w.Ware.Id = a;
    set.Query(w);
    QCOMPARE(set.RecordCount(), 512);
    set.Last();
    QCOMPARE(set.StockQtyFld()->AsFloat(), 500.0);
    TWareInoutSet moves;
    // OpenWare counts movements only: 510 in-lines plus one out-line is 511, with no opening row.
    QCOMPARE(moves.OpenWare(a), 511);
}

QTEST_GUILESS_MAIN(TestLedgers)
#include "test_ledgers.moc"
