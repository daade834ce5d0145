#pragma once

#include <QString>

// The database files this process has open are the engine's: a second handle that reads or
// writes one (or its -wal, -shm or -journal) and is closed drops the engine's locks on it, and
// a writer would destroy it. Paths a clerk chooses are checked here first. The check looks at
// the file system's records only (names and stat), never opening anything.

// Whether path is, or leads by a link to, an SQLite database that a connection of this
// process has open (or the program's own database file while it is closed between uses),
// or one of its journals.
bool IsLiveDatabaseFile(const QString &path);

// The clerk's words refusing path, naming the file; empty when path is none of those files.
QString LiveDatabaseRefusal(const QString &path);

// Raises ERefused with those words when path is one of those files.
void RefuseLiveDatabaseFile(const QString &path);
