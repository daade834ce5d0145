#pragma once

// The line sets of the order and inquiry windows.

#include "purchasing/OrderRecords.h"
#include "purchasing/PurchaseLineSets.h"

// Lines of ware, quantity and price that may name a plan and an application line.
template <class L> class TSourcedLineSet : public TPurchaseLineSet<L>
{
public:
    TField *MastIdFld() const { return this->Fld("MastId"); }
    TField *PlanCodeFld() const { return this->Fld("PlanCode"); }
    TField *AppCodeFld() const { return this->Fld("AppCode"); }
    TField *PlandlIdFld() const { return this->Fld("PlandlId"); }
    TField *AppdlIdFld() const { return this->Fld("AppdlId"); }
    // Appends the record as a row and posts it (the amount rule runs).
    void AddLine(const L &line)
    {
        this->Append();
        this->SetLine(line);
        this->Post();
    }

protected:
    void postRules() override { this->roundAmount(); }
    // The line fields, with `own` after the amounts.
    void defineSourced(const TRecordFields<L> &own);
};

// The amount of an order line is quantity times price; the discount acts only on the list
// of orders.
class TbuOrderdlSet : public TSourcedLineSet<RbuOrderdl>
{
public:
    TbuOrderdlSet();
    // Whether the current line may go: no receipt names it.
    bool CanDeleteLine(QString &msg, TDatabase *db = nullptr);
};

class TInquirydlSet : public TSourcedLineSet<RInquirydl>
{
public:
    TInquirydlSet();
};
