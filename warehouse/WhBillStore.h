#pragma once

// The four warehouse bills as kinds of the document store scheme (core/docs/DocStore.h).
// Their lines share the stored columns WareId, Qty, Price, Fund, dlNote and RulePrice and read the
// ware's columns for display.

#include "core/docs/DocList.h"
#include "core/docs/DocStore.h"
#include "warehouse/WhBillRecords.h"

// The line columns of a warehouse bill, with the kind's own stored numbers after WareId.
template <class L> TRecordFields<L> WhLineColumns(const TRecordFields<L> &numbers = {})
{
    TRecordFields<L> cols{DocColumn<L>(QStringLiteral("WareId"), &L::WareId, TFieldType::Integer)};
    cols << numbers;
    cols << DocColumn<L>(QStringLiteral("Qty"), &L::Qty, TFieldType::Float)
         << DocColumn<L>(QStringLiteral("Price"), &L::Price, TFieldType::Float)
         << DocColumn<L>(QStringLiteral("Fund"), &L::Fund, TFieldType::Float)
         << DocColumn<L>(QStringLiteral("dlNote"), &L::dlNote, TFieldType::WideString)
         << DocColumn<L>(QStringLiteral("RulePrice"), &L::RulePrice, TFieldType::Integer);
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

template <class R> void WhLockStock(TDatabase &db, const R &bill);

// What the warehouse kinds share beyond their references: the kind, the lines and the
// stock locks (see WhBillStoreImpl.h).
template <class R>
void WhBillDef(TDocDef<R> &def, int kind,
               const TRecordFields<typename TDocDef<R>::Line> &numbers = {})
{
    def.setKind(WhKind(kind));
    def.lines = WhLineColumns(numbers);
    def.lineJoins = QStringLiteral(" left join ware w on d.WareId=w.Id");
    def.lockBeforeWrite = &WhLockStock<R>;
    def.totals = {{DocColumn<R>(QStringLiteral("Fund"), &R::Fund, TFieldType::Float),
                   QStringLiteral("Fund"), QStringLiteral("0.00"), nullptr}};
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
