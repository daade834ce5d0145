/*
 * Opens a bill list with a row cap and fills the calculated amount-in-capitals field.
 */
#include "warehouse/WhList.h"

#include "core/DataSet.h"
#include "core/Messages.h"
#include "core/SqlDataSet.h"

int WhOpenCapped(TSqlDataSet &set, const QString &sql, const TDBParameters &params, int cap,
                 bool &capped)
{
    capped = false;
    if (cap <= 0)
        return set.OpenSql(sql, params);
    TBatchGuard batch(set);
    // Asking for one row more than the cap shows whether more exist. With cap 100, "limit 101"
    // returns 101 rows, the last is deleted, capped is set and 100 is returned.
    set.OpenSql(sql + QStringLiteral(" limit %1").arg(cap + 1), params);
    if (set.RecordCount() > cap) {
        set.Last();
        set.Delete();
        capped = true;
    }
    set.First();
    return set.RecordCount();
}

void WhCalcFundCn(TDataSet &set, TField *fundCn)
{
    TField *fund = set.FindField(QStringLiteral("Fund"));
    // A set without a "Fund" field gets empty text.
    fundCn->SetAsString(fund ? AmountInCapitals(fund->AsFloat()) : QString());
}
