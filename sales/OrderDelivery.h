#pragma once

// What a sale delivers of the order lines its lines name, counted as the order fulfilment
// counts it (base units: quantity × unit rate, a return's sale type lowering it), so that a
// sale delivering beyond an order is told to the clerk before it is stored.

#include "core/docs/LineRest.h"
#include "sales/SalesRecords.h"

#include <QList>
#include <QString>

class TDatabase;

// One order line the sale would deliver beyond its ordered quantity.
struct ROverDelivery
{
    int line = 0; // the first sale line (1-based) naming the order line
    QString orderCode, wareName;
    double ordered = 0, delivered = 0, adding = 0; // delivered: by every other sale
};

// The order lines that, with the sale saved as it is, would be delivered beyond what was
// ordered, where the sale delivers more of them than its stored lines did (a re-save of an
// unchanged sale tells nothing again). Quantities rounded as the fulfilment shows them.
QList<ROverDelivery> OverDeliveries(const RSale &sale, TDatabase *db = nullptr);
// The clerk's question: the order lines as the fulfilment shows them, then whether to save.
QString OverDeliveryQuestion(const QList<ROverDelivery> &over);

// The rest of the order line `ordlId` as a sale proposes it, counted as the fulfilment
// counts deliveries; not open when the line is gone or delivered.
RLineRest SaleRestOfOrderLine(int ordlId, TDatabase *db = nullptr);
// The rest of an order line with the figures its record holds.
RLineRest SaleRestOfOrderLine(const ROrderdl &line, TDatabase *db = nullptr);
// A sale line delivering `rest`: its quantity, unit (the ware's base unit when the rest is
// not kept in the order's unit), price and amount.
void TakeRest(RSaledl &line, const RLineRest &rest);
