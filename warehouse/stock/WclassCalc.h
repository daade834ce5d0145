#pragma once

#include "warehouse/stock/StockSumSet.h"

#include <QDate>
#include <QList>
#include <QVariant>

// Stock value and period sums per ware class code. A class figure covers the class and
// every class below it (codes that begin with its code); "all" every ware, "null" the
// wares without class.
class TWclassCalc : public TStockSumSet
{
public:
    using TStockSumSet::TStockSumSet;

    int OpenAll(const QDate &endDate) { return OpenHouseDates(-1, {endDate}); }
    int OpenHouse(int houseId, const QDate &endDate) { return OpenHouseDates(houseId, {endDate}); }
    // houseId -1: all warehouses, without transfers.
    int OpenHouseDates(int houseId, const QList<QDate> &endDates);
    // The value, Null instead of 0.
    void ClassFund(const QString &classCode, QVariant &value) const
    {
        ClassFundAt(0, classCode, value);
    }
    void ClassFundAt(int dateIndex, const QString &classCode, QVariant &value) const;

    int OpenPeriod(const QDate &beginDate, const QDate &endDate);
    int OpenPeriodHouse(int houseId, const QDate &beginDate, const QDate &endDate);
    // The period sum of a kind (BizId 0 to 5) and direction, Null instead of 0.
    void PeriodFund(const QString &classCode, int bizId, QVariant &value, int signId) const;

private:
    bool matches(const QString &rowCode, const QString &classCode) const;
    QVariant rounded(double sum) const;

    struct PeriodRow
    {
        int bizId;
        QString code;
        int signId;
        double fund;
    };
    QList<PeriodRow> m_period;
};
