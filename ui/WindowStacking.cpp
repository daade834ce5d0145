#include "ui/WindowStacking.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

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
        return false;
    }

private:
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

void InstallWindowStacking()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new TStackingFilter(qApp));
}
