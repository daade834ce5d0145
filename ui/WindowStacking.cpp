#include "ui/WindowStacking.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr char kWorkWindow[] = "zdWorkWindow";

QPointer<QWidget> &lastActive()
{
    static QPointer<QWidget> w;
    return w;
}

bool staysOnTop(const QWidget *w)
{
    return w->windowFlags() & Qt::WindowStaysOnTopHint;
}

bool anyOnTopShown(const QWidget *except)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && staysOnTop(w))
            return true;
    return false;
}

// The program's main window while it is shown.
QWidget *mainWindow(const QWidget *except)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != except && qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return nullptr;
}

class TStackingFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::WindowActivate)
            return false;
        auto *w = qobject_cast<QWidget *>(object);
        if (!w || !w->isWindow() || w->windowType() == Qt::Popup ||
            w->windowType() == Qt::ToolTip)
            return false;
        if (event->type() == QEvent::WindowActivate) {
            lastActive() = w;
            return false;
        }
        if (w->windowModality() != Qt::NonModal)
            placeModal(w);
        else if (w->property(kWorkWindow).toBool())
            placeWorkWindow(w);
        return false;
    }

private:
    // Owned by the main window; without one (a window opened alone) the window manager
    // keeps it above the program's other plain windows.
    static void placeWorkWindow(QWidget *w)
    {
        QWindow *native = w->windowHandle();
        QWidget *main = mainWindow(w);
        if (native && main && main->windowHandle() && !native->transientParent())
            native->setTransientParent(main->windowHandle());
    }

    // Runs before the window is mapped: what is set on its native window now is what the
    // window manager sees first.
    static void placeModal(QWidget *w)
    {
        QWindow *native = w->windowHandle();
        if (!native)
            return;
        QWidget *owner = w->parentWidget() ? w->parentWidget()->window() : ModalOwner();
        if (owner == w)
            owner = nullptr;
        Qt::WindowFlags flags = native->flags();
        // A plain window is no dialog to the window manager: it would not keep it above
        // its owner.
        if ((flags & Qt::WindowType_Mask) == Qt::Window)
            flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
        if ((owner && staysOnTop(owner)) || anyOnTopShown(w))
            flags |= Qt::WindowStaysOnTopHint;
        if (flags != native->flags())
            native->setFlags(flags);
        if (owner && owner->windowHandle() && !native->transientParent())
            native->setTransientParent(owner->windowHandle());
        QPointer<QWidget> shown(w);
        QTimer::singleShot(0, w, [shown] {
            if (shown && shown->isVisible()) {
                shown->raise();
                shown->activateWindow();
            }
        });
    }
};

} // namespace

QWidget *ModalOwner()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    QWidget *last = lastActive();
    return last && last->isVisible() ? last : nullptr;
}

void KeepAboveMainWindow(QWidget *window, bool keep)
{
    window->setProperty(kWorkWindow, keep);
    // Window managers keep only a dialog above the window that owns it; a work window keeps
    // the buttons of a plain window.
    if (keep && window->windowType() == Qt::Window)
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog |
                               Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
}

void InstallWindowStacking()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new TStackingFilter(qApp));
}
