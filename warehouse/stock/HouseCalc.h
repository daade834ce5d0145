#pragma once

#include "warehouse/stock/StockSumSet.h"

#include <QDate>
#include <QList>

// Summed stock value per warehouse up to a date.
class THouseCalc : public TStockSumSet
{
public:
    using TStockSumSet::TStockSumSet;

    int Open(const QDate &endDate);
    int OpenDates(const QList<QDate> &endDates);
    // The value of a warehouse; -1 sums all warehouses.
    double HouseFund(int houseId) const { return HouseFundAt(0, houseId); }
    double HouseFundAt(int dateIndex, int houseId) const;
};
