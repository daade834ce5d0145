#pragma once

// The stock-in and stock-out lists: bills (one row per bill, newest first), lines (one row
// per line with its bill's columns, at most TopRows, newest first) and sums per ware. Each
// list copies its criteria record into its criteria data set (printed beside it).

#include "core/QuerySet.h"
#include "core/RecordSet.h"
#include "warehouse/WhWhere.h"

class TPutinSet : public TQuerySet
{
public:
    TPutinSet();
    int QueryWhere(const RPutinWhere &where);
    int QueryById(int id);
    TPutinWhere *Where() { return &m_where; }
    // The last query stopped at its TopRecord although more bills matched.
    bool Capped() const { return m_capped; }
    virtual void CalcFundCn();

private:
    TPutinWhere m_where;
    TField *m_fundCn;
    bool m_capped = false;
};

class TTakeoutSet : public TQuerySet
{
public:
    TTakeoutSet();
    int QueryWhere(const RTakeoutWhere &where);
    int QueryById(int id);
    TTakeoutWhere *Where() { return &m_where; }
    bool Capped() const { return m_capped; }
    virtual void CalcFundCn();

private:
    TTakeoutWhere m_where;
    TField *m_fundCn;
    bool m_capped = false;
};

class TPutinWareSet : public TQuerySet
{
public:
    TPutinWareSet();
    int QueryWhere(const RPutinWhere &where);
    TPutinWhere *Where() { return &m_where; }
    // More lines matched than the list holds (TopRows).
    bool Capped() const { return m_capped; }

private:
    TPutinWhere m_where;
    bool m_capped = false;
};

class TTakeoutWareSet : public TQuerySet
{
public:
    TTakeoutWareSet();
    int QueryWhere(const RTakeoutWhere &where);
    TTakeoutWhere *Where() { return &m_where; }
    bool Capped() const { return m_capped; }

private:
    TTakeoutWhere m_where;
    bool m_capped = false;
};

// Signed quantity, signed amount and number of lines per ware, by category and ware.
class TPutinWareSumSet : public TRecordSet
{
public:
    TPutinWareSumSet();
    int QueryWhere(const RPutinWhere &where);
    TPutinWhere *Where() { return &m_where; }
    TField *WareIdFld() const { return m_wareId; }
    TField *QtyFld() const { return m_qty; }
    TField *FundFld() const { return m_fund; }
    TField *CntFld() const { return m_cnt; }

private:
    TPutinWhere m_where;
    TField *m_wareId, *m_qty, *m_fund, *m_cnt;
};

class TTakeoutWareSumSet : public TQuerySet
{
public:
    TTakeoutWareSumSet();
    int QueryWhere(const RTakeoutWhere &where);
    TTakeoutWhere *Where() { return &m_where; }

private:
    TTakeoutWhere m_where;
};
