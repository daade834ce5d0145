#include "purchasing/ui/PurchaseLists.h"

TbuPlanTypeList::TbuPlanTypeList() : TViewList(FnItemListKind<RbuPlanType>(1008, 1070, 1294)) {}

TbuOrderTypeList::TbuOrderTypeList() : TViewList(FnItemListKind<RbuOrderType>(1008, 1069, 1292)) {}
