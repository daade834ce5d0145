#pragma once

#include <QList>
#include <QString>

namespace zdtest {

// The processes that hold a lock on the file at path (POSIX record locks and flock; not
// those waiting for one), as the system lists them in /proc/locks. Nothing opens the file:
// on Linux, closing any handle of a file drops every POSIX lock its process holds on it.
// Empty when the file is not there.
QList<qint64> heldLockPids(const QString &path);

// Which file is at path, as device and inode ("8:1:1234"); empty when none is. A file
// removed and made anew under the same name is another file.
QString fileIdentity(const QString &path);

// Whether the process holds a lock on the file at path.
bool holdsLock(qint64 pid, const QString &path);

// Whether the process holds the engine's locks of an open SQLite database: on the file and
// on its -shm.
bool holdsDatabaseLocks(qint64 pid, const QString &databasePath);

// What another process finds when it asks (fcntl F_GETLK, from a child forked for it)
// whether it could write-lock the whole file, as a program that ends does before it removes
// the -wal: the pid of a process whose lock stands in the way, 0 when none does, -1 when
// the file cannot be asked about.
qint64 writeLockBlocker(const QString &path);

} // namespace zdtest
