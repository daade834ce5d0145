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

QString ConfigFilePath(); // cfg.ini
// The program's file name with the extension ".db"; a database already beside the program
// is used even where the folder is not writable.
QString DefaultDatabasePath();

// The folder of the program's own data: that of the default database.
QString DataFolder();

bool ProgramFolderWritable();
// Tests: 0 or 1 makes the program's folder count as read-only or writable, -1 restores
// the real test (root may write anywhere, so a test cannot make a folder read-only).
void SetProgramFolderWritableOverride(int writable);

} // namespace AppPaths
