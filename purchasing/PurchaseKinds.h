#pragma once

#include "core/docs/DocKind.h"
#include "core/docs/DocStore.h"
#include "purchasing/PurchaseRecords.h"

#include <QSet>

// The purchasing kinds, added to the kind registry on first use.
const TDocKind &PurchaseKind(int id);

// The ware texts of a line as columns read from the ware under alias w.
template <class L> TRecordFields<L> WareTextColumns()
{
    static const char *const columns[] = {"Code",    "Name", "LookId", "PartNo", "Brand", "Package",
                                          "Barcode", "S08",  "S09",    "S10",    "S11",   "Unit"};
    const QList<QString RWareTexts::*> members{
        &RWareTexts::WareS01, &RWareTexts::WareS02, &RWareTexts::WareS03, &RWareTexts::WareS04,
        &RWareTexts::WareS05, &RWareTexts::WareS06, &RWareTexts::WareS07, &RWareTexts::WareS08,
        &RWareTexts::WareS09, &RWareTexts::WareS10, &RWareTexts::WareS11, &RWareTexts::WareS12};
    TRecordFields<L> cols;
    for (int i = 0; i < members.size(); ++i)
        cols << DocShown<L>(QStringLiteral("WareS%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                            static_cast<QString L::*>(members.at(i)), TFieldType::WideString,
                            QStringLiteral("w.") + QLatin1String(columns[i]));
    return cols;
}

// Purchase receipts as later documents of a line they name by `column`: each takes its
// quantity in the direction of its type.
template <class R> typename TDocDef<R>::Taker ReceiptQtyTaker(const QString &column)
{
    return {QStringLiteral("收货单"),
            QStringLiteral("buy"),
            QStringLiteral("buydl"),
            column,
            QStringLiteral("o.Qty*st.Sign"),
            QStringLiteral(" left join buytype st on st.Id=m.TypeId")};
}

// The ware columns of a line query: "w.Code as WareS01, ...".
QString WareTextsSql();

// The lines of a plan (of an application) marked stopped (中止): a generation leaves them out.
QSet<int> StoppedPlanLines(int planId, TDatabase *db = nullptr);
QSet<int> StoppedAppLines(int appId, TDatabase *db = nullptr);
