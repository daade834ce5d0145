#pragma once

// What a sale delivers of the order lines its lines name, counted as the order fulfilment
// counts it (base units: quantity × unit rate, a return's sale type lowering it): a sale
// delivering beyond an order line is stored only when the clerk agreed to it, and no sale
// takes an order line's delivered quantity below nothing.

#include "core/docs/LineRest.h"
#include "core/docs/SourceDeliveries.h"
#include "sales/SalesRecords.h"

#include <QList>
#include <QString>
#include <functional>

class TDatabase;

// The order lines that, with the sale saved as it is, would be delivered beyond what was
// ordered, where the sale delivers more of them than its stored lines did (a re-save of an
// unchanged sale tells nothing again). Quantities rounded as the fulfilment shows them.
QList<ROverDelivery> OverDeliveries(const RSale &sale, TDatabase *db = nullptr);
// The clerk's question: the order lines as the fulfilment shows them, then whether to save.
QString OverDeliveryQuestion(const QList<ROverDelivery> &over);

// The sale store's check, read before the write: once the sale is written, refuses an order
// line delivered beyond its quantity that the clerk did not agree to (or agreed to at less
// delivered by the other sales than now), and an order line whose delivered quantity this
// save takes below nothing.
std::function<QString(TDatabase &, const RSale &)> DeliveredOrderCheck(TDatabase &db,
                                                                       const RSale &sale);
// The sale store's refusal of a delete (`stored` is gone already) that takes an order line's
// delivered quantity below nothing.
QString DeliveredOrderAfterDelete(TDatabase &db, const RSale &stored);

// The rest of the order line `ordlId` as a sale proposes it, counted as the fulfilment
// counts deliveries; not open when the line is gone or delivered.
RLineRest SaleRestOfOrderLine(int ordlId, TDatabase *db = nullptr);
// The rest of an order line with the figures its record holds.
RLineRest SaleRestOfOrderLine(const ROrderdl &line, TDatabase *db = nullptr);
// A sale line delivering `rest`: its quantity, unit (the ware's base unit when the rest is
// not kept in the order's unit), price and amount.
void TakeRest(RSaledl &line, const RLineRest &rest);
