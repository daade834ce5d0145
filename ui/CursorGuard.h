#pragma once

#include <QCursor>
#include <QGuiApplication>

// Shows a cursor over the whole application while it lives; the previous one comes back
// also when the guarded work throws.
class TCursorGuard
{
public:
    explicit TCursorGuard(Qt::CursorShape shape = Qt::WaitCursor)
    {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
    ~TCursorGuard() { QGuiApplication::restoreOverrideCursor(); }
    TCursorGuard(const TCursorGuard &) = delete;
    TCursorGuard &operator=(const TCursorGuard &) = delete;
};
