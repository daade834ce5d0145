#pragma once

#include "core/ClientDataSet.h"
#include "warehouse/stock/WareColumns.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <bit>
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

// Figures per ware, read before the wares are: up to `places` pairs of numbers (a quantity
// and an amount) for each ware, with a mark per place that holds one, so that a reading
// empties only the marks and a ware's places are found without testing each. Ware ids are
// handed out from 1 up, so most wares lie at their id: one look-up per ware instead of a
// slot table and then the numbers. Ids too large for that go through slots.
class TWareFigures
{
public:
    explicit TWareFigures(int places) { Clear(places); }
    // No wares, `places` pairs each from now on; the memory stays for the next reading.
    void Clear(int places);
    // Stores the pair of a ware's place; each place is stored once per reading.
    void Set(int wareId, int place, double qty, double fund)
    {
        const Ref at = add(wareId);
        at.marks[place >> 6] |= quint64(1) << (place & 63);
        at.pairs[2 * place] = qty;
        at.pairs[2 * place + 1] = fund;
    }
    // f(place, qty, fund) for each stored place of a ware, in the order of the places.
    template <class F>
    void ForEach(int wareId, F &&f) const
    {
        const Found at = find(wareId);
        if (!at.marks)
            return;
        for (int w = 0; w < m_words; ++w)
            for (quint64 m = at.marks[w]; m != 0; m &= m - 1) {
                const int place = w * 64 + std::countr_zero(m);
                f(place, at.pairs[2 * place], at.pairs[2 * place + 1]);
            }
    }
    // Starts fetching a ware's figures from memory, to be read a little later: the wares
    // come in an order that is not the one their figures lie in.
    void Prefetch(int wareId) const;
    // The same for one place of a ware, to be stored a little later (the ware gets its
    // memory now).
    void PrefetchPlace(int wareId, int place);

private:
    struct Ref
    {
        quint64 *marks;
        double *pairs;
    };
    struct Found
    {
        const quint64 *marks; // nullptr: the ware has no figures
        const double *pairs;
    };
    struct Store
    {
        std::vector<quint64> marks; // m_words per ware
        std::vector<double> pairs;  // 2 * m_places per ware
        Ref at(size_t index)
        {
            return {marks.data() + index * size_t(words), pairs.data() + index * size_t(width)};
        }
        Found at(size_t index) const
        {
            return {marks.data() + index * size_t(words), pairs.data() + index * size_t(width)};
        }
        void resize(size_t wares)
        {
            marks.resize(wares * size_t(words), 0);
            pairs.resize(wares * size_t(width));
        }
        size_t wares() const { return words > 0 ? marks.size() / size_t(words) : 0; }
        int words = 1, width = 2;
    };
    // At most this many numbers by id (8 MB), whatever the number of places.
    static constexpr int kDirectValues = 1 << 20;
    Ref add(int wareId)
    {
        if (wareId >= 0 && wareId < m_directIds) {
            if (size_t(wareId) >= m_direct.wares())
                growDirect(wareId);
            return m_direct.at(size_t(wareId));
        }
        return addSparse(wareId);
    }
    Found find(int wareId) const;
    void growDirect(int wareId);
    Ref addSparse(int wareId);

    int m_places = 0, m_words = 1;
    int m_directIds = 0; // ids below this lie at their id
    Store m_direct;
    TIdSlots m_slots;
    Store m_sparse;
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
    // One row per ware that the criteria row selects, with the figures fill sets from the
    // ware's figures in m_figures once the wares are read; fill answers the row's quantity,
    // and the rows that the HideZero and Warning criteria leave out are dropped. The number
    // of wares read.
    int openRows(const std::function<double(TReadRow &, int wareId)> &fill);
    // The quantity, amount and price of a row from the sums, rounded, each left empty at 0;
    // the rounded quantity.
    double setTotals(TReadRow &row, double qty, double fund, const TStockRounding &r) const;
    void finish(qint64 start);

    std::unique_ptr<TWareStockWhere> m_where;
    TWareColumns m_ware;
    QList<House> m_houses;
    TField *m_stock, *m_fund, *m_price;
    // The figures of the last query: a report queried again reads into warm memory.
    TWareFigures m_figures{1};
    std::vector<int> m_rowWares; // the ware of each row read, in order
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
