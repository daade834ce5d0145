#pragma once

#include "warehouse/stock/uWareStockSet.h"

// The negative-stock check of a bill save, in two halves so that no transaction stays
// open behind a window: Decide runs inside the save transaction (as the store's save
// callback) and tells whether the save may commit; once the store has committed or
// rolled back, the caller shows the short wares (Shortage) when Short() says so.
//   TNegativeStockCheck check;            // the setting of the moment
//   for (line : bill.lines) check.AddWare(line ware);
//   ok = store.Save(bill, message, [&] { return check.Decide(bill.HouseId, db); }, form, db);
//   if (check.Short()) show TStockNotEnoughDlgFrm over check.Shortage();
class TNegativeStockCheck
{
public:
    // Policy 0 no check, 1 warn, anything else forbid (NegativeStockPolicy by default).
    TNegativeStockCheck();
    explicit TNegativeStockCheck(int policy);

    void AddWare(const RWare &ware) { m_set.AddWare(ware); }
    // Inside the save transaction, after the bill's lines are written, on the connection
    // the save was given (nullptr: AppDatabase()). The warehouse is the bill's, for a
    // transfer the issuing one.
    bool Decide(int houseId, TDatabase *db = nullptr);
    // Wares were short at the last Decide.
    bool Short() const { return m_short; }
    TuWareStockSet &Shortage() { return m_set; }
    int Policy() const { return m_policy; }

private:
    int m_policy;
    bool m_short = false;
    TuWareStockSet m_set;
};
