#pragma once

#include "core/ClientDataSet.h"
#include "warehouse/stock/WareColumns.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class TWareStockWhere;
struct TStockRounding;
struct RWareStockWhere;
struct RWareStockHWhere;

// The stock of the chosen wares at an end date: one row per ware with the summed
// quantity, amount and price (no costing method). Base of the one-warehouse set and of
// the set with a column pair per warehouse.
class TWareStockSet : public TZdClientDataSet
{
public:
    ~TWareStockSet() override;

    TWareStockWhere *Where() const { return m_where.get(); }
    const TWareColumns &WareColumns() const { return m_ware; }
    TField *WareIdFld() const { return m_ware.WareId; }
    TField *WareLookIdFld() const { return m_ware.WareLookId; }
    TField *WareCodeFld() const { return m_ware.WareCode; }
    TField *WareNameFld() const { return m_ware.WareName; }
    TField *WarePartNoFld() const { return m_ware.WarePartNo; }
    TField *WareBrandFld() const { return m_ware.WareBrand; }
    TField *WarePackageFld() const { return m_ware.WarePackage; }
    TField *WareBarcodeFld() const { return m_ware.WareBarcode; }
    TField *WareUnitFld() const { return m_ware.WareUnit; }
    TField *WareLocationFld() const { return m_ware.WareLocation; }
    TField *StockFld() const { return m_stock; }
    TField *FundFld() const { return m_fund; }
    TField *PriceFld() const { return m_price; }

protected:
    struct House
    {
        int id;
        TField *stock, *fund;
    };
    // allHouses: a quantity and an amount column per warehouse as they are now.
    explicit TWareStockSet(bool allHouses);
    // One row per ware that the criteria row selects, with the columns of a statement of
    // figures per ware (hidden) and the figures fill sets as each row is read; the rows
    // that the HideZero and Warning criteria leave out are dropped. The number of wares read.
    int openRows(const QString &figures, const QStringList &figureColumns,
                 const std::function<void(TReadRow &)> &fill);
    // The quantity, amount and price of a row, each left empty at 0.
    void setTotals(TReadRow &row, double qty, double fund, const TStockRounding &r) const;
    void finish(qint64 start);

    std::unique_ptr<TWareStockWhere> m_where;
    TWareColumns m_ware;
    QList<House> m_houses;
    TField *m_stock, *m_fund, *m_price;
};

// The stock in one warehouse, or all warehouses together.
class TWareStockSetH : public TWareStockSet
{
public:
    TWareStockSetH() : TWareStockSet(false) {}
    void Query(const RWareStockHWhere &where);
};

// The stock per warehouse (columns Stock<Id> and Fund<Id>) and in all.
class TWareStockSetAll : public TWareStockSet
{
public:
    TWareStockSetAll() : TWareStockSet(true) {}
    void Query(const RWareStockWhere &where);
};
