/*
 * Filters the client rows by a district tree's selected code.
 */
#include "core/masterdata/ClientSet.h"

#include "core/masterdata/RowFilter.h"

void TClientSet::FilterByDistrict(const QString &code)
{
    TRowFilter f;
    f.treeScope(code, DistIdFld(), DistCodeFld());
    f.applyTo(*this);
}
