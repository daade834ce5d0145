#pragma once

#include <QString>
#include <QStringList>

// Splits a script into statements at the semicolons that end them; semicolons
// inside quoted text, quoted names, dollar-quoted bodies and comments do not count.
// Empty statements are dropped.
QStringList SplitSqlStatements(const QString &script);
