#pragma once

// The transfer lists: bills (newest first), lines (at most TopRows, newest first) and sums
// per ware. Each keeps a copy of its criteria in `Where` for printing.

#include "core/QuerySet.h"
#include "warehouse/WhWhere.h"

class TMoveSet : public TQuerySet
{
public:
    TMoveSet();
    int QueryWhere(const RMoveWhere &where);
    int QueryById(int id);
    TMoveWhere *Where() { return &m_where; }
    // The last query stopped at its TopRecord although more bills matched.
    bool Capped() const { return m_capped; }
    void CalcFundCn();

private:
    TMoveWhere m_where;
    TField *m_fundCn;
    bool m_capped = false;
};

class TMoveWareQrySet : public TQuerySet
{
public:
    TMoveWareQrySet();
    int QueryWhere(const RMoveWhere &where);
    TMoveWhere *Where() { return &m_where; }
    // More lines matched than the list holds (TopRows).
    bool Capped() const { return m_capped; }

private:
    TMoveWhere m_where;
    bool m_capped = false;
};

class TMoveWareSumSet : public TQuerySet
{
public:
    TMoveWareSumSet();
    int QueryWhere(const RMoveWhere &where);
    TMoveWhere *Where() { return &m_where; }

private:
    TMoveWhere m_where;
};

// The stocktake bills, newest first.
class TRegulateSet : public TQuerySet
{
public:
    TRegulateSet();
    int QueryWhere(const RRegulateWhere &where);
    TRegulateWhere *Where() { return &m_where; }
    bool Capped() const { return m_capped; }

private:
    TRegulateWhere m_where;
    bool m_capped = false;
};
