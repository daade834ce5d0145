#pragma once

// The changes schema steps are made of, each toward today's description (SchemaModel.h)
// and each doing nothing where the database has it already: a database from before
// versions were kept may have any earlier shape.

#include <QHash>
#include <QSet>
#include <QString>

class TDatabase;

// Column name (lower case) -> declared type (lower case, "varchar(50)"); empty when the
// table is missing.
QHash<QString, QString> TableColumns(TDatabase &db, const QString &table);
QSet<QString> IndexNames(TDatabase &db); // lower case
// Whether the database has a table (or view) of that name; raises EDatabaseError when its
// catalogue cannot be read.
bool HasTable(TDatabase &db, const QString &table);

// The table as today's description has it, when it is missing.
void CreateTableIfMissing(TDatabase &db, const QString &table);
// The column as described today, added when missing.
void AddColumnIfMissing(TDatabase &db, const QString &table, const QString &column);
// The column's declared type (its width) set to today's, rows kept.
void SetColumnType(TDatabase &db, const QString &table, const QString &column);
// The indexes of the table's description that the database lacks.
void CreateMissingIndexes(TDatabase &db, const QString &table);
