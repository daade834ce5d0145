/*
 * Converts Gregorian dates from 1901-01-01 to 2050-12-31 into Chinese lunar dates, solar terms and
 * year names, using the packed tables of LunarTables.h. LunarDate counts days from 1901-01-01 and
 * walks them through years and months built by LunarMonthDays and LeapMonthOf. LunarDateText shows
 * the solar term's name on a term day and the lunar month and day otherwise, and LunarLine puts
 * the lunar year's name in front.
 */
#include "core/LunarCalendar.h"

#include "core/LunarTables.h"

namespace {

const QDate kFirstDay(1901, 1, 1);
const QDate kLastDay(2050, 12, 31); // the solar-term table ends here

int tableIndex(int year)
{
    return year - LunarFirstYear;
}

bool inTables(int year)
{
    return year >= LunarFirstYear && year <= LunarLastYear;
}

} // namespace

QString LunarYearName(int year)
{
    static const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
    static const QString branches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
    static const QString animals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");
    // The stem and branch indexes are taken modulo 10 and 12 and kept non-negative. For 2020, s =
    // 6 and b = 0. The animal shares the branch index.
    const int s = ((year - 4) % 10 + 10) % 10;
    const int b = ((year - 4) % 12 + 12) % 12;
    return stems.mid(s, 1) + branches.mid(b, 1) + QLatin1Char(' ') + animals.mid(b, 1) +
           QStringLiteral("年");
}

bool HasLunarDate(const QDate &date)
{
    return date >= kFirstDay && date <= kLastDay;
}

int LeapMonthOf(int year)
{
    if (!inTables(year))
        return 0;
    const int k = tableIndex(year);
    const quint8 b = LunarLeapMonths[k / 2];
    // Each byte packs two years: an even table index uses the high nibble and an odd one the low
    // nibble. 0 means the year has no leap month.
    return k % 2 == 0 ? b >> 4 : b & 0x0F;
}

TLunarMonthDays LunarMonthDays(int year, int month)
{
    // Before the tables every month gives 30 days. After them every month gives the default, empty
    // value.
    if (year < LunarFirstYear)
        return {30, 0};
    if (!inTables(year))
        return {};
    const int leap = LeapMonthOf(year);
    // Each month is one bit of the year's word, counting down from bit 15 for month 1. The leap
    // month's bit directly follows its month, so later months move one bit lower. With leap month
    // 4, month 4 is bit 12, its leap is bit 11, and month 5 is bit 10. A set bit means 30 days,
    // and a clear bit 29.
    const int bit = leap == 0 || month <= leap ? 16 - month : 15 - month;
    const quint16 word = LunarMonthWords[tableIndex(year)];
    TLunarMonthDays r;
    r.Days = (word >> bit) & 1 ? 30 : 29;
    if (month == leap)
        r.LeapDays = (word >> (bit - 1)) & 1 ? 30 : 29;
    return r;
}

int LunarYearDays(int year)
{
    int days = 0;
    for (int m = 1; m <= 12; ++m) {
        const TLunarMonthDays d = LunarMonthDays(year, m);
        days += d.Days + d.LeapDays;
    }
    return days;
}

int SolarTermOf(int year, int month, int day)
{
    if (!inTables(year) || month < 1 || month > 12)
        return 0;
    const quint8 b = LunarSolarTerms[tableIndex(year) * 12 + month - 1];
    // One byte per month of the year. The high nibble is how many days before the 15th the first
    // term falls, and the low nibble how many days after the 15th the second term falls. Terms are
    // numbered 1 to 24, so month m holds terms 2m-1 and 2m.
    const int termDay = day >= 15 ? 15 + (b & 0x0F) : 15 - (b >> 4);
    if (termDay != day)
        return 0;
    return day <= 15 ? 2 * (month - 1) + 1 : 2 * month;
}

QString SolarTermName(int term)
{
    static const char16_t *const names[] = {
        u"小 寒", u"大 寒", u"立 春", u"雨 水", u"惊 蛰", u"春 分", u"清 明", u"谷 雨",
        u"立 夏", u"小 满", u"芒 种", u"夏 至", u"小 暑", u"大 暑", u"立 秋", u"处 暑",
        u"白 露", u"秋 分", u"寒 露", u"霜 降", u"立 冬", u"小 雪", u"大 雪", u"冬 至"};
    return term >= 1 && term <= 24 ? QString::fromUtf16(names[term - 1]) : QString();
}

TLunarDate LunarDate(int n)
{
    // The first 49 days lie in lunar 1900. Day 0 is the 11th of month 11, and day 19 is the 1st of
    // month 12.
    if (n <= 48)
        return n > 18 ? TLunarDate{1900, 12, n - 18} : TLunarDate{1900, 11, n + 11};
    n -= 49; // 1901-02-19 is the first day of lunar 1901
    int year = LunarFirstYear;
    while (year <= LunarLastYear && n >= LunarYearDays(year)) {
        n -= LunarYearDays(year);
        ++year;
    }
    if (year > LunarLastYear)
        return {};
    // A leap month is walked right after the month it repeats, and its days are returned with that
    // same month number.
    for (int m = 1; m <= 12; ++m) {
        const TLunarMonthDays d = LunarMonthDays(year, m);
        if (n < d.Days)
            return {year, m, n + 1};
        n -= d.Days;
        if (d.LeapDays) {
            if (n < d.LeapDays)
                return {year, m, n + 1};
            n -= d.LeapDays;
        }
    }
    return {};
}

QString LunarMonthName(int month)
{
    static const QString names = QStringLiteral("正二三四五六七八九十");
    QString name;
    if (month >= 1 && month <= 10)
        name = names.mid(month - 1, 1);
    else if (month == 11)
        name = QStringLiteral("十一");
    else if (month == 12)
        name = QStringLiteral("十二");
    return name + QStringLiteral("月");
}

QString LunarDayName(int day)
{
    if (day == 30)
        return QStringLiteral("三十");
    // Without these two cases the general rule would give the tens digit followed by "十" for the
    // 20th and the 30th.
    if (day == 20)
        return QStringLiteral("二十");
    if (day < 1 || day > 30)
        return QString();
    static const QString tens = QStringLiteral("初十廿三");
    static const QString units = QStringLiteral("一二三四五六七八九十");
    // Day 10 gives tens index 0 and units index 9, and day 21 gives tens index 2 and units index
    // 0.
    return tens.mid((day - 1) / 10, 1) + units.mid((day - 1) % 10, 1);
}

QString LunarDateText(const QDate &date)
{
    if (!HasLunarDate(date))
        return QString();
    if (const int term = SolarTermOf(date.year(), date.month(), date.day()))
        return SolarTermName(term);
    const TLunarDate d = LunarDate(int(kFirstDay.daysTo(date)));
    if (d.Month == 0)
        return QString();
    // On a solar-term day the term's name replaces the lunar month and day.
    return (LunarMonthName(d.Month) + LunarDayName(d.Day)).trimmed();
}

QString LunarLine(const QDate &date)
{
    if (!HasLunarDate(date))
        return QString();
    // The year's name changes at the lunar new year, not on 1 January.
    const TLunarDate d = LunarDate(int(kFirstDay.daysTo(date)));
    // If LunarDate returns a zero Year, the Gregorian year is named instead.
    return LunarYearName(d.Year ? d.Year : date.year()) + QLatin1Char(' ') + LunarDateText(date);
}
