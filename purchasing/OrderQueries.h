#pragma once

// The order list of the finder, the order tracking (ordered, arrived and open quantity per
// order line), and the inquiry list and inquiry line query. Every typed text and date is
// a bound parameter.

#include "core/QuerySet.h"
#include "purchasing/OrderRecords.h"
#include "purchasing/PlanQueries.h"

// One criteria row for the order list and the tracking; unset is Null (dates, check
// state, links, Finished), 0 (ids) or empty (texts).
class TbuOrderWhere : public TPurchaseWhere
{
public:
    TbuOrderWhere();
    TField *BeginDateFld() const { return Fld("BeginDate"); }
    TField *EndDateFld() const { return Fld("EndDate"); }
    TField *SupplierIdFld() const { return Fld("SupplierId"); }
    TField *DeptIdFld() const { return Fld("DeptId"); }
    TField *BuymanIdFld() const { return Fld("BuymanId"); }
    TField *WareIdFld() const { return Fld("WareId"); }
    TField *TimeLimitFld() const { return Fld("TimeLimit"); }
    TField *OrderTypeIdFld() const { return Fld("OrderTypeId"); }
    TField *CodeFld() const { return Fld("Code"); }
    TField *UserCodeFld() const { return Fld("UserCode"); }
    TField *PlanCodeFld() const { return Fld("PlanCode"); }
    TField *CheckStatusFld() const { return Fld("Checks"); }
    TField *dlNoteFld() const { return Fld("dlNote"); }
    TField *CataCodeFld() const { return Fld("CataCode"); }
    TField *FinishedFld() const { return Fld("Finished"); }
    TField *AppdlIdFld() const { return Fld("AppdlId"); }
    TField *PlandlIdFld() const { return Fld("PlandlId"); }
};

// Orders with at least one line matching the criteria, with the sums of those lines; the
// amount applies each line's discount (an empty one counts as 1).
class TbuOrderSet : public TQuerySet
{
public:
    TbuOrderSet();
    TbuOrderWhere &Where() { return m_where; }
    void Query();
    void Reopen() override;

private:
    TbuOrderWhere m_where;
};

// One row per order line: ordered, arrived (receipts signed by their type, returns
// subtract) and open quantity; 中止 for a terminated line, √ for one received in full.
// Finished: 1 open, 2 received, 3 terminated, other values every line.
class TbuOrderProgress : public TLineProgress
{
public:
    TbuOrderProgress();
    TbuOrderWhere &Where() { return m_where; }
    void Execute();
    // The supplier's lines under the other criteria as set; none without a supplier.
    void ExecuteFor(int supplierId);
    RbuOrderProgress AsData() const;

private:
    TbuOrderWhere m_where;
};

// The inquiry list of the finder, oldest first.
class TInquirySet : public TQuerySet
{
public:
    TInquirySet(); // captions from the stored labels, read now
    // newest > 0: only the newest inquiries, newest first.
    void Query(const RInquiryWhere &where, int newest = 0);
};

class TInquiryDetailWhere : public TPurchaseWhere
{
public:
    TInquiryDetailWhere();
    TField *SupplierIdFld() const { return Fld("SupplierId"); }
};

// Inquiry lines beside their inquiry's header.
class TInquiryDetails : public TQuerySet
{
public:
    TInquiryDetails(); // captions from the stored labels, read now
    TInquiryDetailWhere &Where() { return m_where; }
    void Query();
    // The supplier's lines under the other criteria as set; none without a supplier.
    void QueryFor(int supplierId);
    void Reopen() override;
    void FilterByCata(const QString &code);
    void GetAsData(RInquiryDetail &row) const;

private:
    TInquiryDetailWhere m_where;
};
