#pragma once

#include "core/ClientDataSet.h"

// A one-row criteria record that finders and reports fill and queries read.
// A subclass defines one field per criterion, then calls Reset().
class TCustomWhere : public TZdClientDataSet
{
public:
    TCustomWhere() = default;

    // Drops any pending change and starts one fresh row (every criterion Null),
    // left in insert state. Subclasses fill their defaults after calling it.
    virtual void Reset();
};
