// Under a real window manager (the X server's own stacking order, not Qt's idea of it): a
// modal window, message box or file dialog opened from a list window is stacked above it
// and has the focus; a list window stays above the main window, not above the desktop.
// Skipped on the offscreen platform.

#include "core/Messages.h"
#include "tests/support/DesktopStacking.h"
#include "ui/MessageBoxes.h"
#include "ui/ModalWindow.h"
#include "ui/TADlgFrm.h"
#include "ui/TWinFrm.h"
#include "ui/WindowStacking.h"

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QWindow>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;
using namespace zdtest;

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
    void workWindowStaysAboveMainWindowOnly();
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
    TWinFrm owner; // a list window
    owner.setAttribute(Qt::WA_DeleteOnClose, false);
    owner.resize(600, 400);
    owner.show();
    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));

    const TStacking s = openOver(&owner, [&] {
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

void TestWindowStacking::workWindowStaysAboveMainWindowOnly()
{
    QMainWindow main;
    main.resize(800, 600);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    TWinFrm list;
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    list.resize(400, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The user clicks the main window behind it.
    main.raise();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    const quint64 l = list.windowHandle()->winId(), m = main.windowHandle()->winId();
    QVERIFY(QTest::qWaitFor([&] {
        const QList<quint64> order = rootWindows(u"_NET_CLIENT_LIST_STACKING"_s);
        return order.contains(l) && order.indexOf(l) > order.indexOf(m);
    }));
    QVERIFY2(!xprop(u"_NET_WM_STATE"_s, l).contains(u"_NET_WM_STATE_ABOVE"_s),
             qPrintable(xprop(u"_NET_WM_STATE"_s, l)));
}

QTEST_MAIN(TestWindowStacking)
#include "test_windowstacking.moc"
