#pragma once

#include <QString>
#include <functional>

class QWidget;

// The file, folder and text prompts of the administration windows, replaceable so that
// tests answer them. An empty result (or false) is the user's cancel.
struct TShellPrompts
{
    std::function<QString(QWidget *owner, const QString &dir, bool save)> chooseBackupFile;
    std::function<QString(QWidget *owner, const QString &dir)> chooseDirectory;
    std::function<QString(QWidget *owner)> chooseFile;
    // A file to write, starting from the suggested path.
    std::function<QString(QWidget *owner, const QString &suggested)> chooseSaveFile;
    std::function<bool(QWidget *owner, const QString &caption, const QString &prompt,
                       QString &value)>
        inputQuery;
    // Ends the program and starts it again (after a restore, an upgrade or a clearing).
    std::function<void()> restart;
    // Starts the program file as a new process (the restart's); false when it could not.
    std::function<bool(const QString &program)> startProgram;
};

// The process-wide prompts (the real dialogs until a test replaces them).
TShellPrompts &ShellPrompts();
void ResetShellPrompts();
