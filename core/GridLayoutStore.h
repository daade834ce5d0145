#pragma once

#include <QString>
#include <QStringList>

// The stored column layouts of the grids: table syscols, one row per layout id
// (F02 the id, F06 the layout text).
class TGridLayoutStore
{
public:
    // The layout text stored under the id; empty when none (or Null).
    static QString Load(int layoutId);
    // Writes the text under the id: the row is updated, or inserted when the id has none
    // yet (also when another program inserted it meanwhile). True when a row was written.
    static bool Save(int layoutId, const QString &text);
    // Every stored layout shows the columns of these fields: a field the company names was
    // hidden, unnamed, when the layouts were saved. Inside the caller's transaction.
    static void ShowEverywhere(const QStringList &fieldNames);
};
