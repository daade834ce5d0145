// The quotation and sales order stores on both engines: save and load, numbering, the
// order made from a quotation, the last quoted price and the deliveries that keep an
// order and its lines.

#include "core/Errors.h"
#include "core/Variants.h"
#include "sales/SalesLineSets.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace sltest;

using Quotes = QList<QPair<QDate, double>>;

class TestSalesStores : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { loginAs(u"amy"_s); }

    void quotationSavesAndLoads();
    void orderSavesAndLoads();
    void firstOfTheMonthInEachTable();
    void orderFromQuotation();
    void lastQuotedPrice_data();
    void lastQuotedPrice();
    void deliveredOrderStays_data();
    void deliveredOrderStays();
    void resaveKeepsDeliveredLines();
    void checkRights_data();
    void checkRights();
};

void TestSalesStores::quotationSavesAndLoads()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // A quotation for client 1 of wares 1 and 3; the second line gets a colour and a unit rate of
    // 12 so that both can be checked after the load.
    RQuot q = slDoc<RQuot>({1, 3}, 1, {2024, 3, 5});
    q.Lines[1].WareColor = u"红"_s;
    q.Lines[1].UnitRate = 12;
    QString msg;
    QVERIFY(TQuotBill::Save(q, msg));

    // Only the id is set: Load fills everything else, including the client, department and
    // salesman names.
    RQuot back;
    back.Id = q.Id;
    QVERIFY(TQuotBill::Load(back));
    QCOMPARE(back.Code, q.Code);
    QCOMPARE(back.OldCode, u"K-1"_s);
    QCOMPARE(back.BizDate, QVariant(QDate(2024, 3, 5)));
    QCOMPARE(back.ClientName, u"甲客"_s);
    QCOMPARE(back.DeptName, u"销售部"_s);
    QCOMPARE(back.SalemanName, u"李四"_s);
    // No limit was set, so it loads as null rather than as a date.
    QVERIFY(VarIsNull(back.TimeLimit));
    // The total is the sum of the line funds: 20 for the first line and 40 for the second.
    QCOMPARE(back.TotalFund, 60.0);
    QCOMPARE(back.Lines.size(), 2);
    QCOMPARE(back.Lines.at(0).WareCode, u"W1"_s);
    QCOMPARE(back.Lines.at(0).WarePartNo, u"1K"_s);
    QCOMPARE(back.Lines.at(1).WareUnit, u"包"_s);
    QCOMPARE(back.Lines.at(1).WareColor, u"红"_s);
    QCOMPARE(back.Lines.at(1).UnitRate, 12.0);
    QCOMPARE(back.Lines.at(1).Fund.toDouble(), 40.0);
}

void TestSalesStores::orderSavesAndLoads()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    ROrder o = slDoc<ROrder>({2}, 2, {2024, 4, 1});
    // A type of −1 is stored as NULL, which the count below checks, and loads with an empty type
    // name.
    o.TypeId = -1;
    o.TimeLimit = QDate(2024, 5, 1);
    o.Lines[0].Discount = 0.9;
    QString msg;
    QVERIFY(TOrderBill::Save(o, msg));
    QCOMPARE(count(t.db(), u"select count(*) from slorderfrm where TypeId is null"_s), 1);

    ROrder back;
    back.Id = o.Id;
    QVERIFY(TOrderBill::Load(back));
    QCOMPARE(back.ClientName, u"乙客"_s);
    QVERIFY(back.TypeName.isEmpty());
    QCOMPARE(back.TimeLimit, QVariant(QDate(2024, 5, 1)));
    QCOMPARE(back.Lines.at(0).Discount.toDouble(), 0.9);
    QCOMPARE(back.Lines.at(0).WareName, u"电容"_s);

    // Setting a real type and saving again brings its name back on the next load.
    back.TypeId = 1;
    QVERIFY(TOrderBill::Save(back, msg));
    QVERIFY(TOrderBill::Load(back));
    QCOMPARE(back.TypeName, u"普通订单"_s);
}

void TestSalesStores::firstOfTheMonthInEachTable()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // The expected first number is CD, then the current year and month as yyMM, then 0001; it
    // follows today's date, not the bill's date.
    const QString first = u"CD"_s + QDate::currentDate().toString(u"yyMM"_s) + u"0001"_s;
    const RQuot q = savedQuot({1});
    const ROrder o = savedOrder({1});
    // Quotations and orders each keep their own count, so both get the first number; a second
    // order gets 0002.
    QCOMPARE(q.Code, first);
    QCOMPARE(o.Code, first);
    QVERIFY(savedOrder({2}).Code.endsWith(u"0002"_s));
}

void TestSalesStores::orderFromQuotation()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    RQuot q = savedQuot({1, 2, 3}, 2);
    q.TimeLimit = QDate(2024, 9, 1);
    ROrder o;
    o.Note = u"留着"_s;
    // o already holds a note, which the conversion leaves alone.
    TOrderBill::MakeFromQuot(q, o);
    // The order is new: no id and no code, type 1, today's date, and no time limit even though the
    // quotation has one.
    QCOMPARE(o.Id, 0);
    QCOMPARE(o.ClientId, QVariant(2));
    QCOMPARE(o.TypeId, QVariant(1));
    QVERIFY(VarIsNull(o.TimeLimit));
    QVERIFY(o.Code.isEmpty());
    QCOMPARE(o.Note, u"留着"_s);
    QCOMPARE(o.BizDate, QVariant(QDate::currentDate()));
    QCOMPARE(o.TotalFund, q.TotalFund);
    QCOMPARE(o.Lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const ROrderdl &l = o.Lines.at(i);
        QCOMPARE(l.dlId, 0);
        QCOMPARE(l.WareId, q.Lines.at(i).WareId);
        QCOMPARE(l.WareCode, q.Lines.at(i).WareCode);
        QCOMPARE(l.Qty, q.Lines.at(i).Qty);
        QCOMPARE(l.Price, q.Lines.at(i).Price);
        QCOMPARE(l.Fund, q.Lines.at(i).Fund);
        // Each line keeps its ware, quantity, price and fund, but gets no line id and a discount
        // of 1.0.
        QCOMPARE(l.Discount.toDouble(), 1.0);
    }
    // The order is new: saving it takes its own number and line ids.
    QString msg;
    QVERIFY(TOrderBill::Save(o, msg));
    QCOMPARE(count(t.db(), u"select count(*) from slorderfrmdl"_s), 3);
    // Saving the order leaves the quotation's own three lines untouched.
    QCOMPARE(count(t.db(), u"select count(*) from slquotfrmdl"_s), 3);
}

void TestSalesStores::lastQuotedPrice_data()
{
    // Quotations of client 1 for ware 1, saved in this order: (date, price).
    QTest::addColumn<Quotes>("quotes");
    QTest::addColumn<int>("client");
    QTest::addColumn<QVariant>("expected");
    const QDate d1(2024, 3, 1), d2(2024, 3, 2);
    // Between two dates the newer one wins, whatever the saving order: 7 from 03-02 beats 9 from
    // 03-01.
    QTest::newRow("newer date wins though stored first")
        << Quotes{{d2, 7}, {d1, 9}} << 1 << QVariant(7.0);
    // On the same date the quotation saved later wins, giving 9.
    QTest::newRow("same date: last stored") << Quotes{{d1, 7}, {d1, 9}} << 1 << QVariant(9.0);
    // Client 2 has a quotation, but only of ware 2, so the price for ware 1 is null.
    QTest::newRow("client never quoted") << Quotes{{d1, 7}} << 2 << Null();
}

void TestSalesStores::lastQuotedPrice()
{
    QFETCH(Quotes, quotes);
    QFETCH(int, client);
    QFETCH(QVariant, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    savedQuot({2}, 2); // another ware quoted to client 2
    for (const auto &[date, price] : quotes) {
        RQuot q = slDoc<RQuot>({1}, 1, date);
        q.Lines[0].Price = price;
        QString msg;
        QVERIFY(TQuotBill::Save(q, msg));
    }
    const QVariant got = TQuotDetails::LastQuotedPrice(client, 1);
    QCOMPARE(VarIsNull(got), VarIsNull(expected));
    if (!VarIsNull(expected))
        QCOMPARE(got.toDouble(), expected.toDouble());
}

void TestSalesStores::deliveredOrderStays_data()
{
    QTest::addColumn<QList<int>>("sales"); // sale ids delivering the order's second line
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("line");
    QTest::newRow("not delivered") << QList<int>{} << QString() << QString();
    // Each sale has to go before the order can: both are named.
    QTest::newRow("delivered twice: both sales are named")
        << QList<int>{3, 4}
        << u"发货单XS3, XS4已经引用本订单明细,不允许删除,除非先删除相应的发货单记录."_s
        << u"发货单XS3, XS4已引用此订单记录,不能删除; 除非先删除发货单上的记录\r\n"_s;
}

void TestSalesStores::deliveredOrderStays()
{
    QFETCH(QList<int>, sales);
    QFETCH(QString, whole);
    QFETCH(QString, line);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const ROrder o = savedOrder({1, 2});
    // Each sale, under the given id, delivers 1 at rate 1 of the second line only.
    for (int id : sales)
        addSale(t.db(), id, 1, {2024, 3, 6}, o.Lines.at(1).dlId, 1, 1);
    QString msg;
    // CanDelete returns true only when there are no deliveries, and its message then stays empty.
    QCOMPARE(TOrderBill::CanDelete(o, msg), whole.isEmpty());
    QCOMPARE(msg, whole);

    TOrderdlSet set;
    // Loading the lines leaves the cursor on the first line.
    set.SetAsDatas(o.Lines);
    QVERIFY(set.CanDeleteLine(msg)); // the first line is not delivered
    QVERIFY(msg.isEmpty());
    set.Next();
    // The delivered second line may not be deleted; the message names every sale that points at
    // it.
    QCOMPARE(set.CanDeleteLine(msg), line.isEmpty());
    QCOMPARE(msg, line);
    // A line never saved may always go.
    set.Append();
    QVERIFY(set.CanDeleteLine(msg));
}

void TestSalesStores::resaveKeepsDeliveredLines()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    ROrder o = savedOrder({1, 2});
    const int delivered = o.Lines.at(0).dlId;
    addSale(t.db(), 1, 1, {2024, 3, 6}, delivered, 1, 1);
    // The window's lines round trip through the line set between two saves.
    TOrderdlSet set;
    set.SetAsDatas(o.Lines);
    o.Lines = set.AsDatas();
    // A third line, for ware 3, is added before the first save.
    o.Lines << slLine<ROrderdl>(3, 1, 1);
    QString msg;
    QVERIFY(TOrderBill::Save(o, msg));
    set.SetAsDatas(o.Lines);
    o.Lines = set.AsDatas();
    // The delivered line's quantity changes for the second save.
    o.Lines[0].Qty = 9.0;
    QVERIFY(TOrderBill::Save(o, msg));
    // The delivered line keeps its id and is updated in place: three lines remain and its quantity
    // is 9.
    QCOMPARE(o.Lines.at(0).dlId, delivered);
    QCOMPARE(count(t.db(), u"select count(*) from slorderfrmdl"_s), 3);
    QCOMPARE(count(t.db(), u"select Qty from slorderfrmdl where dlId=%1"_s.arg(delivered)), 9);
}

void TestSalesStores::checkRights_data()
{
    QTest::addColumn<bool>("order");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("allowed");
    // Rights are a comma-bracketed list of codes: 58 lets a quotation be checked, 1055 an order.
    QTest::newRow("quotation with 58") << false << u",58,"_s << true;
    QTest::newRow("quotation with 1055 only") << false << u",1055,"_s << false;
    QTest::newRow("order with 1055") << true << u",1055,"_s << true;
    QTest::newRow("order with 58 only") << true << u",58,"_s << false;
}

void TestSalesStores::checkRights()
{
    QFETCH(bool, order);
    QFETCH(QString, rights);
    QFETCH(bool, allowed);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    RQuot q = savedQuot({1});
    ROrder o = savedOrder({1});
    // Rights change only after both bills are saved, so the saves themselves do not depend on
    // them.
    CurrentOperator().Rights = rights;
    auto toggle = [&] { return order ? TOrderBill::ToggleCheck(o) : TQuotBill::ToggleCheck(q); };
    if (!allowed) {
        // Without the right, ToggleCheck throws EAbort instead of returning.
        QVERIFY_THROWS_EXCEPTION(EAbort, toggle());
        return;
    }
    QVERIFY(toggle());
    const QString table = order ? u"slorderfrm"_s : u"slquotfrm"_s;
    // Checking stamps the operator's name into Checkman.
    QCOMPARE(count(t.db(), u"select count(*) from %1 where Checkman='amy'"_s.arg(table)), 1);
    QString msg;
    // A checked bill cannot be deleted.
    QVERIFY(order ? !TOrderBill::Delete(o, msg) : !TQuotBill::Delete(q, msg));
    // A second toggle unchecks the bill, after which the delete goes through.
    QVERIFY(toggle());
    QVERIFY(order ? TOrderBill::Delete(o, msg) : TQuotBill::Delete(q, msg));
}

QTEST_GUILESS_MAIN(TestSalesStores)
#include "test_sales_stores.moc"
