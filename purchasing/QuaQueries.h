#pragma once

// The quality-check list of its finder and the criteria the finder fills.

#include "core/CustomWhere.h"
#include "core/QuerySet.h"

class TQuaWhere : public TCustomWhere
{
public:
    TQuaWhere();
    TField *Fld(const char *name) const { return FieldByName(QLatin1String(name)); }
    TField *BeginDateFld() const { return Fld("BeginDate"); }
    TField *EndDateFld() const { return Fld("EndDate"); }
    TField *SupplierIdFld() const { return Fld("SupplierId"); }
    TField *CodeFld() const { return Fld("Code"); }
    TField *UserCodeFld() const { return Fld("UserCode"); }
    TField *HandmanIdFld() const { return Fld("HandmanId"); }
    TField *ChecksFld() const { return Fld("Checks"); }
};

class TQuaSet : public TQuerySet
{
public:
    TQuaSet();
    // The checks under the criteria, in Id order (newest > 0: only the newest checks,
    // newest first). A supplier selects the checks with a line of that supplier's receipts;
    // a handler, the checks he handled.
    void Query(const TQuaWhere &where, int newest = 0);
};
