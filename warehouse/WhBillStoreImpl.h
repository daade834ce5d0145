#pragma once

// The definitions the warehouse kinds add to the document store scheme. Included only by
// the file of each kind; everyone else includes WhBillStore.h.

#include "core/docs/DocStoreImpl.h"
#include "warehouse/WhBillStore.h"

#include <algorithm>
#include <utility>

// Takes the stock locks of every (warehouse, ware) the bill changes, as it is and as it is
// stored: a save whose stock check runs meanwhile in another program then reads the stock
// after this one commits. Before the first write, so no row lock is held while waiting.
template <class R> void WhLockStock(TDatabase &db, const R &bill)
{
    if (db.Dialect().allocationLockStatement(QStringLiteral("stock")).isEmpty())
        return;
    const TDocDef<R> &def = TDocStore<R>::Def();
    QList<std::pair<int, int>> keys;
    for (const auto &r : def.refs) {
        if (r.refTable != QLatin1String("warehouse"))
            continue;
        const int house = VarToInt(bill.*(r.id));
        for (const auto &l : bill.Lines)
            keys.append({house, l.WareId});
        if (bill.Id == 0)
            continue;
        QSqlQuery q = db.OpenQuery(
            QStringLiteral("select distinct p.%1, d.WareId from %2 p inner join %3 d on "
                           "d.MastId=p.Id where p.Id=:Id")
                .arg(r.column, def.table, def.lineTable()),
            {DBParam(QStringLiteral("Id"), bill.Id)});
        while (q.next())
            keys.append({VarToInt(q.value(0)), VarToInt(q.value(1))});
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const auto &[house, ware] : keys)
        db.OpenQuery(db.Dialect().allocationLockStatement(
            QStringLiteral("stock.%1.%2").arg(house).arg(ware)));
}
