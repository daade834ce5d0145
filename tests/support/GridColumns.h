#pragma once

#include "ui/TzdDBGrid.h"

#include <QStringList>

namespace zdtest {

// The titles of the columns a grid shows, in their order.
inline QStringList ShownColumnTitles(const TzdDBGrid *g)
{
    QStringList shown;
    for (int i = 0; i < g->ColumnCount(); ++i)
        if (g->Column(i).logical >= 0 && !g->isColumnHidden(g->Column(i).logical))
            shown << g->Column(i).title;
    return shown;
}

} // namespace zdtest
