#pragma once

#include "core/docs/DocStore.h"
#include "purchasing/PlanRecords.h"

struct RbuOrder;

// The purchase receipt store (kind 1, "AR", buy/buydl, check right 1017). A receipt moves
// no stock.
class TBuyBill2 : public TDocStore<RBuy>
{
public:
    // A new, unsaved receipt of type 1 with the source's lines whole (nothing deducted for
    // earlier receipts); each line names the plan or application line it answers.
    static void MakeFromPlan(const RPlan &source, RBuy &doc, TDatabase *db = nullptr);
    static void MakeFromApp(const RApp &source, RBuy &doc, TDatabase *db = nullptr);
    // A new, unsaved receipt of the whole order: each line names its order line and the
    // plan and application lines the order line answers; nothing received before is
    // deducted.
    static void MakeFromOrder(const RbuOrder &source, RBuy &doc, TDatabase *db = nullptr);
};

// The quality-check store (kind 8, "QA", buqualifrm/buqualifrmdl, check right 1070).
class TQuaBill2 : public TDocStore<RQua>
{
public:
    // A new, unsaved check with one line per receipt line; a receipt without lines leaves
    // `doc` as it is.
    static void MakeFromBuy(const RBuy &source, RQua &doc, TDatabase *db = nullptr);
};

template <> const TDocDef<RBuy> &TDocStore<RBuy>::Def();
template <> const TDocDef<RQua> &TDocStore<RQua>::Def();
extern template class TDocStore<RBuy>;
extern template class TDocStore<RQua>;
extern template struct TDocDef<RBuy>;
extern template struct TDocDef<RQua>;
