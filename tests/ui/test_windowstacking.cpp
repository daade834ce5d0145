// Under a real window manager (the X server's own stacking order, not Qt's idea of it): a
// modal window, message box or file dialog opened from a list window is stacked above it
// and has the focus; a list window stays above the main window, not above the desktop.
// Skipped on the offscreen platform.

#include "core/Messages.h"
#include "tests/support/DesktopStacking.h"
#include "tests/support/XInput.h"
#include "ui/MessageBoxes.h"
#include "ui/ModalWindow.h"
#include "ui/TADlgFrm.h"
#include "ui/TWinFrm.h"
#include "ui/WindowStacking.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QToolBar>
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
    void minimisedWorkWindowGoesAlone_data();
    void minimisedWorkWindowGoesAlone();
    void windowBesideMinimisedAlone();
    void minimisedModalLeavesProgram_data();
    void minimisedModalLeavesProgram();
    void workWindowsLeaveMenusReachable();
    void maximisedWithinTheWorkArea();
    void windowShownAtItsPlace();
};

namespace {

// What the X server says of a window's map state (ICCCM WM_STATE: Normal, Iconic).
QString wmState(QWidget *w)
{
    const QString s = xprop(u"WM_STATE"_s, w->windowHandle()->winId());
    return s.contains(u"Iconic"_s) ? u"Iconic"_s : s.contains(u"Normal"_s) ? u"Normal"_s : s;
}

bool hidden(QWidget *w)
{
    return xprop(u"_NET_WM_STATE"_s, w->windowHandle()->winId())
        .contains(u"_NET_WM_STATE_HIDDEN"_s);
}

// The program's main window as the user has it: a menu bar, a tool bar and the desktop.
struct TMainWindow : QMainWindow
{
    TMainWindow()
    {
        menuBar()->addMenu(u"文件"_s)->addAction(u"退出"_s);
        addToolBar(u"工具"_s)->addAction(u"入库单"_s);
        setCentralWidget(new QWidget);
        resize(1200, 700);
        move(0, 0);
    }
};

} // namespace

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
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QList<quint64> order = rootWindows(u"_NET_CLIENT_LIST_STACKING"_s);
            return order.contains(l) && order.indexOf(l) > order.indexOf(m);
        },
        60000));
    QVERIFY2(!xprop(u"_NET_WM_STATE"_s, l).contains(u"_NET_WM_STATE_ABOVE"_s),
             qPrintable(xprop(u"_NET_WM_STATE"_s, l)));
}

// Minimising a bill or list window (owned by the main window or, made from another bill,
// by none) takes down that window alone: the main window and the other work windows stay.
void TestWindowStacking::minimisedWorkWindowGoesAlone_data()
{
    QTest::addColumn<bool>("owned");
    QTest::newRow("owned by the main window") << true;
    QTest::newRow("made without owner") << false;
}

void TestWindowStacking::minimisedWorkWindowGoesAlone()
{
    QFETCH(bool, owned);
    TMainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    TWinFrm other(&main), w(owned ? &main : nullptr);
    for (TWinFrm *f : {&other, &w}) {
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->resize(400, 300);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
    }
    QVERIFY(QTest::qWaitFor([&] { return wmState(&w) == u"Normal"_s; }, 60000));
    w.showMinimized();
    QVERIFY2(QTest::qWaitFor([&] { return wmState(&w) == u"Iconic"_s; }, 60000),
             qPrintable(wmState(&w)));
    QTest::qWait(300); // whatever the window manager does along with it
    QCOMPARE(wmState(&main), u"Normal"_s);
    QCOMPARE(wmState(&other), u"Normal"_s);
    QVERIFY(!hidden(&main));
    QVERIFY(!hidden(&other));
    // Still above the main window once back.
    w.showNormal();
    QVERIFY(QTest::qWaitFor([&] { return wmState(&w) == u"Normal"_s; }, 60000));
    main.raise();
    main.activateWindow();
    const quint64 id = w.windowHandle()->winId(), m = main.windowHandle()->winId();
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QList<quint64> order = rootWindows(u"_NET_CLIENT_LIST_STACKING"_s);
            return order.contains(id) && order.indexOf(id) > order.indexOf(m);
        },
        60000));
}

// A picker beside its bill opens above it and is minimised alone: the bill and the main
// window stay.
void TestWindowStacking::windowBesideMinimisedAlone()
{
    TMainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    TWinFrm bill(&main);
    bill.setAttribute(Qt::WA_DeleteOnClose, false);
    bill.resize(600, 400);
    bill.show();
    QVERIFY(QTest::qWaitForWindowActive(&bill));
    TaFrm picker(&bill);
    picker.SetFormStyle(TFormStyle::fsStayOnTop); // as a picker beside its bill
    picker.resize(300, 200);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    const TStacking s = stackingOf(&picker, &bill);
    QVERIFY2(s.above, qPrintable(s.seen));
    QVERIFY(QTest::qWaitFor([&] { return wmState(&picker) == u"Normal"_s; }, 60000));
    picker.showMinimized();
    QVERIFY(QTest::qWaitFor([&] { return wmState(&picker) == u"Iconic"_s; }, 60000));
    QTest::qWait(300); // whatever the window manager does along with it
    QCOMPARE(wmState(&bill), u"Normal"_s);
    QCOMPARE(wmState(&main), u"Normal"_s);
    QVERIFY(!hidden(&bill));
    // Back, it is above the main window again.
    picker.showNormal();
    picker.activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return wmState(&picker) == u"Normal"_s; }, 60000));
    const TStacking back = stackingOf(&picker, &main);
    QVERIFY2(back.above, qPrintable(back.seen));
}

// A message box opened from the main window or from a work window stands above the work
// window. Minimised from its title bar (the window manager draws the button whatever the
// window asks, and takes the owner's whole tree down with it), it never hides the program:
// everything comes back at once, the box in front.
void TestWindowStacking::minimisedModalLeavesProgram_data()
{
    QTest::addColumn<bool>("fromWorkWindow");
    QTest::newRow("from the main window") << false;
    QTest::newRow("from a work window") << true;
}

void TestWindowStacking::minimisedModalLeavesProgram()
{
    QFETCH(bool, fromWorkWindow);
    TMainWindow main;
    main.show();
    QVERIFY(activate(&main));
    TWinFrm work(&main);
    work.setAttribute(Qt::WA_DeleteOnClose, false);
    work.resize(400, 300);
    work.show();
    QVERIFY(activate(&work));
    QWidget *owner = fromWorkWindow ? static_cast<QWidget *>(&work) : &main;
    QVERIFY(activate(owner)); // the message box's owner
    bool seen = false, back = false;
    TStacking front;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (seen || !box || !box->isVisible() || wmState(box) != u"Normal"_s)
            return;
        seen = true;
        // Minimised through the window manager, as its title bar button does; xdotool
        // returns once the box is down.
        QProcess minimise;
        minimise.start(u"xdotool"_s, {u"windowminimize"_s, u"--sync"_s,
                                      QString::number(box->windowHandle()->winId())});
        QVERIFY(minimise.waitForFinished(60000));
        back = QTest::qWaitFor(
            [&] {
                return wmState(box) == u"Normal"_s && wmState(&main) == u"Normal"_s &&
                       wmState(&work) == u"Normal"_s && !hidden(&main);
            },
            60000);
        front = stackingOf(box, &work); // above the work window as well
        box->close();
    });
    poll.start(50);
    ShowInfo(u"已保存"_s);
    poll.stop();
    QVERIFY(seen);
    QVERIFY2(back, qPrintable(u"main %1, work %2"_s.arg(wmState(&main), wmState(&work))));
    QVERIFY2(front.above, qPrintable(front.seen));
}

// Opened with the mouse over the menus (a desktop icon up left, a menu item), a work window
// lands below the main window's menu and tool bars: the menus stay within reach.
void TestWindowStacking::workWindowsLeaveMenusReachable()
{
    TMainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QWidget *central = main.centralWidget();
    const QPoint menu = main.menuBar()->mapToGlobal(QPoint(20, main.menuBar()->height() / 2));
    QCursor::setPos(menu);
    QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), menu, 60000);
    TWinFrm w(&main);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(820, 560);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.frameGeometry().top() >= central->mapToGlobal(QPoint(0, 0)).y(),
                             60000);
    // Nothing of the work window lies over the menu bar or the tool bar: the X server finds
    // the main window there.
    for (const QPoint &p : {menu, main.findChild<QToolBar *>()->mapToGlobal(QPoint(30, 10))})
        QCOMPARE(QApplication::widgetAt(p) ? QApplication::widgetAt(p)->window() : nullptr,
                 static_cast<QWidget *>(&main));
}

// A report maximised fills the main window's work area, its frame included, and leaves the
// menu and tool bars within reach.
void TestWindowStacking::maximisedWithinTheWorkArea()
{
    TMainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Active is not yet placed: the window manager frames the main window and moves it
    // some time later, under load after the work area would have been read.
    if (QGuiApplication::platformName() == u"xcb"_s)
        QTRY_VERIFY_WITH_TIMEOUT(main.frameGeometry() != main.geometry() && xSettled(&main), 60000);
    TWinFrm w(&main);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(400, 300);
    w.show();
    MaximiseInWorkArea(&w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QWidget *central = main.centralWidget();
    const QRect area(central->mapToGlobal(QPoint(0, 0)), central->size());
    QTRY_COMPARE_WITH_TIMEOUT(w.frameGeometry(), area, 60000);
    const QPoint menu = main.menuBar()->mapToGlobal(QPoint(20, main.menuBar()->height() / 2));
    for (const QPoint &p : {menu, main.findChild<QToolBar *>()->mapToGlobal(QPoint(30, 10))})
        QCOMPARE(QApplication::widgetAt(p) ? QApplication::widgetAt(p)->window() : nullptr,
                 static_cast<QWidget *>(&main));
}

// A window made from another (a generated bill) opens where it is put, not at the mouse.
void TestWindowStacking::windowShownAtItsPlace()
{
    TMainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QCursor::setPos(main.centralWidget()->mapToGlobal(QPoint(600, 400)));
    TWinFrm w(&main);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(400, 300);
    w.ShowAt(QPoint(130, 180));
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE_WITH_TIMEOUT(w.frameGeometry().topLeft(), QPoint(130, 180), 60000);
}

QTEST_MAIN(TestWindowStacking)
#include "test_windowstacking.moc"
