#include "finance/ui/FinanceLists.h"

TShldoutItemList::TShldoutItemList() : TViewList(FnItemListKind<RShldoutItem>(1062, 1060, 1296)) {}

TShldinItemList::TShldinItemList() : TViewList(FnItemListKind<RShldinItem>(61, 57, 1296)) {}

TOutlayItemList::TOutlayItemList() : TViewList(FnItemListKind<ROutlayItem>(61, 57, 1296)) {}
