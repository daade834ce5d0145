/*
 * Sums the stock value per warehouse up to one or more end dates into a stock-sum set, and reads
 * the sum for one warehouse or for all of them.
 */
#include "warehouse/stock/HouseCalc.h"

#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/StockSumSql.h"

int THouseCalc::Open(const QDate &endDate)
{
    return OpenDates({endDate});
}

int THouseCalc::OpenDates(const QList<QDate> &endDates)
{
    TSumFilter f;
    f.key = TSumKey::House;
    f.endDates = endDates;
    return openSums(StockSumStatement(f, Database()));
}

double THouseCalc::HouseFundAt(int dateIndex, int houseId) const
{
    // Each date takes two columns from column 2 on: date 0 reads column 2 and date 1 reads column
    // 4.
    const int column = 2 + 2 * dateIndex;
    const TStockRounding r;
    return r.M(houseId > 0 ? sumOf(houseId, column) : total(column));
}
