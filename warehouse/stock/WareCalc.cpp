/*
 * Opens summed-stock statements keyed by warehouse, by ware, or by warehouse and ware, and turns
 * each key's sums into a rounded quantity, value and unit price. Each Open method builds a
 * TSumFilter, records in m_wareId whether a single ware was opened, and hands the statement to
 * openSums. The accessors then look the sums up by key and column, so they give meaningful figures
 * only after an Open with the matching key.
 */
#include "warehouse/stock/WareCalc.h"

#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/StockSumSql.h"

#include <algorithm>

int TWareCalc::Open(int houseId, int wareId, const QDate &endDate)
{
    return OpenDates(houseId, wareId, {endDate});
}

int TWareCalc::OpenDates(int houseId, int wareId, const QList<QDate> &endDates)
{
    TSumFilter f;
    f.endDates = endDates;
    // A given ware overrides houseId: its rows are keyed per warehouse, and houseId is not read.
    if (wareId != -1) {
        f.key = TSumKey::House;
        f.wareId = wareId;
    } else {
        f.key = TSumKey::Ware;
        f.houseId = houseId;
    }
    // WareStockAt reads this to tell the per-warehouse rows of one ware from the per-ware rows.
    m_wareId = wareId;
    return openSums(StockSumStatement(f, Database()));
}

int TWareCalc::OpenHouseWares(const QDate &endDate)
{
    TSumFilter f;
    f.key = TSumKey::HouseWare;
    f.endDates = {endDate};
    m_wareId = -1;
    return openSums(StockSumStatement(f, Database()), 2);
}

int TWareCalc::OpenBill(int billType, int billId, const QDate &endDate)
{
    TSumFilter f;
    f.key = TSumKey::HouseWare;
    f.endDates = {endDate};
    f.billType = billType;
    f.billId = billId;
    m_wareId = -1;
    // A bill filter sums the lines only, so the line-based statement is used rather than the
    // balances.
    return openSums(StockSumFromLines(f, Database()), 2);
}

void TWareCalc::HouseWareStock(int houseId, int wareId, double &qty, double &fund,
                               double &price) const
{
    const qint64 key = pairKey(houseId, wareId);
    // Indices 1 and 2 are the quantity and value of the single date, as for date 0 in WareStockAt.
    Figures(sumOf(key, 1), sumOf(key, 2), qty, fund, price);
}

void TWareCalc::Figures(double qtySum, double fundSum, double &qty, double &fund, double &price)
{
    const TStockRounding r;
    qty = r.Q(qtySum);
    fund = r.M(fundSum);
    // The price is the magnitude of value over quantity. For example, qty -4 and fund -20 give 5.
    // Zero stock gives 0 even when a value remains.
    if (qty > 0)
        price = r.P(fund / qty);
    else if (qty < 0)
        price = r.P(-(fund / qty));
    else
        price = 0;
}

void TWareCalc::WareStock(int wareId, double &qty, double &fund, double &price) const
{
    WareStockAt(0, wareId, qty, fund, price);
}

void TWareCalc::WareStockAt(int dateIndex, int wareId, double &qty, double &fund,
                            double &price) const
{
    // Each date takes a quantity and value pair: dateIndex 2 reads indices 5 and 6.
    const int q = 1 + 2 * dateIndex;
    if (m_wareId != -1) {
        // One ware was opened, one row per warehouse.
        if (wareId == m_wareId)
            Figures(total(q), total(q + 1), qty, fund, price);
        else
            Figures(0, 0, qty, fund, price);
        return;
    }
    Figures(sumOf(wareId, q), sumOf(wareId, q + 1), qty, fund, price);
}

void TWareCalc::HouseStock(int wareId, int houseId, double &qty, double &fund, double &price) const
{
    Q_UNUSED(wareId);
    Figures(sumOf(houseId, 1), sumOf(houseId, 2), qty, fund, price);
}
