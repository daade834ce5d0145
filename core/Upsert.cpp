/*
 * Builds one text of an insert-or-update statement from a table, its key column and its other
 * columns, with each column bound by a parameter named after it.
 */
#include "core/Upsert.h"

QString UpsertStatement(const QString &table, const QString &keyColumn, const QStringList &columns)
{
    QStringList names = columns;
    // The key goes last: columns Vint and Vstr with key KeyId give "Vint, Vstr, KeyId" and ":Vint,
    // :Vstr, :KeyId".
    names << keyColumn;
    QStringList markers;
    for (const QString &c : names)
        markers << QLatin1Char(':') + c;
    QString sql = QStringLiteral("insert into %1(%2) values (%3) on conflict(%4) do ")
                      .arg(table, names.join(QStringLiteral(", ")),
                           markers.join(QStringLiteral(", ")), keyColumn);
    // With no other columns there is nothing to update, so a stored key is left as it is.
    if (columns.isEmpty())
        return sql + QStringLiteral("nothing");
    QStringList sets;
    for (const QString &c : columns)
        sets << QStringLiteral("%1=excluded.%1").arg(c);
    return sql + QStringLiteral("update set ") + sets.join(QStringLiteral(", "));
}
