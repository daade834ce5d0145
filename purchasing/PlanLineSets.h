#pragma once

// The line sets of the plan and application windows.

#include "purchasing/PlanRecords.h"
#include "purchasing/PurchaseLineSets.h"

class TPlandlSet : public TPurchaseLineSet<RPlandl>
{
public:
    TPlandlSet();
    // Whether the current line may go: no application, inquiry, order or receipt names it.
    bool CanDeleteLine(QString &msg, TDatabase *db = nullptr);

protected:
    void postRules() override { roundAmount(); }
};

class TAppdlSet : public TPurchaseLineSet<RAppdl>
{
public:
    TAppdlSet();
    TField *PrePriceFld() const { return Fld("PrePrice"); }
    TField *PurposeFld() const { return Fld("Purpose"); }
    TField *DeadlineFld() const { return Fld("Deadline"); }
    TField *BuymanIdFld() const { return Fld("BuymanId"); }
    TField *BuymanNameFld() const { return Fld("BuymanName"); }
    TField *PlanCodeFld() const { return Fld("PlanCode"); }
    TField *PlandlIdFld() const { return Fld("PlandlId"); }
    // Whether the current line may go: no inquiry, order or receipt names it.
    bool CanDeleteLine(QString &msg, TDatabase *db = nullptr);

protected:
    void postRules() override { roundAmount(); }
};
