/*
 * Finds a desktop editor or calculator by searching for a list of program names, and starts the
 * one found as a detached process.
 */
#include "shell/DesktopPrograms.h"

#include "shell/X11Windows.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

QString firstFound(const QStringList &names)
{
    for (const QString &name : names) {
        // Searches the system PATH; the first name that resolves wins, so list order is preference
        // order.
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

} // namespace

QString FindTextEditor()
{
    return firstFound({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),
                       QStringLiteral("kwrite"), QStringLiteral("kate"), QStringLiteral("mousepad"),
                       QStringLiteral("xed"), QStringLiteral("pluma"), QStringLiteral("featherpad"),
                       QStringLiteral("leafpad")});
}

QString FindCalculator()
{
    return firstFound({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                       QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                       QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")});
}

bool StartProgram(const QString &program)
{
    // An empty path, as when nothing was found, returns false without trying to start anything.
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

bool StartCalculator(const QString &program, std::function<void(bool)> placed)
{
    qint64 pid = 0;
    // The pid is what CentreWindowOfProcess is given to act on; after a failed start placed is
    // never called.
    if (program.isEmpty() || !QProcess::startDetached(program, {}, {}, &pid))
        return false;
    CentreWindowOfProcess(pid, std::move(placed));
    // True as soon as the process started, whatever becomes of the placement.
    return true;
}
