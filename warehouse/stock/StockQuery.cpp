/*
 * Opens a stock statement; a refusal shows the statement with the driver's error, then aborts the
 * computation.
 */
#include "warehouse/stock/StockQuery.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/Refusals.h"

QSqlQuery OpenStockQuery(TDatabase &db, const QString &sql, const TDBParameters &params)
{
    try {
        return db.OpenQuery(sql, params);
    } catch (const EDatabaseError &e) {
        ShowStatementRefusal(e, sql);
        Abort();
    }
}
