#pragma once

// Typing into a grid cell as a user does (window tests only): the window is shown and
// active (a user types only into the window in front), the cell becomes current, its
// editor opens and the keys go into it. The editor is left open, as when the user next
// clicks a tool-bar button, which takes no focus.

#include "core/DataSetModel.h"
#include "ui/GridDelegate.h"
#include "ui/TzdBillGrid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>
#include <QTest>

namespace zdtest {

// The open editor over the current row's cell of the field; nullptr when none opened.
inline QLineEdit *typeIntoCell(TzdDBGrid *grid, const QString &field, const QString &text)
{
    QWidget *window = grid->window();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    TDataSet *ds = grid->DataSet();
    const int column = grid->Model()->ColumnOfField(ds->FindField(field));
    const QModelIndex at = grid->model()->index(ds->RecNo() - 1, column);
    grid->setCurrentIndex(at);
    QCoreApplication::processEvents(); // a bill grid opens its editor once the cell is current
    if (!grid->EditorOpen())
        static_cast<QAbstractItemView *>(grid)->edit(at);
    auto *delegate = qobject_cast<TGridDelegate *>(grid->itemDelegate());
    auto *editor = delegate ? qobject_cast<QLineEdit *>(delegate->OpenEditor()) : nullptr;
    if (!editor)
        return nullptr;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    return editor;
}

} // namespace zdtest
