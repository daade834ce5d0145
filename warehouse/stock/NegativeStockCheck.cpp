/*
 * Decide clears the last result. Under policy 0 it always allows the save; otherwise the collected
 * wares are checked, and a shortage blocks the save unless the policy is 1.
 */
#include "warehouse/stock/NegativeStockCheck.h"

#include "core/DisplaySettings.h"

TNegativeStockCheck::TNegativeStockCheck() : TNegativeStockCheck(NegativeStockPolicy) {}

TNegativeStockCheck::TNegativeStockCheck(int policy) : m_policy(policy) {}

bool TNegativeStockCheck::Decide(int houseId, TDatabase *db)
{
    m_short = false;
    if (m_policy == 0)
        return true;
    m_short = !m_set.Check(houseId, db);
    return !m_short || m_policy == 1;
}
