// What sales deliver of an order line, whoever saves them: beyond the line only as the clerk
// agreed (at no more delivered by the others than when asked), never returned below nothing;
// counted in base units; on both engines.

#include "core/Variants.h"
#include "sales/OrderDelivery.h"
#include "tests/sales/SalesFixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace sltest;

namespace {

// An order of client 1: 4 of ware 1 at 10.00; its line's id.
int addOrder(ROrder &o)
{
    o = slDoc<ROrder>({1}, 1, {2024, 3, 5});
    o.TypeId = 1;
    o.Lines[0].Qty = 4.0;
    o.Lines[0].Fund = 40.0;
    o.Lines[0].Discount = 1.0;
    o.TotalFund = 40.0;
    QString msg;
    if (!TOrderBill::Save(o, msg))
        qFatal("order fixture: %s", qPrintable(msg));
    return o.Lines[0].dlId;
}

// A sale of the order line: a return (type 2) for a negative quantity, in a unit of `rate`.
RSale saleOf(int ordl, double signedQty, double rate = 1)
{
    RSale s;
    s.BizDate = QDate(2024, 3, 6);
    s.ClientId = 1;
    s.DeptId = 1;
    s.SalemanId = 1;
    s.TypeId = signedQty < 0 ? 2 : 1;
    s.Billman = CurrentOperator().LoginId;
    RSaledl l = slLine<RSaledl>(1, std::abs(signedQty), 10.0, rate);
    l.Discount = 1.0;
    l.OrdlId = ordl;
    s.Lines << l;
    s.TotalFund = l.Fund.toDouble();
    return s;
}

// Saved as a clerk who agreed to whatever it delivers beyond the order.
RSale savedAgreed(RSale s, TDatabase *db = nullptr)
{
    s.OverAccepted = AcceptedOverDeliveries(OverDeliveries(s, db));
    QString msg;
    if (!TSaleBill::Save(s, msg, {}, nullptr, db))
        qFatal("sale fixture: %s", qPrintable(msg));
    return s;
}

RSale loaded(int id)
{
    RSale s;
    s.Id = id;
    if (!TSaleBill::Load(s))
        qFatal("sale %d not loaded", id);
    return s;
}

// What the sales delivered of the order line in base units, as the fulfilment counts it.
double delivered(TDatabase &db, int ordl)
{
    return VarToFloat(db.FirstValue(
        u"select sum(d.Qty*d.UnitRate*t.Sign) from saledl d inner join sale m on "
        "m.Id=d.MastId inner join saletype t on t.Id=m.TypeId where d.OrdlId=:Line"_s,
        {DBParam(u"Line"_s, ordl)}));
}

} // namespace

class TestOrderDeliveries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { loginAs(u"amy"_s); }
    void deliveredByEveryRoad_data();
    void deliveredByEveryRoad();
};

// Sales saved before (a negative one a return), then one road: a new sale (from the picker,
// its line in a unit of `rate`), a copy of the last sale, a generation of what is open, a
// change of the first sale's quantity or type, its delete, or the last one saved again.
// `agreed`: what the clerk saw the others had delivered when saying yes (none: not asked or
// not agreed). `meanwhile`: what another clerk saves between the question and the save.
void TestOrderDeliveries::deliveredByEveryRoad_data()
{
    QTest::addColumn<QList<double>>("before");
    QTest::addColumn<QString>("road");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QVariant>("agreed");
    QTest::addColumn<double>("meanwhile");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<double>("deliveredAfter");
    QTest::addColumn<QString>("told");
    const QVariant none;
    // %1 the order's number.
    const auto over = [](int done, int open, int adding) {
        return u"明细第 1 行 (订单 %1, 电阻): 订单 4, 已发 %2, 待发 %3, 本单发货 %4"_s.arg(
            u"%1"_s, QString::number(done), QString::number(open), QString::number(adding));
    };
    const QString below = u"退回的数量不能多于已发的数量"_s;
    QTest::newRow("picked within the rest")
        << QList<double>{} << u"new"_s << 4.0 << 1.0 << none << 0.0 << true << 4.0 << QString();
    QTest::newRow("picked beyond the rest")
        << QList<double>{3} << u"new"_s << 4.0 << 1.0 << none << 0.0 << false << 3.0
        << over(3, 1, 4);
    QTest::newRow("picked beyond in a larger unit")
        << QList<double>{3} << u"new"_s << 1.0 << 2.0 << none << 0.0 << false << 3.0
        << over(3, 1, 2);
    QTest::newRow("picked beyond the rest, agreed") << QList<double>{3} << u"new"_s << 4.0 << 1.0
                                                    << QVariant(3.0) << 0.0 << true << 7.0
                                                    << QString();
    QTest::newRow("copy of a sale in full")
        << QList<double>{4} << u"copy"_s << 0.0 << 1.0 << none << 0.0 << false << 4.0
        << over(4, 0, 4);
    QTest::newRow("copy of a sale in full, agreed") << QList<double>{4} << u"copy"_s << 0.0 << 1.0
                                                    << QVariant(4.0) << 0.0 << true << 8.0
                                                    << QString();
    QTest::newRow("generated, another clerk delivers meanwhile")
        << QList<double>{1} << u"generated"_s << 0.0 << 1.0 << none << 2.0 << false << 3.0
        << over(3, 1, 3);
    QTest::newRow("agreed, another clerk delivers meanwhile")
        << QList<double>{3} << u"new"_s << 4.0 << 1.0 << QVariant(3.0) << 1.0 << false << 4.0
        << over(4, 0, 4);
    QTest::newRow("return within what went")
        << QList<double>{4} << u"new"_s << -3.0 << 1.0 << none << 0.0 << true << 1.0 << QString();
    QTest::newRow("return beyond what went")
        << QList<double>{2} << u"new"_s << -3.0 << 1.0 << none << 0.0 << false << 2.0 << below;
    QTest::newRow("sale lowered under its return")
        << QList<double>{4, -4} << u"change"_s << 2.0 << 1.0 << none << 0.0 << false << 0.0
        << below;
    QTest::newRow("sale lowered, nothing returned")
        << QList<double>{4} << u"change"_s << 2.0 << 1.0 << none << 0.0 << true << 2.0
        << QString();
    QTest::newRow("sale turned into a return")
        << QList<double>{4} << u"retype"_s << 0.0 << 1.0 << none << 0.0 << false << 4.0 << below;
    QTest::newRow("sale deleted under its return")
        << QList<double>{4, -3} << u"delete"_s << 0.0 << 1.0 << none << 0.0 << false << 1.0
        << below;
    QTest::newRow("agreed over-delivery saved again")
        << QList<double>{4, 2} << u"resave"_s << 0.0 << 1.0 << none << 0.0 << true << 6.0
        << QString();
}

void TestOrderDeliveries::deliveredByEveryRoad()
{
    QFETCH(QList<double>, before);
    QFETCH(QString, road);
    QFETCH(double, qty);
    QFETCH(double, rate);
    QFETCH(QVariant, agreed);
    QFETCH(double, meanwhile);
    QFETCH(bool, stored);
    QFETCH(double, deliveredAfter);
    QFETCH(QString, told);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    ROrder order;
    const int ordl = addOrder(order);
    QList<int> ids;
    for (double q : before)
        ids << savedAgreed(saleOf(ordl, q)).Id;

    QString msg;
    bool ok = false;
    if (road == u"delete"_s) {
        ok = TSaleBill::Delete(loaded(ids.first()), msg);
    } else {
        RSale s;
        if (road == u"new"_s) {
            s = saleOf(ordl, qty, rate);
        } else if (road == u"copy"_s) {
            // As 复制 makes it: a new bill of the same lines, links kept.
            s = loaded(ids.last());
            s.Id = 0;
            s.Code.clear();
            for (RSaledl &l : s.Lines)
                l.dlId = 0;
        } else if (road == u"generated"_s) {
            ROrder o;
            o.Id = order.Id;
            QVERIFY(TOrderBill::Load(o));
            s.BizDate = QDate(2024, 3, 7);
            s.Billman = CurrentOperator().LoginId;
            TSaleBill::MakeFromOrder(o, s);
        } else if (road == u"change"_s) {
            s = loaded(ids.first());
            s.Lines[0].Qty = qty;
            s.Lines[0].Fund = qty * 10;
            s.TotalFund = qty * 10;
        } else if (road == u"retype"_s) {
            s = loaded(ids.first());
            s.TypeId = 2;
        } else {
            s = loaded(ids.last());
            s.Note = u"再存"_s;
        }
        if (agreed.isValid())
            s.OverAccepted.insert(ordl, agreed.toDouble());
        if (meanwhile != 0) {
            const auto other = t.secondConnection();
            savedAgreed(saleOf(ordl, meanwhile), other.get());
        }
        ok = TSaleBill::Save(s, msg);
    }
    QVERIFY2(ok == stored, qPrintable(msg));
    if (!told.isEmpty())
        QVERIFY2(msg.contains(told.contains(u"%1"_s) ? told.arg(order.Code) : told),
                 qPrintable(msg));
    QCOMPARE(delivered(t.db(), ordl), deliveredAfter);
}

QTEST_MAIN(TestOrderDeliveries)
#include "test_order_deliveries.moc"
