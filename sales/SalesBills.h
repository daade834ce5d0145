#pragma once

#include "core/docs/DocKind.h"
#include "core/docs/DocStore.h"
#include "sales/SalesRecords.h"

// The sales kinds, added to the kind registry on first use.
const TDocKind &SalesKind(int id);

// The quotation store (kind 14, "CD", slquotfrm/slquotfrmdl, check right 58).
class TQuotBill : public TDocStore<RQuot>
{
};

// The sales order store (kind 9, "CD", slorderfrm/slorderfrmdl, check right 1055). A sale
// that delivers one of its lines keeps the order from being deleted.
class TOrderBill : public TDocStore<ROrder>
{
public:
    // A new, unsaved order of type 1 with the quotation's client, department, salesman,
    // total and lines (no discount); nothing is written.
    static void MakeFromQuot(const RQuot &quot, ROrder &doc);
};

class TQuotDetails
{
public:
    // The price of the client's newest quotation line of the ware (by business date, then
    // the line stored last); Null when there is none.
    static QVariant LastQuotedPrice(int clientId, int wareId, TDatabase *db = nullptr);
};

template <> const TDocDef<RQuot> &TDocStore<RQuot>::Def();
template <> const TDocDef<ROrder> &TDocStore<ROrder>::Def();
extern template class TDocStore<RQuot>;
extern template class TDocStore<ROrder>;
extern template struct TDocDef<RQuot>;
extern template struct TDocDef<ROrder>;
