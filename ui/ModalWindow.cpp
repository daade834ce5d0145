/*
 * Runs a plain program window as a modal dialog. ShowModal clears the result, makes the window
 * application-modal, shows it and blocks in a local event loop until closeEvent, after an accepted
 * close, ends that loop; it then returns the result CloseWith set, or 0 when the window closed any
 * other way. A show the program makes centres the window on the main window, and Esc without
 * modifiers closes it with mrCancel.
 */
#include "ui/ModalWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScreen>
#include <QShowEvent>

TModalWindow::TModalWindow(QWidget *owner) : TaFrm(owner) {}

int TModalWindow::ShowModal()
{
    m_result = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    m_loop = &loop;
    // m_loop lets closeEvent find this loop; it is cleared after exec returns, so closing a window
    // shown without ShowModal quits nothing.
    loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    return m_result;
}

void TModalWindow::CloseWith(int result)
{
    m_result = result;
    close();
}

void TModalWindow::showEvent(QShowEvent *event)
{
    TaFrm::showEvent(event);
    if (!event->spontaneous())
        centreOnMainWindow();
}

void TModalWindow::closeEvent(QCloseEvent *event)
{
    TaFrm::closeEvent(event);
    if (event->isAccepted() && m_loop)
        m_loop->quit();
}

void TModalWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CloseWith(mrCancel);
        return;
    }
    TaFrm::keyPressEvent(event);
}

void TModalWindow::centreOnMainWindow()
{
    QWidget *main = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible()) {
            main = w;
            break;
        }
    // With no visible main window the screen's work area is used; with no screen the rect is
    // invalid and the window is not moved.
    const QRect area =
        main ? main->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}
