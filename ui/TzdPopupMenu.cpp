#include "ui/TzdPopupMenu.h"

#include <QAction>

namespace {

void insertAt(QMenu *menu, QAction *action, int index)
{
    const QList<QAction *> list = menu->actions();
    if (index < 0 || index >= list.size())
        menu->addAction(action);
    else
        menu->insertAction(list.at(index), action);
}

} // namespace

TzdPopupMenu::TzdPopupMenu(QWidget *parent) : QMenu(parent) {}

QAction *TzdPopupMenu::AddItem(const QString &caption, bool atTop, std::function<void()> onClick)
{
    // "-" is a line; a separator with a text would be drawn as a section titled "-".
    const bool line = caption == QLatin1String("-");
    auto *a = new QAction(line ? QString() : caption, this);
    a->setSeparator(line);
    if (onClick)
        connect(a, &QAction::triggered, this, [f = std::move(onClick)] { f(); });
    insertAt(this, a, atTop ? 0 : -1);
    return a;
}

QAction *TzdPopupMenu::AddActionItem(QAction *action, int index, QMenu *parent)
{
    insertAt(parent ? parent : this, action, index);
    return action;
}

QAction *TzdPopupMenu::AddSeparator(int index, QMenu *parent)
{
    QMenu *menu = parent ? parent : this;
    // Without a text: a separator with one is drawn as a section titled "-".
    auto *a = new QAction(menu);
    a->setSeparator(true);
    insertAt(menu, a, index);
    return a;
}
