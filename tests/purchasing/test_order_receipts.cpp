// What receipts receive of an order line, whoever saves them: beyond the line only as the
// clerk agreed (at no more received by the others than when asked), never returned below
// nothing; on both engines.

#include "core/Variants.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderReceipts.h"
#include "tests/purchasing/PurchaseFixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace purtest;

namespace {

constexpr int kOrderLine = 11;

// Order OD1 of supplier 1: 4 of ware 1 at 2.00.
void addOrder(TDatabase &db)
{
    addMasterRows(db);
    for (const QString &sql :
         {u"insert into buordertype(Id, Name) values (1, '常规')"_s,
          u"insert into buorderfrm(Id, Code, TypeId, SupplierId, DeptId, BuymanId, BizDate, "
          "TaxRate, TotalFund, Billman) values (1, 'OD1', 1, 1, 1, 1, '2024-03-01', 0, 8, 'amy')"_s,
          u"insert into buorderfrmdl(dlId, MastId, WareId, Qty, Price, Discount, Fund) values "
          "(11, 1, 1, 4, 2, 1, 8)"_s})
        db.ExecSQL(sql);
}

// A receipt of the order line: a return (type 2) for a negative quantity.
RBuy receiptOf(double signedQty)
{
    RBuy b = receipt({}, signedQty < 0 ? 2 : 1);
    RBuydl l = buyLine(1, std::abs(signedQty), 2.0);
    l.OrdlId = kOrderLine;
    b.Lines << l;
    return b;
}

// Saved as a clerk who agreed to whatever it receives beyond the order.
RBuy savedAgreed(RBuy b, TDatabase *db = nullptr)
{
    b.OverAccepted = AcceptedOverReceipts(OverReceipts(b, db));
    QString msg;
    if (!TBuyBill2::Save(b, msg, {}, nullptr, db))
        qFatal("receipt fixture: %s", qPrintable(msg));
    return b;
}

RBuy loaded(int id)
{
    RBuy b;
    b.Id = id;
    if (!TBuyBill2::Load(b))
        qFatal("receipt %d not loaded", id);
    return b;
}

// What the receipts received of the order line, as the tracking counts it.
double received(TDatabase &db)
{
    return VarToFloat(db.FirstValue(
        u"select sum(d.Qty*t.Sign) from buydl d inner join buy m on m.Id=d.MastId inner join "
        "buytype t on t.Id=m.TypeId where d.OrdlId=:Line"_s,
        {DBParam(u"Line"_s, kOrderLine)}));
}

} // namespace

class TestOrderReceipts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { loginAs(u"amy"_s); }
    void receivedByEveryRoad_data();
    void receivedByEveryRoad();
};

// Receipts saved before (a negative one a return), then one road: a new receipt (from the
// picker), a copy of the last receipt, a generation of what is open, a change of the first
// receipt's quantity or type, its delete, or the last one saved again. `agreed`: what the
// clerk saw the others had received when saying yes (none: not asked or not agreed).
// `meanwhile`: what another clerk saves between the question and the save.
void TestOrderReceipts::receivedByEveryRoad_data()
{
    QTest::addColumn<QList<double>>("before");
    QTest::addColumn<QString>("road");
    QTest::addColumn<double>("qty");
    QTest::addColumn<QVariant>("agreed");
    QTest::addColumn<double>("meanwhile");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<double>("receivedAfter");
    QTest::addColumn<QString>("told");
    const QVariant none;
    const QString over = u"明细第 1 行 (订单 OD1, 电阻): 订单 4, 已到 %1, 未到 %2, 本单收货 %3"_s;
    const QString below = u"退回的数量不能多于已到的数量"_s;
    QTest::newRow("picked within the rest")
        << QList<double>{} << u"new"_s << 4.0 << none << 0.0 << true << 4.0 << QString();
    QTest::newRow("picked beyond the rest") << QList<double>{3} << u"new"_s << 4.0 << none << 0.0
                                            << false << 3.0 << over.arg(3).arg(1).arg(4);
    QTest::newRow("picked beyond the rest, agreed")
        << QList<double>{3} << u"new"_s << 4.0 << QVariant(3.0) << 0.0 << true << 7.0 << QString();
    QTest::newRow("copy of a receipt in full") << QList<double>{4} << u"copy"_s << 0.0 << none
                                               << 0.0 << false << 4.0 << over.arg(4).arg(0).arg(4);
    QTest::newRow("copy of a receipt in full, agreed")
        << QList<double>{4} << u"copy"_s << 0.0 << QVariant(4.0) << 0.0 << true << 8.0 << QString();
    QTest::newRow("generated, another clerk receives meanwhile")
        << QList<double>{1} << u"generated"_s << 0.0 << none << 2.0 << false << 3.0
        << over.arg(3).arg(1).arg(3);
    QTest::newRow("agreed, another clerk receives meanwhile")
        << QList<double>{3} << u"new"_s << 4.0 << QVariant(3.0) << 1.0 << false << 4.0
        << over.arg(4).arg(0).arg(4);
    QTest::newRow("return within what came")
        << QList<double>{4} << u"new"_s << -3.0 << none << 0.0 << true << 1.0 << QString();
    QTest::newRow("return beyond what came")
        << QList<double>{2} << u"new"_s << -3.0 << none << 0.0 << false << 2.0 << below;
    QTest::newRow("receipt lowered under its return")
        << QList<double>{4, -4} << u"change"_s << 2.0 << none << 0.0 << false << 0.0 << below;
    QTest::newRow("receipt lowered, nothing returned")
        << QList<double>{4} << u"change"_s << 2.0 << none << 0.0 << true << 2.0 << QString();
    QTest::newRow("receipt turned into a return")
        << QList<double>{4} << u"retype"_s << 0.0 << none << 0.0 << false << 4.0 << below;
    QTest::newRow("receipt deleted under its return")
        << QList<double>{4, -3} << u"delete"_s << 0.0 << none << 0.0 << false << 1.0 << below;
    QTest::newRow("agreed over-receipt saved again")
        << QList<double>{4, 2} << u"resave"_s << 0.0 << none << 0.0 << true << 6.0 << QString();
}

void TestOrderReceipts::receivedByEveryRoad()
{
    QFETCH(QList<double>, before);
    QFETCH(QString, road);
    QFETCH(double, qty);
    QFETCH(QVariant, agreed);
    QFETCH(double, meanwhile);
    QFETCH(bool, stored);
    QFETCH(double, receivedAfter);
    QFETCH(QString, told);
    ZD_FRESH_SCHEMA_DB(t);
    addOrder(t.db());
    QList<int> ids;
    for (double q : before)
        ids << savedAgreed(receiptOf(q)).Id;

    QString msg;
    bool ok = false;
    if (road == u"delete"_s) {
        ok = TBuyBill2::Delete(loaded(ids.first()), msg);
    } else {
        RBuy b;
        if (road == u"new"_s) {
            b = receiptOf(qty);
        } else if (road == u"copy"_s) {
            // As 复制 makes it: a new bill of the same lines, links kept.
            b = loaded(ids.last());
            b.Id = 0;
            b.Code.clear();
            for (RBuydl &l : b.Lines)
                l.dlId = 0;
        } else if (road == u"generated"_s) {
            RbuOrder order;
            order.Id = 1;
            QVERIFY(TOrderBill2::Load(order));
            TBuyBill2::MakeFromOrder(order, b);
            b.BuymanId = 1;
        } else if (road == u"change"_s) {
            b = loaded(ids.first());
            b.Lines[0].Qty = qty;
            b.Lines[0].Fund = qty * 2;
        } else if (road == u"retype"_s) {
            b = loaded(ids.first());
            b.TypeId = 2;
        } else {
            b = loaded(ids.last());
            b.Note = u"再存"_s;
        }
        if (agreed.isValid())
            b.OverAccepted.insert(kOrderLine, agreed.toDouble());
        if (meanwhile != 0) {
            const auto other = t.secondConnection();
            savedAgreed(receiptOf(meanwhile), other.get());
        }
        ok = TBuyBill2::Save(b, msg);
    }
    QVERIFY2(ok == stored, qPrintable(msg));
    if (!told.isEmpty())
        QVERIFY2(msg.contains(told), qPrintable(msg));
    QCOMPARE(received(t.db()), receivedAfter);
}

QTEST_MAIN(TestOrderReceipts)
#include "test_order_receipts.moc"
