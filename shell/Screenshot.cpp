/*
 * Drives the screenshot run with a repeating timer. On each tick it first photographs and cancels
 * any modal dialog. Once the main window is visible, it photographs that window with a chosen menu
 * open and then closes it.
 */
#include "shell/Screenshot.h"

#include "shell/mainCkFrm.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

void grabScreen(const QString &file)
{
    // grabWindow(0) takes the whole primary screen, not only the program's windows.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(file, "PNG");
}

} // namespace

void ScheduleScreenshot(std::function<TmainCkFrm *()> mainWindow)
{
    const QString file = qEnvironmentVariable("ZD_SCREENSHOT");
    if (file.isEmpty())
        return;
    const QString menuName = qEnvironmentVariable("ZD_SCREENSHOT_MENU");
    auto *timer = new QTimer(qApp);
    // Shared, so every tick of the copied lambda numbers on: e.g. a.png gives a-dialog1.png, then
    // a-dialog2.png.
    auto dialogs = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, qApp, [=] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            const QFileInfo fi(file);
            grabScreen(fi.path() + QLatin1Char('/') + fi.completeBaseName() +
                       QStringLiteral("-dialog%1.png").arg(++*dialogs));
            dialog->reject();
            return;
        }
        TmainCkFrm *main = mainWindow();
        if (!main || !main->isVisible())
            return;
        timer->stop();
        if (auto *menu = main->findChild<QMenu *>(menuName); menu && !menuName.isEmpty())
            main->menuBar()->setActiveAction(menu->menuAction());
        // The 700 ms delay lets the dropped-down menu paint before the picture is taken; the popup
        // is closed before the main window.
        QTimer::singleShot(700, main, [main, file] {
            grabScreen(file);
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            main->close();
        });
    });
    timer->start(1500);
}
