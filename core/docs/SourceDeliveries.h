#pragma once

// What documents deliver of the source lines they name (order lines), counted as the
// tracking counts it (base units, a return's type lowering it): a document delivering beyond
// a source line is stored only when the clerk agreed to it, and no document takes a source
// line's delivered quantity below nothing. Each family (receipts of purchase orders, sales of
// sales orders) names its tables and words.

#include "core/docs/LineRest.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class TDatabase;

// A family's tables, the source lines' heads (for the order's number) and what the clerk
// reads: `done` (已到), `open` (未到) and `doing` (收货).
struct RDeliveryFamily
{
    RDeliveryTables tables;
    QString sourceHeads;
    QString done, open, doing;
};

// What each source line gets from a document in base units with its type's sign, by source
// line in the order of its first line; `first` the 1-based line naming it first.
struct RDeliveryShares
{
    QList<int> order;
    QHash<int, double> qty;
    QHash<int, int> first;
    void add(int source, double q, int line = 0)
    {
        if (!qty.contains(source)) {
            order << source;
            first.insert(source, line);
        }
        qty[source] += q;
    }
};

// One source line a document would deliver beyond its quantity.
struct ROverDelivery
{
    int ordlId = 0;
    int line = 0; // the first document line (1-based) naming the source line
    QString orderCode, wareName;
    double ordered = 0, delivered = 0, adding = 0; // delivered: by every other document
};

// The sign of the document type `typeId` (0 when it has none).
double DeliverySign(TDatabase &db, const RDeliveryFamily &f, const QVariant &typeId);

// A document's lines as shares: `line(l)` gives a line's source id (0: none) and its
// quantity in base units, before the type's sign.
template <class R, class F>
RDeliveryShares DeliveriesOf(TDatabase &db, const RDeliveryFamily &f, const R &doc, F line)
{
    RDeliveryShares s;
    for (int i = 0; i < doc.Lines.size(); ++i) {
        const auto [source, q] = line(doc.Lines.at(i));
        if (source > 0)
            s.add(source, q, i + 1);
    }
    if (!s.order.isEmpty()) {
        const double sign = DeliverySign(db, f, doc.TypeId);
        for (double &q : s.qty)
            q *= sign;
    }
    return s;
}

// The source lines that, with document `docId` saved delivering `now`, would be delivered
// beyond their quantity, where it delivers more of them than its stored lines did (a re-save
// of an unchanged document asks nothing again). Quantities rounded as the tracking shows them.
QList<ROverDelivery> OverDeliveries(TDatabase &db, const RDeliveryFamily &f, int docId,
                                    const RDeliveryShares &now);
// The clerk's question: the source lines as the tracking shows them, then whether to save.
QString OverDeliveryQuestion(const RDeliveryFamily &f, const QList<ROverDelivery> &over);
// What a document agreed to when the clerk said yes to `over`: by source line, what the
// others had delivered.
QHash<int, double> AcceptedOverDeliveries(const QList<ROverDelivery> &over);

// The store's check, read before the write of document `docId`: given the document as
// written (its id, what it delivers, what the clerk agreed to), refuses a source line
// delivered beyond its quantity that the clerk did not agree to (or agreed to at less
// delivered by the others than now), and one this save takes below nothing.
using DeliveryCheck = std::function<QString(TDatabase &db, int docId, const RDeliveryShares &now,
                                            const QHash<int, double> &accepted)>;
DeliveryCheck DeliveredSourceCheck(TDatabase &db, const RDeliveryFamily &f, int docId);
// The store's refusal of a delete of document `docId` (gone already, its lines `stored`)
// that takes a source line's delivered quantity below nothing.
QString DeliveredAfterDelete(TDatabase &db, const RDeliveryFamily &f, int docId,
                             const RDeliveryShares &stored);
