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

bool programDirWritable()
{
    const QFileInfo dir(QFileInfo(AppPaths::ProgramFilePath()).absolutePath());
    return dir.isDir() && dir.isWritable();
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    const QString dir =
        QStandardPaths::writableLocation(location) + QLatin1Char('/') + kUserSubfolder;
    QDir().mkpath(dir);
    return dir;
}

} // namespace

namespace AppPaths {

QString ProgramFilePath()
{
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
    const QString name = program.completeBaseName() + QStringLiteral(".db");
    if (programDirWritable())
        return program.absolutePath() + QLatin1Char('/') + name;
    return userFolder(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + name;
}

void PrepareDatabaseFile(const QString &path)
{
    Q_UNUSED(path);
}

} // namespace AppPaths
