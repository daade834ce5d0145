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

// Makes the balance triggers anew from today's code and the balances from the lines: the
// end of an open that ran schema steps (older triggers may round otherwise, or be
// missing; their balances are summed again, rounded), and of a bulk load written without triggers. In the caller's transaction, or
// one of its own.
void RebuildStockBalances(TDatabase &db);

// Drops the balance triggers of this build and of older ones.
void DropStockBalanceTriggers(TDatabase &db);

// The (warehouse, ware) pairs whose balance differs from the sum of their movements, as
// "house/ware: balance qty/fund, movements qty/fund" texts; empty when all agree.
QStringList StockBalanceDifferences(TDatabase &db);
