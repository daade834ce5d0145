#pragma once

// Where windows stand on a real desktop, read from the X server and its window manager
// (not Qt's idea of it): window tests that run under scripts/with-desktop.

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zdtest {

// What xprop says of a property (of the root window without an id).
inline QString xprop(const QString &property, quint64 window = 0)
{
    QProcess p;
    QStringList args = window ? QStringList{QStringLiteral("-id"), QString::number(window)}
                              : QStringList{QStringLiteral("-root")};
    args << property;
    p.start(QStringLiteral("xprop"), args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromLatin1(p.readAllStandardOutput());
}

// The window ids of a root property of the window manager (_NET_CLIENT_LIST_STACKING:
// bottom to top).
inline QList<quint64> rootWindows(const QString &property)
{
    QList<quint64> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(xprop(property)); it.hasNext();)
        ids << it.next().captured().toULongLong(nullptr, 16);
    return ids;
}

// The numbers of a CARDINAL property ("_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 22, 4").
inline QList<int> xCardinals(const QString &property, quint64 window = 0)
{
    QList<int> numbers;
    const QString said = xprop(property, window);
    const qsizetype at = said.indexOf(u'=');
    if (at < 0)
        return numbers;
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    for (auto it = number.globalMatch(said.mid(at + 1)); it.hasNext();)
        numbers << it.next().captured().toInt();
    return numbers;
}

// Where the window stands on the X server with the frame its window manager put around it
// (_NET_FRAME_EXTENTS); an empty rectangle while it is not framed.
inline QRect xFramedRect(const QWidget *window)
{
    const quint64 id = window->windowHandle()->winId();
    const QList<int> extents = xCardinals(QStringLiteral("_NET_FRAME_EXTENTS"), id);
    if (extents.size() != 4)
        return {};
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString said = QString::fromUtf8(p.readAllStandardOutput());
    auto value = [&said](const char *what) {
        const QRegularExpression re(QStringLiteral("%1:\\s+(-?\\d+)\\n").arg(QLatin1String(what)));
        return re.match(said).captured(1).toInt();
    };
    const QRect client(value("Absolute upper-left X"), value("Absolute upper-left Y"),
                       value("Width"), value("Height"));
    return client.marginsAdded(
        QMargins(extents.at(0), extents.at(2), extents.at(1), extents.at(3)));
}

// The work area of the desktop as its window manager says (_NET_WORKAREA).
inline QRect xWorkArea()
{
    const QList<int> area = xCardinals(QStringLiteral("_NET_WORKAREA"));
    return area.size() >= 4 ? QRect(area.at(0), area.at(1), area.at(2), area.at(3)) : QRect();
}

struct TStacking
{
    bool above = false;   // the window is stacked above its owner
    bool focused = false; // and is the active window
    QString seen;         // what the window manager said, for a failure
};

// Waits until the window manager shows the window above its owner with the focus (at most
// a minute: a busy machine is slow), then says where it stands.
inline TStacking stackingOf(QWidget *window, QWidget *owner)
{
    TStacking s;
    const quint64 m = window->windowHandle()->winId(), o = owner->windowHandle()->winId();
    (void)QTest::qWaitFor(
        [&] {
            const QList<quint64> order = rootWindows(QStringLiteral("_NET_CLIENT_LIST_STACKING"));
            const QList<quint64> active = rootWindows(QStringLiteral("_NET_ACTIVE_WINDOW"));
            s.above = order.contains(m) && order.contains(o) && order.indexOf(m) > order.indexOf(o);
            s.focused = active.contains(m);
            QStringList ids;
            for (quint64 id : order)
                ids << QString::number(id, 16);
            s.seen = QStringLiteral("%1 %2 over %3 %4: stacking %5 active %6")
                         .arg(QString::fromLatin1(window->metaObject()->className()))
                         .arg(m, 0, 16)
                         .arg(QString::fromLatin1(owner->metaObject()->className()))
                         .arg(o, 0, 16)
                         .arg(ids.join(u' '),
                              active.isEmpty() ? QString() : QString::number(active.first(), 16));
            return s.above && s.focused;
        },
        60000);
    return s;
}

// Brings the window to the front and waits until the window manager has made it the active
// window and Qt agrees (at most `timeout` ms). On a busy machine a request can be lost or
// come too late: it is made again every second until then.
inline bool activate(QWidget *window, int timeout = 60000)
{
    const quint64 id = window->windowHandle()->winId();
    QElapsedTimer asked;
    return QTest::qWaitFor(
        [&] {
            if (!asked.isValid() || asked.elapsed() > 1000) {
                window->raise();
                window->activateWindow();
                asked.start();
            }
            return QApplication::activeWindow() == window &&
                   rootWindows(QStringLiteral("_NET_ACTIVE_WINDOW")).contains(id);
        },
        timeout);
}

// The windows shown now.
inline QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            shown << w;
    return shown;
}

// Runs `open` (which may block in a modal loop, or return with a window left open) and
// reads where the first window it shows stands against the owner. That window, and any
// other that comes up before `open` returns, is then closed.
template <class Open> TStacking openOver(QWidget *owner, Open open, QString *className = nullptr)
{
    const QSet<QWidget *> before = shownWindows();
    TStacking seen;
    bool done = false, busy = false;
    QTimer poll;
    auto look = [&] {
        if (busy) // reading the stacking runs the event loop
            return;
        busy = true;
        for (QWidget *w : shownWindows()) {
            if (before.contains(w))
                continue;
            if (!done) {
                done = true;
                if (className)
                    *className = QString::fromLatin1(w->metaObject()->className());
                seen = stackingOf(w, owner);
            }
            w->close();
        }
        busy = false;
    };
    QObject::connect(&poll, &QTimer::timeout, look);
    poll.start(50);
    open();
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        seen.seen = QStringLiteral("no window came up");
    return seen;
}

} // namespace zdtest
