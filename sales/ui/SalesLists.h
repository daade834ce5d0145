#pragma once

// The sales dictionaries, listed for picking and upkeep.

#include "sales/SalesTypeSets.h"
#include "ui/lists/ViewList.h"

class TslOrderTypeList : public TViewList<TOrderTypeSet>
{
public:
    TslOrderTypeList();
};
