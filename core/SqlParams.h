#pragma once

#include <QString>
#include <QStringList>

// A statement with its ":Name" markers turned into positional "?" markers.
// Markers inside quoted literals and comments are not markers; "::" is a cast.
struct ParsedStatement
{
    QString sql;          // with "?" in place of each marker
    QStringList markers;  // lower-case names, one per "?" in order (repeats kept)
};

ParsedStatement ParseNamedParameters(const QString &statement);
