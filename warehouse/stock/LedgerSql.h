#pragma once

#include <QDate>
#include <QString>

class TDatabase;

// The warehouse ledger statement: every line of every bill of one warehouse (houseId >= 0)
// or of all warehouses (-1, without transfers) in the period, then an opening row dated
// the day before the period, in date order.
QString HouseLedgerStatement(int houseId, const QDate &beginDate, const QDate &endDate,
                             const TDatabase &db);
// The department ledger statement: the stock-in and stock-out lines of one department
// (-1: all).
QString DeptLedgerStatement(int deptId, const QDate &beginDate, const QDate &endDate,
                            const TDatabase &db);
