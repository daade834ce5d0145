#pragma once

#include "core/docs/DocKind.h"
#include "core/docs/DocStore.h"
#include "core/docs/LineRest.h"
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

// The sale store (kind 10, "CG", sale/saledl, check right 17). A sale moves no stock; invoice
// lines and receipts that name it keep it from being deleted.
class TSaleBill : public TDocStore<RSale>
{
public:
    // Saves with the total in whole units of the currency; `onSaved` runs inside the
    // transaction after the lines.
    static bool Save(RSale &bill, QString &msg, const SaveCheck &onSaved = {},
                     QObject *form = nullptr, TDatabase *db = nullptr);
    // A new, unsaved sale of type 1 delivering what is still open of every line of the
    // order, each rest closing its line; nothing is written and the fields the order has no
    // say in stay as `doc` held them. Returns the lines left out.
    static RLinesLeftOut MakeFromOrder(const ROrder &order, RSale &doc, TDatabase *db = nullptr);
};

// The sales invoice store (kind 15, "IV", slinvfrm/slinvfrmdl, check right 69). A line
// names one sale line, which no other invoice may name.
class TSlInvBill : public TDocStore<RSlInv>
{
};

// A new invoice line naming a picked sale line, with its ware, unit, quantity, price and
// amount as the line query signs them (no rate is the base unit, as the invoice reads it).
RSlInvdl InvoiceLineOfSale(const RSaleDetail &row);

class TQuotDetails
{
public:
    // The price of the client's newest quotation line of the ware (by business date, then
    // the line stored last); Null when there is none.
    static QVariant LastQuotedPrice(int clientId, int wareId, TDatabase *db = nullptr);
};

template <> const TDocDef<RQuot> &TDocStore<RQuot>::Def();
template <> const TDocDef<ROrder> &TDocStore<ROrder>::Def();
template <> const TDocDef<RSale> &TDocStore<RSale>::Def();
template <> const TDocDef<RSlInv> &TDocStore<RSlInv>::Def();
extern template class TDocStore<RSale>;
extern template class TDocStore<RSlInv>;
extern template struct TDocDef<RSale>;
extern template struct TDocDef<RSlInv>;
extern template class TDocStore<RQuot>;
extern template class TDocStore<ROrder>;
extern template struct TDocDef<RQuot>;
extern template struct TDocDef<ROrder>;
