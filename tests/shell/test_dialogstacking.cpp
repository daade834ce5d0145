// Under a real window manager: every dialog a user opens from a bill, list or report window
// (the shortage window, the print preview, the master-data editors, the pickers, the
// finder, a message box) comes up above the window it was opened from, with the focus.
// The program's main window lies behind them all. Skipped on the offscreen platform.

#include "core/AppSettings.h"
#include "core/DisplaySettings.h"
#include "core/Operator.h"
#include "report/DefaultReports.h"
#include "shell/WindowOpeners.h"
#include "shell/admin/RecordEditorFrm.h"
#include "tests/support/DesktopStacking.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"
#include "ui/Mall.h"
#include "ui/MessageBoxes.h"
#include "ui/WindowStacking.h"
#include "ui/lists/LookupCombo.h"
#include "ui/report/ProjRep.h"
#include "warehouse/WhReports.h"
#include "warehouse/ui/StockReports.h"
#include "warehouse/ui/WhBillFrms.h"

#include <QAbstractButton>
#include <QAction>
#include <QMainWindow>
#include <QtTest>

using namespace zdtest;
using namespace whtest;
using namespace Qt::StringLiterals;

namespace {

RWare firstWare()
{
    RWare w{};
    w.Id = 1;
    w.Code = u"W1"_s;
    w.Name = u"螺丝"_s;
    w.InPrice = 1.5;
    w.OutPrice = 2.5;
    return w;
}

// A new bill of the window's kind with every header choice made and one line of quantity 5.
template <class Frm> Frm *billWithLine()
{
    auto *frm = new Frm;
    frm->NewAction1Execute();
    for (TComboBox *c : frm->template findChildren<TComboBox *>())
        if (c->count() > 0)
            c->setCurrentIndex(0);
    frm->AddWareLine(firstWare());
    frm->Lines().Edit();
    frm->Lines().QtyFld()->SetValue(5);
    frm->Lines().Post();
    return frm;
}

// The top window the facade opened last.
QWidget *newestWindow(const QSet<QWidget *> &before)
{
    for (QWidget *w : shownWindows())
        if (!before.contains(w))
            return w;
    return nullptr;
}

QWidget *openList(TMallWindow which)
{
    const QSet<QWidget *> before = shownWindows();
    Tmall::Open(which);
    return newestWindow(before);
}

void press(QWidget *window, const QString &name)
{
    if (auto *a = window->findChild<QAction *>(name))
        a->trigger();
    else if (auto *b = window->findChild<QAbstractButton *>(name))
        b->click();
    else
        QFAIL(qPrintable(u"no %1 in %2"_s.arg(name, window->objectName())));
}

} // namespace

class TestDialogStacking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb"_s)
            QSKIP("needs an X server with a window manager");
        InstallWindowStacking();
        InstallMessageBoxes();
        InstallRecordEditors();
        InstallReportPrinting();
        RegisterWarehouseReports();
        RegisterWindowOpeners();
    }
    void init()
    {
        ResetAppSettings();
        CurrentOperator().LoginId = u"sa"_s;
        AllowRepeatWares = true;
        NegativeStockPolicy = 1;
    }
    void aboveItsWindow_data();
    void aboveItsWindow();
};

void TestDialogStacking::aboveItsWindow_data()
{
    QTest::addColumn<QString>("owner");   // the window the user works in
    QTest::addColumn<QString>("control"); // what the user presses there
    QTest::addColumn<QString>("opens");   // the class of the window that comes up
    QTest::newRow("stock-out 保存: shortage") << u"takeout"_s << u"SaveAction1"_s
                                            << u"TStockNotEnoughDlgFrm"_s;
    QTest::newRow("bill 打印: report chooser") << u"putin"_s << u"PrintAction1"_s
                                           << u"TReporterFrm"_s;
    QTest::newRow("chooser 预览: print preview") << u"putin"_s << u"PrintAction1>Button4"_s
                                             << u"TReportPreviewFrm"_s;
    QTest::newRow("bill 查找: finder") << u"putin"_s << u"FindAction1"_s << u"TPutinFinderFrm"_s;
    QTest::newRow("bill 增加明细: picker") << u"putin"_s << u"DetailsAddAction1"_s
                                         << u"TWhWarePickerFrm"_s;
    QTest::newRow("bill 删除: message box") << u"putin"_s << u"DropAction1"_s << u"QMessageBox"_s;
    QTest::newRow("warehouse list 添加") << u"houses"_s << u"ToolButton1"_s
                                      << u"TRecordEditorFrm"_s;
    QTest::newRow("department list 添加") << u"depts"_s << u"ToolButton1"_s
                                       << u"TRecordEditorFrm"_s;
    QTest::newRow("employee list 添加") << u"employees"_s << u"ToolButton1"_s
                                     << u"TRecordEditorFrm"_s;
    QTest::newRow("ware list 添加") << u"wares"_s << u"Action1"_s << u"TRecordEditorFrm"_s;
    QTest::newRow("ware list 分类设置") << u"wares"_s << u"tbCataEdit1"_s << u"TTreeEditFrm"_s;
    QTest::newRow("client list 添加") << u"clients"_s << u"Action1"_s << u"TRecordEditorFrm"_s;
    QTest::newRow("supplier list 添加") << u"suppliers"_s << u"Action1"_s
                                     << u"TSupplierEditorFrm"_s;
    QTest::newRow("存货明细账 ...: ware picker") << u"waredetail"_s << u"btnWare1"_s
                                            << u"TWarePickerWhFrm"_s;
    QTest::newRow("report 打印: report chooser") << u"waredetail"_s << u"Action1"_s
                                             << u"TReporterFrm"_s;
}

void TestDialogStacking::aboveItsWindow()
{
    QFETCH(QString, owner);
    QFETCH(QString, control);
    QFETCH(QString, opens);
    TestDb t(u"sqlite"_s, TestDb::WithSchema);
    insertMasterData(t.db());
    RefreshDefaultReports(t.db());

    QMainWindow desktop; // the program's main window, behind everything
    desktop.resize(1000, 700);
    desktop.show();
    QVERIFY(QTest::qWaitForWindowActive(&desktop));

    QWidget *frm = nullptr;
    if (owner == u"putin"_s) {
        auto *bill = billWithLine<TPutinBillFrm>();
        bill->SaveAction1Execute();
        frm = bill;
    } else if (owner == u"takeout"_s) {
        frm = billWithLine<TTakeoutBillFrm>();
    } else if (owner == u"waredetail"_s) {
        frm = openList(TMallWindow::WareDetail);
        if (auto *detail = qobject_cast<TWareDetailReportFrm *>(frm)) {
            detail->WarePicked(firstWare());
            press(detail, u"btnFind1"_s);
        }
    } else {
        const QHash<QString, TMallWindow> lists = {
            {u"houses"_s, TMallWindow::Houses},       {u"depts"_s, TMallWindow::Depts},
            {u"employees"_s, TMallWindow::Employees}, {u"wares"_s, TMallWindow::Wares},
            {u"clients"_s, TMallWindow::Clients},     {u"suppliers"_s, TMallWindow::Suppliers}};
        frm = openList(lists.value(owner));
    }
    QVERIFY(frm);
    std::unique_ptr<QWidget> ownerWindow(frm);
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));

    // "a>b": b is pressed in the window that a opened, and what b opens is looked at.
    const QString first = control.section(u'>', 0, 0), then = control.section(u'>', 1);
    QString shown;
    TStacking s;
    if (then.isEmpty()) {
        s = openOver(frm, [&] { press(frm, first); }, &shown);
    } else {
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *between = QApplication::activeModalWidget();
            if (!between)
                return;
            poll.stop();
            s = openOver(between, [&] { press(between, then); }, &shown);
            between->close();
        });
        poll.start(50);
        press(frm, first);
    }
    QCOMPARE(shown, opens);
    QVERIFY2(s.above, qPrintable(s.seen));
    QVERIFY2(s.focused, qPrintable(s.seen));
}

QTEST_MAIN(TestDialogStacking)
#include "test_dialogstacking.moc"
