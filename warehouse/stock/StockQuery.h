#pragma once

#include "core/Database.h"

#include <QSqlQuery>
#include <QString>

// Opens a statement of a stock computation as the query sets do: a statement the
// database refuses shows "SQL语句错误,原文如下:" with the statement and the driver's
// text, then ends the computation silently (EAbort).
QSqlQuery OpenStockQuery(TDatabase &db, const QString &sql, const TDBParameters &params = {});
