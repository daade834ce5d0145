/*
 * Keeps the right check and the export hooks as function-local statics, made on first use and
 * shared by all grids.
 */
#include "ui/GridHooks.h"

#include "core/Errors.h"

namespace {

TRightCheck &rightCheck()
{
    static TRightCheck check;
    return check;
}

} // namespace

TRightCheck SetGridRightCheck(TRightCheck check)
{
    TRightCheck old = std::move(rightCheck());
    rightCheck() = std::move(check);
    return old;
}

void GridCheckRight(int right)
{
    if (rightCheck() && !rightCheck()(right))
        Abort();
}

TGridExportHooks &GridExportHooks()
{
    static TGridExportHooks hooks;
    return hooks;
}
