#pragma once

// The main window's actions, menu bar and desktop popup, built onto the window.

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

// What the menus do to the main window itself.
struct TMainMenuCalls
{
    std::function<void()> relogin;
    std::function<void()> showCompany;
    std::function<void(const QString &topic)> help;
    // The popup's items, on the icons of the view it was opened on.
    std::function<void()> openIcon;
    std::function<void()> removeIcons;
    std::function<void()> alignTop;
    std::function<void()> alignLeft;
};

// The actions of the desktop and the menus, in their order, each opening its window or
// bill through the facade; greyed while nothing is registered behind it.
QList<QAction *> CreateMainActions(QWidget *window);
// The menu bar over those actions; returns the Tools menu.
QMenu *CreateMainMenus(QMainWindow *window, const QList<QAction *> &actions,
                       const TMainMenuCalls &calls);
// The desktop icons' popup menu.
QMenu *CreateDesktopPopup(QWidget *window, const TMainMenuCalls &calls);
// Enables the popup's items for `selected` icons, on the operator's desktop or not.
void UpdateDesktopPopup(QMenu *popup, bool desktop, int selected);
// The Tools menu: its five fixed items, then one item per tool link.
void BuildToolItems(QMenu *tools, QWidget *window);
