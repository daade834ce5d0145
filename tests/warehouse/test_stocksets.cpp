/*
 * Checks the stock sets against figures traced by hand. Each test builds warehouses, wares and
 * dated bills in a fresh database through TStockFixture, queries a set with a criteria record, and
 * compares the rows rendered as text. TWareStockSetH answers for one warehouse or, with House.Id
 * -1, for all of them together. TWareStockSetAll adds a Stock and a Fund column for each warehouse
 * that exists when the set is made, and THouseStockSet lists one ware across the warehouses. Every
 * slot runs once per engine row from addEngineRows, and init resets the application settings so
 * that no test inherits another's settings.
 */
#include "core/AppSettings.h"
#include "core/Database.h"
#include "core/Operator.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/StockFixture.h"
#include "warehouse/stock/HouseStockSet.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareStockSet.h"
#include "warehouse/stock/WareStockWhere.h"

#include <QtTest>

using namespace zdtest;

namespace {

QString cell(TDataSet &set, const QString &field)
{
    TField *f = set.FieldByName(field);
    return f->IsNull() ? QStringLiteral("-") : QString::number(f->AsFloat(), 'g', 12);
}

// "code:stock/fund/price" of every row.
QString rows(TWareStockSet &set, const QStringList &more = {})
{
    QStringList out;
    // Walks the whole set from First, leaving the cursor at Eof. The extra field names add columns
    // after stock, fund and price, in the order given.
    for (set.First(); !set.Eof(); set.Next()) {
        QStringList r{cell(set, QStringLiteral("Stock")), cell(set, QStringLiteral("Fund")),
                      cell(set, QStringLiteral("Price"))};
        for (const QString &m : more)
            r << cell(set, m);
        out << set.WareCodeFld()->AsString() + QLatin1Char(':') + r.join(QLatin1Char('/'));
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestStockSets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init() { ResetAppSettings(); }

    void perWarehouse();
    void filters_data();
    void filters();
    void allWarehouses();
    void houseStock_data();
    void houseStock();
    void wareIds_data();
    void wareIds();
    void manyWarehouses();
};

void TestStockSets::perWarehouse()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const int h1 = fx.House(QStringLiteral("一号库"));
    const int h2 = fx.House(QStringLiteral("二号库"));
    const int a = fx.Ware(QStringLiteral("A"));
    const int b = fx.Ware(QStringLiteral("B"));
    fx.Ware(QStringLiteral("C"));
    // The carry row puts 4 of A with fund 4 in the second warehouse. The first warehouse then
    // takes in 10 of A at 2, sends 3 of them to the second and issues 2 of B at 5 that it never
    // had, which leaves it with A at 7/14 and B at -2/-10. C never moves, so its figures stay
    // null.
    fx.Carry(QDate(2023, 12, 31), {TCarryLine{h2, a, 4, 1, 4}});
    fx.PutIn(h1, QDate(2024, 1, 10), {Line(a, 10, 2)});
    fx.Move(h1, h2, QDate(2024, 1, 11), {Line(a, 3, 2)});
    fx.TakeOut(h1, QDate(2024, 1, 12), {Line(b, 2, 5)});

    TWareStockSetH set;
    int count = 0, pos = 0;
    set.CalcProgressEvent = [&](int c, int p) {
        count = c;
        pos = p;
    };
    RWareStockHWhere w;
    w.House.Id = h1;
    w.EndDate = QDate(2024, 12, 31);
    set.Query(w);
    QCOMPARE(rows(set), QStringLiteral("A:7/14/2 B:-2/-10/5 C:-/-/-"));
    // The progress callback's last call reports its position equal to its count, so the
    // calculation ran to its end.
    QCOMPARE(count, 6);
    QCOMPARE(pos, 6);
    // The set keeps the criteria in its Where record, so the warehouse that was queried can be
    // read back.
    QCOMPARE(set.Where()->HouseIdFld()->AsInteger(), h1);
    w.House.Id = -1;
    set.Query(w);
    // With House.Id -1 every warehouse adds up: A's 7/14 here plus the 4/4 carried and the 3/6
    // moved into the second gives 14/24, and the price is fund over quantity, 24/14.
    QCOMPARE(rows(set), QStringLiteral("A:14/24/1.71428571 B:-2/-10/5 C:-/-/-"));
    // Before every bill only the carry rows count.
    w.EndDate = QDate(2023, 6, 30);
    set.Query(w);
    // The carry is dated 2023-12-31, after this end date, yet it still counts.
    QCOMPARE(rows(set), QStringLiteral("A:4/4/1 B:-/-/- C:-/-/-"));
    w.HideZero = true;
    set.Query(w);
    // HideZero drops B and C, whose figures are all null.
    QCOMPARE(rows(set), QStringLiteral("A:4/4/1"));
}

void TestStockSets::filters_data()
{
    QTest::addColumn<bool>("hideZero");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("kept");
    QTest::newRow("none") << false << false << "W150 W5 W50 Wneg Wnomax Wzero";
    QTest::newRow("hide-zero") << true << false << "W150 W5 W50 Wneg Wnomax";
    // Kept when below the lower limit and not above the upper one (an empty limit is 0).
    QTest::newRow("warning") << false << true << "W5 Wneg Wzero";
}

void TestStockSets::filters()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(bool, hideZero);
    QFETCH(bool, warning);
    QFETCH(QString, kept);
    TStockFixture fx(t.db());
    const int h = fx.House(QStringLiteral("库"));
    // Each ware gets a lower and an upper limit, and a null QVariant leaves a limit empty.
    const struct
    {
        const char *code;
        double stock;
        QVariant min, max;
    } wares[] = {{"W5", 5, 10, 100},
                 {"W50", 50, 10, 100},
                 {"W150", 150, 10, 100},
                 {"Wnomax", 5, 10, QVariant()},
                 {"Wneg", -2, QVariant(), QVariant()},
                 {"Wzero", 0, 10, 100}};
    for (const auto &w : wares) {
        const int id = fx.Ware(QLatin1String(w.code), 1, 0, w.min, w.max);
        // One bill makes the stock: a stock-in for a positive figure, a stock-out of its size for
        // a negative one, and no bill for zero, so Wzero's figures are null.
        if (w.stock > 0)
            fx.PutIn(h, QDate(2024, 1, 1), {Line(id, w.stock, 1)});
        else if (w.stock < 0)
            fx.TakeOut(h, QDate(2024, 1, 1), {Line(id, -w.stock, 1)});
    }
    TWareStockSetH set;
    RWareStockHWhere w;
    w.House.Id = h;
    w.EndDate = QDate(2024, 12, 31);
    w.HideZero = hideZero;
    // With Warning set, W5 stays (5 is under 10). Wnomax goes because its empty upper limit counts
    // as 0 and 5 is above it. Wneg stays, since -2 is under an empty lower limit of 0, and Wzero,
    // with no stock at all, is kept too.
    w.Warning = warning;
    set.Query(w);
    QStringList codes;
    for (set.First(); !set.Eof(); set.Next())
        codes << set.WareCodeFld()->AsString();
    // The codes are sorted so that the comparison does not depend on the set's row order.
    codes.sort();
    QCOMPARE(codes.join(QLatin1Char(' ')), kept);
}

void TestStockSets::allWarehouses()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const int h1 = fx.House(QStringLiteral("一号库"));
    const int h2 = fx.House(QStringLiteral("二号库"));
    const int a = fx.Ware(QStringLiteral("A"));
    const int b = fx.Ware(QStringLiteral("B"));
    fx.PutIn(h1, QDate(2024, 1, 10), {Line(a, 10, 2)});
    fx.Move(h1, h2, QDate(2024, 1, 11), {Line(a, 3, 2)});
    fx.PutIn(h2, QDate(2024, 1, 12), {Line(b, 1, 5)});
    fx.TakeOut(h1, QDate(2024, 1, 12), {Line(b, 1, 5)});

    // Columns are named by warehouse id, so Stock1 and Fund2 belong to the first two warehouses of
    // the fresh database. Each label joins the warehouse name and the column heading with "|", and
    // the total columns use 全部.
    TWareStockSetAll set;
    QCOMPARE(set.FieldByName(QStringLiteral("Stock1"))->DisplayLabel(),
             QStringLiteral("一号库|数量"));
    QCOMPARE(set.FieldByName(QStringLiteral("Fund2"))->DisplayLabel(),
             QStringLiteral("二号库|金额"));
    QCOMPARE(set.StockFld()->DisplayLabel(), QStringLiteral("全部|数量"));
    RWareStockWhere w;
    w.EndDate = QDate(2024, 12, 31);
    set.Query(w);
    // A has 7/14 in the first warehouse and 3/6 in the second, 10/20 in all. B's -1/-5 and 1/5
    // cancel out, and the zero total shows as null rather than 0.
    QCOMPARE(rows(set, {"Stock1", "Fund1", "Stock2", "Fund2"}),
             QStringLiteral("A:10/20/2/7/14/3/6 B:-/-/-/-1/-5/1/5"));
    // Queried again at an earlier date: nothing of the later figures stays behind.
    w.EndDate = QDate(2024, 1, 10);
    set.Query(w);
    QCOMPARE(rows(set, {"Stock1", "Fund1", "Stock2", "Fund2"}),
             QStringLiteral("A:10/20/2/10/20/-/- B:-/-/-/-/-/-/-"));
    w.EndDate = QDate(2024, 12, 31);
    w.HideZero = true;
    set.Query(w);
    // HideZero judges the totals, so B goes despite its figures in each warehouse.
    QCOMPARE(rows(set), QStringLiteral("A:10/20/2"));

    // A warehouse added later has a column only in sets made after it.
    const int h3 = fx.House(QStringLiteral("三号库"));
    // The columns are fixed when the set is made, and querying after the new warehouse exists
    // still works on the old columns.
    QVERIFY(!set.FindField(QStringLiteral("Stock%1").arg(h3)));
    set.Query(w);
    TWareStockSetAll later;
    QVERIFY(later.FindField(QStringLiteral("Stock%1").arg(h3)));
}

void TestStockSets::houseStock_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("qtyShown");
    QTest::addColumn<bool>("priceShown");
    // Rights are comma-delimited codes: 2031 makes the quantity column visible, and 2025 makes the
    // price and cost columns visible.
    QTest::newRow("both") << ",2031,2025," << true << true;
    QTest::newRow("no-price") << ",2031," << true << false;
    QTest::newRow("no-qty") << ",2025," << false << true;
}

void TestStockSets::houseStock()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, rights);
    QFETCH(bool, qtyShown);
    QFETCH(bool, priceShown);
    TStockFixture fx(t.db());
    const int h1 = fx.House(QStringLiteral("一号库"));
    fx.House(QStringLiteral("二号库"));
    const int a = fx.Ware(QStringLiteral("A"));
    fx.PutIn(h1, QDate(2024, 1, 10), {Line(a, 4, 2.5)});
    // The visibility checks below run straight after construction, so the rights must be in place
    // before the set is made.
    CurrentOperator().LoginId = QStringLiteral("u1");
    CurrentOperator().Rights = rights;

    THouseStockSet set;
    QCOMPARE(set.StockQtyFld()->Visible(), qtyShown);
    QCOMPARE(set.AvgPriceFld()->Visible(), priceShown);
    QCOMPARE(set.CostFundFld()->Visible(), priceShown);
    set.Query(a);
    // There is one row per warehouse, including the second one with no movement, which shows
    // quantity 0 and cost 0 but an empty price.
    QCOMPARE(set.RecordCount(), 2);
    QStringList out;
    for (set.First(); !set.Eof(); set.Next())
        out << set.HouseNameFld()->AsString() + QLatin1Char(' ') +
                   cell(set, QStringLiteral("StockQty")) + QLatin1Char(' ') +
                   cell(set, QStringLiteral("AvgPrice")) + QLatin1Char(' ') +
                   cell(set, QStringLiteral("CostFund"));
    QCOMPARE(out, QStringList({"一号库 4 2.5 10", "二号库 0 - 0"}));
}

void TestStockSets::wareIds_data()
{
    // New ids for wares A and B (0: as handed out). Figures are kept by ware id, and ids
    // beyond a few hundred thousand take another way than the small ones.
    QTest::addColumn<int>("idA");
    QTest::addColumn<int>("idB");
    QTest::newRow("small") << 0 << 0;
    QTest::newRow("one large") << 0 << 3000000;
    QTest::newRow("both large") << 2000000000 << 3000000;
    QTest::newRow("large first") << 3000000 << 0;
}

void TestStockSets::wareIds()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, idA);
    QFETCH(int, idB);
    TStockFixture fx(t.db());
    const int h1 = fx.House(QStringLiteral("一号库"));
    const int h2 = fx.House(QStringLiteral("二号库"));
    int a = fx.Ware(QStringLiteral("A"));
    int b = fx.Ware(QStringLiteral("B"));
    fx.Ware(QStringLiteral("C"));
    // Renumbers the ware's own row before any bill exists, so every bill and figure afterwards
    // uses the new id. A target of 0 keeps the id as the fixture handed it out.
    auto renumber = [&t](int &id, int to) {
        if (to == 0)
            return;
        t.db().ExecSQL(QStringLiteral("update ware set Id=%1 where Id=%2").arg(to).arg(id));
        id = to;
    };
    renumber(a, idA);
    renumber(b, idB);
    fx.PutIn(h1, QDate(2024, 1, 10), {Line(a, 10, 2), Line(b, 1, 5)});
    fx.Move(h1, h2, QDate(2024, 1, 11), {Line(a, 3, 2)});
    fx.TakeOut(h2, QDate(2024, 1, 12), {Line(a, 1, 2)});

    TWareStockSetH one;
    RWareStockHWhere w;
    w.House.Id = h2;
    w.EndDate = QDate(2024, 12, 31);
    one.Query(w);
    // The second warehouse received 3 of A and issued 1, which leaves 2/4 at 2. B never entered
    // it.
    QCOMPARE(rows(one), QStringLiteral("A:2/4/2 B:-/-/- C:-/-/-"));
    w.House.Id = -1;
    one.Query(w);
    // Across all warehouses A is 10 - 1 = 9 with fund 18, since the transfer does not change the
    // total. B is the 1 at 5 taken in.
    QCOMPARE(rows(one), QStringLiteral("A:9/18/2 B:1/5/5 C:-/-/-"));

    TWareStockSetAll all;
    RWareStockWhere wa;
    wa.EndDate = QDate(2024, 12, 31);
    all.Query(wa);
    const QStringList houses{QStringLiteral("Stock%1").arg(h1), QStringLiteral("Fund%1").arg(h1),
                             QStringLiteral("Stock%1").arg(h2), QStringLiteral("Fund%1").arg(h2)};
    // Per warehouse, A is 7/14 in the first and 2/4 in the second, and B sits only in the first.
    QCOMPARE(rows(all, houses), QStringLiteral("A:9/18/2/7/14/2/4 B:1/5/5/1/5/-/-"
                                               " C:-/-/-/-/-/-/-"));
    // Queried again before the transfer: the warehouse it filled is empty again.
    wa.EndDate = QDate(2024, 1, 10);
    all.Query(wa);
    QCOMPARE(rows(all, houses), QStringLiteral("A:10/20/2/10/20/-/- B:1/5/5/1/5/-/-"
                                               " C:-/-/-/-/-/-/-"));
}

void TestStockSets::manyWarehouses()
{
    // More warehouses than one word of marks per ware holds: figures on both sides of
    // the 64th and in the last one.
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    QList<int> h;
    // Seventy warehouses, so that their ids run past 64.
    for (int i = 1; i <= 70; ++i)
        h << fx.House(QStringLiteral("%1号库").arg(i));
    const int a = fx.Ware(QStringLiteral("A"));
    const int b = fx.Ware(QStringLiteral("B"));
    // Warehouses h[0], h[63] and h[69] take in A on the 10th, and h[64] and h[65] take in stock on
    // the 11th.
    fx.PutIn(h[0], QDate(2024, 1, 10), {Line(a, 1, 2)});
    fx.PutIn(h[63], QDate(2024, 1, 10), {Line(a, 2, 2)});
    fx.PutIn(h[64], QDate(2024, 1, 11), {Line(a, 4, 2)});
    fx.PutIn(h[69], QDate(2024, 1, 10), {Line(a, 8, 2)});
    fx.PutIn(h[65], QDate(2024, 1, 11), {Line(b, 3, 5)});

    TWareStockSetAll all;
    QStringList houses;
    for (const int i : {0, 63, 64, 65, 69})
        houses << QStringLiteral("Stock%1").arg(h[i]);
    RWareStockWhere w;
    w.EndDate = QDate(2024, 12, 31);
    all.Query(w);
    // A totals 1 + 2 + 4 + 8 = 15 at price 2, fund 30. B is the 3 at 5 held only in h[65].
    QCOMPARE(rows(all, houses), QStringLiteral("A:15/30/2/1/2/4/-/8 B:3/15/5/-/-/-/3/-"));
    // Queried again before the second day: its figures beyond the 64th are gone.
    w.EndDate = QDate(2024, 1, 10);
    all.Query(w);
    // Only the stock-ins of the 10th remain: 1 + 2 + 8 = 11, fund 22.
    QCOMPARE(rows(all, houses), QStringLiteral("A:11/22/2/1/2/-/-/8 B:-/-/-/-/-/-/-/-"));
}

QTEST_GUILESS_MAIN(TestStockSets)
#include "test_stocksets.moc"
