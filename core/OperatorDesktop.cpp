/*
 * Reads and writes the Menus column of one operator row, chosen by login id.
 */
#include "core/OperatorDesktop.h"

#include "core/Database.h"

QString LoadOperatorMenus(const QString &loginId)
{
    QSqlQuery q =
        AppDatabase().OpenQuery(QStringLiteral("select Menus from operator where LoginId=:LoginId"),
                                {DBParam(QStringLiteral("LoginId"), loginId)});
    // No matching row gives an empty string.
    return q.next() ? q.value(0).toString() : QString();
}

void SaveOperatorMenus(const QString &loginId, const QString &menus)
{
    AppDatabase().Execute(
        QStringLiteral("update operator set Menus=:Menus where LoginId=:LoginId"),
        {DBParam(QStringLiteral("Menus"), menus), DBParam(QStringLiteral("LoginId"), loginId)});
}
