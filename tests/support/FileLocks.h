#pragma once

#include <QList>
#include <QString>

namespace zdtest {

// The processes that hold a lock on the file at path (POSIX record locks and flock; not
// those waiting for one), as the system lists them in /proc/locks. Nothing opens the file:
// on Linux, closing any handle of a file drops every POSIX lock its process holds on it.
// Empty when the file is not there.
QList<qint64> heldLockPids(const QString &path);

// Whether the process holds a lock on the file at path.
bool holdsLock(qint64 pid, const QString &path);

} // namespace zdtest
