#pragma once

// The stock balance of every (warehouse, ware): table stockbalance, kept in step with the
// movements (StockMovements.h) by triggers on the line tables, on the bill columns that
// move a line's effect and on the carry rows, in the transaction of whatever changes them.

#include <QStringList>

class SqlDialect;
class TDatabase;

// The trigger statements of the balances.
QStringList StockBalanceTriggers(const SqlDialect &dialect);

// The grouped sum of the movements as the balances hold it (rounded as they keep it):
// HouseId, WareId, Qty, Fund, Lines, TransferLines.
QString StockMovementSumStatement(const SqlDialect &dialect);

// Makes the balances of a database that has the warehouse tables but lacks the balance
// table or its triggers, or has those of an older build (an older file, a restored
// backup): table, triggers and balances built from the lines, in one transaction. Does
// nothing when all are there.
void EnsureStockBalances(TDatabase &db);

// Drops the balance triggers of this build and of older ones.
void DropStockBalanceTriggers(TDatabase &db);

// The (warehouse, ware) pairs whose balance differs from the sum of their movements, as
// "house/ware: balance qty/fund, movements qty/fund" texts; empty when all agree.
QStringList StockBalanceDifferences(TDatabase &db);
