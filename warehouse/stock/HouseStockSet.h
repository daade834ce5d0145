#pragma once

#include "core/ClientDataSet.h"

// The stock of one ware in every warehouse; quantity and price columns follow the
// operator's rights (2031 quantity, 2025 price and amount) as they are at creation.
class THouseStockSet : public TZdClientDataSet
{
public:
    THouseStockSet();
    void Query(int wareId);

    TField *HouseIdFld() const { return m_houseId; }
    TField *HouseNameFld() const { return m_houseName; }
    TField *StockQtyFld() const { return m_stockQty; }
    TField *AvgPriceFld() const { return m_avgPrice; }
    TField *CostFundFld() const { return m_costFund; }

private:
    TField *m_houseId, *m_houseName, *m_stockQty, *m_avgPrice, *m_costFund;
};
