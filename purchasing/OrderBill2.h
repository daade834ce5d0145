#pragma once

#include "core/docs/DocStore.h"
#include "purchasing/OrderRecords.h"
#include "purchasing/PlanRecords.h"

// The purchase order store (kind 0, "OD", buorderfrm/buorderfrmdl, check right 1055).
class TOrderBill2 : public TDocStore<RbuOrder>
{
public:
    // New, unsaved orders with one line per source line, each naming the plan and
    // application lines it answers, at discount 1.
    static void MakeFromPlan(const RPlan &source, RbuOrder &doc, TDatabase *db = nullptr);
    static void MakeFromInquiry(const RInquiry &source, RbuOrder &doc, TDatabase *db = nullptr);
    static void MakeFromApp(const RApp &source, RbuOrder &doc, TDatabase *db = nullptr);
};

// The inquiry store (kind 5, "IQ", buinquiryfrm/buinquiryfrmdl, check right 1058). Nothing
// refers to an inquiry's lines by id, so nothing stops a delete.
class TInquiryBill2 : public TDocStore<RInquiry>
{
public:
    // New, unsaved inquiries with one line per source line without price.
    static void MakeFromPlan(const RPlan &source, RInquiry &doc, TDatabase *db = nullptr);
    static void MakeFromApp(const RApp &source, RInquiry &doc, TDatabase *db = nullptr);
};

template <> const TDocDef<RbuOrder> &TDocStore<RbuOrder>::Def();
template <> const TDocDef<RInquiry> &TDocStore<RInquiry>::Def();
extern template class TDocStore<RbuOrder>;
extern template class TDocStore<RInquiry>;
extern template struct TDocDef<RbuOrder>;
extern template struct TDocDef<RInquiry>;
