#include "warehouse/stock/StockQuery.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/Messages.h"

QSqlQuery OpenStockQuery(TDatabase &db, const QString &sql, const TDBParameters &params)
{
    try {
        return db.OpenQuery(sql, params);
    } catch (const EDatabaseError &e) {
        QString driver = e.message();
        const QString tail = QStringLiteral("\r\n") + sql;
        if (driver.endsWith(tail))
            driver.chop(tail.size());
        ShowInfo(QStringLiteral("SQL语句错误,原文如下:\r\n") + sql +
                 QStringLiteral("\r\n\r\n错误提示:\r\n") + driver);
        Abort();
    }
}
