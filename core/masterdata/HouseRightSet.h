#pragma once

// Each operator's warehouse rights (column Houses of operator): empty means every
// warehouse; otherwise entries ", <warehouse Id>.<kind>." with kind 1 stock-in, 2 stock-out.

#include "core/ClientDataSet.h"
#include "core/masterdata/Records.h"

class THouseRightSet : public TZdClientDataSet
{
public:
    enum : int { StockInBill = 17, StockOutBill = 18 };

    // The Houses text of one login (empty when there is no row); true when the row exists.
    static bool GetRight(const QString &loginId, RHouseRight &right);
    // Every operator but "sa", in table order.
    static void GetRights(RHouseRights &rights);
    // Writes every element's Houses; logins that no longer exist are skipped. Always true.
    static bool SaveRights(const RHouseRights &rights);
    // Whether the login may record a bill of that kind (17 stock-in, 18 stock-out) for the
    // warehouse; "sa", an empty Houses text and any other bill kind: always.
    static bool CanUseHouse(const QString &loginId, int houseId, int billType);
    // The entry of one warehouse and kind: ", 3.1."
    static QString Entry(int houseId, int kind);
};
