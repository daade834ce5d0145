/*
 * Declares the ware ledger set, which Query fills from a criteria record and which keeps its
 * criteria in a TPeriodWhere it owns. The accessors expose the fields that the ledger views and
 * prints read.
 */
#pragma once

#include "core/ClientDataSet.h"

#include <memory>

// A forward declaration is enough here because the set holds the criteria only through a
// unique_ptr.
class TPeriodWhere;
struct RWareDetailWhereH;

// The ware ledger: the movements of one ware in one warehouse (or all) in the period,
// with quantity, price and value balances after an opening row.
class TWareDetailSetH : public TZdClientDataSet
{
public:
    TWareDetailSetH();
    // Defaulted in the source file, where TPeriodWhere is complete, as unique_ptr needs to destroy
    // it.
    ~TWareDetailSetH() override;

    void Query(const RWareDetailWhereH &where);
    // The set owns the returned object, which lives as long as the set.
    TPeriodWhere *Where() const { return m_where.get(); }

    TField *BizDateFld() const { return m_bizDate; }
    TField *BriefFld() const { return m_brief; }
    TField *InQtyFld() const { return m_inQty; }
    TField *InPriceFld() const { return m_inPrice; }
    TField *InFundFld() const { return m_inFund; }
    TField *OutQtyFld() const { return m_outQty; }
    TField *OutPriceFld() const { return m_outPrice; }
    TField *OutFundFld() const { return m_outFund; }
    TField *StockQtyFld() const { return m_stockQty; }
    TField *StockPriceFld() const { return m_stockPrice; }
    TField *StockFundFld() const { return m_stockFund; }
    TField *QtyFld() const { return m_qty; }
    TField *PriceFld() const { return m_price; }
    TField *FundFld() const { return m_fund; }
    // Holds the movement's mastId, so a row can be traced back to its bill.
    TField *BillIdFld() const { return m_billId; }
    // Set to -1 on the opening row; on every other row it is the movement's bill type.
    TField *TypeIdFld() const { return m_typeId; }

private:
    std::unique_ptr<TPeriodWhere> m_where;
    TField *m_bizDate, *m_billCode, *m_userCode, *m_brief, *m_inQty, *m_inPrice, *m_inFund,
        *m_outQty, *m_outPrice, *m_outFund, *m_stockQty, *m_stockPrice, *m_stockFund, *m_dept,
        *m_billId, *m_typeId, *m_qty, *m_price, *m_fund;
};
