#pragma once

// Finding a window's widgets and actions by object name in the window tests.

#include <QAction>
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace zdtest {

// The child of that name; a warning names a missing one (the test then fails on it).
template <class T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qWarning("no child %s", qPrintable(name));
    return c;
}

inline bool actionEnabled(QWidget *w, const char *action)
{
    return child<QAction>(w, QLatin1String(action))->isEnabled();
}

// Deletes every top-level window of class T (a window may delete others as it goes).
template <class T> void deleteWindows()
{
    QList<QPointer<T>> open;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w))
            open << t;
    for (const QPointer<T> &t : open)
        delete t.data();
}

} // namespace zdtest
