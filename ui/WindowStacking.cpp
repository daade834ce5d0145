#include "ui/WindowStacking.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr char kWorkWindow[] = "zdWorkWindow";

QPointer<QWidget> &lastActive()
{
    static QPointer<QWidget> w;
    return w;
}

// The work window the user was in last: the window manager stacks it above the others.
QPointer<QWidget> &lastWorkWindow()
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

xcb_atom_t x11Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// A dialog of the whole program rather than of one window: no WM_TRANSIENT_FOR (Qt writes
// none for a plain window) and the dialog type. The window manager then keeps it above every
// plain window of the program's group, the main window included, and minimises it alone: a
// dialog transient for the main window would take the main window and every other work
// window down with it. Qt keeps a type set this way when it sets its own.
void markGroupDialog(QWindow *native)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const xcb_atom_t type = x11Atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t kinds[] = {x11Atom(c, "_NET_WM_WINDOW_TYPE_DIALOG"),
                                x11Atom(c, "_NET_WM_WINDOW_TYPE_NORMAL")};
    if (type == XCB_ATOM_NONE || kinds[0] == XCB_ATOM_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(native->winId()), type,
                        XCB_ATOM_ATOM, 32, 2, kinds);
    xcb_flush(c);
}

class TStackingFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::WindowActivate &&
            event->type() != QEvent::WindowStateChange)
            return false;
        auto *w = qobject_cast<QWidget *>(object);
        if (!w || !w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            return false;
        if (event->type() == QEvent::WindowStateChange) {
            if (w->isMinimized() && QApplication::activeModalWidget())
                undoMinimise(w);
            return false;
        }
        if (event->type() == QEvent::WindowActivate) {
            lastActive() = w;
            if (w->property(kWorkWindow).toBool())
                lastWorkWindow() = w;
            return false;
        }
        if (w->windowModality() != Qt::NonModal)
            placeModal(w);
        else if (w->property(kWorkWindow).toBool())
            placeWorkWindow(w);
        return false;
    }

private:
    // A modal window cannot be minimised alone: the window manager takes its owner's whole
    // tree down with it (the main window too), and a modal window out of sight leaves the
    // program looking frozen. The window manager draws the button whatever the window asks,
    // so whatever went down while a modal window is open comes back at once.
    void undoMinimise(QWidget *w)
    {
        m_minimised.append(w);
        if (m_minimised.size() > 1)
            return; // already on its way back
        QTimer::singleShot(0, this, [this] {
            const QList<QPointer<QWidget>> down = std::exchange(m_minimised, {});
            QWidget *modal = QApplication::activeModalWidget();
            auto restore = [](QWidget *d) {
                if (d && d->isVisible() && d->isMinimized())
                    d->setWindowState(d->windowState() & ~Qt::WindowMinimized);
            };
            // The modal window last, so that it comes back in front of its owner.
            for (const QPointer<QWidget> &d : down)
                if (d != modal)
                    restore(d);
            if (modal) {
                restore(modal);
                modal->raise();
                modal->activateWindow();
            }
        });
    }

    QList<QPointer<QWidget>> m_minimised;

    // Runs before the window is mapped.
    static void placeWorkWindow(QWidget *w)
    {
        QWindow *native = w->windowHandle();
        if (native && w->windowType() == Qt::Window)
            markGroupDialog(native);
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
        // The work windows stay above the main window and all that is transient for it, so a
        // modal window of the main window would open behind them: it belongs to the work
        // window in front instead.
        if (owner && owner->windowType() == Qt::Window && !owner->property(kWorkWindow).toBool()) {
            QWidget *front = lastWorkWindow();
            if (front && front != w && front->isVisible() && !front->isMinimized()) {
                owner = front;
                native->setTransientParent(front->windowHandle());
            }
        }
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
}

void InstallWindowStacking()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new TStackingFilter(qApp));
}
