#pragma once

#include <QString>

// What a path a clerk gave is for.
enum class TPathUse {
    ReadFile,  // a file to read (a document to store, a workbook to import, a backup to restore)
    WriteFile, // a file to write, new or replaced (an export, a backup, a saved template)
};

// Why the path a clerk gave cannot serve, in words that say what to choose instead (what
// names the thing asked for, such as "要导入的Excel文件"); empty when it can. Only the file
// system's records are looked at: nothing is opened, the live database file included.
QString ChosenPathRefusal(const QString &path, TPathUse use, const QString &what);
