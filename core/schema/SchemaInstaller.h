#pragma once

#include <QString>

class TDatabase;

// Loads the schema and its required rows (SchemaScript) into an empty database of
// either engine, in one transaction, one statement at a time: today's version, with the
// ready rows (SetReadyRows in SchemaSteps.h). On any error nothing stays and
// EDatabaseError is raised.
void InstallSchema(TDatabase &db);

// True when the database holds the schema's tables (judged by the operator table).
bool HasSchema(TDatabase &db);

// Creates a new SQLite database file with the schema and its required rows. The file
// is built under a temporary name beside the target and renamed into place at the end,
// so a failed creation leaves no half-made file behind. An existing file is replaced.
// Raises EDatabaseError on failure.
void CreateDatabaseFile(const QString &path);

// Creates the SQLite file when it is missing (or empty); returns whether it did.
// The program calls it for its database file before anything opens that file.
bool EnsureDatabaseFile(const QString &path);
