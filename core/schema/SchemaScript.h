#pragma once

#include "core/SqlDialect.h"

#include <QStringList>

class SchemaTable;
struct SchemaColumn;

// The schema as SQL statements, one statement per item (the SQLite driver runs one
// statement per call). Names are written in lower case, without quotes.

// The declared type of a column ("varchar(50)", "double precision").
QString ColumnType(const SchemaColumn &column, const SqlDialect &dialect);
// A column as "create table" and "alter table ... add" write it.
QString ColumnDefinition(const SchemaTable &table, const SchemaColumn &column,
                         const SqlDialect &dialect);
// "create table" of one table, then "create index" of its indexed columns.
QStringList TableStatements(const SchemaTable &table, const SqlDialect &dialect);
// Every table of SchemaTables(), referenced tables first.
QStringList SchemaDdl(const SqlDialect &dialect);
// The rows that a working database needs and that no window can create.
QStringList SeedStatements();
// The default captions of keyvalue 37, in their order: (name, caption).
QList<std::pair<QString, QString>> DefaultCaptions();
// The whole script of a new database: SchemaDdl, then SeedStatements.
QStringList SchemaScript(const SqlDialect &dialect);
