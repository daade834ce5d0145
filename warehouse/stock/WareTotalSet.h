#pragma once

#include "core/ClientDataSet.h"
#include "warehouse/stock/WareColumns.h"

#include <QStringList>
#include <memory>

class TPeriodWhere;
struct RWareTotalWhere;

// Period summary per ware over all warehouses: opening, stock-in, stock-out and
// stocktake of the period, closing, and the difference that does not balance.
class TWareTotalSet : public TZdClientDataSet
{
public:
    TWareTotalSet() : TWareTotalSet(false) {}
    ~TWareTotalSet() override;

    void Query(const RWareTotalWhere &where);
    TPeriodWhere *Where() const { return m_where.get(); }
    const TWareColumns &WareColumns() const { return m_ware; }

protected:
    // perHouse: one warehouse, with the transfer columns.
    explicit TWareTotalSet(bool perHouse);

private:
    bool m_perHouse;
    std::unique_ptr<TPeriodWhere> m_where;
    TWareColumns m_ware;
    QStringList m_figureFields; // the fields after the ware columns
    TField *m_stockA, *m_fundA, *m_inQty, *m_inFund, *m_outQty, *m_outFund, *m_reguQty, *m_reguFund,
        *m_stockZ, *m_fundZ, *m_pingHeing;
    TField *m_moveQty = nullptr, *m_moveFund = nullptr, *m_moveInQty = nullptr,
           *m_moveInFund = nullptr, *m_moveOutQty = nullptr, *m_moveOutFund = nullptr;
};

// The same for one warehouse, with transfers in and out.
class TWareTotalSetH : public TWareTotalSet
{
public:
    TWareTotalSetH() : TWareTotalSet(true) {}
};
