// Under a real window manager: every dialog a user opens from a bill, list or report window
// (the shortage window, the print preview, the master-data editors, the pickers, the
// finder, a message box) comes up above the window it was opened from, with the focus.
// The program's main window lies behind them all. Skipped on the offscreen platform.

#include "core/AppSettings.h"
#include "core/DisplaySettings.h"
#include "core/Operator.h"
#include "report/DefaultReports.h"
#include "shell/ShellPrompts.h"
#include "shell/UpgradeFrm.h"
#include "shell/WindowOpeners.h"
#include "shell/admin/RecordEditorFrm.h"
#include "tests/support/DesktopStacking.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"
#include "ui/DesktopOpen.h"
#include "ui/Mall.h"
#include "ui/MessageBoxes.h"
#include "ui/WindowStacking.h"
#include "ui/lists/DataExporterFrm.h"
#include "ui/lists/LookupCombo.h"
#include "ui/report/ProjRep.h"
#include "warehouse/WhReports.h"
#include "warehouse/ui/StockReports.h"
#include "warehouse/ui/WhBillFrms.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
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

// Goes a road of modal windows as a user does: a file dialog is given `file`, the export
// wizard the first column, a CSV file and its 完成, the upgrade window its first version and
// its button, each box its default button; every window that comes up is first read for where
// it stands against the window the user works in: the window the road starts from, then the
// upgrade window once it is up.
class TRoadDriver
{
public:
    TRoadDriver(QWidget *workWindow, const QString &file) : m_owner(workWindow), m_file(file)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start(50);
    }
    TRoadDriver(const TRoadDriver &) = delete;
    TRoadDriver &operator=(const TRoadDriver &) = delete;

    struct Seen
    {
        QString what; // class, and a message box's text
        TStacking stacking;
    };
    QList<Seen> seen;

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_busy || !modal || !modal->isVisible() || m_handled.contains(modal))
            return;
        m_busy = true;
        m_handled << modal;
        Seen s;
        s.what = QString::fromLatin1(modal->metaObject()->className());
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            s.what += u' ' + box->text().trimmed();
        s.stacking = stackingOf(modal, m_owner);
        seen << s;
        // Each step out of this call: it may open the next modal window.
        QPointer<QWidget> m(modal);
        QTimer::singleShot(0, modal, [this, m] { answer(m); });
        m_busy = false;
    }

    void answer(QWidget *modal)
    {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // Typed into its name box, then 保存.
            dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(m_file);
            QMetaObject::invokeMethod(dialog, "accept");
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            box->defaultButton()->click();
        } else if (auto *wizard = qobject_cast<TDataExporterFrm *>(modal)) {
            wizard->findChild<QListWidget *>(u"ListBox1"_s)->setCurrentRow(0);
            wizard->AddBtn1Click();
            wizard->NxtBtn1Click();
            wizard->findChildren<QRadioButton *>().at(3)->click(); // CSV
            wizard->Button2Click();                                 // 另存为
            wizard->NxtBtn1Click();
        } else if (auto *upgrade = qobject_cast<TDBUpgradeFrm *>(modal)) {
            m_owner = upgrade;
            if (auto *versions = upgrade->findChild<QComboBox *>(u"cbVers1"_s);
                versions && upgrade->windowTitle() == u"数据升级"_s) {
                versions->setCurrentIndex(0);
                upgrade->UpgradeAction1Execute();
            } else {
                upgrade->TestAction4Execute();
                upgrade->reject();
            }
        } else {
            modal->close();
        }
    }

    QPointer<QWidget> m_owner;
    QString m_file;
    QTimer m_poll;
    bool m_busy = false;
    QList<QPointer<QWidget>> m_handled;
};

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
        InstallHooks();
        InstallGridExports();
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
    void roadsAboveTheirWindow_data();
    void roadsAboveTheirWindow();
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
    // 增加明细 opens no window: the picker is a pane inside the bill (test_linepickers).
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

// Roads where a modal window opens just as another closes, or after a progress window was
// up: each box or dialog comes up above the window the user works in, every time.
void TestDialogStacking::roadsAboveTheirWindow_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QStringList>("opens"); // in this order, each try
    const QString asked = u"QMessageBox 导出成功,是否现在就打开?"_s;
    const QString noProgram = u"QMessageBox 没有能打开此文件的程序"_s;
    QTest::newRow("库存一览表 导出到Excel文档") << u"export"_s
                                          << QStringList{u"QFileDialog"_s, asked, noProgram};
    QTest::newRow("仓库 导出") << u"listExport"_s
                             << QStringList{u"TDataExporterFrm"_s, u"QFileDialog"_s,
                                            u"QMessageBox 数据导出成功"_s, noProgram};
    QTest::newRow("库存一览表 查询 then 打印...") << u"print"_s
                                            << QStringList{u"TReporterFrm"_s};
    QTest::newRow("数据升级 确定") << u"upgrade"_s
                               << QStringList{u"TDBUpgradeFrm"_s, u"QMessageBox 旧版数据已导入"_s,
                                              u"QMessageBox 恭喜! 数据库升级成功"_s};
    QTest::newRow("升级配置 测试") << u"testScript"_s
                               << QStringList{u"TDBUpgradeFrm"_s, u"QMessageBox 旧版数据已导入"_s,
                                              u"QMessageBox OK! 测试成功!!!"_s};
}

void TestDialogStacking::roadsAboveTheirWindow()
{
    QFETCH(QString, road);
    QFETCH(QStringList, opens);
    TestDb t(u"sqlite"_s, TestDb::WithSchema);
    insertMasterData(t.db());
    RefreshDefaultReports(t.db());
    QList<RUpgrade> scripts{
        {0, u"v1"_s, u"zdstore\nmsg:旧版数据已导入\nupdate warehouse set Name=Name"_s}};
    SaveUpgrades(t.db(), scripts, {});
    int restarts = 0;
    ShellPrompts().restart = [&restarts] { ++restarts; };
    const FileViewer viewer = SetFileViewer([](const QUrl &) { return false; });
    QTemporaryDir dir;

    QMainWindow desktop;
    desktop.resize(1000, 700);
    desktop.show();
    QVERIFY(QTest::qWaitForWindowActive(&desktop));
    const bool report = road == u"export"_s || road == u"print"_s;
    QWidget *work = openList(report                       ? TMallWindow::StockAll
                             : road == u"listExport"_s    ? TMallWindow::Houses
                                                          : TMallWindow::Wares);
    QVERIFY(work);
    std::unique_ptr<QWidget> workWindow(work);
    work->setAttribute(Qt::WA_DeleteOnClose, false);

    for (int i = 0; i < 5; ++i) {
        work->raise();
        work->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(work));
        if (report)
            press(work, u"btnFind1"_s); // the progress window comes and goes
        TRoadDriver driver(work, dir.filePath(u"out%1.xlsx"_s.arg(i)));
        if (road == u"export"_s)
            press(work, u"ActionExport2Excel"_s);
        else if (road == u"listExport"_s)
            press(work, u"ToolButton12"_s);
        else if (road == u"print"_s)
            press(work, u"Action1"_s);
        else if (road == u"upgrade"_s)
            TDBUpgradeFrm::ShowUpgrade(&desktop); // from the main window's menu
        else
            TDBUpgradeFrm::EditUpgradeScripts(&desktop, u"v1"_s);
        QStringList shown;
        for (const TRoadDriver::Seen &s : driver.seen) {
            shown << s.what;
            QVERIFY2(s.stacking.above, qPrintable(u"try %1: "_s.arg(i) + s.stacking.seen));
            QVERIFY2(s.stacking.focused, qPrintable(u"try %1: "_s.arg(i) + s.stacking.seen));
        }
        QCOMPARE(shown.size(), opens.size());
        for (int k = 0; k < opens.size(); ++k)
            QVERIFY2(shown[k].startsWith(opens[k]), qPrintable(shown.join(u" | "_s)));
    }
    QCOMPARE(restarts, road == u"upgrade"_s ? 5 : 0);
    SetFileViewer(viewer);
    ResetShellPrompts();
}

QTEST_MAIN(TestDialogStacking)
#include "test_dialogstacking.moc"
