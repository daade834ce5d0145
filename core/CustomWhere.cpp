/*
 * Reset opens the set when needed, drops pending edits, empties it, then appends the row.
 */
#include "core/CustomWhere.h"

void TCustomWhere::Reset()
{
    TBatchGuard batch(*this);
    if (!Active())
        CreateDataSet();
    Cancel();
    EmptyDataSet();
    Append();
}
