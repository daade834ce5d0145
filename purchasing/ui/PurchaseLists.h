#pragma once

// The purchasing dictionaries, listed for picking and upkeep.

#include "purchasing/PurchaseTypeSets.h"
#include "ui/lists/ViewList.h"

class TbuPlanTypeList : public TViewList<TbuPlanTypeSet>
{
public:
    TbuPlanTypeList();
};

class TbuOrderTypeList : public TViewList<TbuOrderTypeSet>
{
public:
    TbuOrderTypeList();
};
