#include "shell/ShellPrompts.h"

#include "shell/mainCkFrm.h"
#include "ui/FileDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QProcess>

namespace {

const QString kBackupFilter = QStringLiteral("备份文件(*.bak);;所有文件(*)");

TShellPrompts realPrompts()
{
    TShellPrompts p;
    p.chooseBackupFile = [](QWidget *owner, const QString &dir, bool save) {
        return save ? AskSaveFileName(owner, QString(), dir, kBackupFilter, QStringLiteral("bak"))
                    : AskOpenFileName(owner, QString(), dir, kBackupFilter);
    };
    p.chooseDirectory = [](QWidget *owner, const QString &dir) {
        return AskExistingDirectory(owner, QStringLiteral("选择目录"), dir);
    };
    p.chooseFile = [](QWidget *owner) { return AskOpenFileName(owner); };
    p.chooseSaveFile = [](QWidget *owner, const QString &suggested) {
        return AskSaveFileName(owner, QString(), suggested,
                               QStringLiteral("文本文件(*.txt);;所有文件(*)"));
    };
    p.inputQuery = [](QWidget *owner, const QString &caption, const QString &prompt,
                      QString &value) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(owner, caption, prompt, QLineEdit::Normal, value, &ok);
        if (ok)
            value = text;
        return ok;
    };
    p.startProgram = [](const QString &program) { return QProcess::startDetached(program, {}); };
    p.restart = [] {
        // The main window's close steps run first (desktop, settings, automatic backup); they
        // close every other window, so that nothing is left to keep this process going, and
        // free those that free themselves: the list of windows is not walked on after it.
        TmainCkFrm *main = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<TmainCkFrm *>(w))
                main = m;
        if (main)
            main->close();
        ShellPrompts().startProgram(QCoreApplication::applicationFilePath());
        QCoreApplication::quit();
    };
    return p;
}

} // namespace

TShellPrompts &ShellPrompts()
{
    static TShellPrompts prompts = realPrompts();
    return prompts;
}

void ResetShellPrompts()
{
    ShellPrompts() = realPrompts();
}
