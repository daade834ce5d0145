#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The remembered place of one desktop icon: the action it stands for and its position.
struct RListItems
{
    QString Name;
    int X = 10;
    int Y = 10;
    bool Stored = false; // read from the text; otherwise the icon takes its grid place
};

// The positions of the actions in the text of column Menus (lines "name=X,Y"). A missing
// line, "0,0", a value without a comma or one that is not two integers gives (10, 10),
// not Stored.
QList<RListItems> LoadDesktopPositions(const QString &menus, const QStringList &actionNames);

// The Menus text with the line of every item set to "name=X,Y" (replaced in place, or
// appended); lines of other names stay as they were.
QString StoreDesktopPositions(const QString &menus, const QList<RListItems> &items);
