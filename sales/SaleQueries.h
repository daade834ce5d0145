#pragma once

// What is read from sales and invoices: the sale list of the finder and the print, the
// sale lines with their order and invoice, the open balance of each sale, a ware's price
// history, and the invoice list. Every typed text and date, and the ware id, is a bound
// parameter.

#include "core/ClientDataSet.h"
#include "core/CustomWhere.h"
#include "core/QuerySet.h"
#include "sales/SalesRecords.h"

class TDocCondition;

// The sale criteria: ids count above 0 (OrdlId when not Null), dates and InvIf when not
// Null, texts when not empty.
class TSaleWhere : public TCustomWhere
{
public:
    TSaleWhere();
    TField *Fld(const char *name) const { return FieldByName(QLatin1String(name)); }
    TField *BeginDateFld() const { return Fld("BeginDate"); }
    TField *EndDateFld() const { return Fld("EndDate"); }
    TField *DeptIdFld() const { return Fld("DeptId"); }
    TField *ClientIdFld() const { return Fld("ClientId"); }
    TField *SalemanIdFld() const { return Fld("SalemanId"); }
    TField *WareClassIdFld() const { return Fld("WarecataCode"); }
    TField *WareIdFld() const { return Fld("WareId"); }
    TField *TypeIdFld() const { return Fld("TypeId"); }
    TField *WareCodeXFld() const { return Fld("WareCodeX"); }
    TField *WareLookIdXFld() const { return Fld("WareLookIdX"); }
    TField *WareNameXFld() const { return Fld("WareNameX"); }
    TField *BillIdFld() const { return Fld("BillId"); }
    TField *OrdCodeFld() const { return Fld("OrdCode"); }
    TField *OrdlIdFld() const { return Fld("OrdlId"); }
    TField *InvIfFld() const { return Fld("InvIf"); }

    // The header criteria over sale m.
    void HeadConditions(TDocCondition &c) const;
    // The ware criteria over line d (its ware by id, category and texts).
    void WareConditions(TDocCondition &c) const;
};

// The sale headers.
class TSaleSet : public TQuerySet
{
public:
    TSaleSet();
    // The row count.
    int Query(const TSaleWhere &where);
    // True when exactly that sale came back.
    bool OpenById(int id);
};

// One row per sale line with its order and invoice; quantity and amounts carry the sale
// type's sign. A line on two invoices comes twice.
class TSaleDetails : public TQuerySet
{
public:
    TSaleDetails();
    void Query(const TSaleWhere &where);
    // The client's lines on no invoice; none without a client.
    void QueryUninvoiced(int clientId);
    RSaleDetail AsData() const;
};

// One row per sale with lines: its signed total, what receipts paid and allowed of it (by
// its number) and the balance, in whole units of the currency.
class TSaleGathering : public TZdClientDataSet
{
public:
    TSaleGathering();
    TField *BillIdFld() const { return FieldByName(QStringLiteral("Id")); }
    TField *ShldFundFld() const { return FieldByName(QStringLiteral("TotalFund")); }
    // Refills the rows; ends on the first.
    void Execute(const TSaleWhere &where);
    // Only the rows with a balance that a receipt of direction `sign` takes (收入 1, 退回 -1;
    // 0: either).
    void FilterUnsettled(int sign = 0);
    // The client's sales that a receipt of direction `sign` settles; none without a client.
    void OpenFor(int clientId, int sign);
};

// A ware's quotation, order and sale lines of every client, newest first; on one date
// orders, then sales, then quotations.
class TSalePriceSet : public TQuerySet
{
public:
    TSalePriceSet();
    void Query(int wareId);
    RSalePrice GetAsData() const;
};

class TSlInvWhere : public TCustomWhere
{
public:
    TSlInvWhere();
    TField *Fld(const char *name) const { return FieldByName(QLatin1String(name)); }
    TField *BillIdFld() const { return Fld("BillId"); }
    TField *BeginDateFld() const { return Fld("BeginDate"); }
    TField *EndDateFld() const { return Fld("EndDate"); }
    TField *ClientIdFld() const { return Fld("ClientId"); }
    TField *HandmanIdFld() const { return Fld("HandmanId"); }
    TField *CodeFld() const { return Fld("Code"); }
    TField *InvCodeFld() const { return Fld("InvCode"); }
    TField *InvNoFld() const { return Fld("InvNo"); }
    TField *ChecksFld() const { return Fld("Checks"); }
};

// The invoices by Id.
class TSlInvSet : public TQuerySet
{
public:
    TSlInvSet();
    void Query(const TSlInvWhere &where);
};
