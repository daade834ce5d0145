// The rest of a source line proposed for delivery: in which unit, at which price, and that
// delivering it closes the line with its amount to the cent.
#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/docs/LineRest.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestLineRest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ResetDisplaySettings(); }
    void rest_data();
    void rest();
};

void TestLineRest::rest_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("delivered");       // base units
    QTest::addColumn<double>("deliveredAmount"); // money
    QTest::addColumn<int>("deliveries");
    QTest::addColumn<bool>("keepsDiscount");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("packed");
    QTest::addColumn<double>("restQty");
    QTest::addColumn<double>("amount");

    // A box of 3 at 30.00; pieces delivered at 10.00 each.
    for (const int d : {2, 8}) {
        const QString g = u" (%1 decimals)"_s.arg(d);
        QTest::newRow(qPrintable(u"two pieces owed of a box"_s + g))
            << d << 1.0 << 3.0 << 30.0 << 1.0 << 1.0 << 10.0 << 1 << true << true << false << 2.0
            << 20.0;
        QTest::newRow(qPrintable(u"one piece owed of a box"_s + g))
            << d << 1.0 << 3.0 << 30.0 << 1.0 << 2.0 << 20.0 << 1 << true << true << false << 1.0
            << 10.0;
        QTest::newRow(qPrintable(u"whole boxes stay boxes"_s + g))
            << d << 10.0 << 12.0 << 24.0 << 1.0 << 84.0 << 168.0 << 1 << true << true << true << 3.0
            << 72.0;
        QTest::newRow(qPrintable(u"delivered in full"_s + g))
            << d << 1.0 << 3.0 << 30.0 << 1.0 << 3.0 << 30.0 << 2 << true << false << true << 0.0
            << 0.0;
    }
    // A fraction of a box that the grain holds exactly: 1.5 pieces of 2.5 are 0.6 boxes.
    QTest::newRow("exact fraction of a pack")
        << 2 << 1.0 << 2.5 << 10.0 << 1.0 << 1.0 << 4.0 << 1 << true << true << true << 0.6 << 6.0;
    // Within the grain counts as delivered: 2.99 pieces of 3 at two decimals.
    QTest::newRow("reached within the grain") << 2 << 1.0 << 3.0 << 30.0 << 1.0 << 2.996 << 29.96
                                              << 2 << true << false << true << 0.0 << 0.0;
    // 10.00 for a box of 3: three pieces at 3.33 leave a cent that the last piece takes.
    QTest::newRow("cents of rounding taken up") << 8 << 1.0 << 3.0 << 10.0 << 1.0 << 2.0 << 6.66
                                                << 2 << true << true << false << 1.0 << 3.34;
    // A piece the clerk gave away: the rest is not raised to make up for it.
    QTest::newRow("a delivery priced otherwise") << 8 << 1.0 << 3.0 << 30.0 << 1.0 << 1.0 << 0.0
                                                 << 1 << true << true << false << 2.0 << 20.0;
    // A receipt keeps no discount: 5 at 3.333 less 10% is 15.00; 2 received for 5.99.
    QTest::newRow("net of a discount the line does not keep")
        << 8 << 5.0 << 1.0 << 3.333 << 0.9 << 2.0 << 5.99 << 1 << false << true << true << 3.0
        << 9.01;
    QTest::newRow("a whole box left, discounted")
        << 8 << 2.0 << 12.0 << 7.77 << 0.95 << 12.0 << 7.38 << 3 << true << true << true << 1.0
        << 7.38;
}

void TestLineRest::rest()
{
    QFETCH(int, decimals);
    QFETCH(double, qty);
    QFETCH(double, rate);
    QFETCH(double, price);
    QFETCH(double, discount);
    QFETCH(double, delivered);
    QFETCH(double, deliveredAmount);
    QFETCH(int, deliveries);
    QFETCH(bool, keepsDiscount);
    QFETCH(bool, open);
    QFETCH(bool, packed);
    QFETCH(double, restQty);
    QFETCH(double, amount);
    QtyFormat = DecimalFormat(decimals);
    RLineOwed owed;
    owed.qty = qty;
    owed.rate = rate;
    owed.price = price;
    owed.discount = discount;
    owed.amount = RoundByFormat(MoneyFormat, qty * price * discount);
    owed.delivered = delivered;
    owed.deliveredAmount = deliveredAmount;
    owed.deliveries = deliveries;
    const RLineRest r = LineRest(owed, {keepsDiscount, !keepsDiscount});
    QCOMPARE(r.open, open);
    if (!open)
        return;
    QCOMPARE(r.packed, packed);
    QCOMPARE(r.rate, packed ? rate : 1.0);
    QCOMPARE(r.qty, restQty);
    QCOMPARE(r.amount, amount);
    // The line computes the same amount from what is proposed, and closes the source.
    const double applied = keepsDiscount ? discount : 1.0;
    QCOMPARE(RoundByFormat(MoneyFormat, r.qty * r.price * applied), amount);
    QCOMPARE(RoundByFormat(QtyFormat, qty * rate - delivered - r.qty * r.rate), 0.0);
}

QTEST_GUILESS_MAIN(TestLineRest)
#include "test_line_rest.moc"
