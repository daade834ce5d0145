/*
 * Checks the lunar calendar against known dates and against itself. LunarDateText turns a
 * Gregorian date into a lunar month and day, or into a solar term's name on a day that holds one,
 * and gives an empty string outside 1901-01-01 to 2050-12-31. Fixed rows pin year names, day names
 * and LunarLine, which joins the year's name to the date text. The table words for a few years are
 * compared with their leap month and year length, and tablesAreConsistent then walks every day the
 * tables cover.
 */
#include "core/LunarCalendar.h"
#include "core/LunarTables.h"

#include <QtTest>

class TestLunar : public QObject
{
    Q_OBJECT

private slots:
    void dateText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        // Rows take UTF-16 literals, so the Chinese texts reach QString without passing through
        // the source file's narrow encoding.
        auto row = [](const char *tag, QDate d, const char16_t *text) {
            QTest::addRow("%s", tag) << d << QString::fromUtf16(text);
        };
        // New Year's days of years known by heart.
        row("cny 1949", QDate(1949, 1, 29), u"正月初一");
        row("cny 1976", QDate(1976, 1, 31), u"正月初一");
        row("cny 1985", QDate(1985, 2, 20), u"正月初一");
        row("cny 2000", QDate(2000, 2, 5), u"正月初一");
        row("cny 2008", QDate(2008, 2, 7), u"正月初一");
        row("cny 2019", QDate(2019, 2, 5), u"正月初一");
        row("cny 2023", QDate(2023, 1, 22), u"正月初一");
        row("cny 2024", QDate(2024, 2, 10), u"正月初一");
        row("cny 2025", QDate(2025, 1, 29), u"正月初一");
        row("new year's eve 2024", QDate(2024, 2, 9), u"十二月三十");
        row("mid-autumn 2024", QDate(2024, 9, 17), u"八月十五");
        row("leap fourth 2020", QDate(2020, 5, 23), u"四月初一");
        row("after the leap 2020", QDate(2020, 6, 22), u"五月初二");
        row("leap eleventh 2033", QDate(2033, 12, 22), u"十一月初一");
        // A term day shows the term's name, spaced out to the width of a four-character date, in
        // place of the lunar month and day.
        row("lichun 2024", QDate(2024, 2, 4), u"立 春");
        row("chunfen 2024", QDate(2024, 3, 20), u"春 分");
        row("dongzhi 2024", QDate(2024, 12, 21), u"冬 至");
        // The tables' first day already lies in the eleventh month of the lunar year before 1901.
        row("first day", QDate(1901, 1, 1), u"十一月十一");
        row("lunar 1900 twelfth", QDate(1901, 1, 20), u"十二月初一");
        // 1901-02-19 is the lunar New Year yet shows 雨 水, because on a term day the term's name
        // wins over the date text; the next day, 1901-02-20, then shows 正月初二.
        row("yushui on lunar new year 1901", QDate(1901, 2, 19), u"雨 水");
        row("after new year 1901", QDate(1901, 2, 20), u"正月初二");
        // One day on either side of the covered range gives an empty text rather than a date.
        row("before the tables", QDate(1900, 12, 31), u"");
        row("after the tables", QDate(2051, 1, 1), u"");
    }
    void dateText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(LunarDateText(date), text);
    }

    void yearName_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("name");
        QTest::addRow("2023") << 2023 << QStringLiteral("癸卯 兔年");
        QTest::addRow("2024") << 2024 << QStringLiteral("甲辰 龙年");
        QTest::addRow("1984") << 1984 << QStringLiteral("甲子 鼠年");
        QTest::addRow("1901") << 1901 << QStringLiteral("辛丑 牛年");
    }
    void yearName()
    {
        QFETCH(int, year);
        QFETCH(QString, name);
        QCOMPARE(LunarYearName(year), name);
    }

    void yearLengths_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("leap");
        QTest::addColumn<int>("days");
        // The word is the table entry at year - 1901, compared as stored. LeapMonthOf gives 0 for
        // a year with no leap month. In these rows each year that has a leap month has 384 days,
        // against 354 or 355 for a year without one.
        QTest::addRow("1901") << 1901 << 0x4AE0 << 0 << 354;
        QTest::addRow("1902") << 1902 << 0xA570 << 0 << 355;
        QTest::addRow("2000") << 2000 << 0xC960 << 0 << 354;
        QTest::addRow("2020") << 2020 << 0x74A8 << 4 << 384;
        QTest::addRow("2023") << 2023 << 0x4DA8 << 2 << 384;
        QTest::addRow("2024") << 2024 << 0x4B60 << 0 << 354;
        QTest::addRow("2050") << 2050 << 0x55B0 << 3 << 384;
    }
    void yearLengths()
    {
        QFETCH(int, year);
        QFETCH(int, word);
        QFETCH(int, leap);
        QFETCH(int, days);
        QCOMPARE(int(LunarMonthWords[year - 1901]), word);
        QCOMPARE(LeapMonthOf(year), leap);
        QCOMPARE(LunarYearDays(year), days);
    }

    // The tables hold whole years: consecutive New Year's days lie a year's length apart,
    // and every year has 353 to 355 or 383 to 385 days.
    void tablesAreConsistent()
    {
        const QDate first(1901, 1, 1);
        // The first sweep checks that a year's length and its leap month agree: 353 to 355 days
        // with none, 383 to 385 days with one.
        for (int y = 1901; y <= 2050; ++y) {
            const int days = LunarYearDays(y);
            QVERIFY2((days >= 353 && days <= 355 && LeapMonthOf(y) == 0) ||
                         (days >= 383 && days <= 385 && LeapMonthOf(y) > 0),
                     qPrintable(QString::number(y)));
        }
        int seen = 0;
        for (QDate d = first; d <= QDate(2050, 12, 31); d = d.addDays(1)) {
            // LunarDate takes a day count from 1901-01-01, so first.daysTo(d) is 0 on the tables'
            // first day.
            const TLunarDate l = LunarDate(int(first.daysTo(d)));
            QVERIFY(l.Month >= 1 && l.Day >= 1 && l.Day <= 30);
            if (l.Month == 1 && l.Day == 1) {
                // In these rows every lunar New Year falls in January or February, so its lunar
                // year is checked to be the Gregorian year of the same day.
                QCOMPARE(l.Year, d.year());
                ++seen;
            }
        }
        QCOMPARE(seen, 150); // one New Year's day a year
        // Every month has its two terms, the first before the second.
        for (int y = 1901; y <= 2050; ++y)
            for (int m = 1; m <= 12; ++m) {
                // SolarTermOf gives 0 on a day without a term and otherwise the term's number
                // counted from 1 over the year. Month m therefore holds 2(m - 1) + 1 and then 2(m
                // - 1) + 2; in February those are 3 and 4. Because terms++ sits in the expected
                // value, the second term found has to carry the next number.
                int terms = 0;
                for (int d = 1; d <= QDate(y, m, 1).daysInMonth(); ++d)
                    if (const int t = SolarTermOf(y, m, d))
                        QCOMPARE(t, 2 * (m - 1) + 1 + terms++);
                QCOMPARE(terms, 2);
            }
    }

    void dayNames_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("name");
        // Days 1 to 10 take 初 before the number, days 11 to 19 start with 十, days 20 and 30 are
        // written in full, and days 21 to 29 start with 廿.
        QTest::addRow("1") << 1 << QStringLiteral("初一");
        QTest::addRow("10") << 10 << QStringLiteral("初十");
        QTest::addRow("11") << 11 << QStringLiteral("十一");
        QTest::addRow("20") << 20 << QStringLiteral("二十");
        QTest::addRow("21") << 21 << QStringLiteral("廿一");
        QTest::addRow("29") << 29 << QStringLiteral("廿九");
        QTest::addRow("30") << 30 << QStringLiteral("三十");
    }
    void dayNames()
    {
        QFETCH(int, day);
        QFETCH(QString, name);
        QCOMPARE(LunarDayName(day), name);
    }

    void line()
    {
        // LunarLine joins the year name and the date text with one space. A date past the tables
        // gives an empty string, not a year name on its own.
        QCOMPARE(LunarLine(QDate(2024, 2, 10)), QStringLiteral("甲辰 龙年 正月初一"));
        QCOMPARE(LunarLine(QDate(2051, 2, 11)), QString());
    }

    // The year's name follows the lunar year: January and the days up to the new year
    // still belong to the year before.
    void lineYear_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("year");
        // Each expected year text ends with the space that separates it from the date, so
        // startsWith checks the separator as well.
        QTest::addRow("1 January") << QDate(2024, 1, 1) << QStringLiteral("癸卯 兔年 ");
        QTest::addRow("new year's eve") << QDate(2024, 2, 9) << QStringLiteral("癸卯 兔年 ");
        QTest::addRow("new year") << QDate(2024, 2, 10) << QStringLiteral("甲辰 龙年 ");
        QTest::addRow("31 December") << QDate(2024, 12, 31) << QStringLiteral("甲辰 龙年 ");
        // The day before the tables' first New Year still gets the name of lunar year 1900,
        // although no New Year of that year lies in the tables.
        QTest::addRow("before the tables' first new year")
            << QDate(1901, 2, 18) << QStringLiteral("庚子 鼠年 ");
        QTest::addRow("the tables' first new year")
            << QDate(1901, 2, 19) << QStringLiteral("辛丑 牛年 ");
    }
    void lineYear()
    {
        QFETCH(QDate, date);
        QFETCH(QString, year);
        const QString line = LunarLine(date);
        QVERIFY2(line.startsWith(year), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestLunar)
#include "test_lunar.moc"
