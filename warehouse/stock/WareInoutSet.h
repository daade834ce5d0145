#pragma once

#include "core/QuerySet.h"

#include <QDate>

struct TMovementFilter;

// The movement list of one ware or of all wares: one row per bill line seen from one
// warehouse, with signed quantities, in date order. Every list sees every movement: the
// costing, the ledgers and the stock read them, so no row cap applies.
class TWareInoutSet : public TQuerySet
{
public:
    explicit TWareInoutSet(TDatabase *database = nullptr);

    // One ware over all warehouses in the period, without transfers and carry rows.
    int OpenPeriod(int wareId, const QDate &beginDate, const QDate &endDate);
    // One ware in one warehouse in the period, with transfers, without carry rows.
    int OpenPeriodHouse(int houseId, int wareId, const QDate &beginDate, const QDate &endDate);
    // Every movement of one ware, carry rows included.
    int OpenWare(int wareId);
    // Every movement of every ware up to the date (invalid: all dates); carry rows always.
    int OpenAll(const QDate &endDate);
    int OpenFiltered(const TMovementFilter &filter);

    TField *BillCodeFld() const { return m_billCode; }
    TField *UserCodeFld() const { return m_userCode; }
    TField *DeptFld() const { return m_dept; }
    TField *BriefFld() const { return m_brief; }
    TField *QtyFld() const { return m_qty; }
    TField *PriceFld() const { return m_price; }
    TField *FundFld() const { return m_fund; }
    TField *WareIdFld() const { return m_wareId; }
    TField *BizDateFld() const { return m_bizDate; }
    TField *BillTypeFld() const { return m_billType; }
    TField *BillIdFld() const { return m_mastId; }
    TField *HouseIdFld() const { return m_houseId; }
    TField *IsSaleFld() const { return m_isSale; }
    TField *CostFld() const { return m_cost; }

private:
    TField *m_billCode, *m_userCode, *m_brief, *m_qty, *m_price, *m_fund, *m_wareId, *m_bizDate,
        *m_houseId, *m_isSale, *m_cost, *m_mastId, *m_billType, *m_dept;
};
