/*
 * Edits the row whose key matches; without a match, appends a fresh row for the caller to fill.
 */
#include "core/masterdata/MasterSet.h"

void EditOrAppend(TDataSet &ds, const QString &keyField, const QVariant &key)
{
    if (ds.Locate(keyField, key))
        ds.Edit();
    else
        ds.Append();
}
