/*
 * Data-driven Qt tests fix how FormatFloat turns a double into text through a pattern of '0', '#',
 * ',', quoted literals and ';'-separated sections, how RoundByFormat gives the same rounding back
 * as a number, and how MoneyUnits turns amounts into integer ten-thousandths. Each _data slot
 * fills named rows that QFETCH reads back in its partner slot, so the columns must be added with
 * the names and types the partner fetches. The last slot ties MoneyUnits to the "0.0000" pattern's
 * rounding over thousands of values.
 */
#include "core/FormatFloat.h"

#include <QtTest>
#include <limits>

class TestFormatFloat : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void roundByFormat_data();
    void roundByFormat();
    void moneyUnits();
};

void TestFormatFloat::format_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Halves go away from zero, on both sides.
    QTest::newRow("half up") << "0.00" << 0.125 << "0.13";
    QTest::newRow("half neg") << "0.00" << -0.125 << "-0.13";
    QTest::newRow("half int") << "0." << 2.5 << "3";
    QTest::newRow("half int neg") << "0." << -2.5 << "-3";
    QTest::newRow("below half") << "0.00" << 0.124999 << "0.12";
    // Decimal fractions that binary doubles hold a hair low still round as written.
    QTest::newRow("2.675") << "0.00" << 2.675 << "2.68";
    QTest::newRow("1.005") << "0.00" << 1.005 << "1.01";
    // 3 * 0.335 is computed at run time, so the test covers the binary error of a product as well
    // as that of a parsed literal.
    QTest::newRow("computed") << "0.00" << 3 * 0.335 << "1.01";
    QTest::newRow("noise") << "0.00000000" << 0.1 + 0.2 << "0.30000000";
    // Fixed decimals and carries.
    QTest::newRow("pad") << "0.00" << 7.0 << "7.00";
    QTest::newRow("carry") << "0.00" << 9.999 << "10.00";
    QTest::newRow("carry 99.995") << "0.00" << 99.995 << "100.00";
    QTest::newRow("zero") << "0.00" << 0.0 << "0.00";
    // -0.001 rounds to zero at two places and prints without a minus sign, while -0.125 rounds to
    // -0.13 and keeps it.
    QTest::newRow("tiny neg is zero") << "0.00" << -0.001 << "0.00";
    QTest::newRow("0. drops point") << "0." << 12.49 << "12";
    QTest::newRow("four") << "0.0000" << 1.23456 << "1.2346";
    QTest::newRow("eight") << "0.00000000" << 1.0 / 3 << "0.33333333";
    // 0.000000005 is exactly half of the eighth decimal place, so rounding away from zero gives
    // 0.00000001.
    QTest::newRow("small") << "0.00000000" << 0.000000005 << "0.00000001";
    // Optional decimals.
    QTest::newRow("opt none") << "0.########" << 12.0 << "12";
    QTest::newRow("opt some") << "0.########" << 12.5 << "12.5";
    QTest::newRow("opt round") << "0.########" << 0.123456789 << "0.12345679";
    QTest::newRow("opt neg") << "0.########" << -0.25 << "-0.25";
    QTest::newRow("mixed") << "0.0#" << 1.5 << "1.5";
    // A '0' after the point always shows a digit and a '#' shows one only if it is nonzero, so 1.0
    // keeps one decimal.
    QTest::newRow("mixed2") << "0.0#" << 1.0 << "1.0";
    // No leading zero with '#'.
    QTest::newRow("#.00") << "#.00" << 0.5 << ".50";
    QTest::newRow("#.00 big") << "#.00" << 123.456 << "123.46";
    // Thousands separators.
    QTest::newRow("th") << "#,##0.00" << 1234567.891 << "1,234,567.89";
    QTest::newRow("th small") << "#,##0.00" << 12.0 << "12.00";
    QTest::newRow("th neg") << "#,##0.00" << -1234.5 << "-1,234.50";
    // Rounding 999.5 carries into a fourth digit, so the separator is placed after the carry, not
    // before it.
    QTest::newRow("th 1000") << "#,##0" << 999.5 << "1,000";
    QTest::newRow("th zero") << "#,##0.00" << 0.0 << "0.00";
    QTest::newRow("th exact") << "#,##0" << 100000.0 << "100,000";
    // Minimum integer digits.
    QTest::newRow("000") << "000" << 7.0 << "007";
    QTest::newRow("big") << "0" << 12345678901234.0 << "12345678901234";
    // Literals and sections.
    QTest::newRow("literal") << "0.00'元'" << 5.0 << "5.00元";
    QTest::newRow("prefix") << "\"¥\"#,##0.00" << 1234.0 << "¥1,234.00";
    QTest::newRow("neg section") << "0.00;(0.00)" << -3.456 << "(3.46)";
    // The third section is used when the value rounds to zero under the first, as 0.001 does to
    // 0.00.
    QTest::newRow("zero section") << "0.00;-0.00;'零'" << 0.001 << "零";
    // An empty negative section falls back to the first pattern with a leading minus.
    QTest::newRow("empty neg section") << "0.00;;'零'" << -2.0 << "-2.00";
    // NaN has no digits to round and prints as the text "NAN".
    QTest::newRow("nan") << "0.00" << std::numeric_limits<double>::quiet_NaN() << "NAN";
}

void TestFormatFloat::format()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloat(pattern, value), expected);
}

void TestFormatFloat::roundByFormat_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("money") << "0.00" << 2.675 << 2.68;
    QTest::newRow("money neg") << "0.00" << -2.675 << -2.68;
    QTest::newRow("thousands read back") << "#,##0.00" << 1234.567 << 1234.57;
    QTest::newRow("no leading zero") << "#.00" << 0.456 << 0.46;
    QTest::newRow("whole") << "0." << 0.5 << 1.0;
}

void TestFormatFloat::roundByFormat()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(RoundByFormat(pattern, value), expected);
}

void TestFormatFloat::moneyUnits()
{
    // Three settlements of a sale: binary fractions leave a balance, units do not.
    QVERIFY(0.30 - (0.10 + 0.20) != 0.0);
    QCOMPARE(MoneyUnits(0.30) - (MoneyUnits(0.10) + MoneyUnits(0.20)), qint64(0));
    // 1.00005 is half a ten-thousandth and rounds away from zero to 10001; -2.675 is exact at four
    // places and gives -26750.
    QCOMPARE(MoneyUnits(1.00005), qint64(10001));
    QCOMPARE(MoneyUnits(-2.675), qint64(-26750));
    // Adding in units and converting back gives exactly 0.30, which the double sum above does not.
    QCOMPARE(FromMoneyUnits(MoneyUnits(0.10) + MoneyUnits(0.20)), 0.30);
    // Whole units agree with the text's rounding everywhere, halves of a unit included.
    for (int i = -3000; i <= 3000; ++i)
        for (double v : {i * 0.00005, i * 0.00005 + 1234.5, i / 3.0, i * 1.000015}) {
            const qint64 byText =
                std::llround(RoundByFormat(QStringLiteral("0.0000"), v) * 10000.0);
            QCOMPARE(MoneyUnits(v), byText);
        }
}

// Runs the slots without a GUI application; the moc include is needed because Q_OBJECT is declared
// in this .cpp.
QTEST_GUILESS_MAIN(TestFormatFloat)
#include "test_formatfloat.moc"
