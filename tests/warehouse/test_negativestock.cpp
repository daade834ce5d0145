/*
 * Tests the negative-stock check. TuWareStockSet.Check(house) looks at the current stock in one
 * warehouse of the wares added to it. It returns false when one of them is below zero and leaves
 * records carrying the ware code and stock. TNegativeStockCheck wraps that check with a policy
 * number, and a store calls its Decide inside a bill's save transaction. Each test builds a fresh
 * schema, posts receipts, issues, transfers and carry rows through TStockFixture, and then reads
 * the verdict and records. saveByPolicy also fixes the call order: the decision comes inside the
 * transaction, while Short() and Shortage() are read after it has closed.
 */
#include "core/AppSettings.h"
#include "core/Database.h"
#include "core/masterdata/Records.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/StockFixture.h"
#include "warehouse/stock/NegativeStockCheck.h"

#include <QtTest>
#include <functional>

using namespace zdtest;

namespace {

// Only the id and code are set on the empty record; the name is a fixed prefix followed by the
// code.
RWare ware(int id, const QString &code)
{
    RWare w = EmptyWare();
    w.Id = id;
    w.Code = code;
    w.Name = QStringLiteral("货物") + code;
    return w;
}

// The table name is pasted straight into the SQL, so only fixed table names are passed in.
int count(TDatabase &db, const QString &table)
{
    QSqlQuery q = db.OpenQuery(QStringLiteral("select count(*) from ") + table);
    q.next();
    return q.value(0).toInt();
}

} // namespace

class TestNegativeStock : public QObject
{
    Q_OBJECT

private slots:
    // Each test runs once for every engine row that addEngineRows adds.
    void initTestCase_data() { addEngineRows(); }
    // Settings are reset before every test, so no value from an earlier test carries over.
    void init() { ResetAppSettings(); }

    void check();
    void laterBillsCount();
    void warehouses();
    void saveByPolicy_data();
    void saveByPolicy();
    void checkReadsOnTheSaveConnection();
};

void TestNegativeStock::check()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const int h = fx.House(QStringLiteral("库"));
    const int a = fx.Ware(QStringLiteral("A"));
    const int b = fx.Ware(QStringLiteral("B"));
    fx.PutIn(h, QDate(2024, 1, 1), {Line(a, 3, 1), Line(b, 10, 1)});

    TuWareStockSet enough;
    enough.AddWare(ware(b, QStringLiteral("B")));
    // B has 10 received and nothing issued, so the check passes and leaves no record.
    QVERIFY(enough.Check(h));
    QCOMPARE(enough.RecordCount(), 0);

    // Five out of three, the ware on two lines of the bill, a ware that stays at 5.
    fx.TakeOut(h, QDate(2024, 1, 2), {Line(a, 2, 1), Line(a, 3, 1), Line(b, 5, 1)});
    TuWareStockSet set;
    set.AddWare(ware(a, QStringLiteral("A")));
    set.AddWare(ware(b, QStringLiteral("B")));
    set.AddWare(ware(a, QStringLiteral("A")));
    QVERIFY(!set.Check(h));
    // The two records returned are both A at 3 − 2 − 3 = −2. B, at 10 − 5 = 5, gives none.
    QCOMPARE(set.RecordCount(), 2);
    for (set.First(); !set.Eof(); set.Next()) {
        QCOMPARE(set.WareCodeFld()->AsString(), QStringLiteral("A"));
        QCOMPARE(set.StockQtyFld()->AsFloat(), -2.0);
    }
}

void TestNegativeStock::laterBillsCount()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const int h = fx.House(QStringLiteral("库"));
    const int a = fx.Ware(QStringLiteral("A"));
    fx.PutIn(h, QDate(2024, 1, 1), {Line(a, 10, 1)});
    fx.TakeOut(h, QDate(2024, 2, 1), {Line(a, 8, 1)});
    TuWareStockSet set;
    set.AddWare(ware(a, QStringLiteral("A")));
    QVERIFY(set.Check(h));
    // Lowering the receipt to 5: next month's stock-out still uses 8.
    t.db().Execute(QStringLiteral("update putindl set Qty=5"));
    // The ware is added again before the second check, and Check runs over all bills regardless of
    // their date.
    set.AddWare(ware(a, QStringLiteral("A")));
    QVERIFY(!set.Check(h));
    // 5 received − 8 issued in February = −3.
    QCOMPARE(set.StockQtyFld()->AsFloat(), -3.0);
}

void TestNegativeStock::warehouses()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const int h1 = fx.House(QStringLiteral("一号库"));
    const int h2 = fx.House(QStringLiteral("二号库"));
    const int a = fx.Ware(QStringLiteral("A"));
    fx.PutIn(h1, QDate(2024, 1, 1), {Line(a, 3, 1)});
    fx.PutIn(h2, QDate(2024, 1, 1), {Line(a, 50, 1)});
    fx.Carry(QDate(2023, 12, 31), {TCarryLine{h1, a, 1, 1, 1}});
    fx.Move(h1, h2, QDate(2024, 1, 2), {Line(a, 5, 1)});
    // A transfer is checked where the goods leave; the other warehouse's stock and the
    // carry row of the receiving one do not help.
    TuWareStockSet out;
    out.AddWare(ware(a, QStringLiteral("A")));
    QVERIFY(!out.Check(h1));
    // Warehouse 1 has 3 received + 1 carried − 5 moved out = −1. Warehouse 2 ends at 50 + 5 = 55,
    // so its check passes.
    QCOMPARE(out.StockQtyFld()->AsFloat(), -1.0);
    TuWareStockSet in;
    in.AddWare(ware(a, QStringLiteral("A")));
    QVERIFY(in.Check(h2));
}

void TestNegativeStock::saveByPolicy_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<bool>("lacking");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("warned");
    // Rows by policy: 0 saves silently, 1 saves and warns, 2 refuses and warns. 7, outside that
    // range, is expected to refuse like 2. The last row shows that with enough stock, 2 neither
    // refuses nor warns.
    QTest::newRow("none-short") << 0 << true << true << false;
    QTest::newRow("warn-short") << 1 << true << true << true;
    QTest::newRow("forbid-short") << 2 << true << false << true;
    QTest::newRow("other-forbids") << 7 << true << false << true;
    QTest::newRow("forbid-enough") << 2 << false << true << false;
}

void TestNegativeStock::saveByPolicy()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, policy);
    QFETCH(bool, lacking);
    QFETCH(bool, saved);
    QFETCH(bool, warned);
    TStockFixture fx(t.db());
    const int h = fx.House(QStringLiteral("库"));
    const int a = fx.Ware(QStringLiteral("A"));
    fx.PutIn(h, QDate(2024, 1, 1), {Line(a, 3, 1)});

    // A store's save: the bill, then the callback inside the transaction.
    auto save = [&](const std::function<bool()> &callback) {
        Transaction tx(t.db());
        // A shortage issues 5 of the 3 received (−2); otherwise it issues 2 and leaves 1.
        fx.TakeOut(h, QDate(2024, 1, 2), {Line(a, lacking ? 5 : 2, 1)});
        if (!callback())
            return false;
        tx.commit();
        return true;
    };
    TNegativeStockCheck check(policy);
    check.AddWare(ware(a, QStringLiteral("A")));
    QCOMPARE(save([&] { return check.Decide(h); }), saved);
    // The shortage is shown only now, with no transaction left open.
    QCOMPARE(t.db().TransLevel(), 0);
    QCOMPARE(check.Short(), warned);
    // One master and one line are left on a save, and none are left on a refusal.
    QCOMPARE(count(t.db(), QStringLiteral("takeout")), saved ? 1 : 0);
    QCOMPARE(count(t.db(), QStringLiteral("takeoutdl")), saved ? 1 : 0);
    if (warned)
        QCOMPARE(check.Shortage().StockQtyFld()->AsFloat(), -2.0);
}

void TestNegativeStock::checkReadsOnTheSaveConnection()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const int h = fx.House(QStringLiteral("库"));
    const int a = fx.Ware(QStringLiteral("A"));
    fx.PutIn(h, QDate(2024, 1, 1), {Line(a, 3, 1)});
    // A save on another connection: its lines are seen only inside its transaction.
    std::unique_ptr<TDatabase> other = t.secondConnection();
    // This transaction is never committed, so the issue of 5 stays visible only on the second
    // connection.
    Transaction tx(*other);
    other->Execute(QStringLiteral("insert into takeout(Id, Code, BizDate, HouseId, SignId) "
                                  "values (90, 'CK-90', :BizDate, :HouseId, 1)"),
                   {DBParam(QStringLiteral("BizDate"), QDate(2024, 1, 2)),
                    DBParam(QStringLiteral("HouseId"), h)});
    other->Execute(QStringLiteral("insert into takeoutdl(dlId, MastId, WareId, Qty, Price, Fund) "
                                  "values (90, 90, :WareId, 5, 1, 5)"),
                   {DBParam(QStringLiteral("WareId"), a)});
    TNegativeStockCheck check(2);
    check.AddWare(ware(a, QStringLiteral("A")));
    // Decide is given the saving connection, so the uncommitted issue counts: 3 − 5 = −2, and
    // policy 2 refuses.
    QVERIFY(!check.Decide(h, other.get()));
    QCOMPARE(check.Shortage().StockQtyFld()->AsFloat(), -2.0);
}

QTEST_GUILESS_MAIN(TestNegativeStock)
#include "test_negativestock.moc"
