#pragma once

// Where the columns a line grid keeps in view at its left stand against the rows they name.

#include "ui/GridFrozenColumns.h"
#include "ui/TzdBillGrid.h"

#include <QAbstractItemView>
#include <QRect>
#include <QStringList>

#include <functional>

namespace zdtest {

inline QRect onScreen(const QAbstractItemView *view, const QModelIndex &at)
{
    return view->visualRect(at).translated(view->viewport()->mapToGlobal(QPoint(0, 0)));
}

// The rows shown in the grid's cells (by their cell of `column`) that the kept columns draw
// higher or lower than the grid, or beside another name than `named` gives the row (when
// given); empty when every row is named level with itself.
inline QString keptRowsOutOfStep(const TzdBillGrid &grid, int column,
                                 const std::function<QString(int row)> &named = {})
{
    const TGridFrozenColumns *kept = grid.FrozenColumns();
    const int first = kept->Columns().first();
    QStringList out;
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        const QModelIndex cell = grid.model()->index(row, column);
        if (!grid.viewport()->rect().intersects(grid.visualRect(cell)))
            continue;
        const QRect theirs = onScreen(&grid, cell);
        const QRect name = onScreen(kept, grid.model()->index(row, first));
        const QString beside = kept->indexAt(kept->viewport()->mapFromGlobal(
                                                 QPoint(name.center().x(), theirs.center().y())))
                                   .data()
                                   .toString();
        if (name.top() != theirs.top() || name.bottom() != theirs.bottom() ||
            (named && beside != named(row)))
            out << QStringLiteral("row %1 at %2..%3 beside %4, named at %5..%6")
                       .arg(row)
                       .arg(theirs.top())
                       .arg(theirs.bottom())
                       .arg(beside)
                       .arg(name.top())
                       .arg(name.bottom());
    }
    return out.join(QStringLiteral("; "));
}

} // namespace zdtest
