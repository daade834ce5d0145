/*
 * Builds the running wizard's environment: paths beside its own executable, the host name and a
 * detached start; loadSchema stays empty, so the installer uses its default loader.
 */
#include "setup/SetupEnv.h"

#include "core/AppPaths.h"

#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

TSetupEnv TSetupEnv::ForApplication()
{
    const QFileInfo program(AppPaths::ProgramFilePath());
    TSetupEnv env;
    env.folder = program.absolutePath();
    env.scriptFile =
        env.folder + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".exf");
    env.settingsFile = AppPaths::ConfigFilePath();
    env.computerName = QSysInfo::machineHostName();
    // The started program gets its own folder as working directory.
    env.startProgram = [](const QString &path) {
        // An argument list, never a shell.
        return QProcess::startDetached(path, QStringList(), QFileInfo(path).absolutePath());
    };
    return env;
}
