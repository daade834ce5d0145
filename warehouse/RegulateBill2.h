#pragma once

#include "warehouse/WhBillStore.h"

// The stocktake store (bill kind 20, "PD", regulate/regulatedl, check right 2029).
class TRegulateBill2 : public TDocStore<RRegulate>
{
};
