/*
 * Checks the program's base windows and dialogs. Data-driven rows pin the pure helpers for placing
 * a window at the cursor, for the borderless hit test and for help topic names. Widget tests then
 * show real forms to check placement, F1 help, self-deletion on close, dialog buttons, the close
 * query and Esc in a window run modally. Tests that swap the help opener restore it before
 * comparing, because a failed QCOMPARE returns at once.
 */
#include "ui/ModalWindow.h"
#include "ui/TADlgFrm.h"
#include "ui/TAInfoDlgFrm.h"
#include "ui/TWinFrm.h"
#include "ui/TaFrm.h"
#include "ui/TzdEdit.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window whose own close handler asks to be kept (hidden only).
class KeepMeWin : public TWinFrm
{
public:
    using TWinFrm::TWinFrm;

protected:
    // Clears delete-on-close and accepts, so the test below shows the window is freed even when
    // its own handler asked to be kept.
    void closeEvent(QCloseEvent *e) override
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        e->accept();
    }
};

// Refuses only the Accepted result until allow is set, and counts every query in asked.
class RefusingDlg : public TADlgFrm
{
public:
    using TADlgFrm::TADlgFrm;
    bool allow = false;
    int asked = 0;

protected:
    bool CloseQuery(int result) override
    {
        ++asked;
        return result != Accepted || allow;
    }
};

} // namespace

class TestBaseForms : public QObject
{
    Q_OBJECT

private slots:
    void placeAtCursor_data();
    void placeAtCursor();
    void hitTest_data();
    void hitTest();
    void helpTopic_data();
    void helpTopic();
    void showPlacesAtCursor();
    void f1OpensTopicFromAnyControl();
    void winFrmFreesItselfWhateverCloseSaid();
    void dialogButtons();
    void closeQueryKeepsDialogOpen();
    void infoDialogCloses();
    void escClosesModalWindow_data();
    void escClosesModalWindow();
};

// On a 1024 by 768 screen, a 200 by 100 window is centred on the cursor, so (500, 400) gives (400,
// 350). It is then kept 20 px from the left, top and right and 50 px from the bottom: (1000, 400)
// gives 900, clamped to 1024 - 200 - 20 = 804; (500, 700) gives 650, clamped to 768 - 100 - 50 =
// 618.
void TestBaseForms::placeAtCursor_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");
    const QSize w(200, 100);
    QTest::newRow("centre") << QPoint(500, 400) << w << QPoint(400, 350);
    QTest::newRow("top-left corner") << QPoint(0, 0) << w << QPoint(20, 20);
    QTest::newRow("bottom-right corner")
        << QPoint(1023, 767) << w << QPoint(1024 - 200 - 20, 768 - 100 - 50);
    QTest::newRow("near right edge") << QPoint(1000, 400) << w << QPoint(804, 350);
    QTest::newRow("near bottom") << QPoint(500, 700) << w << QPoint(400, 618);
    // Wider than the screen: the right clamp gives a negative left, left as it is.
    QTest::newRow("too wide") << QPoint(900, 400) << QSize(1100, 100) << QPoint(-96, 350);
    // Centred on 100, the window's left is -450, and it ends at 650, inside the right margin. So
    // only the left clamp applies, giving 20.
    QTest::newRow("too wide, cursor left")
        << QPoint(100, 400) << QSize(1100, 100) << QPoint(20, 350);
}

void TestBaseForms::placeAtCursor()
{
    QFETCH(QPoint, cursor);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    QCOMPARE(PlaceAtCursorPos(cursor, window, QSize(1024, 768)), expected);
}

// Corners are 10 by 10 squares (0 to 9, and 291 to 299 across or 191 to 199 down) and are tested
// before the edges. Edges are bands 5 px deep (0 to 4 and 296 to 299). Everything else falls to
// the platform.
void TestBaseForms::hitTest_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("hit");
    // window 300 x 200
    QTest::newRow("top-left") << 9 << 9 << int(THitTest::TopLeft);
    QTest::newRow("top-right") << 291 << 9 << int(THitTest::TopRight);
    QTest::newRow("bottom-right") << 291 << 191 << int(THitTest::BottomRight);
    QTest::newRow("bottom-left") << 9 << 191 << int(THitTest::BottomLeft);
    QTest::newRow("left edge") << 4 << 100 << int(THitTest::Left);
    QTest::newRow("left, not edge") << 5 << 100 << int(THitTest::Platform);
    QTest::newRow("top edge") << 100 << 4 << int(THitTest::Top);
    QTest::newRow("right edge") << 296 << 100 << int(THitTest::Right);
    QTest::newRow("right, not edge") << 295 << 100 << int(THitTest::Platform);
    QTest::newRow("bottom edge") << 100 << 196 << int(THitTest::Bottom);
    QTest::newRow("corner beats edge") << 3 << 3 << int(THitTest::TopLeft);
    QTest::newRow("corner depth 10") << 10 << 3 << int(THitTest::Top);
    QTest::newRow("inside") << 150 << 100 << int(THitTest::Platform);
}

void TestBaseForms::hitTest()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, hit);
    QCOMPARE(int(BorderlessHitTest(x, y, 300, 200)), hit);
}

// Each row's topic is the name with its last three characters dropped, and empty when the name has
// three or fewer.
void TestBaseForms::helpTopic_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("topic");
    QTest::newRow("bill") << "PutinBillFrm"
                          << "PutinBill";
    QTest::newRow("list") << "WareListFrm"
                          << "WareList";
    QTest::newRow("short") << "Frm"
                           << "";
    QTest::newRow("shorter") << "ab"
                             << "";
}

void TestBaseForms::helpTopic()
{
    QFETCH(QString, name);
    QFETCH(QString, topic);
    QCOMPARE(HelpTopicOf(name), topic);
}

// The cursor position read back is used, as the platform may not put it exactly where asked. The
// expected place is worked out in screen coordinates and shifted by the screen's top left.
void TestBaseForms::showPlacesAtCursor()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QRect sg = screen->geometry();
    QCursor::setPos(sg.topLeft() + QPoint(5, 5));
    const QPoint cursor = QCursor::pos();
    TaFrm w;
    w.resize(300, 200);
    w.show();
    QCOMPARE(w.pos(), sg.topLeft() + PlaceAtCursorPos(cursor - sg.topLeft(), w.size(), sg.size()));

    // An embedded form is not moved.
    TaFrm e;
    e.SetFormStyle(TFormStyle::fsEmbedded);
    e.move(111, 222);
    e.show();
    QCOMPARE(e.pos(), QPoint(111, 222));
}

// F1 goes to a child edit, yet the topic comes from the window's object name: WareListFrm gives
// help/WareList.htm beside the executable.
void TestBaseForms::f1OpensTopicFromAnyControl()
{
    QList<QUrl> opened;
    const HelpOpener old = SetHelpOpener([&](const QUrl &u) { opened << u; });
    TaFrm w;
    w.setObjectName(QStringLiteral("WareListFrm"));
    auto *edit = new TzdEdit(&w);
    auto *layout = new QVBoxLayout(&w);
    layout->addWidget(edit);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F1);
    SetHelpOpener(old);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().toLocalFile(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/help/WareList.htm"));
}

// close() returns true and flushing DeferredDelete deletes the window, which the QPointer shows by
// turning null.
void TestBaseForms::winFrmFreesItselfWhateverCloseSaid()
{
    QPointer<KeepMeWin> w = new KeepMeWin;
    // A work window: a plain window with its minimise button (the window manager learns
    // it is a dialog of the program's group when it is shown), not on top of the desktop.
    QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(w->windowType(), Qt::Window);
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    w->show();
    QVERIFY(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
}

// Button positions are compared only after show, once the layout has placed them. The help button
// turns BuggerFrm into help/Bugger.htm.
void TestBaseForms::dialogButtons()
{
    TADlgFrm d;
    auto *ok = d.findChild<QPushButton *>(QStringLiteral("OkBtn1"));
    auto *cancel = d.findChild<QPushButton *>(QStringLiteral("CancelBtn1"));
    auto *help = d.findChild<QPushButton *>(QStringLiteral("HelpBtn1"));
    QVERIFY(ok && cancel && help);
    QCOMPARE(ok->text(), QStringLiteral("确定(&O)"));
    QCOMPARE(cancel->text(), QStringLiteral("取消"));
    QCOMPARE(help->text(), QStringLiteral("帮助"));
    QCOMPARE(ok->size(), QSize(75, 25));
    d.show();
    QVERIFY(ok->x() < cancel->x() && cancel->x() < help->x());
    ok->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());

    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    QCOMPARE(d.result(), int(QDialog::Rejected));

    QList<QUrl> opened;
    const HelpOpener old = SetHelpOpener([&](const QUrl &u) { opened << u; });
    d.setObjectName(QStringLiteral("BuggerFrm"));
    help->click();
    SetHelpOpener(old);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().toLocalFile().endsWith(QStringLiteral("/help/Bugger.htm")));
}

void TestBaseForms::closeQueryKeepsDialogOpen()
{
    RefusingDlg d;
    d.show();
    d.OkBtn1()->click();
    QVERIFY(d.isVisible());
    d.CancelBtn1()->click(); // cancel is never refused here
    QVERIFY(!d.isVisible());
    d.show();
    d.allow = true;
    d.OkBtn1()->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Three queries were made: the refused OK, the Cancel and the allowed OK.
    QCOMPARE(d.asked, 3);
}

void TestBaseForms::infoDialogCloses()
{
    TAInfoDlgFrm d;
    QCOMPARE(d.CloseBtn1()->text(), QStringLiteral("关闭"));
    QCOMPARE(d.CloseBtn1()->objectName(), QStringLiteral("CloseBtn1"));
    d.show();
    d.CloseBtn1()->click();
    QVERIFY(!d.isVisible());
}

// Esc in a plain window run modally closes it as a dialog's Cancel does, whichever of its
// controls has the focus.
void TestBaseForms::escClosesModalWindow_data()
{
    QTest::addColumn<int>("focused"); // 0 the edit, 1 the list
    QTest::newRow("edit") << 0;
    QTest::newRow("list") << 1;
}

// The key is sent from a zero timer so that it runs inside ShowModal's own event loop. The guard
// closes the window with mrOk after 3 s, so an Esc that does nothing fails the comparison instead
// of hanging the test.
void TestBaseForms::escClosesModalWindow()
{
    QFETCH(int, focused);
    TModalWindow w;
    auto *box = new QVBoxLayout(&w);
    auto *edit = new QLineEdit(&w);
    auto *list = new QListWidget(&w);
    list->addItems({QStringLiteral("a"), QStringLiteral("b")});
    box->addWidget(edit);
    box->addWidget(list);
    // The cast gives both branches of the conditional one type.
    QWidget *target = focused == 0 ? static_cast<QWidget *>(edit) : list;
    bool pressed = false;
    QTimer::singleShot(0, [&] {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        pressed = true;
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &w, [&w] { w.CloseWith(TModalWindow::mrOk); });
    guard.start(3000);
    QCOMPARE(w.ShowModal(), int(TModalWindow::mrCancel));
    QVERIFY(pressed);
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestBaseForms)
#include "test_baseforms.moc"
