#pragma once

// The purchase invoice's business layer: the store (kind 7, "IV", buinvfrm/buinvfrmdl,
// check right 1066), the line set of its window and the list of its finder.

#include "core/QuerySet.h"
#include "core/docs/DocStore.h"
#include "purchasing/InvRecords.h"
#include "purchasing/PurchaseLineSets.h"

// A receipt line counts as invoiced while an invoice line names it; a save naming one that
// another invoice holds is refused, naming the first such line.
class TbuInvBill2 : public TDocStore<RInv>
{
};

class TbuInvdlSet : public TPurchaseLineSet<RInvdl>
{
public:
    TbuInvdlSet();
    TField *MastIdFld() const { return Fld("MastId"); }
    TField *BuydlIdFld() const { return Fld("BuydlId"); }
    TField *PurePriceFld() const { return Fld("PurePrice"); }
    TField *PlanCodeFld() const { return Fld("PlanCode"); }
    TField *OrderCodeFld() const { return Fld("OrderCode"); }
    TField *AppCodeFld() const { return Fld("AppCode"); }
};

class TbuInvSet : public TQuerySet
{
public:
    TbuInvSet();
    // The invoices under the criteria, in Id order (newest > 0: only the newest invoices,
    // newest first).
    void Query(const RInvWhere &where, int newest = 0);
};

template <> const TDocDef<RInv> &TDocStore<RInv>::Def();
extern template class TDocStore<RInv>;
extern template struct TDocDef<RInv>;
