#pragma once

#include "warehouse/WhBillStore.h"

// The transfer store (bill kind 19, "DB", move/movedl, check right 2028): wares leave the
// issuing warehouse OutId and enter the receiving warehouse InId.
class TMoveBill2 : public TDocStore<RMove>
{
};
