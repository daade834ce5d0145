#pragma once

// Drops the triggers that keep the stock balances, as in a database made before them.

#include "core/Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace zdtest {

inline void DropBalanceTriggers(TDatabase &db)
{
    QStringList names;
    QSqlQuery q = db.OpenQuery(db.Dialect().triggerNamesQuery());
    while (q.next())
        if (q.value(0).toString().startsWith(QStringLiteral("sb_")))
            names << q.value(0).toString();
    q = QSqlQuery();
    // sb_<table>_<i|u|d>
    for (const QString &n : names)
        db.ExecSQL(db.Dialect().isSQLite()
                       ? QStringLiteral("drop trigger %1").arg(n)
                       : QStringLiteral("drop trigger %1 on %2").arg(n, n.mid(3).chopped(2)));
}

} // namespace zdtest
