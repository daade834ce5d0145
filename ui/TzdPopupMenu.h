#pragma once

#include <QMenu>
#include <functional>

class QAction;

// The program's popup menu with helpers that add items in code. Items belong to the menu.
class TzdPopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit TzdPopupMenu(QWidget *parent = nullptr);

    // A new item with the caption and click handler, at the top or the end; "-" makes a
    // separator.
    QAction *AddItem(const QString &caption, bool atTop, std::function<void()> onClick = {});
    // Puts the action at index (-1: the end) under parent (nullptr: the top level).
    QAction *AddActionItem(QAction *action, int index = -1, QMenu *parent = nullptr);
    QAction *AddSeparator(int index = -1, QMenu *parent = nullptr);
};
