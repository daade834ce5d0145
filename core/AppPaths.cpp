/*
 * Works out where the configuration file and the default database live: beside the program file
 * when its folder counts as writable, otherwise under a shared subfolder of the user's standard
 * configuration or data folder. Two function-local statics hold test overrides for the program
 * path and the writability answer, and the path functions read them on every call.
 */
#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Shared by both programs, so not QCoreApplication::applicationName().
const QString kUserSubfolder = QStringLiteral("zdstore");

QString &overridePath()
{
    static QString path;
    return path;
}

int &writableOverride()
{
    // A value of -1 means no override is set.
    static int writable = -1;
    return writable;
}

bool programDirWritable()
{
    return AppPaths::ProgramFolderWritable();
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    const QString dir =
        QStandardPaths::writableLocation(location) + QLatin1Char('/') + kUserSubfolder;
    // The folder is created on each call, so a file can be opened in it.
    QDir().mkpath(dir);
    return dir;
}

} // namespace

namespace AppPaths {

QString ProgramFilePath()
{
    // An empty override counts as none.
    if (!overridePath().isEmpty())
        return overridePath();
    return QCoreApplication::applicationFilePath();
}

void SetProgramFilePathOverride(const QString &programFilePath)
{
    overridePath() = programFilePath;
}

QString ConfigFilePath()
{
    const QString name = QStringLiteral("cfg.ini");
    if (programDirWritable())
        return QFileInfo(ProgramFilePath()).absolutePath() + QLatin1Char('/') + name;
    return userFolder(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + name;
}

QString DefaultDatabasePath()
{
    const QFileInfo program(ProgramFilePath());
    // completeBaseName drops only the last suffix, so /opt/a.b.exe gives a.b.db.
    const QString name = program.completeBaseName() + QStringLiteral(".db");
    const QString beside = program.absolutePath() + QLatin1Char('/') + name;
    // A filled database beside the program is never passed over for a new empty one.
    if (programDirWritable() || QFileInfo::exists(beside))
        return beside;
    // The database goes to the user's folder only when the program folder is read-only and holds
    // no such file.
    return userFolder(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + name;
}

QString DataFolder()
{
    return QFileInfo(DefaultDatabasePath()).absolutePath();
}

bool ProgramFolderWritable()
{
    // Any value other than 1 counts as read-only.
    if (writableOverride() >= 0)
        return writableOverride() == 1;
    const QFileInfo dir(QFileInfo(ProgramFilePath()).absolutePath());
    return dir.isDir() && dir.isWritable();
}

void SetProgramFolderWritableOverride(int writable)
{
    writableOverride() = writable;
}

} // namespace AppPaths
