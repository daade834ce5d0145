#pragma once

// The movement description lives beside the schema: the stock balances' triggers are made
// from it as well.
#include "core/schema/StockMovements.h"
