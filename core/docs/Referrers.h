#pragma once

// The later documents that name a document or one of its lines: each has to give it up
// before it can go, so a refusal names every one of them.

#include "core/Database.h"

#include <QString>
#include <QStringList>

// The numbers `sql` gives (binding `params`), each once, in the statement's order.
QStringList ReferringCodes(TDatabase &db, const QString &sql, const TDBParameters &params);

// `message` with "%1" the numbers joined by ", "; empty when no document names it.
QString NamedReferrers(TDatabase &db, const QString &sql, const TDBParameters &params,
                       const QString &message);
