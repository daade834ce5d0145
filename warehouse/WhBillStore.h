#pragma once

// The four warehouse bills as kinds of the document store scheme (core/docs/DocStore.h).
// Their lines share the stored columns WareId, Qty, Price, Fund and dlNote and read the
// ware's columns for display.

#include "core/Database.h"
#include "core/Variants.h"
#include "core/docs/DocList.h"
#include "core/docs/DocStore.h"
#include "warehouse/WhBillRecords.h"

#include <QSqlQuery>
#include <algorithm>
#include <utility>

// The line columns of a warehouse bill, with the kind's own stored numbers after WareId.
template <class L> TRecordFields<L> WhLineColumns(const TRecordFields<L> &numbers = {})
{
    TRecordFields<L> cols{DocColumn<L>(QStringLiteral("WareId"), &L::WareId, TFieldType::Integer)};
    cols << numbers;
    cols << DocColumn<L>(QStringLiteral("Qty"), &L::Qty, TFieldType::Float)
         << DocColumn<L>(QStringLiteral("Price"), &L::Price, TFieldType::Float)
         << DocColumn<L>(QStringLiteral("Fund"), &L::Fund, TFieldType::Float)
         << DocColumn<L>(QStringLiteral("dlNote"), &L::dlNote, TFieldType::WideString);
    // In the order of the ware column list.
    const QList<TDocMember<L>> shown{
        &L::WareCode, &L::WareName,     &L::WarePartNo,  &L::WareBrand,    &L::WarePackage,
        &L::WareUnit, &L::WareLocation, &L::WareInPrice, &L::WareOutPrice, &L::WareCostId};
    for (int i = 0; i < shown.size(); ++i) {
        const TWareColumn &c = WareColumns().at(i);
        cols << DocShown<L>(QString::fromLatin1(c.field), shown.at(i), c.type,
                            QStringLiteral("w.") + QLatin1String(c.column));
    }
    return cols;
}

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

// What the warehouse kinds share beyond their references: the kind, the lines and the
// stock locks.
template <class R>
void WhBillDef(TDocDef<R> &def, int kind,
               const TRecordFields<typename TDocDef<R>::Line> &numbers = {})
{
    def.setKind(WhKind(kind));
    def.lines = WhLineColumns(numbers);
    def.lineJoins = QStringLiteral(" left join ware w on d.WareId=w.Id");
    def.beforeWrite = &WhLockStock<R>;
}

template <> const TDocDef<RPutin> &TDocStore<RPutin>::Def();
template <> const TDocDef<RTakeout> &TDocStore<RTakeout>::Def();
template <> const TDocDef<RMove> &TDocStore<RMove>::Def();
template <> const TDocDef<RRegulate> &TDocStore<RRegulate>::Def();

extern template class TDocStore<RPutin>;
extern template class TDocStore<RTakeout>;
extern template class TDocStore<RMove>;
extern template class TDocStore<RRegulate>;
extern template struct TDocDef<RPutin>;
extern template struct TDocDef<RTakeout>;
extern template struct TDocDef<RMove>;
extern template struct TDocDef<RRegulate>;
