#pragma once

#include <QString>

// The caption a clerk sees for a stored text column, for the refusals made below the
// windows: the table's own word where the column means something particular there, else
// the column's usual one (a ware's texts by the user's captions). Empty for a column that
// has none.
QString SchemaCaption(const QString &table, const QString &column);
