#include "sales/ui/SalesLists.h"

TslOrderTypeList::TslOrderTypeList()
    // Sales order types have no editor: Add and Edit stop after the rights check.
    : TViewList(EditorListKind<RslOrderType>(1008, QString(), EmptyslOrderType, 64, 289))
{
}
