/*
 * Runs a query for the codes of documents that refer to a document, and words a refusal naming
 * them all.
 */
#include "core/docs/Referrers.h"

#include <QSqlQuery>
#include <QVariant>

QStringList ReferringCodes(TDatabase &db, const QString &sql, const TDBParameters &params)
{
    QStringList codes;
    QSqlQuery q = db.OpenQuery(sql, params);
    while (q.next())
        if (const QString code = q.value(0).toString(); !codes.contains(code))
            codes << code;
    return codes;
}

QString NamedReferrers(TDatabase &db, const QString &sql, const TDBParameters &params,
                       const QString &message)
{
    const QStringList codes = ReferringCodes(db, sql, params);
    return codes.isEmpty() ? QString() : message.arg(codes.join(QStringLiteral(", ")));
}
