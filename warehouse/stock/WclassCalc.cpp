/*
 * Computes per-class figures from sums held in memory. OpenHouseDates reads stock sums keyed by
 * class code for one or more end dates, and OpenPeriodHouse reads period sums into m_period.
 * ClassFundAt and PeriodFund then add up the matching rows for a class code, where a code matches
 * itself and every code that begins with it. Each result is rounded as an amount, and 0 is
 * returned as Null.
 */
#include "warehouse/stock/WclassCalc.h"

#include "core/Variants.h"
#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/StockSumSql.h"

using namespace Qt::StringLiterals;

int TWclassCalc::OpenHouseDates(int houseId, const QList<QDate> &endDates)
{
    m_period.clear();
    TSumFilter f;
    f.key = TSumKey::Class;
    f.houseId = houseId;
    f.endDates = endDates;
    return openSums(StockSumStatement(f, Database()), 1, true);
}

bool TWclassCalc::matches(const QString &rowCode, const QString &classCode) const
{
    if (classCode == u"all"_s)
        return true;
    if (classCode == u"null"_s)
        return rowCode.isNull();
    // Matching is by prefix: "01" matches "01" and "0102". A row without a class code matches only
    // "null" and "all".
    return !rowCode.isNull() && rowCode.startsWith(classCode);
}

QVariant TWclassCalc::rounded(double sum) const
{
    const TStockRounding r;
    const double v = r.M(sum);
    // A sum that rounds to 0 is returned as Null, so the cell shows empty.
    return v == 0 ? Null() : QVariant(v);
}

void TWclassCalc::ClassFundAt(int dateIndex, const QString &classCode, QVariant &value) const
{
    // In each text-sum row the amount for date index d sits at column 2 + 2d, so date index 1
    // reads column 4; rows too short for that column are skipped.
    const int column = 2 + 2 * dateIndex;
    double sum = 0;
    for (auto it = textSums().constBegin(); it != textSums().constEnd(); ++it)
        if (matches(it.key(), classCode) && column < int(it->size()))
            sum += (*it)[size_t(column)];
    value = rounded(sum);
}

int TWclassCalc::OpenPeriod(const QDate &beginDate, const QDate &endDate)
{
    return OpenPeriodHouse(-1, beginDate, endDate);
}

int TWclassCalc::OpenPeriodHouse(int houseId, const QDate &beginDate, const QDate &endDate)
{
    m_period.clear();
    const int n = OpenSql(PeriodSumStatement(true, houseId, beginDate, endDate, Database()));
    // A null class code is kept as a null QString, so that matches() can still select it for
    // "null".
    for (First(); !Eof(); Next())
        m_period << PeriodRow{Field(0)->AsInteger(),
                              Field(1)->IsNull() ? QString() : Field(1)->AsString(),
                              Field(2)->AsInteger(), Field(3)->AsFloat()};
    First();
    return n;
}

void TWclassCalc::PeriodFund(const QString &classCode, int bizId, QVariant &value, int signId) const
{
    double sum = 0;
    for (const PeriodRow &row : m_period)
        if (row.bizId == bizId && row.signId == signId && matches(row.code, classCode))
            sum += row.fund;
    value = rounded(sum);
}
