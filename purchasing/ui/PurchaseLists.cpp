/*
 * Builds the plan-type and order-type dictionary lists, both under the options right.
 */
#include "purchasing/ui/PurchaseLists.h"
#include "core/Rights.h"

TbuPlanTypeList::TbuPlanTypeList() : TViewList(FnItemListKind<RbuPlanType>(Right::Options, 1070, 1294)) {}

TbuOrderTypeList::TbuOrderTypeList() : TViewList(FnItemListKind<RbuOrderType>(Right::Options, 1069, 1292)) {}
