#pragma once

#include "core/ClientDataSet.h"

#include <memory>

class TPeriodWhere;
struct RHouseTotalWhere;

// Period summary per warehouse: opening value, stock-in, stock-out, transfers and
// stocktake of the period by direction, closing value.
class THouseTotalSet : public TZdClientDataSet
{
public:
    THouseTotalSet();
    ~THouseTotalSet() override;

    void Query(const RHouseTotalWhere &where);
    TPeriodWhere *Where() const { return m_where.get(); }

private:
    std::unique_ptr<TPeriodWhere> m_where;
    TField *m_houseId, *m_houseName, *m_beginFund, *m_endFund;
    TField *m_x[4][3]; // In, Out, Move, Regu x 0, 1, 9
};
