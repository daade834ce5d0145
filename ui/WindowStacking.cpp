#include "ui/WindowStacking.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QMainWindow>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr char kWorkWindow[] = "zdWorkWindow";

// The windows in the order the user activated them, the latest last.
QList<QPointer<QWidget>> &activations()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

void noteActivation(QWidget *w)
{
    QList<QPointer<QWidget>> &list = activations();
    list.removeIf([w](const QPointer<QWidget> &p) { return !p || p == w; });
    list.append(w);
}

// Whether the user can be working in the window: it is shown, not minimised, and not a
// progress window (that only says how long to wait, and goes again at once).
bool canOwn(const QWidget *w, const QWidget *except)
{
    if (!w || w == except || !w->isWindow() || !w->isVisible() || w->isMinimized())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        break;
    }
    return !qobject_cast<const QProgressDialog *>(w);
}

bool isWorkWindow(const QWidget *w)
{
    return w->property(kWorkWindow).toBool();
}

// The work window the user was in last: the window manager stacks it above the others.
QWidget *frontWorkWindow(const QWidget *except)
{
    const QList<QPointer<QWidget>> &list = activations();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (canOwn(*it, except) && isWorkWindow(*it))
            return *it;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (canOwn(w, except) && isWorkWindow(w))
            return w;
    return nullptr;
}

QWidget *mainWindow(const QWidget *except)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && canOwn(w, except))
            return w;
    return nullptr;
}

// The work windows stay above the main window and all that is transient for it, so a modal
// window of the main window (or of another plain window) would open behind them: it belongs
// to the work window in front instead. A modal window is where the user works.
QWidget *inFront(QWidget *owner, const QWidget *except)
{
    if (owner->windowType() != Qt::Window || isWorkWindow(owner) ||
        owner->windowModality() != Qt::NonModal)
        return owner;
    QWidget *front = frontWorkWindow(except);
    return front ? front : owner;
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
            noteActivation(w);
            return false;
        }
        if (w->windowModality() != Qt::NonModal)
            placeModal(w);
        else if (isWorkWindow(w))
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
        // Its parent, while the user can be working there; else the window he works in.
        QWidget *parent = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        QWidget *owner = canOwn(parent, w) ? inFront(parent, w) : ModalOwner(w);
        Qt::WindowFlags flags = native->flags();
        // A plain window is no dialog to the window manager: it would not keep it above
        // its owner.
        if ((flags & Qt::WindowType_Mask) == Qt::Window)
            flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
        if ((owner && staysOnTop(owner)) || anyOnTopShown(w))
            flags |= Qt::WindowStaysOnTopHint;
        if (flags != native->flags())
            native->setFlags(flags);
        if (owner && owner->windowHandle() && native->transientParent() != owner->windowHandle())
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

// Puts the window's frame on `area`. The window manager's frame is known once the window is
// mapped: it is fitted again at its first exposure.
class TAreaFit : public QObject
{
public:
    explicit TAreaFit(QWidget *window) : QObject(window), m_window(window)
    {
        fit();
        QWindow *native = window->windowHandle();
        if (native && !native->isExposed())
            native->installEventFilter(this);
        else
            deleteLater();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window->windowHandle()->isExposed()) {
            fit();
            m_window->windowHandle()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    // The work area as the main window has it now: one framed and placed by the window
    // manager after it was asked to maximise stands elsewhere than it did then.
    void fit()
    {
        const QRect area = MainWorkArea(m_window);
        if (area.isEmpty())
            return;
        const QMargins frame = m_window->windowHandle() ? m_window->windowHandle()->frameMargins()
                                                        : QMargins();
        m_window->setGeometry(area.marginsRemoved(frame));
    }

    QWidget *m_window;
};

} // namespace

QWidget *ModalOwner(const QWidget *except)
{
    // Just after a dialog has closed the window manager has activated nothing yet: the
    // modal window still open, else the window the user was in before, is the one.
    QWidget *owner = nullptr;
    if (canOwn(QApplication::activeWindow(), except))
        owner = QApplication::activeWindow();
    else if (canOwn(QApplication::activeModalWidget(), except))
        owner = QApplication::activeModalWidget();
    else
        for (auto it = activations().crbegin(); it != activations().crend() && !owner; ++it)
            if (canOwn(*it, except))
                owner = *it;
    if (owner)
        return inFront(owner, except);
    if (QWidget *front = frontWorkWindow(except))
        return front;
    return mainWindow(except);
}

QRect MainWorkArea(const QWidget *except)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *main = qobject_cast<QMainWindow *>(w);
        if (!main || main == except || !main->isVisible() || main->isMinimized())
            continue;
        const QWidget *area = main->centralWidget() ? main->centralWidget() : main;
        return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    }
    return {};
}

void MaximiseInWorkArea(QWidget *window)
{
    const QRect area = MainWorkArea(window);
    if (area.isEmpty()) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    window->winId(); // the native window, to learn of its exposure
    new TAreaFit(window);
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
