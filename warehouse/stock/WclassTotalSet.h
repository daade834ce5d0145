#pragma once

#include "core/ClientDataSet.h"

#include <memory>

class TPeriodWhere;
struct RWclassTotalWhere;
struct RWclassTotalWhereH;

// Period summary per ware class over all warehouses: a first row "all", one row per
// class (summing the classes below it), a last row for the wares without class.
class TWclassTotalSet : public TZdClientDataSet
{
public:
    TWclassTotalSet() : TWclassTotalSet(false) {}
    ~TWclassTotalSet() override;

    void Query(const RWclassTotalWhere &where);
    TPeriodWhere *Where() const { return m_where.get(); }

protected:
    explicit TWclassTotalSet(bool perHouse);
    void run(int houseId, const QDate &beginDate, const QDate &endDate);

private:
    bool m_perHouse;
    std::unique_ptr<TPeriodWhere> m_where;
    TField *m_code, *m_name, *m_name2, *m_beginFund, *m_endFund, *m_pingHeing;
    TField *m_x[4][3] = {}; // In, Out, Move, Regu x 0, 1, 9 (Move only per warehouse)
};

// The same for one warehouse, with the transfers.
class TWclassTotalSetH : public TWclassTotalSet
{
public:
    TWclassTotalSetH() : TWclassTotalSet(true) {}
    void Query(const RWclassTotalWhereH &where);
};
