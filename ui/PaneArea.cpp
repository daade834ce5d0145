#include "ui/PaneArea.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

TPaneArea::TPaneArea(QWidget *main, QWidget *parent) : QSplitter(Qt::Vertical, parent)
{
    setObjectName(QStringLiteral("splPanes1"));
    // A pane dragged down to nothing would still take the picks it cannot show.
    setChildrenCollapsible(false);
    addWidget(main);
    setStretchFactor(0, 1);
}

TPaneArea *TPaneArea::Of(QWidget *owner)
{
    QWidget *window = owner ? owner->window() : nullptr;
    return window ? window->findChild<TPaneArea *>() : nullptr;
}

void TPaneArea::AddPane(QWidget *pane)
{
    pane->hide();
    addWidget(pane);
    setStretchFactor(indexOf(pane), 0);
    pane->installEventFilter(this);
}

void TPaneArea::ShowPane(QWidget *pane)
{
    if (indexOf(pane) < 0 || !pane->isHidden())
        return;
    const bool first = !m_heights.contains(pane);
    if (first)
        m_heights.insert(pane, kPaneHeight);
    m_showing = pane;
    m_showHeight = m_heights.value(pane);
    pane->show();
    // The window grows at the window manager's pace, and one not shown yet lays out when it
    // shows: the pane takes its height again then.
    const bool grows = first && growWindow(m_showHeight + handleWidth());
    m_fitPending = grows || !isVisible();
    fitShowing();
}

void TPaneArea::fitShowing()
{
    if (!m_showing || m_showing->isHidden())
        return;
    QList<int> now = sizes();
    const int at = indexOf(m_showing);
    int total = 0, others = 0;
    for (int i = 0; i < now.size(); ++i) {
        total += now.at(i);
        if (i != 0 && i != at)
            others += now.at(i);
    }
    // The main part keeps what it needs; the pane takes its height from the rest.
    const int room = total - others - widget(0)->minimumSizeHint().height();
    now[at] = std::clamp(m_showHeight, 0, std::max(room, 0));
    now[0] = total - others - now.at(at);
    setSizes(now);
}

void TPaneArea::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    if (m_fitPending) {
        m_fitPending = false;
        fitShowing();
    }
}

namespace {

// The frame the window manager has put around the window (none before it has framed it).
QMargins knownFrame(const QWidget *w)
{
    const QWindow *native = w->windowHandle();
    return native && w->isVisible() ? native->frameMargins() : QMargins();
}

// The frame the window will have: its own once known, else the tallest of the program's
// framed windows, else one title bar and a border as a guess.
QMargins expectedFrame(const QWidget *w)
{
    QMargins frame = knownFrame(w);
    if (!frame.isNull())
        return frame;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        const QMargins m = knownFrame(other);
        if (m.top() + m.bottom() > frame.top() + frame.bottom())
            frame = m;
    }
    if (frame.isNull()) {
        const int title = std::max(w->style()->pixelMetric(QStyle::PM_TitleBarHeight),
                                   w->fontMetrics().height() + 10);
        frame = QMargins(4, title + 4, 4, 4);
    }
    return frame;
}

} // namespace

bool TPaneArea::growWindow(int more)
{
    QWidget *w = window();
    if (!w || w->isMaximized() || w->isFullScreen())
        return false;
    QScreen *on = w->screen();
    if (!on)
        return false;
    const QRect area = on->availableGeometry();
    const QMargins frame = expectedFrame(w);
    const int height = std::min(w->height() + more, area.height() - frame.top() - frame.bottom());
    if (height <= w->height())
        return false;
    w->resize(w->width(), height);
    keepOnScreen(frame);
    // Framed later, or in another frame than expected: placed again once the frame is known.
    if (knownFrame(w).isNull() && w->windowHandle())
        w->windowHandle()->installEventFilter(this);
    return true;
}

void TPaneArea::keepOnScreen(const QMargins &frame)
{
    QWidget *w = window();
    QScreen *on = w->screen();
    if (!on || w->isMaximized() || w->isFullScreen())
        return;
    const QRect area = on->availableGeometry();
    const int most = area.height() - frame.top() - frame.bottom();
    if (w->height() > most && most > 0)
        w->resize(w->width(), most);
    // Where the frame stands: the window's own place inside it, as the window manager framed
    // it or will.
    const QRect outer = w->geometry().marginsAdded(frame);
    int top = outer.top();
    if (outer.bottom() > area.bottom())
        top -= outer.bottom() - area.bottom();
    top = std::max(top, area.top());
    if (top != outer.top())
        w->move(w->x(), top);
}

void TPaneArea::HidePane(QWidget *pane)
{
    QWidget *focus = QApplication::focusWidget();
    const bool keys = focus && (focus == pane || pane->isAncestorOf(focus));
    pane->hide();
    if (keys && m_mainFocus && m_mainFocus->isVisible())
        m_mainFocus->setFocus(Qt::OtherFocusReason);
}

bool TPaneArea::eventFilter(QObject *watched, QEvent *event)
{
    if (QWindow *native = window()->windowHandle(); watched == native) {
        const QMargins frame = knownFrame(window());
        if (!frame.isNull()) {
            native->removeEventFilter(this);
            keepOnScreen(frame);
        }
        return QSplitter::eventFilter(watched, event);
    }
    // Hidden with its window, it stays shown in it.
    if (event->type() == QEvent::Hide && static_cast<QWidget *>(watched)->isHidden())
        m_heights.insert(static_cast<QWidget *>(watched),
                         static_cast<QWidget *>(watched)->height());
    return QSplitter::eventFilter(watched, event);
}
