#pragma once

#include "warehouse/WhBillStore.h"

// The stock-in store (bill kind 17, "NK", putin/putindl, check right 2026).
class TPutinBill2 : public TDocStore<RPutin>
{
};
