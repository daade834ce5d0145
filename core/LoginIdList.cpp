/*
 * Returns the operator login ids other than "sa", sorted by LoginId, reading that column alone.
 */
#include "core/LoginIdList.h"

#include "core/Database.h"

QStringList LoginIdList()
{
    QSqlQuery q = AppDatabase().OpenQuery(
        QStringLiteral("select LoginId from operator where LoginId<>'sa' order by LoginId"));
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    return ids;
}
