#pragma once

#include "core/docs/DocStore.h"
#include "purchasing/PlanRecords.h"

// The purchase plan store (kind 4, "PL", buplanfrm/buplanfrmdl, check right 1056).
class TPlanBill2 : public TDocStore<RPlan>
{
};

// The purchase application store (kind 6, "AP", buappfrm/buappfrmdl, check right 1064).
class TAppBill2 : public TDocStore<RApp>
{
public:
    // A new, unsaved application with one line per plan line, each naming its plan line;
    // the plan's check state is not looked at.
    static void MakeFromPlan(const RPlan &source, RApp &doc, TDatabase *db = nullptr);
};

// The line's buyer: the one of its ware's category, as every new line takes it (none when
// the category names none).
void TakeWareBuyer(RAppdl &line, TDatabase *db = nullptr);

template <> const TDocDef<RPlan> &TDocStore<RPlan>::Def();
template <> const TDocDef<RApp> &TDocStore<RApp>::Def();
extern template class TDocStore<RPlan>;
extern template class TDocStore<RApp>;
extern template struct TDocDef<RPlan>;
extern template struct TDocDef<RApp>;
