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
};

// One member per kind of movement, each grouped by the key: the key column(s) (WareId,
// HouseId, ClassId, or HouseId and WareId), then Qty<n> and Fund<n> for each date n.
// The rows of one key are to be added up.
QString StockSumStatement(const TSumFilter &filter, const TDatabase &db);

// The period sums of the warehouse totals: BizId, HouseId, SignId, Fund, count. By class
// (ClassId in place of HouseId) with byClass; one warehouse with houseId >= 1 (class
// form only); the class form over all warehouses has no transfer members.
QString PeriodSumStatement(bool byClass, int houseId, const QDate &beginDate,
                           const QDate &endDate, const TDatabase &db);

// The period sums of the ware totals: WareId, IoId, Qty, Fund, count; with a warehouse
// (houseId >= 1) the transfer members IoId 4 and 5 too.
QString WarePeriodStatement(int houseId, const QDate &beginDate, const QDate &endDate,
                            const TDatabase &db);
