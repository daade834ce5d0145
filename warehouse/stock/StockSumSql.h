#pragma once

#include <QDate>
#include <QList>
#include <QString>

class TDatabase;

// What the summed stock is grouped by.
enum class TSumKey { Ware, House, Class, HouseWare };

// Summed stock of the bill lines and carry rows up to one or more dates (an invalid date:
// all dates), by the direction rules: stock-in SignId x, stock-out -SignId x, transfers
// in and out, stocktake as it stands, carry rows at every date. Over all warehouses the
// transfers net to zero and are left out.
struct TSumFilter
{
    TSumKey key = TSumKey::Ware;
    int houseId = -1; // 1 or more: one warehouse
    int wareId = -1;  // 1 or more: one ware
    QList<QDate> endDates{QDate()};
    // 1 or more: only the lines of that stored bill of kind billType (lines summed only).
    int billType = 0;
    int billId = 0;
};

// One row per key: the key column(s) (WareId, HouseId, the class Code, or HouseId and
// WareId), then Qty<n> and Fund<n> for each date n. Wares without class have a Null code.
// Read from the stock balances, less the movements after a date.
QString StockSumStatement(const TSumFilter &filter, const TDatabase &db);
// The same rows summed from the lines, the reference of the balances.
QString StockSumFromLines(const TSumFilter &filter, const TDatabase &db);

// The current stock quantity of the given wares (all warehouses with houseId < 1): WareId,
// Qty, from the stock balances. Wares without a movement have no row.
QString WareStockStatement(int houseId, const QList<int> &wareIds);

// The signed movements of the filter as rows (HouseId, WareId, BizDate, Qty, Fund, Kind),
// one member per kind (Kind 0 stock-in, 1 stock-out, 2 transfer in, 3 transfer out,
// 4 stocktake, 9 carry); BizDate is Null on the carry rows.
QString SignedMovements(const TSumFilter &filter, const TDatabase &db);

// The period sums of the warehouse totals: BizId, HouseId, SignId, Fund, count. By class
// (ClassId in place of HouseId) with byClass; one warehouse with houseId >= 1 (class
// form only); the class form over all warehouses has no transfer members.
QString PeriodSumStatement(bool byClass, int houseId, const QDate &beginDate, const QDate &endDate,
                           const TDatabase &db);

// The ware totals of a period in one pass: per ware the opening stock (sQtyA, sFundA),
// the period's stock-in (sInQty, sInFund), stock-out (sOutQty, sOutFund, positive for an
// issue), stocktake (sReguQty, sReguFund), with a warehouse (houseId >= 1) transfers in
// and out (sMoveInQty, sMoveInFund, sMoveOutQty, sMoveOutFund, positive), each Null when
// the period has no line of it, and the closing stock (sQtyZ, sFundZ). Read from the stock
// balances, less the movements from the period's first day on.
QString WarePeriodFiguresStatement(int houseId, const QDate &beginDate, const QDate &endDate,
                                   const TDatabase &db);
// The same rows summed from the lines, the reference of the balances.
QString WarePeriodFiguresFromLines(int houseId, const QDate &beginDate, const QDate &endDate,
                                   const TDatabase &db);
