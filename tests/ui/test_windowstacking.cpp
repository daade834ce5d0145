// Under a real window manager (the X server's own stacking order, not Qt's idea of it): a
// modal window, message box or file dialog opened from a window that stays on top is
// stacked above it and has the focus. Skipped on the offscreen platform.

#include "core/Messages.h"
#include "ui/MessageBoxes.h"
#include "ui/ModalWindow.h"
#include "ui/TADlgFrm.h"
#include "ui/TWinFrm.h"
#include "ui/WindowStacking.h"

#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The window ids of a root property of the window manager (_NET_CLIENT_LIST_STACKING:
// bottom to top).
QList<quint64> rootWindows(const QString &property)
{
    QProcess xprop;
    xprop.start(u"xprop"_s, {u"-root"_s, property});
    if (!xprop.waitForFinished(5000))
        return {};
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<quint64> ids;
    static const QRegularExpression hex(u"0x[0-9a-fA-F]+"_s);
    for (auto it = hex.globalMatch(out); it.hasNext();)
        ids << it.next().captured().toULongLong(nullptr, 16);
    return ids;
}

struct TStacking
{
    bool above = false;   // the modal window is stacked above its owner
    bool focused = false; // and is the active window
    QString seen;         // what the window manager said, for a failure
};

// Waits until the window manager shows the modal window, then reads where it stands.
TStacking stackingOf(QWidget *modal, QWidget *owner)
{
    TStacking s;
    const quint64 m = modal->windowHandle()->winId(), o = owner->windowHandle()->winId();
    (void)QTest::qWaitFor(
        [&] {
            const QList<quint64> order = rootWindows(u"_NET_CLIENT_LIST_STACKING"_s);
            const QList<quint64> active = rootWindows(u"_NET_ACTIVE_WINDOW"_s);
            s.above = order.contains(m) && order.contains(o) && order.indexOf(m) > order.indexOf(o);
            s.focused = active.contains(m);
            s.seen = u"modal %1 owner %2 stacking %3 active %4"_s.arg(m, 0, 16).arg(o, 0, 16).arg(
                QStringList([&] {
                    QStringList l;
                    for (quint64 id : order)
                        l << QString::number(id, 16);
                    return l;
                }()).join(u' '),
                active.isEmpty() ? QString() : QString::number(active.first(), 16));
            return s.above && s.focused;
        },
        5000);
    return s;
}

// Runs `open` (which blocks in a modal loop) and, once the modal window it shows is up,
// reads its stacking and closes it.
TStacking openModal(QWidget *owner, const std::function<void()> &open)
{
    TStacking seen;
    bool done = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || done || !modal->isVisible())
            return;
        done = true;
        poll.stop();
        seen = stackingOf(modal, owner);
        modal->close();
    });
    poll.start(50);
    open();
    return seen;
}

} // namespace

class TestWindowStacking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb"_s)
            QSKIP("needs an X server with a window manager");
        InstallWindowStacking();
        InstallMessageBoxes();
    }
    void modalAboveStayOnTopOwner_data();
    void modalAboveStayOnTopOwner();
};

void TestWindowStacking::modalAboveStayOnTopOwner_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("program's modal window without owner") << u"modal"_s;
    QTest::newRow("dialog without owner") << u"dialog"_s;
    QTest::newRow("message box") << u"message"_s;
    QTest::newRow("file dialog") << u"file"_s;
}

void TestWindowStacking::modalAboveStayOnTopOwner()
{
    QFETCH(QString, what);
    TWinFrm owner; // a list window: stays on top
    owner.setAttribute(Qt::WA_DeleteOnClose, false);
    owner.resize(600, 400);
    owner.show();
    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));

    const TStacking s = openModal(&owner, [&] {
        if (what == u"modal"_s) {
            TModalWindow w;
            w.resize(300, 200);
            w.ShowModal();
        } else if (what == u"dialog"_s) {
            TADlgFrm d;
            d.resize(300, 200);
            d.exec();
        } else if (what == u"message"_s) {
            ShowInfo(u"已保存"_s);
        } else {
            QFileDialog::getSaveFileName(nullptr, u"另存为"_s, QString(), QString(), nullptr,
                                         QFileDialog::DontUseNativeDialog);
        }
    });
    QVERIFY2(s.above, qPrintable(s.seen));
    QVERIFY2(s.focused, qPrintable(s.seen));
}

QTEST_MAIN(TestWindowStacking)
#include "test_windowstacking.moc"
