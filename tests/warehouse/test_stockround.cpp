#include "core/FormatFloat.h"
#include "warehouse/stock/StockRound.h"

#include <QRandomGenerator>
#include <QtTest>

// The quick rounding of the stock computations gives what RoundByFormat gives.
class TestStockRound : public QObject
{
    Q_OBJECT

private slots:
    void sameAsFormatting_data();
    void sameAsFormatting();
};

void TestStockRound::sameAsFormatting_data()
{
    QTest::addColumn<QString>("picture");
    for (const char *p : {"0", "0.", "0.00", "0.0000", "0.00000000", "#,##0.00"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void TestStockRound::sameAsFormatting()
{
    QFETCH(QString, picture);
    const TDecimalRound round(picture);
    QList<double> values{0.0, 2.675, -2.675, 0.005, -0.005, 1.005, 0.125, 9.995, 99.995, 1e-9,
                         -1e-12, 123456789.125, 5e15, 0.5, -0.5, 1.5, 2.5, 0.045, 1.0 / 3, -2.0 / 3,
                         999999.9999999,
                         // halfway at the sixteenth digit: the formatting rounds up
                         12345678901234.25, -12345678901234.25, 123456789012344.5,
                         1234567890123.125, 1234567890123.375, 9999999999999.995,
                         // sums with binary noise, and halves at the edges of a quick round
                         0.1 + 0.2, 4.35, 1.0049999999999999, 1.0050000000000001,
                         99999999999.995, 99999999999.985, 9999999.99999995, 99999.123456785,
                         123456.78901234567, 0.000000015, 0.0000000149999999};
    QRandomGenerator rng(7);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, rng.bounded(12) - 4);
        values << (rng.generateDouble() - 0.5) * magnitude;
        values << double(rng.bounded(2000000) - 1000000) / 1000; // three decimals: halves
        // a running sum of amounts in cents, as a stock figure is added up
        sum += double(rng.bounded(200000) - 100000) / 100 + double(rng.bounded(1000)) / 1000;
        values << sum;
    }
    for (double v : values)
        QVERIFY2(round(v) == RoundByFormat(picture, v), qPrintable(QString::number(v, 'g', 17)));
}

QTEST_GUILESS_MAIN(TestStockRound)
#include "test_stockround.moc"
