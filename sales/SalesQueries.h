#pragma once

// The quotation and order lists of the finders and the fulfilment of order lines that the
// sale picker offers. Every typed text and date is a bound parameter; rows come by Id
// (fulfilment rows by line), so stepping through a list repeats on both engines.

#include "core/ClientDataSet.h"
#include "core/CustomWhere.h"
#include "core/QuerySet.h"
#include "sales/SalesRecords.h"

class TDocCondition;

// A one-row criteria record; unset is Null.
class TSalesWhere : public TCustomWhere
{
public:
    TField *Fld(const char *name) const { return FieldByName(QLatin1String(name)); }
    TField *BillIdFld() const { return Fld("BillId"); }
    TField *BeginDateFld() const { return Fld("BeginDate"); }
    TField *EndDateFld() const { return Fld("EndDate"); }
    TField *DeptIdFld() const { return Fld("DeptId"); }
    TField *ClientIdFld() const { return Fld("ClientId"); }
    TField *SalemanIdFld() const { return Fld("SalemanId"); }
    TField *WareIdFld() const { return Fld("WareId"); }
    TField *WareClassIdFld() const { return Fld("WarecataCode"); }
    TField *WareCodeXFld() const { return Fld("WareCodeX"); }
    TField *WareLookIdXFld() const { return Fld("WareLookIdX"); }
    TField *WareNameXFld() const { return Fld("WareNameX"); }
    TField *BillCodeFld() const { return Fld("BillCode"); }

protected:
    // The ware criteria over ware w and its category a.
    void wareConditions(TDocCondition &c) const;
};

class TQuotWhere : public TSalesWhere
{
public:
    TQuotWhere();
    TField *CodeFld() const { return Fld("Code"); }
    TField *NoteFld() const { return Fld("Note"); }
    // Empties every criterion the list reads.
    void Clear();
    void Conditions(TDocCondition &c) const;
};

class TOrderWhere : public TSalesWhere
{
public:
    TOrderWhere();
    TField *UnFinishedFld() const { return Fld("UnFinished"); }
    TField *TimeLimitFld() const { return Fld("TimeLimit"); }
    TField *TypeIdFld() const { return Fld("TypeId"); }
    TField *UserCodeFld() const { return Fld("UserCode"); }
    // The list's conditions over order m, or the fulfilment's over m, line d, ware w and
    // category a.
    void Conditions(TDocCondition &c, bool lines) const;
};

// The quotations with their client, department and quoting employee.
class TQuotSet : public TQuerySet
{
public:
    TQuotSet();
    // Nothing without criteria.
    int Query(const TQuotWhere *where);
    bool OpenById(int id);
};

// The orders with their type, client, department and salesman.
class TOrderSet : public TQuerySet
{
public:
    TOrderSet();
    int Query(const TOrderWhere &where);
    // True when the order is found.
    bool OpenById(int id);
    ROrdercord AsData() const;
};

// Per order line: ordered, delivered (returns lower it) and left, in base units, and
// whether it is done ("√") or stopped ("中止").
class TOrderProgress : public TZdClientDataSet
{
public:
    TOrderProgress();
    TField *BillIdFld() const { return FieldByName(QStringLiteral("Id")); }
    // Refills the rows; with UnFinished only the open lines (left above 0, not stopped).
    void Execute(const TOrderWhere &where);
    // The client's open lines; none without a client.
    void ExecuteOpenFor(int clientId);
    ROrderProgress AsData() const;
};
