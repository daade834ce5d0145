#pragma once

#include "core/ClientDataSet.h"
#include "core/QuerySet.h"

#include <memory>

class TPeriodWhere;
struct RHouseDetailWhere;
struct RDeptDetailWhere;

// The fields shared by the warehouse and department ledgers.
class TBillLedgerSet : public TQuerySet
{
public:
    TPeriodWhere *Where() const { return m_where.get(); }
    ~TBillLedgerSet() override;

    TField *BillIdFld() const { return m_billId; }
    TField *BizDateFld() const { return m_bizDate; }
    TField *BriefFld() const { return m_brief; }
    TField *QtyFld() const { return m_qty; }
    TField *FundFld() const { return m_fund; }
    TField *InFundFld() const { return m_inFund; }
    TField *OutFundFld() const { return m_outFund; }
    TField *BalanceFld() const { return m_balance; }

protected:
    // thirdName/thirdLabel: "Dept"/"部门" or "House"/"仓库".
    TBillLedgerSet(const QString &thirdName, const QString &thirdLabel);
    // The running value balance from bal, row by row.
    void runBalance(double bal, bool progress);
    std::unique_ptr<TPeriodWhere> m_where;

private:
    TField *m_billId, *m_bizDate, *m_brief, *m_qty, *m_fund, *m_inFund, *m_outFund, *m_balance;

protected:
    TCalcProgressEvent m_progress;
};

// The warehouse ledger: every line of every bill of one warehouse (or all) in the period
// with the value balance, after an opening row.
class THouseDetailSet : public TBillLedgerSet
{
public:
    THouseDetailSet();
    void Query(const RHouseDetailWhere &where);
};

// The department ledger: the stock-in and stock-out lines of one department.
class TDeptDetailSet : public TBillLedgerSet
{
public:
    TDeptDetailSet();
    void Query(const RDeptDetailWhere &where);
    // (row count, current row) after each row of the balance.
    TCalcProgressEvent &CalcProgressEvent = m_progress;
};
