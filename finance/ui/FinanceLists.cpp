/*
 * Builds the three settlement item list views, each from an item-list kind made of its record
 * type, a right and two numbers.
 */
#include "finance/ui/FinanceLists.h"
#include "core/Rights.h"

TShldoutItemList::TShldoutItemList() : TViewList(FnItemListKind<RShldoutItem>(Right::PayableItems, 1060, 1296)) {}

TShldinItemList::TShldinItemList() : TViewList(FnItemListKind<RShldinItem>(Right::IncomeItems, 57, 1296)) {}

TOutlayItemList::TOutlayItemList() : TViewList(FnItemListKind<ROutlayItem>(Right::IncomeItems, 57, 1296)) {}
