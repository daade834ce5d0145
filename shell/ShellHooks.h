#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

// One link of the user's Tools menu.
struct TToolLinkItem
{
    int Id = 0;
    QString Title;
    QString Note;
};

// What the main window takes from work that lands on its own: each hook stays empty until
// that work installs it, and the main window then leaves the step out.
struct TShellHooks
{
    // The lunar text beside today's date: the year's name, a blank, the lunar date or
    // the solar term of the day.
    std::function<QString(const QDate &today)> lunarText;
    // The stored tool links in their order, and the run of one by its id.
    std::function<QList<TToolLinkItem>()> toolLinks;
    std::function<void(int linkId, QWidget *parent)> runToolLink;
    // The automatic backup of the close step, by the stored schedule.
    std::function<void()> autoBackup;
};

TShellHooks &ShellHooks();
