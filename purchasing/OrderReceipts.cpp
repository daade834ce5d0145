/*
 * Binds the shared source-delivery checks to receipts against purchase order lines. One static
 * family describes the receipt and order tables and texts, recordShares turns a receipt into
 * per-order-line quantities, and each public function passes both to the shared routine.
 * ReceivedOrderCheck reads before the write and returns a closure for after it.
 */
#include "purchasing/OrderReceipts.h"

#include "core/Database.h"
#include "core/Variants.h"

using namespace Qt::StringLiterals;

namespace {

const RDeliveryFamily &receipts()
{
    static const RDeliveryFamily f{
        {u"buorderfrmdl"_s, false, u"buydl"_s, u"buy"_s, u"buytype"_s, u"OrdlId"_s},
        u"buorderfrm"_s,
        u"已到"_s,
        u"未到"_s,
        u"收货"_s};
    return f;
}

// Each receipt line yields its OrdlId with its quantity, the pair the delivery routines count.
RDeliveryShares recordShares(TDatabase &db, const RBuy &r)
{
    return DeliveriesOf(db, receipts(), r, [](const RBuydl &l) {
        return std::pair(VarToInt(l.OrdlId), VarToFloat(l.Qty));
    });
}

} // namespace

QList<ROverReceipt> OverReceipts(const RBuy &receipt, TDatabase *db)
{
    TDatabase &d = db ? *db : AppDatabase();
    return OverDeliveries(d, receipts(), receipt.Id, recordShares(d, receipt));
}

QString OverReceiptQuestion(const QList<ROverReceipt> &over)
{
    return OverDeliveryQuestion(receipts(), over);
}

QHash<int, double> AcceptedOverReceipts(const QList<ROverReceipt> &over)
{
    return AcceptedOverDeliveries(over);
}

std::function<QString(TDatabase &, const RBuy &)> ReceivedOrderCheck(TDatabase &db,
                                                                     const RBuy &receipt)
{
    const DeliveryCheck check = DeliveredSourceCheck(db, receipts(), receipt.Id);
    // The closure keeps a copy of the pre-write check, then recomputes the shares from the receipt
    // as written and passes its accepted over-receipts.
    return [check](TDatabase &d, const RBuy &written) {
        return check(d, written.Id, recordShares(d, written), written.OverAccepted);
    };
}

QString ReceivedOrderAfterDelete(TDatabase &db, const RBuy &stored)
{
    return DeliveredAfterDelete(db, receipts(), stored.Id, recordShares(db, stored));
}
