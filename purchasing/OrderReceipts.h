#pragma once

// What receipts receive of the purchase order lines they name, counted as the order
// tracking counts it (a return's type lowering it): a receipt receiving beyond an order
// line is stored only when the clerk agreed to it, and no receipt takes an order line's
// received quantity below nothing.

#include "core/docs/SourceDeliveries.h"
#include "purchasing/PurchaseRecords.h"

#include <QList>
#include <QString>
#include <functional>

class TDatabase;

// One order line a receipt would receive beyond its ordered quantity (delivered: received
// by every other receipt).
using ROverReceipt = ROverDelivery;

// The order lines that, with the receipt saved as it is, would be received beyond what was
// ordered, where the receipt receives more of them than its stored lines did (a re-save of
// an unchanged receipt asks nothing again). Quantities rounded as the tracking shows them.
QList<ROverReceipt> OverReceipts(const RBuy &receipt, TDatabase *db = nullptr);
// The clerk's question: the order lines as the tracking shows them, then whether to save.
QString OverReceiptQuestion(const QList<ROverReceipt> &over);
// What a receipt agreed to when the clerk said yes to `over`.
QHash<int, double> AcceptedOverReceipts(const QList<ROverReceipt> &over);

// The receipt store's check, read before the write: once the receipt is written, refuses
// an order line received beyond its quantity that the clerk did not agree to (or agreed to
// at fewer received by the other receipts than now), and an order line whose received
// quantity this save takes below nothing.
std::function<QString(TDatabase &, const RBuy &)> ReceivedOrderCheck(TDatabase &db,
                                                                     const RBuy &receipt);
// The receipt store's refusal of a delete (`stored` is gone already) that takes an order
// line's received quantity below nothing.
QString ReceivedOrderAfterDelete(TDatabase &db, const RBuy &stored);
