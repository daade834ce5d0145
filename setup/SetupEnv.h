#pragma once

#include "setup/SetupInstaller.h"

#include <QString>
#include <functional>

// Where the wizard finds its files and how it reaches the outside world; tests put
// their own in place.
struct TSetupEnv
{
    QString folder;       // the wizard's folder: the program to start lives here
    QString scriptFile;   // the wizard's own file name with ".exf"
    QString settingsFile; // cfg.ini
    QString computerName;
    // Starts a program as a new process without waiting for it; false when it could not.
    std::function<bool(const QString &program)> startProgram;
    TSetupInstaller::SchemaLoader loadSchema;

    // The running program's own.
    static TSetupEnv ForApplication();
};
