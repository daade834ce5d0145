/*
 * Binds the shared source-delivery helpers to sales and their order lines. Each public function
 * passes the one family from sales() and, where needed, a sale's per-line shares to the generic
 * call of the same purpose. DeliveredOrderCheck reads before the sale is written and returns the
 * check to run after the write.
 */
#include "sales/OrderDelivery.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/Variants.h"

#include <QHash>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

const RDeliveryTables kSales{u"slorderfrmdl"_s, true,          u"saledl"_s,
                             u"sale"_s,         u"saletype"_s, u"OrdlId"_s};

const RDeliveryFamily &sales()
{
    static const RDeliveryFamily f{kSales, u"slorderfrm"_s, u"已发"_s, u"待发"_s, u"发货"_s};
    return f;
}

RDeliveryShares recordShares(TDatabase &db, const RSale &s)
{
    // Each sale line counts against its order line in base units: Qty 3 at UnitRate 12 adds 36 to
    // its OrdlId.
    return DeliveriesOf(db, sales(), s, [](const RSaledl &l) {
        return std::pair(VarToInt(l.OrdlId), VarToFloat(l.Qty) * l.UnitRate);
    });
}

} // namespace

QList<ROverDelivery> OverDeliveries(const RSale &sale, TDatabase *db)
{
    TDatabase &d = db ? *db : AppDatabase();
    return OverDeliveries(d, sales(), sale.Id, recordShares(d, sale));
}

QString OverDeliveryQuestion(const QList<ROverDelivery> &over)
{
    return OverDeliveryQuestion(sales(), over);
}

std::function<QString(TDatabase &, const RSale &)> DeliveredOrderCheck(TDatabase &db,
                                                                       const RSale &sale)
{
    const DeliveryCheck check = DeliveredSourceCheck(db, sales(), sale.Id);
    // The check is copied into the lambda, so it outlives this call.
    return [check](TDatabase &d, const RSale &written) {
        return check(d, written.Id, recordShares(d, written), written.OverAccepted);
    };
}

QString DeliveredOrderAfterDelete(TDatabase &db, const RSale &stored)
{
    return DeliveredAfterDelete(db, sales(), stored.Id, recordShares(db, stored));
}

RLineRest SaleRestOfOrderLine(int ordlId, TDatabase *db)
{
    RLineOwed owed;
    // A non-positive id, or a line that cannot be read, gives an empty rest.
    if (ordlId <= 0 || !ReadLineOwed(db ? *db : AppDatabase(), kSales, ordlId, owed))
        return {};
    return LineRest(owed, {});
}

RLineRest SaleRestOfOrderLine(const ROrderdl &line, TDatabase *db)
{
    RLineOwed owed;
    if (line.dlId > 0)
        ReadLineOwed(db ? *db : AppDatabase(), kSales, line.dlId, owed);
    // An unsaved line (dlId 0) reads nothing and is counted from its record's own figures.
    TakeOwedFigures(owed, line, line.UnitRate);
    return LineRest(owed, {});
}

void TakeRest(RSaledl &line, const RLineRest &rest)
{
    line.Qty = rest.qty;
    line.UnitRate = rest.rate;
    if (!rest.packed)
        line.UnitName = line.WareUnit;
    line.Price = rest.price;
    line.Fund = rest.amount;
}
