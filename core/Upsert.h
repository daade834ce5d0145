#pragma once

#include <QString>
#include <QStringList>

// "insert ... on conflict (key) do update": one statement, the same text on SQLite and
// PostgreSQL, that writes a row by its key without failing or duplicating when two programs
// write the same key at once. Parameters are named after the columns (":KeyId", ":Vint" ...).
// An empty `columns` list inserts the key alone and leaves an existing row untouched.
QString UpsertStatement(const QString &table, const QString &keyColumn, const QStringList &columns);
