#pragma once

#include <QDate>
#include <QString>

// The Chinese lunar calendar of 1901 to 2050 from built-in tables; dates outside them have
// no lunar text.
struct TLunarDate
{
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

struct TLunarMonthDays
{
    int Days = 0;     // month m
    int LeapDays = 0; // its leap month, 0 when it has none
};

inline constexpr int LunarFirstYear = 1901;
inline constexpr int LunarLastYear = 2050;

// The year's name in the sixty-year cycle with its animal, for example "甲辰 龙年".
QString LunarYearName(int year);
// The solar term of the day, else the lunar month and day ("正月初一"); empty outside the
// tables.
QString LunarDateText(const QDate &date);
// The lunar year's name, a blank and the date text: the main window's lunar line. Empty
// outside the tables.
QString LunarLine(const QDate &date);

bool HasLunarDate(const QDate &date);
int LeapMonthOf(int year);
TLunarMonthDays LunarMonthDays(int year, int month);
int LunarYearDays(int year);
// 0, or 1 to 24 counted from 小寒.
int SolarTermOf(int year, int month, int day);
QString SolarTermName(int term);
// n whole days after 1901-01-01.
TLunarDate LunarDate(int n);
QString LunarMonthName(int month);
QString LunarDayName(int day);
