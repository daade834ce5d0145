#pragma once

#include <QString>

// Where the files "beside the program" live: the program's folder, or, where that
// folder is not writable, the same file names in the user's configuration folder
// (cfg.ini) and data folder (the default database), under "zdstore" so that zdstore
// and zdsetup find the same files.
namespace AppPaths {

// The program file whose folder and name the rules start from.
QString ProgramFilePath();
// Tests put the "program" elsewhere; an empty text restores the real one.
void SetProgramFilePathOverride(const QString &programFilePath);

QString ConfigFilePath();      // cfg.ini
QString DefaultDatabasePath(); // the program's file name with the extension ".db"

// Runs before the program connects to a database file (the default one or a chosen
// one): the place where a missing file is given the schema. Does nothing so far.
void PrepareDatabaseFile(const QString &path);

} // namespace AppPaths
