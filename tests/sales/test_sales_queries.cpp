// The quotation and order lists under their criteria and the fulfilment of order lines,
// on both engines.

#include "core/Variants.h"
#include "sales/SalesQueries.h"
#include "tests/sales/SalesFixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace sltest;

namespace {

// One sale line delivering the order line under test; the amount it counts is qty × rate, so 2
// boxes at rate 12 count as 24.
struct Delivery
{
    double qty, rate;
    int type; // 1 delivery, 2 return
};
using Deliveries = QList<Delivery>;

// The codes of the rows in order.
QStringList codes(TDataSet &set)
{
    QStringList out;
    // Rewinds before reading, so the list holds every row wherever the cursor was; the cursor is
    // left at Eof.
    set.First();
    while (!set.Eof()) {
        out << set.FieldByName(u"Code"_s)->AsString();
        set.Next();
    }
    return out;
}

} // namespace

// Registers the list type so QTest::addColumn and QFETCH can carry it in data rows.
Q_DECLARE_METATYPE(Deliveries)

class TestSalesQueries : public QObject
{
    Q_OBJECT

private slots:
    // Each test runs once for every engine row this adds.
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { loginAs(u"amy"_s); }

    void fulfilment_data();
    void fulfilment();
    void allLinesInOrder();
    void quotationList_data();
    void quotationList();
    void orderList_data();
    void orderList();
};

void TestSalesQueries::fulfilment_data()
{
    QTest::addColumn<Deliveries>("sales");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QVariant>("complete");
    QTest::addColumn<double>("residual");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("open"); // listed by the open-lines filter
    // The order line is 10 at rate 12, 120 in all: 60 pieces at rate 1 plus 2 boxes at rate 12
    // deliver 60 + 24 = 84, leaving 120 − 84 = 36.
    const Delivery pieces{60, 1, 1}, boxes{2, 12, 1};
    QTest::newRow("pieces and boxes")
        << Deliveries{pieces, boxes} << false << QVariant(84.0) << 36.0 << QString() << true;
    // A return (type 2) of 5 at rate 1 subtracts: 84 − 5 = 79 delivered, 41 left.
    QTest::newRow("a return lowers the delivered") << Deliveries{pieces, boxes, {5, 1, 2}} << false
                                                   << QVariant(79.0) << 41.0 << QString() << true;
    // With no sale the delivered quantity is null rather than 0, and all 120 is left.
    QTest::newRow("never delivered")
        << Deliveries{} << false << Null() << 120.0 << QString() << true;
    // A stopped line with 60 left is flagged 中止 and no longer counts as open.
    QTest::newRow("stopped with residual")
        << Deliveries{pieces} << true << QVariant(60.0) << 60.0 << u"中止"_s << false;
    // 10 × 12 = 120 meets the order exactly, so the flag is √ even though the line was also
    // stopped.
    QTest::newRow("done and stopped")
        << Deliveries{{10, 12, 1}} << true << QVariant(120.0) << 0.0 << u"√"_s << false;
    // 11 × 12 = 132 over-delivers: the residual goes negative (120 − 132 = −12), the flag is √ and
    // the line is not open.
    QTest::newRow("over-delivered")
        << Deliveries{{11, 12, 1}} << false << QVariant(132.0) << -12.0 << u"√"_s << false;
}

void TestSalesQueries::fulfilment()
{
    QFETCH(Deliveries, sales);
    QFETCH(bool, stopped);
    QFETCH(QVariant, complete);
    QFETCH(double, residual);
    QFETCH(QString, flag);
    QFETCH(bool, open);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // One order for client 1 dated 2024-03-05; its single line is replaced next.
    ROrder o = slDoc<ROrder>({1}, 1, {2024, 3, 5});
    o.Lines[0] = slLine<ROrderdl>(1, 10, 3, 12);
    // Half discount: the fund checked below is 10 × 3 × 0.5 = 15.
    o.Lines[0].Discount = 0.5;
    QString msg;
    QVERIFY(TOrderBill::Save(o, msg));
    // Save fills in the line id, which the sales and the stop row point at.
    const int line = o.Lines.at(0).dlId;
    // Sale i gets id i + 1 and date 2024-03-(10 + i), so the last send date is 2024-03-(9 +
    // count).
    for (int i = 0; i < sales.size(); ++i)
        addSale(t.db(), i + 1, sales.at(i).type, QDate(2024, 3, 10 + i), line, sales.at(i).qty,
                sales.at(i).rate);
    // A slordercom row naming the line is what marks it as stopped.
    if (stopped)
        t.db().ExecSQL(u"insert into slordercom(OrdlId) values (%1)"_s.arg(line));

    TOrderWhere where;
    TOrderProgress p;
    // Empty criteria: the one order line is listed whatever its state.
    p.Execute(where);
    QCOMPARE(p.RecordCount(), 1);
    const ROrderProgress r = p.AsData();
    QCOMPARE(r.OrderdlId, line);
    QCOMPARE(r.OrderQty.toDouble(), 120.0);
    // Nullness is compared on its own because a null quantity and 0 both convert to 0.0.
    QCOMPARE(VarIsNull(r.CompleteQty), VarIsNull(complete));
    QCOMPARE(r.CompleteQty.toDouble(), complete.toDouble());
    QCOMPARE(r.ResidualQty.toDouble(), residual);
    // The last send date is null exactly when the line has no sale.
    QCOMPARE(VarIsNull(p.FieldByName(u"LastSendDate"_s)->AsVariant()), sales.isEmpty());
    if (!sales.isEmpty())
        QCOMPARE(p.FieldByName(u"LastSendDate"_s)->AsVariant().toDate(),
                 QDate(2024, 3, 9 + int(sales.size())));
    QCOMPARE(p.FieldByName(u"ComFlag"_s)->AsString(), flag);
    QCOMPARE(r.Fund.toDouble(), 15.0); // in the line's unit, after discount

    where.Edit();
    where.UnFinishedFld()->SetAsBoolean(true);
    // With only unfinished lines asked for, stopped, fully delivered and over-delivered lines drop
    // out, as the open column says.
    p.Execute(where);
    QCOMPARE(p.RecordCount(), open ? 1 : 0);
}

void TestSalesQueries::allLinesInOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // Two orders for client 1 with two lines each, and one for client 2 that the client criterion
    // leaves out.
    const ROrder a = savedOrder({2, 1}, 1);
    savedOrder({3}, 2);
    const ROrder c = savedOrder({3, 1}, 1);
    // The first line of the first order is fully delivered: only the open filter drops it.
    addSale(t.db(), 1, 1, {2024, 3, 6}, a.Lines.at(0).dlId, 2, 1);

    TOrderWhere where;
    where.ClientIdFld()->SetAsInteger(1);
    TOrderProgress p;
    QList<QPair<int, int>> progress;
    // The callback records each (count, position) report; with four rows it fires four times, the
    // last at (4, 4).
    p.OnProgress = [&](int count, int position) { progress << qMakePair(count, position); };
    p.Execute(where);
    QList<int> lines;
    for (p.First(); !p.Eof(); p.Next())
        lines << p.FieldByName(u"OrderdlId"_s)->AsInteger();
    // Lines come back order by order and, within an order, in line order.
    QCOMPARE(lines, (QList<int>{a.Lines.at(0).dlId, a.Lines.at(1).dlId, c.Lines.at(0).dlId,
                                c.Lines.at(1).dlId}));
    QCOMPARE(progress.size(), 4);
    QCOMPARE(progress.last(), qMakePair(4, 4));

    where.Edit();
    where.UnFinishedFld()->SetAsBoolean(true);
    where.WareClassIdFld()->SetAsString(u"01"_s);
    progress.clear();
    p.Execute(where);
    QCOMPARE(p.RecordCount(), 2);
    // The first row kept is the first order's second line, since its first line is delivered in
    // full.
    QCOMPARE(p.AsData().OrderdlId, a.Lines.at(1).dlId);
    // The last report is expected at (3, 2), not at the number of rows kept.
    QCOMPARE(progress.last(), qMakePair(3, 2));
}

void TestSalesQueries::quotationList_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("also"); // a second criterion, "field=value"
    QTest::addColumn<QStringList>("expected");
    // Q1: client 1, 3-05, wares 1 and 2, "O'Brien"; Q2: client 2, 3-06, ware 1, "50%";
    // Q3: client 1, 3-07, ware 3, "BigDeal".
    const QStringList all{u"Q1"_s, u"Q2"_s, u"Q3"_s};
    QTest::newRow("nothing set") << QString() << QVariant() << QString() << all;
    QTest::newRow("client") << u"ClientId"_s << QVariant(1) << QString()
                            << QStringList{u"Q1"_s, u"Q3"_s};
    QTest::newRow("ware alone") << u"WareCodeX"_s << QVariant(u"W1"_s) << QString()
                                << QStringList{u"Q1"_s, u"Q2"_s};
    // Lower-case w1 still matches W1, so the ware code is compared without case; with client 2
    // only Q2 is left.
    QTest::newRow("ware and client")
        << u"WareCodeX"_s << QVariant(u"w1"_s) << u"ClientId=2"_s << QStringList{u"Q2"_s};
    // The category criterion matches by code prefix; only Q3's ware is expected under 02.
    QTest::newRow("category prefix")
        << u"WarecataCode"_s << QVariant(u"02"_s) << QString() << QStringList{u"Q3"_s};
    // Begin and end on the same day keep only that day's bill, so the end date is inclusive.
    QTest::newRow("one day") << u"BeginDate"_s << QVariant(QDate(2024, 3, 6))
                             << u"EndDate=2024-03-06"_s << QStringList{u"Q2"_s};
    // o'b matches O'Brien as a case-insensitive part of the number; the quote in the criterion
    // must not break the query.
    QTest::newRow("own number with a quote")
        << u"BillCode"_s << QVariant(u"o'b"_s) << QString() << QStringList{u"Q1"_s};
    // As in every document list, a typed % is a wild card.
    QTest::newRow("percent sign") << u"BillCode"_s << QVariant(u"50%"_s) << QString()
                                  << QStringList{u"Q2"_s, u"Q3"_s};
    // The underscore matches any one character, here the quote in O'Brien.
    QTest::newRow("underscore") << u"BillCode"_s << QVariant(u"o_b"_s) << QString()
                                << QStringList{u"Q1"_s};
    // The note is matched without regard to case.
    QTest::newRow("note in another case")
        << u"Note"_s << QVariant(u"bigdeal"_s) << QString() << QStringList{u"Q3"_s};
    QTest::newRow("by id") << u"BillId"_s << QVariant(2) << QString() << QStringList{u"Q2"_s};
}

void TestSalesQueries::quotationList()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, also);
    QFETCH(QStringList, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // The three quotations of the comment above, each saved through TQuotBill::Save.
    const struct
    {
        QList<int> wares;
        int client;
        QDate date;
        QString oldCode, note;
    } quotes[] = {{{1, 2}, 1, {2024, 3, 5}, u"O'Brien"_s, u"普通"_s},
                  {{1}, 2, {2024, 3, 6}, u"50%"_s, u"普通"_s},
                  {{3}, 1, {2024, 3, 7}, u"500"_s, u"BigDeal"_s}};
    int n = 0;
    for (const auto &q : quotes) {
        RQuot doc = slDoc<RQuot>(q.wares, q.client, q.date);
        doc.OldCode = q.oldCode;
        doc.Note = q.note;
        QString msg;
        QVERIFY(TQuotBill::Save(doc, msg));
        // Renames each quotation Q1, Q2, Q3 by id, which holds because a fresh schema numbers the
        // new rows 1, 2, 3.
        t.db().ExecSQL(u"update slquotfrm set Code='Q%1' where Id=%1"_s.arg(++n));
    }
    TQuotWhere where;
    if (!field.isEmpty())
        where.Fld(qPrintable(field))->SetAsVariant(value);
    if (!also.isEmpty()) {
        // The second criterion is split at = into a field name and a string value.
        const QStringList kv = also.split(u'=');
        where.Fld(qPrintable(kv.at(0)))->SetAsString(kv.at(1));
    }
    TQuotSet list;
    // Query returns the number of rows it found.
    QCOMPARE(list.Query(&where), int(expected.size()));
    QCOMPARE(codes(list), expected);
    // Cleared criteria list everything again.
    where.Clear();
    list.Query(&where);
    QCOMPARE(list.RecordCount(), 3);
    // With no criteria object Query lists nothing and returns 0.
    QCOMPARE(list.Query(nullptr), 0);
}

void TestSalesQueries::orderList_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("expected");
    // O1: 3-05, limit 4-01, type 1, wares 1 and 2, "O'Neil"; O2: 3-06, no limit, no type,
    // ware 3, "o'neil-2"; O3: 3-07, limit 5-01, type 1, ware 2, "x".
    QTest::newRow("nothing set") << QString() << QVariant()
                                 << QStringList{u"O1"_s, u"O2"_s, u"O3"_s};
    // O1's limit 2024-04-01 falls on or before 04-15, O3's 05-01 falls after it, and O2, with no
    // limit, never matches.
    QTest::newRow("delivery limit")
        << u"TimeLimit"_s << QVariant(QDate(2024, 4, 15)) << QStringList{u"O1"_s};
    QTest::newRow("type") << u"TypeId"_s << QVariant(1) << QStringList{u"O1"_s, u"O3"_s};
    QTest::newRow("ware") << u"WareId"_s << QVariant(2) << QStringList{u"O1"_s, u"O3"_s};
    // O'NEIL matches both O'Neil and o'neil-2, as a case-insensitive part of the own number with
    // the quote included.
    QTest::newRow("own number, quote and case")
        << u"UserCode"_s << QVariant(u"O'NEIL"_s) << QStringList{u"O1"_s, u"O2"_s};
    QTest::newRow("ware name") << u"WareNameX"_s << QVariant(u"螺"_s) << QStringList{u"O2"_s};
    QTest::newRow("by id") << u"BillId"_s << QVariant(3) << QStringList{u"O3"_s};
}

void TestSalesQueries::orderList()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QStringList, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const struct
    {
        QList<int> wares;
        QDate date;
        QVariant limit, type;
        QString oldCode;
    } orders[] = {{{1, 2}, {2024, 3, 5}, QDate(2024, 4, 1), 1, u"O'Neil"_s},
                  {{3}, {2024, 3, 6}, Null(), Null(), u"o'neil-2"_s},
                  {{2}, {2024, 3, 7}, QDate(2024, 5, 1), 1, u"x"_s}};
    int n = 0;
    // Orders O1 to O3 of the comment above, all for client 1; Null() leaves the limit and type
    // empty.
    for (const auto &o : orders) {
        ROrder doc = slDoc<ROrder>(o.wares, 1, o.date);
        doc.TimeLimit = o.limit;
        doc.TypeId = o.type;
        doc.OldCode = o.oldCode;
        QString msg;
        QVERIFY(TOrderBill::Save(doc, msg));
        t.db().ExecSQL(u"update slorderfrm set Code='O%1' where Id=%1"_s.arg(++n));
    }
    TOrderWhere where;
    if (!field.isEmpty())
        where.Fld(qPrintable(field))->SetAsVariant(value);
    TOrderSet list;
    QCOMPARE(list.Query(where), int(expected.size()));
    QCOMPARE(codes(list), expected);

    // OpenById loads a single order by id; an id with no row returns false.
    QVERIFY(list.OpenById(2));
    QCOMPARE(list.AsData().Id, 2);
    QCOMPARE(list.AsData().Code, u"O2"_s);
    QVERIFY(!list.OpenById(9));
}

QTEST_GUILESS_MAIN(TestSalesQueries)
#include "test_sales_queries.moc"
