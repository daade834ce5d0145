#pragma once

#include "core/SqlDialect.h"

#include <QStringList>

class SchemaTable;

// The schema as SQL statements, one statement per item (the SQLite driver runs one
// statement per call). Names are written in lower case, without quotes.

// "create table" of one table, then "create index" of its indexed columns.
QStringList TableStatements(const SchemaTable &table, const SqlDialect &dialect);
// Every table of SchemaTables(), referenced tables first.
QStringList SchemaDdl(const SqlDialect &dialect);
// The rows that a working database needs and that no window can create.
QStringList SeedStatements();
// The whole script of a new database: SchemaDdl, then SeedStatements.
QStringList SchemaScript(const SqlDialect &dialect);
