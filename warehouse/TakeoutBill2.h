#pragma once

#include "warehouse/WhBillStore.h"

class TDatabase;

// The stock-out store (bill kind 18, "CK", takeout/takeoutdl, check right 2027).
class TTakeoutBill2 : public TDocStore<RTakeout>
{
public:
    // A new, unsaved stock-out bill from a stock-in bill: same warehouse, department,
    // handler, direction, batch number, amount and lines (all to be inserted), dated now,
    // made by the current operator. The type is left for the user to choose: stock-in
    // and stock-out types are different tables.
    static void MakeFromPutin(const RPutin &source, RTakeout &bill, TDatabase *db = nullptr);
};
