#pragma once

#include "core/ClientDataSet.h"
#include "warehouse/stock/WareColumns.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;
class TWareStockWhere;
struct TStockRounding;

// Numbered slots by record Id: ids are handed out from 1 up, so a table by Id finds them
// without hashing; an Id far beyond that goes to a hash.
class TIdSlots
{
public:
    // The slot of an id, -1 when it has none.
    int Find(int id) const
    {
        if (id >= 0 && id < int(m_dense.size()))
            return m_dense[size_t(id)] - 1;
        if (id >= 0 && id < kDenseLimit)
            return -1;
        return m_sparse.value(id, -1);
    }
    // The slot of an id, the next free one when it has none yet.
    int Add(int id);
    int Count() const { return m_count; }
    // No slots, keeping the memory for the next reading.
    void Clear();

private:
    static constexpr int kDenseLimit = 1 << 22;
    std::vector<int> m_dense; // slot + 1 by id, 0 for none
    QHash<int, int> m_sparse;
    int m_count = 0;
};

// Figures summed per ware: `width` numbers for each ware, read before the wares are.
// Ware ids are handed out from 1 up, so the numbers of most wares lie at their id: one
// look-up per ware instead of a slot table and then the numbers. Ids too large for that
// go through slots.
class TWareFigures
{
public:
    explicit TWareFigures(int width) : m_width(width) {}
    // No wares, `width` numbers each from now on; the memory stays for the next reading.
    void Clear(int width);
    // The ware's numbers, zeroed when it is new.
    double *Add(int wareId)
    {
        if (wareId >= 0 && wareId < m_directIds) {
            const size_t at = size_t(wareId) * size_t(m_width);
            if (at >= m_direct.size())
                growDirect(wareId);
            return m_direct.data() + at;
        }
        return addSparse(wareId);
    }
    // The ware's numbers; nullptr, or zeros, when it has none.
    const double *Find(int wareId) const
    {
        if (wareId >= 0 && wareId < m_directIds) {
            const size_t at = size_t(wareId) * size_t(m_width);
            return at < m_direct.size() ? m_direct.data() + at : nullptr;
        }
        const int slot = m_slots.Find(wareId);
        return slot < 0 ? nullptr : m_values.data() + size_t(slot) * size_t(m_width);
    }

private:
    // At most this many numbers by id (8 MB), whatever the width.
    static constexpr int kDirectValues = 1 << 20;
    void growDirect(int wareId);
    double *addSparse(int wareId);

    int m_width;
    int m_directIds = 0; // ids below this lie at their id
    std::vector<double> m_direct;
    TIdSlots m_slots;
    std::vector<double> m_values;
};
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
    // One row per ware that the criteria row selects, with the figures fill sets as each
    // row is read; the rows that the HideZero and Warning criteria leave out are dropped.
    // The number of wares read.
    int openRows(const std::function<void(TReadRow &)> &fill);
    // The quantity, amount and price of a row, each left empty at 0.
    void setTotals(TReadRow &row, double qty, double fund, const TStockRounding &r) const;
    void finish(qint64 start);

    std::unique_ptr<TWareStockWhere> m_where;
    TWareColumns m_ware;
    QList<House> m_houses;
    TField *m_stock, *m_fund, *m_price;
    // The figures of the last query: a report queried again reads into warm memory.
    TWareFigures m_figures{2};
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
