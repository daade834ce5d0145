#pragma once

#include "core/DisplaySettings.h"
#include "core/Field.h"

// An amount column: shown with the money picture ("0.00").
class TFundField : public TFloatField
{
public:
    TFundField() { SetDisplayFormat(MoneyFormat); }
};
