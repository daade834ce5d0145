#pragma once

// Drops the triggers that keep the stock balances, as in a database made before them.

#include "core/Database.h"
#include "core/schema/StockBalances.h"

namespace zdtest {

inline void DropBalanceTriggers(TDatabase &db)
{
    DropStockBalanceTriggers(db);
}

} // namespace zdtest
