#pragma once

// The settlement item dictionaries, listed for picking and upkeep.

#include "finance/FinanceItemSets.h"
#include "ui/lists/ViewList.h"

class TShldoutItemList : public TViewList<TShldoutItemSet>
{
public:
    TShldoutItemList();
};

class TShldinItemList : public TViewList<TShldinItemSet>
{
public:
    TShldinItemList();
};

class TOutlayItemList : public TViewList<TOutlayItemSet>
{
public:
    TOutlayItemList();
};
