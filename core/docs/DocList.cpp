/*
 * Builds the pieces that document lists share: the order and limit clause, a capped open that
 * spots overflow by fetching one extra row, the listed ware columns as fields and as select text,
 * SQL rounding taken from a display format, and the amount in capitals.
 */
#include "core/docs/DocList.h"

#include "core/DataSet.h"
#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/Messages.h"
#include "core/SqlDataSet.h"

#include <QStringList>

QString ListOrder(const QString &order, const QString &id, int newest)
{
    // With newest 50 and id "Id" this gives " order by Id desc limit 50". Otherwise the plain
    // order is used with no limit.
    return newest > 0 ? QStringLiteral(" order by %1 desc limit %2").arg(id).arg(newest)
                      : QStringLiteral(" order by ") + order;
}

int OpenCapped(TSqlDataSet &set, const QString &sql, const TDBParameters &params, int cap,
               bool &capped)
{
    capped = false;
    if (cap <= 0)
        return set.OpenSql(sql, params);
    TBatchGuard batch(set);
    // Overflow shows up by fetching one row past the cap. With cap 100, getting 101 rows means
    // more exist, and the extra row (the last, so the oldest under newest-first order) is deleted.
    set.OpenSql(sql + QStringLiteral(" limit %1").arg(cap + 1), params);
    if (set.RecordCount() > cap) {
        set.Last();
        set.Delete();
        capped = true;
    }
    set.First();
    return set.RecordCount();
}

namespace {
const QString kNoLabel;
} // namespace

const QList<TWareColumn> &WareColumns()
{
    static const QList<TWareColumn> columns{
        {"WareCode", "Code", TFieldType::WideString, &LblWareS01, 50, true},
        {"WareName", "Name", TFieldType::WideString, &LblWareS02, 50, true},
        {"WarePartNo", "PartNo", TFieldType::WideString, &LblWareS04, 200, true},
        {"WareBrand", "Brand", TFieldType::WideString, &LblWareS05, 50, true},
        {"WarePackage", "Package", TFieldType::WideString, &LblWareS06, 50, true},
        {"WareUnit", "Unit", TFieldType::WideString, &LblWareS12, 50, true},
        {"WareLocation", "Location", TFieldType::WideString, &LblLocation, 50, true},
        {"WareInPrice", "InPrice", TFieldType::Float, &LblInPrice, -1, false},
        {"WareOutPrice", "OutPrice", TFieldType::Float, &LblOutPrice, -1, false},
        {"WareCostId", "CostId", TFieldType::Integer, &kNoLabel, -1, false},
    };
    return columns;
}

QString RoundedSql(const QString &expr, const QString &format)
{
    const int dot = int(format.indexOf(QLatin1Char('.')));
    // The decimals are the characters after the dot: "0.00" has its dot at index 1 of 4
    // characters, giving 2; "0" has no dot and gives 0.
    const int decimals = dot < 0 ? 0 : int(format.size()) - dot - 1;
    return AppDatabase().Dialect().rounded(expr, decimals);
}

QString ListedWareColumnsSql(const QString &alias, bool named)
{
    QStringList cols;
    for (const TWareColumn &c : WareColumns())
        if (c.listed)
            cols << (named ? QStringLiteral("%1.%2 as %3")
                                 .arg(alias, QLatin1String(c.column), QLatin1String(c.field))
                           : QStringLiteral("%1.%2").arg(alias, QLatin1String(c.column)));
    return cols.join(QStringLiteral(", "));
}

void CalcFundCn(TDataSet &set, TField *fundCn)
{
    TField *fund = set.FindField(QStringLiteral("Fund"));
    // Without a Fund field the capitals text is left empty.
    fundCn->SetAsString(fund ? AmountInCapitals(fund->AsFloat()) : QString());
}
