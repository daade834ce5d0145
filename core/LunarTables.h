#pragma once

#include <QtGlobal>

// The lunar calendar of the years 1901 to 2050, indexed by year - 1901 (built by
// scripts/lunar-tables). A month-length word has the bit of month m at 16 - m, or at
// 15 - m after the leap month, whose own bit follows its base month's; a set bit is a
// month of 30 days. The leap months are packed two years a byte, the even index in the
// high half. The solar terms are one byte per year and month.
extern const quint16 LunarMonthWords[150];
extern const quint8 LunarLeapMonths[75];
extern const quint8 LunarSolarTerms[1800];
