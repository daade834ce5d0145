#pragma once

// Keys and clicks sent through the X server (xdotool, by XTest), as a keyboard and a mouse
// send them: they reach the window the X server and its window manager give them to, not a
// widget the test names. Window tests under scripts/with-desktop only.

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace zdtest {

// Why keys and clicks cannot go through the X server here; empty when they can.
inline QString xInputMissing()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return QStringLiteral("no X server: keys and clicks go through one (scripts/with-desktop)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return QStringLiteral("xdotool is not installed (scripts/deps)");
    return {};
}

inline bool xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Whether the X server has the window where Qt has it (xwininfo, beside xprop): a move
// asked for goes through the window manager, and a click sent meanwhile lands where the
// window stood.
inline bool xSettled(const QWidget *window)
{
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window->winId())});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    const QString said = QString::fromUtf8(p.readAllStandardOutput());
    const QRect g = window->geometry();
    auto says = [&said](const char *what, int value) {
        return said.contains(
            QRegularExpression(QStringLiteral("%1:\\s+%2\\n").arg(QLatin1String(what)).arg(value)));
    };
    return says("Absolute upper-left X", g.x()) && says("Absolute upper-left Y", g.y()) &&
           says("Width", g.width()) && says("Height", g.height());
}

// Settled and standing still a while: a window manager frames a window some time after it
// was shown, and a window placed beside its frame then moves once more.
inline bool xStill(const QWidget *window, int ms = 400)
{
    if (!xSettled(window))
        return false;
    const QRect before = window->frameGeometry();
    QTest::qWait(ms);
    return window->frameGeometry() == before && xSettled(window);
}

// The pointer moved over a point of the widget.
inline bool xPointAt(const QWidget *widget, const QPoint &at)
{
    // Where the window shows the widget: a layout still pending (a pane just hidden) first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPoint g = widget->mapToGlobal(at);
    // A move that waits for the pointer to arrive never ends when it is there already.
    return QCursor::pos() == g || xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                           QString::number(g.x()), QString::number(g.y())});
}

// A click of the left button at a point of the widget; two make a double click, `delay` ms
// between the clicks.
inline bool xClick(const QWidget *widget, const QPoint &at, int clicks = 1, int delay = 60)
{
    return xPointAt(widget, at) &&
           xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(clicks),
                    QStringLiteral("--delay"), QString::number(delay), QStringLiteral("1")});
}

// Keeps the application's double-click interval at `ms` while it lives: the two clicks of a
// double click that xdotool sends some ms apart stay one double click when a busy machine
// stretches the time between them. Two single clicks at one spot within it are one too.
class LongDoubleClick
{
public:
    explicit LongDoubleClick(int ms = 5000)
        : m_was(QGuiApplication::styleHints()->mouseDoubleClickInterval())
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(std::max(ms, m_was));
    }
    ~LongDoubleClick() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(m_was); }
    LongDoubleClick(const LongDoubleClick &) = delete;
    LongDoubleClick &operator=(const LongDoubleClick &) = delete;

private:
    int m_was;
};

inline bool xClick(const QWidget *widget, int clicks = 1)
{
    return xClick(widget, widget->rect().center(), clicks);
}

// One notch of the mouse wheel with the pointer over the middle of the widget: down (away
// from the clerk) or up.
inline bool xWheel(const QWidget *widget, bool down)
{
    return xPointAt(widget, widget->rect().center()) &&
           xdotool({QStringLiteral("click"), down ? QStringLiteral("5") : QStringLiteral("4")});
}

// Typed into whatever window has the keyboard.
inline bool xType(const QString &text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

// A key by its X name (Return, BackSpace, F3).
inline bool xKey(const QString &key)
{
    return xdotool({QStringLiteral("key"), key});
}

} // namespace zdtest
