#include "sales/ui/SalesLists.h"
#include "core/Rights.h"

TslOrderTypeList::TslOrderTypeList()
    // Sales order types have no editor: Add and Edit stop after the rights check.
    : TViewList(EditorListKind<RslOrderType>(Right::Options, QString(), EmptyslOrderType, 64, 289))
{
}
