/*
 * Resets each process-wide holder, so that the next use starts again from scratch.
 */
#include "core/AppSettings.h"

#include "core/Company.h"
#include "core/DisplaySettings.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/PickList.h"

void ResetAppSettings()
{
    ResetCurrentOperator();
    ResetAppKeyValue2();
    ResetAppPickListSet();
    ResetAppCompany();
    ResetDisplaySettings();
}
