#pragma once

#include "core/ClientDataSet.h"

struct RWare;

// The wares of a bill that a save would leave below zero in a warehouse: the caller adds
// one row per bill line, Check keeps the short ones with their stock.
class TDatabase;

class TuWareStockSet : public TZdClientDataSet
{
public:
    TuWareStockSet();
    ~TuWareStockSet() override;

    // Appends a row with the ware's data (StockQty empty).
    void AddWare(const RWare &ware);
    // The stock of each ware in the warehouse over its whole history (bills dated later
    // included), read from the stock balances; rows at 0 or above are deleted. True when
    // none is left.
    bool Check(int houseId, TDatabase *db = nullptr);

    TField *WareIdFld() const { return m_wareId; }
    TField *WareCodeFld() const { return m_wareCode; }
    TField *WareNameFld() const { return m_wareName; }
    TField *WarePartNoFld() const { return m_warePartNo; }
    TField *WareBrandFld() const { return m_wareBrand; }
    TField *WarePackageFld() const { return m_warePackage; }
    TField *WareUnitFld() const { return m_wareUnit; }
    TField *WareLocationFld() const { return m_wareLocation; }
    TField *WareInPriceFld() const { return m_wareInPrice; }
    TField *WareOutPriceFld() const { return m_wareOutPrice; }
    TField *WareCostIdFld() const { return m_wareCostId; }
    TField *StockQtyFld() const { return m_stockQty; }

private:
    TField *m_wareId, *m_wareCode, *m_wareName, *m_warePartNo, *m_wareBrand, *m_warePackage,
        *m_wareUnit, *m_wareLocation, *m_wareInPrice, *m_wareOutPrice, *m_wareCostId, *m_stockQty;
};
