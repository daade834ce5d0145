#pragma once

#include "warehouse/stock/StockSumSet.h"

#include <QDate>
#include <QList>

// Summed stock (quantity and value) per ware or per warehouse up to a date; no costing
// method applies.
class TWareCalc : public TStockSumSet
{
public:
    using TStockSumSet::TStockSumSet;

    // wareId >= 1: one row per warehouse for that ware; wareId -1 and houseId -1: one row
    // per ware over all warehouses (no transfers); wareId -1 and a warehouse: one row per
    // ware in that warehouse (0 or less: all). An invalid date: all dates.
    int Open(int houseId, int wareId, const QDate &endDate);
    // The same at several dates in one pass; the figures of date n (from 0) with At.
    int OpenDates(int houseId, int wareId, const QList<QDate> &endDates);

    // One row per warehouse and ware, all warehouses, in one pass.
    int OpenHouseWares(const QDate &endDate);
    // The same for what one stored bill of kind billType moved up to the date.
    int OpenBill(int billType, int billId, const QDate &endDate);
    void HouseWareStock(int houseId, int wareId, double &qty, double &fund, double &price) const;

    // The sums of one ware (with a ware opened: of that ware over the open warehouses).
    void WareStock(int wareId, double &qty, double &fund, double &price) const;
    void WareStockAt(int dateIndex, int wareId, double &qty, double &fund, double &price) const;
    // The sums of one warehouse of the opened ware (wareId is not read).
    void HouseStock(int wareId, int houseId, double &qty, double &fund, double &price) const;

    // Summed quantity and value rounded, and the unit price they give (0 for no stock).
    static void Figures(double qtySum, double fundSum, double &qty, double &fund, double &price);

private:
    int m_wareId = -1;
};
