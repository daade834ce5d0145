#include "core/AppPaths.h"
#include "core/AppSettings.h"
#include "core/Backup.h"
#include "core/Configer.h"
#include "core/Errors.h"
#include "core/IniFile.h"
#include "core/KeyValue.h"
#include "core/LunarCalendar.h"
#include "core/Operator.h"
#include "core/OperatorDesktop.h"
#include "core/SettingsKeys.h"
#include "core/ToolLink.h"
#include "core/schema/SchemaInstaller.h"
#include "report/Rep.h"
#include "shell/ActionListView.h"
#include "shell/LoginFrm.h"
#include "shell/ProductTexts.h"
#include "shell/ShellPrompts.h"
#include "shell/SplashFrm.h"
#include "shell/Startup.h"
#include "shell/UpgradeFrm.h"
#include "shell/mainCkFrm.h"
#include "tests/shell/ModalDriver.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/FileLocks.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WritingProgram.h"
#include "ui/BugReport.h"
#include "ui/GridHooks.h"
#include "ui/Mall.h"
#include "ui/ModalWindow.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdComboBox.h"
#include "ui/TzdEdit.h"
#include "ui/TzdPopupMenu.h"
#include "ui/ZdApplication.h"
#include "ui/bill/BillFrm.h"
#include "ui/lists/Grids.h"
#include "warehouse/ui/StockNotEnoughDlgFrm.h"
#include "warehouse/ui/WarePropFrm.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidgetItem>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

const QStringList kHints{
    QStringLiteral("正在连接数据库,请稍候..."), QStringLiteral("正在初始化程序,请稍候..."),
    QStringLiteral("正在创建主界面,请稍候..."), QStringLiteral("装载完成! 开始登陆系统...")};

// The command line that logs in as sa with the empty password.
const QStringList kSaArguments{QStringLiteral("zdstore"), QStringLiteral("sa"), QString(),
                               QStringLiteral("x")};

// Logs in as sa with an empty password in the login dialog, cancels every other dialog.
void answerDialogs(QDialog *dialog, int)
{
    if (auto *login = qobject_cast<TLoginFrm *>(dialog)) {
        login->edtLoginId1()->setEditText(QStringLiteral("sa"));
        login->edtPassword1()->setText(QString());
        login->accept();
        return;
    }
    dialog->reject();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A start-up whose dialogs are all given up: what it showed, and whether it ended.
struct GivenUp
{
    bool ended = false;
    bool mainWindow = false;
    QStringList dialogs, titles, boxes, hints;
};

GivenUp startAndGiveUp(const QStringList &arguments = kSaArguments)
{
    zdtest::ScriptedMessages messages;
    TStartup startup(arguments);
    GivenUp g;
    zdtest::ModalDriver driver([&g](QDialog *dialog, int) {
        g.titles << dialog->windowTitle();
        dialog->reject();
    });
    g.ended = !startup.Run();
    g.mainWindow = startup.MainWindow() != nullptr;
    g.dialogs = driver.names();
    g.boxes = messages.shown();
    g.hints = startup.SplashHints();
    return g;
}

// A start-up refused at the database: one box, then the connection dialog under the
// program's caption, given up.
void checkRefusedOnce(const GivenUp &g)
{
    QVERIFY(g.ended);
    QVERIFY(!g.mainWindow);
    QCOMPARE(g.dialogs, QStringList{"DBConfigFrm"});
    QCOMPARE(g.titles, QStringList{ProductTexts().ProductName});
    QCOMPARE(g.boxes.size(), 1);
}

void writeIni(const QString &text)
{
    QFile f(AppPaths::ConfigFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TDatabase> m_db;

private slots:
    // Each start-up runs as on a new machine: a program folder of its own and a connection
    // that no other test shares.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        AppPaths::SetProgramFilePathOverride(m_dir->filePath(QStringLiteral("zdstore")));
        m_db = std::make_unique<TDatabase>();
        SetAppDatabase(m_db.get());
        ResetAppSettings();
        Tmall::ClearOpeners();
    }
    void cleanup()
    {
        SetAppDatabase(nullptr);
        m_db.reset();
        ResetAppSettings();
        Tmall::ClearOpeners();
        ResetProductTexts();
        ZdApplication::SetErrorReporter({});
        AppPaths::SetProgramFilePathOverride(QString());
        AppPaths::SetProgramFolderWritableOverride(-1);
        QStandardPaths::setTestModeEnabled(false);
        m_dir.reset();
    }

    // The splash repaints each text at once; an empty one adds a dot.
    void splashHint()
    {
        {
            TSplashFrm splash;
            QCOMPARE(splash.Hint(), QStringLiteral("正在创建数据连接..."));
            QVERIFY(!splash.Image1()->pixmap().isNull());
            splash.ShowHint(QStringLiteral("正在连接数据库,请稍候..."));
            splash.ShowHint(QString());
            splash.ShowHint(QString());
            QCOMPARE(splash.Hint(), QStringLiteral("正在连接数据库,请稍候....."));
        }
        // A splash.jpg beside the program replaces the built-in picture.
        QImage picture(123, 45, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(m_dir->filePath(QStringLiteral("splash.jpg")), "JPG"));
        TSplashFrm splash;
        QCOMPARE(splash.Image1()->pixmap().size(), QSize(123, 45));
    }

    // A new machine: the default SQLite file is made with its schema, "sa" logs in with
    // the empty password, the company dialog follows, and closing stores the desktop.
    void newMachine_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("buildText");
        QTest::addColumn<QStringList>("dialogs");
        const QStringList commandLine{"zdstore", "sa", "", "x"};
        // A new database has the welcome page and the daily tip ticked.
        const QStringList firstStart{"CompanyInfoFrm", "WelcomeFrm", "TipsFrm"};
        QTest::addRow("no cfg.ini") << QString() << commandLine << "Build130117" << firstStart;
        QTest::addRow("publish b") << "[publish]\nb=x\n"
                                   << commandLine << "(Build130117x)" << firstStart;
        QTest::addRow("empty b") << "[db]\nproviderIdx=1\n"
                                 << commandLine << "(Build130117)" << firstStart;
        QTest::addRow("login dialog") << QString() << QStringList{"zdstore"} << "Build130117"
                                      << QStringList{"LoginFrm"} + firstStart;
    }
    void newMachine()
    {
        QFETCH(QString, ini);
        QFETCH(QStringList, arguments);
        QFETCH(QString, buildText);
        QFETCH(QStringList, dialogs);
        if (!ini.isEmpty())
            writeIni(ini);
        zdtest::ScriptedMessages messages;
        TStartup startup(arguments);
        zdtest::ModalDriver driver(answerDialogs);
        TmainCkFrm *main = startup.Run();
        QVERIFY(main);
        QCOMPARE(startup.SplashHints(), kHints);
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("zdstore.db"))));
        QVERIFY(main->isVisible());
        QCOMPARE(CurrentOperator().LoginId, QStringLiteral("sa"));
        QCOMPARE(main->lblLoginId1()->text(), QStringLiteral("sa"));
        QCOMPARE(main->ListView1()->count(), 35);
        QCOMPARE(driver.names(), dialogs);
        QCOMPARE(AppMall(), startup.Mall());
        QCOMPARE(ProductTexts().BuildText, buildText);
        QCOMPARE(BugReportSettings().buildText, buildText);
        QVERIFY(BugReportSettings().url.isEmpty()); // no report offered by default
        QCOMPARE(TConfiger::GetLastLoginId(),
                 arguments.size() == 4 ? QString() : QStringLiteral("sa"));
        // The administration and help windows are in the menus, the lunar date is shown,
        // and the new file holds the demonstration set.
        for (const char *item : {"BackupItem1", "ClearDataItem1", "UpgradeItem1", "ToolsItem1",
                                 "WelcomeItem1", "TipsItem1", "FeedbackItem1", "AboutItem1"})
            QVERIFY2(main->findChild<QAction *>(QLatin1String(item))->isEnabled(), item);
        QVERIFY(Tmall::HasWindowOpener(TMallWindow::Feedback));
        QCOMPARE(main->findChild<QLabel *>(QStringLiteral("Label3"))->text(),
                 LunarLine(QDate::currentDate()));
        QVERIFY(!main->findChild<QLabel *>(QStringLiteral("Label3"))->text().isEmpty());
        for (const char *table : {"putin", "takeout", "move", "regulate", "ware", "client"})
            QVERIFY2(
                zdtest::queryInt(
                    *m_db, QStringLiteral("select count(*) from %1").arg(QLatin1String(table))) > 0,
                table);
        // Each menu item opens its window; the feedback form follows at exit when asked for.
        const QList<std::pair<const char *, const char *>> windows{
            {"BackupItem1", "FrmBackup"},     {"ClearDataItem1", "ClearDataFrm"},
            {"UpgradeItem1", "DBUpgradeFrm"}, {"ToolsItem1", "ToolsFrm"},
            {"WelcomeItem1", "WelcomeFrm"},   {"TipsItem1", "TipsFrm"},
            {"FeedbackItem1", "FeedbackFrm"}, {"AboutItem1", "aboutFrm"}};
        TLink link;
        link.Title = QStringLiteral("官网");
        link.lpFile = TLink::WebFile;
        link.lpParameters = QStringLiteral("https://example.org");
        QVERIFY(link.Insert());
        for (const auto &[item, window] : windows) {
            const qsizetype seen = driver.names().size();
            main->findChild<QAction *>(QLatin1String(item))->trigger();
            QCOMPARE(driver.names().mid(seen), QStringList{QLatin1String(window)});
        }
        // The Tools menu is rebuilt after its window: the five fixed items, then the link.
        QCOMPARE(main->ToolsMenu()->actions().size(), 6);
        QCOMPARE(main->ToolsMenu()->actions().last()->text(), QStringLiteral("官网"));
        AppKeyValue2().SetFeedbackPrompt(true);
        const qsizetype seen = driver.names().size();
        main->close();
        QCOMPARE(driver.names().mid(seen), QStringList{"FeedbackFrm"});
        QVERIFY(!m_db->Connected());
        QCOMPARE(LoadOperatorMenus(QStringLiteral("sa")).count(QLatin1Char('=')), 42);
        QCOMPARE(messages.count(), 0);
    }

    // As a user starts the program: every window that is built opens from its menu item,
    // every other item stays greyed, and the hooks of the landed work are installed.
    void builtWindowsAndHooks()
    {
        writeIni(QStringLiteral("[BugReport]\nUrl=http://127.0.0.1:9/report\nTel=010-8888\n"));
        zdtest::ScriptedMessages messages;
        TStartup startup(kSaArguments);
        zdtest::ModalDriver driver(answerDialogs);
        TmainCkFrm *main = startup.Run();
        QVERIFY(main);

        // Menu item -> the window it opens.
        const QList<std::pair<QString, QString>> built{
            {"CarryAction1", "CarrierFrm"},         {"ClientAction1", "ClientListFrm"},
            {"DeptAction1", "InfoListFrm"},         {"EmployeeAction1", "InfoListFrm"},
            {"HouseAction1", "InfoListFrm"},        {"IoTypeAction1", "IotypeListFrm"},
            {"SupplierAction1", "SupplierListFrm"}, {"WareAction1", "WareListFrm"}};
        // The bill and report windows stay open beside the main window.
        const QList<std::pair<QString, QString>> bills{
            {"BuQualiAction1", "buQualiBillFrm"},
            {"BuPlanAction1", "buPlanBillFrm"},
            {"BuAppAction1", "AppBillFrm"},
            {"BuInquiryAction1", "InquiryBillFrm"},
            {"BuOrderAction1", "buOrderBillFrm"},
            {"BuInvAction1", "buInvBillFrm"},
            {"BuyAction1", "BuyBillFrm"},
            {"PaymentAction1", "PayBillFrm"},
            {"ShldoutAction1", "ShldoutBillFrm"},
            {"ReceiptAction1", "ReceiptBillFrm"},
            {"ShldinAction1", "ShldinBillFrm"},
            {"OutlayAction1", "OutlayBillFrm"},
            {"MoveAction1", "MoveBillFrm"},
            {"OrderAction1", "OrderBillFrm"},
            {"PutinAction1", "PutinBillFrm"},
            {"QuotAction1", "QuotationBillFrm"},
            {"SaleAction1", "SaleBillFrm"},
            {"SlInvAction1", "SlInvBillFrm"},
            {"RegulateAction1", "RegulateBillFrm"},
            {"TakeoutAction1", "TakeoutBillFrm"},
            {"StockAllAction1", "WareStockReportFrm"},
            {"StockHAction1", "WareStockReportHFrm"},
            {"HouseDetailAction1", "HouseDetailReportFrm"},
            {"DeptDetailAction1", "DeptDetailReportFrm"},
            {"WareDetailAction1", "WareDetailReportFrm"},
            {"HouseTotalAction1", "HouseTotalReportFrm"},
            {"WareTotalAction1", "WareTotalReportFrm"},
            {"WcataTotalAction1", "WclassTotalReportFrm"},
            {"PutinSumAction1", "PutinReportFrm"},
            {"PutinDetailAction1", "PutinReportFrm"},
            {"TakeoutSumAction1", "TakeoutReportFrm"},
            {"TakeoutDetailAction1", "TakeoutReportFrm"},
            {"MoveSumAction1", "MoveReportFrm"},
            {"MoveDetailAction1", "MoveReportFrm"}};
        QStringList enabled;
        for (const QAction *a : main->findChildren<QAction *>())
            if (a->objectName().endsWith(QStringLiteral("Action1")) && a->isEnabled())
                enabled << a->objectName();
        QStringList expected;
        for (const auto &[item, window] : built + bills)
            expected << item;
        expected.sort();
        enabled.sort();
        QCOMPARE(enabled, expected);
        for (const auto &[item, window] : built) {
            QString opened;
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (auto *w = qobject_cast<TModalWindow *>(QApplication::activeModalWidget())) {
                    opened = w->objectName();
                    w->CloseWith(TModalWindow::mrCancel);
                }
            });
            closer.start(5);
            main->findChild<QAction *>(item)->trigger();
            // The list windows are not modal: they are open after the trigger.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (opened.isEmpty() && w->isVisible() && w->objectName() == window) {
                    opened = w->objectName();
                    w->close();
                }
            QCOMPARE(opened, window);
        }
        for (const auto &[item, window] : bills) {
            main->findChild<QAction *>(item)->trigger();
            QWidget *frm = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == window && w->isVisible())
                    frm = w;
            QVERIFY2(frm, qPrintable(window));
            // "设置" on a bill's tool bar drops the line grid's menu below itself.
            auto *bill = qobject_cast<TBillFrm *>(frm);
            if (!bill) {
                QVERIFY2(window.contains(QStringLiteral("Report")), qPrintable(window));
                frm->close();
                continue;
            }
            auto *settings = bill->findChild<QToolButton *>(QStringLiteral("ToolButton3"));
            QVERIFY2(settings && settings->text() == QStringLiteral("设置"), qPrintable(window));
            settings->click();
            if (bill->Grid()) {
                QMenu *menu = bill->Grid()->PopupMenuZd();
                QTRY_VERIFY2_WITH_TIMEOUT(menu->isVisible(), qPrintable(window), 60000);
                QVERIFY(menu->geometry().top() >=
                        settings->mapToGlobal(QPoint(0, settings->height())).y() - 1);
                menu->hide();
            } else {
                QVERIFY2(!QApplication::activePopupWidget(), qPrintable(window));
            }
            frm->close();
        }

        // The grids ask the operator's rights.
        const TRightCheck rights = SetGridRightCheck({});
        SetGridRightCheck(rights);
        QVERIFY(rights);
        const TOperator sa = CurrentOperator();
        CurrentOperator().LoginId = QStringLiteral("li");
        CurrentOperator().Rights = QStringLiteral(",10004,");
        QVERIFY_THROWS_EXCEPTION(EAbort, GridCheckRight(10006));
        GridCheckRight(10004);
        CurrentOperator() = sa;
        // The windows opened on empty tables said nothing (a new bill or an empty window);
        // the one message is the rights message.
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.shown().at(0).contains(QStringLiteral("操作权限")));
        // Printing reaches the report windows.
        QVERIFY(TRep::Hooks().preview && TRep::Hooks().design);
        QVERIFY(TRep::Hooks().openFileName && TRep::Hooks().saveFileName);
        QVERIFY(TStockNotEnoughDlgFrm::PrintHook);
        // The grids export.
        const TGridExportHooks &exports = GridExportHooks();
        QVERIFY(exports.toExcel && exports.toHtml && exports.wizard);
        // The error report goes to the page cfg.ini names.
        QCOMPARE(BugReportSettings().url, QStringLiteral("http://127.0.0.1:9/report"));
        QCOMPARE(BugReportSettings().contactNumber, QStringLiteral("010-8888"));
        main->close();
        SetGridRightCheck({});
    }

    // As a user works: each bill icon of the desktop opens its window on the newest bill;
    // there Find shows the kind's finder and 增加明细 its ware picker.
    void billWindowsFromDesktopIcons()
    {
        zdtest::ScriptedMessages messages;
        TStartup startup(kSaArguments);
        zdtest::ModalDriver driver(answerDialogs);
        TmainCkFrm *main = startup.Run();
        QVERIFY(main);
        const QList<std::tuple<QString, QString, QString>> icons{
            {"PutinAction1", "PutinBillFrm", "Putin"},
            {"TakeoutAction1", "TakeoutBillFrm", "Takeout"},
            {"MoveAction1", "MoveBillFrm", "Move"},
            {"RegulateAction1", "RegulateBillFrm", "Regulate"}};
        for (const auto &[action, window, kind] : icons) {
            QListWidgetItem *icon = main->ListView1()->ItemOf(action);
            QVERIFY2(icon, qPrintable(action));
            // Not greyed.
            QCOMPARE(icon->foreground().style(), Qt::NoBrush);
            main->ListView1()->setCurrentItem(icon);
            main->OpenIcon(main->ListView1());
            QWidget *frm = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == window && w->isVisible())
                    frm = w;
            QVERIFY2(frm, qPrintable(window));
            QVERIFY(!frm->findChild<QLabel *>(QStringLiteral("txtCode1"))->text().isEmpty());

            QString finder;
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (auto *w = qobject_cast<TModalWindow *>(QApplication::activeModalWidget())) {
                    finder = w->objectName();
                    w->CloseWith(TModalWindow::mrCancel);
                }
            });
            closer.start(5);
            frm->findChild<QAction *>(QStringLiteral("FindAction1"))->trigger();
            closer.stop();
            QCOMPARE(finder, kind + QStringLiteral("FinderFrm"));
            frm->findChild<QAction *>(QStringLiteral("DetailsAddAction1"))->trigger();
            QWidget *picker = frm->findChild<QWidget *>(kind + QStringLiteral("PickerFrm"));
            QVERIFY2(picker && picker->isVisible(), qPrintable(kind));
            frm->close();
        }
        // The ware grid's 属性 and 归类, and 设置 of the category dialog, are reachable.
        QVERIFY(WareGridHooks().showWare && WareGridHooks().pickClass);
        QVERIFY(TClassWareDlgFrm::EditCatas);
        QCOMPARE(messages.count(), 0);
        main->close();
    }

    // Giving up in the login dialog closes the main window through its close steps.
    void loginCancelled()
    {
        zdtest::ScriptedMessages messages;
        TStartup startup({QStringLiteral("zdstore"), QStringLiteral("sa"), QStringLiteral("bad"),
                          QStringLiteral("x")});
        zdtest::ModalDriver driver(zdtest::ModalDriver::rejectAll);
        QVERIFY(!startup.Run());
        QCOMPARE(driver.names(), QStringList{"LoginFrm"});
        QVERIFY(startup.MainWindow());
        QVERIFY(startup.MainWindow()->IsShutDown());
        QVERIFY(!startup.MainWindow()->isVisible());
        QVERIFY(!m_db->Connected());
        QVERIFY(CurrentOperator().LoginId.isEmpty());
        QCOMPARE(messages.count(), 0);
    }

    // After an upgrade the program starts again: the main window's close steps run, closing
    // every window, and the program file starts as a new process; nothing of the old one
    // is left shown to keep it going.
    void upgradeRestartsTheProgram()
    {
        zdtest::ScriptedMessages messages; // the script's message and the success, told
        TStartup startup(kSaArguments);
        zdtest::ModalDriver driver([](QDialog *dialog, int) {
            if (auto *upgrade = qobject_cast<TDBUpgradeFrm *>(dialog)) {
                upgrade->findChild<QComboBox *>(QStringLiteral("cbVers1"))->setCurrentIndex(0);
                upgrade->UpgradeAction1Execute();
            } else {
                answerDialogs(dialog, 0);
            }
        });
        TmainCkFrm *main = startup.Run();
        QVERIFY(main);
        QList<RUpgrade> scripts{{0, QStringLiteral("v1"),
                                 QStringLiteral("zdstore\nmsg:旧版数据已导入\n"
                                                "update warehouse set Name=Name")}};
        SaveUpgrades(*m_db, scripts, {});
        QStringList started;
        ShellPrompts().startProgram = [&started](const QString &program) {
            started << program;
            return true;
        };
        QVERIFY(Tmall::Open(TMallWindow::Wares, {main, {}}));
        QVERIFY(Tmall::Open(TMallWindow::Upgrade, {main, {}}));
        ResetShellPrompts();
        QCOMPARE(messages.shown(),
                 (QStringList{QStringLiteral("\r\n旧版数据已导入"),
                              QStringLiteral("\r\n恭喜! 数据库升级成功,软件将重新启动!")}));
        QCOMPARE(started, QStringList{QCoreApplication::applicationFilePath()});
        QVERIFY(main->IsShutDown());
        QVERIFY(!m_db->Connected());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    // A connection that fails and a connection dialog that is cancelled end the program
    // before any window but the splash.
    void connectionGivenUp()
    {
        {
            TConfiger cfg;
            cfg.providerIdx = 0;
            cfg.mssqlServer = QStringLiteral("127.0.0.1");
            cfg.mssqlPort = 1; // nothing listens there
            cfg.mssqlDb = QStringLiteral("none");
            cfg.mssqlUser = QStringLiteral("nobody");
            QVERIFY(cfg.SaveConfig());
        }
        const GivenUp g = startAndGiveUp();
        QVERIFY(g.ended);
        QCOMPARE(g.dialogs, QStringList{"DBConfigFrm"});
        QCOMPARE(g.boxes.size(), 1);
        QVERIFY(g.boxes.last().contains(QStringLiteral("连接时失败,提示如下:")));
        QCOMPARE(g.hints, QStringList{kHints.first()});
        QVERIFY(!g.mainWindow);
    }

    // A file at the database's place that is not this program's database: one clear box,
    // the connection dialog, giving up ends the program, and the file is left as it was.
    void notOurDatabaseFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("empty") << "empty"
                               << "是空的";
        QTest::newRow("text") << "text"
                              << "不是数据库文件";
        QTest::newRow("foreign") << "foreign"
                                 << "不是本程序的数据库";
        QTest::newRow("truncated") << "truncated"
                                   << "已经损坏";
    }
    void notOurDatabaseFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, words);
        const QString path = AppPaths::DefaultDatabasePath();
        if (kind == QLatin1String("foreign")) {
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "other");
                other.setDatabaseName(path);
                QVERIFY(other.open());
                QSqlQuery q(other);
                QVERIFY(q.exec(QStringLiteral("create table notes(a integer)")));
                QVERIFY(q.exec(QStringLiteral("insert into notes values (1)")));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        } else if (kind == QLatin1String("truncated")) {
            CreateDatabaseFile(path);
            QFile f(path);
            QVERIFY(f.resize(f.size() / 3));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("text"))
                f.write("not a database\n");
        }
        const QByteArray before = readAll(path);
        const GivenUp g = startAndGiveUp();
        QVERIFY(g.ended);
        QCOMPARE(g.dialogs, QStringList{"DBConfigFrm"});
        QCOMPARE(g.boxes.size(), 1);
        QVERIFY2(g.boxes.last().contains(words), qPrintable(g.boxes.last()));
        QVERIFY(!g.mainWindow);
        QVERIFY(!m_db->Connected());
        QCOMPARE(readAll(path), before);
    }

    // A damaged database file at the database's place, or one that is not this program's,
    // is refused as it is: not a byte changed, nothing left beside it, and the clerk told
    // which file, that it is unchanged and how a backup is restored; then the connection
    // dialog. An empty file is refused too, not replaced by a new database: the program never
    // leaves one, so it is what is left of the company's data.
    void damagedDatabaseRefusedUntouched_data() { zdtest::addDamageRows(); }
    void damagedDatabaseRefusedUntouched()
    {
        QFETCH(QString, kind);
        const QString path = AppPaths::DefaultDatabasePath();
        CreateDatabaseFile(path);
        {
            // Used once, as every company's database has been.
            TDatabase used;
            used.Open(SQLiteConnectionText(path));
        }
        zdtest::damageFile(path, kind);
        const auto before = zdtest::fileAndJournals(path);
        const GivenUp g = startAndGiveUp();
        checkRefusedOnce(g);
        if (QTest::currentTestFailed())
            return;
        const QString box = g.boxes.last();
        for (const QString &words :
             {QDir::toNativeSeparators(path), QStringLiteral("文件没有任何改变"),
              QStringLiteral("可以用备份恢复"), QStringLiteral("\"备份设置与恢复\"")})
            QVERIFY2(box.contains(words), qPrintable(box));
        // The program's own word for a file cut short, not the general one.
        if (kind == QLatin1String("cut in half"))
            QVERIFY2(box.contains(QStringLiteral("比它应有的长度短")), qPrintable(box));
        // In the clerk's words only: not the engine's findings ("*** in database main ***").
        QVERIFY2(!box.contains(QStringLiteral("***")) && !box.contains(QStringLiteral("error")),
                 qPrintable(box));
        QVERIFY(!m_db->Connected());
        QCOMPARE(zdtest::fileAndJournals(path).keys(), before.keys());
        QVERIFY(zdtest::fileAndJournals(path) == before);
    }

    // The program's own start-up, then a backup: the engine's locks on the database file and
    // on its -shm stay the program's all the while, as another process is told.
    void databaseLocksKeptFromStartUp()
    {
        const QString path = AppPaths::DefaultDatabasePath();
        CreateDatabaseFile(path);
        {
            // Used once, as every company's database has been.
            TDatabase used;
            used.Open(SQLiteConnectionText(path));
        }
        zdtest::ScriptedMessages messages;
        TStartup startup(kSaArguments);
        zdtest::ModalDriver driver(answerDialogs);
        TmainCkFrm *main = startup.Run();
        QVERIFY2(main, qPrintable(messages.shown().join(QLatin1Char('|'))));
        const qint64 pid = QCoreApplication::applicationPid();
        QVERIFY(zdtest::holdsDatabaseLocks(pid, path));
        QCOMPARE(zdtest::writeLockBlocker(path), pid);
        BackupDatabase(AppDatabase(), m_dir->filePath(QStringLiteral("bak.bak")));
        QVERIFY(zdtest::holdsDatabaseLocks(pid, path));
        QCOMPARE(zdtest::writeLockBlocker(path), pid);
        main->close();
    }

    // A database file that a crash left so that only a copy of it can be read (its -wal
    // without the -shm): the start-up copies it once, as the folders made for copies in the
    // temporary folder show, and opens it with all that was committed.
    void crashLeftDatabaseCopiedOnce()
    {
        const QString path = AppPaths::DefaultDatabasePath();
        CreateDatabaseFile(path);
        zdtest::leftAsCrashed(path);
        QVERIFY(QFile::remove(path + QStringLiteral("-shm")));
        QTemporaryDir temp;
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const int watch = ::inotify_init1(IN_NONBLOCK);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(temp.path()).constData(), IN_CREATE) >=
                0);
        zdtest::ScriptedMessages messages;
        TStartup startup(kSaArguments);
        zdtest::ModalDriver driver(answerDialogs);
        TmainCkFrm *main = startup.Run();
        qputenv("TMPDIR", tmp);
        int copies = 0;
        alignas(inotify_event) char events[1 << 16];
        for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
            for (char *at = events; at < events + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if ((event->mask & IN_ISDIR) && event->len > 0 &&
                    QByteArray(event->name).startsWith("zdlook-"))
                    ++copies;
                at += sizeof(inotify_event) + event->len;
            }
        ::close(watch);
        QVERIFY2(main, qPrintable(messages.shown().join(QLatin1Char('|'))));
        QCOMPARE(copies, 1);
        QCOMPARE(zdtest::queryInt(*m_db, QStringLiteral("select count(*) from crashnotes")),
                 zdtest::crashNoteRows());
        main->close();
    }

    // Another program saving into the database all the while, some tens of MB: the
    // start-up opens it without waiting for a pause in the saves, and every save stays.
    void openedWhileAnotherProgramSaves()
    {
        const QString path = AppPaths::DefaultDatabasePath();
        CreateDatabaseFile(path);
        {
            TDatabase used;
            used.Open(SQLiteConnectionText(path));
            zdtest::addLinkRows(used, 60000, 400);
        }
        zdtest::WritingProgram other(path);
        QVERIFY(other.waitForSaves(20));
        const int before = other.saves();
        zdtest::ScriptedMessages messages;
        TStartup startup(kSaArguments);
        zdtest::ModalDriver driver(answerDialogs);
        TmainCkFrm *main = startup.Run();
        QVERIFY2(main, qPrintable(messages.shown().join(QLatin1Char('|'))));
        // It saved on while the program opened the database.
        QVERIFY2(other.saves() > before, qPrintable(QString::number(before)));
        QCOMPARE(messages.count(), 0);
        main->close();
        const int saved = other.stop();
        TDatabase after;
        after.Open(SQLiteConnectionText(path));
        QCOMPARE(zdtest::queryInt(after, QStringLiteral("select count(distinct Title) from link "
                                                        "where GroupId = 9")),
                 saved);
    }

    // A sound database that this process may not write (or not even read), in a folder of
    // its own or the program's: refused before anything opens it, the clerk told which of
    // them and what to change; not called damaged, no backup offered (it holds every entry).
    // Tests run as root run this as the user nobody (WithoutWriteRight).
    void readOnlyDatabaseRefused_data()
    {
        QTest::addColumn<bool>("inProgramFolder");
        QTest::addColumn<bool>("folderReadOnly");
        QTest::addColumn<bool>("unreadable"); // the file may not even be read
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("notWords");
        QTest::newRow("folder elsewhere") << false << true << false << "所在的文件夹不能写入"
                                          << "不能读取";
        QTest::newRow("file elsewhere") << false << false << false << "是只读的"
                                        << "不能读取";
        QTest::newRow("file in the program's folder") << true << false << false << "是只读的"
                                                      << "不能读取";
        QTest::newRow("file unreadable") << false << false << true << "不能读取"
                                         << "只读";
        QTest::newRow("file in the program's folder unreadable")
            << true << false << true << "不能读取"
            << "只读";
    }
    void readOnlyDatabaseRefused()
    {
        QFETCH(bool, inProgramFolder);
        QFETCH(bool, folderReadOnly);
        QFETCH(bool, unreadable);
        QFETCH(QString, words);
        QFETCH(QString, notWords);
        QTemporaryDir elsewhere;
        const QString path = inProgramFolder ? AppPaths::DefaultDatabasePath()
                                             : elsewhere.filePath(QStringLiteral("company.db"));
        CreateDatabaseFile(path);
        {
            TDatabase used;
            used.Open(SQLiteConnectionText(path));
        }
        if (!inProgramFolder) {
            TConfiger cfg;
            cfg.defaultCon = false;
            cfg.jetfile = path;
            QVERIFY(cfg.SaveConfig());
        }
        const auto before = zdtest::fileAndJournals(path);
        GivenUp g;
        {
            zdtest::WithoutWriteRight readOnly({folderReadOnly ? elsewhere.path() : path},
                                               {m_dir->path(), elsewhere.path()}, unreadable);
            g = startAndGiveUp();
        }
        checkRefusedOnce(g);
        if (QTest::currentTestFailed())
            return;
        const QString box = g.boxes.last();
        QVERIFY2(box.contains(words) && box.contains(QDir::toNativeSeparators(path)),
                 qPrintable(box));
        QVERIFY2(!box.contains(notWords), qPrintable(box));
        QVERIFY2(!box.contains(QStringLiteral("损坏")) && !box.contains(QStringLiteral("备份")),
                 qPrintable(box));
        QVERIFY(!m_db->Connected());
        QCOMPARE(zdtest::fileAndJournals(path).keys(), before.keys());
        QVERIFY(zdtest::fileAndJournals(path) == before);
    }

    // A program folder that cannot be written: a database beside the program is still the
    // one meant, and told about clearly; without one the new database's place is told.
    void readOnlyProgramFolder()
    {
        QStandardPaths::setTestModeEnabled(true);
        const QString beside = m_dir->filePath(QStringLiteral("zdstore.db"));
        CreateDatabaseFile(beside);
        const QByteArray before = readAll(beside);
        AppPaths::SetProgramFolderWritableOverride(0);
        const GivenUp g = startAndGiveUp();
        QVERIFY(g.ended);
        QCOMPARE(g.dialogs, QStringList{"DBConfigFrm"});
        QCOMPARE(g.boxes.size(), 1);
        QVERIFY2(g.boxes.last().contains(QStringLiteral("文件夹不能写入")),
                 qPrintable(g.boxes.last()));
        QVERIFY(!g.mainWindow);
        QCOMPARE(readAll(beside), before);
        QVERIFY(QFile::remove(beside));
        const QString moved = AppPaths::DefaultDatabasePath();
        QVERIFY(moved != beside);
        QFile::remove(moved);
        const GivenUp fresh = startAndGiveUp({QStringLiteral("zdstore")});
        QVERIFY(fresh.ended);
        QCOMPARE(fresh.dialogs, QStringList{"LoginFrm"});
        QCOMPARE(fresh.boxes.size(), 1);
        QVERIFY2(fresh.boxes.last().contains(QDir::toNativeSeparators(moved)),
                 qPrintable(fresh.boxes.last()));
        QVERIFY(QFile::exists(moved));
        SetAppDatabase(nullptr);
        m_db.reset();
        QFile::remove(moved);
        AppPaths::SetProgramFolderWritableOverride(-1);
        QStandardPaths::setTestModeEnabled(false);
    }

    // cfg.ini pointing at the PostgreSQL test server: the same start-up up to the main
    // window, with the settings of that database loaded before the window is made.
    void postgresServer()
    {
        ZD_REQUIRE_ENGINE(QStringLiteral("pg"));
        zdtest::TestDb server(QStringLiteral("pg"), zdtest::TestDb::WithSchema);
        SetAppDatabase(m_db.get()); // the start-up connects on its own
        {
            TDatabase setup;
            setup.Open(server.connectionString());
            SetAppDatabase(&setup);
            TKeyValueSet::SetStr(SettingsKey::Captions, QStringLiteral("Client=顾客\r\n"));
            SetAppDatabase(m_db.get());
        }
        const auto items = ParseConnectionString(server.connectionString());
        TConfiger cfg;
        cfg.providerIdx = 0;
        cfg.mssqlServer = items.value(QStringLiteral("data source"));
        cfg.mssqlPort = items.value(QStringLiteral("port")).toInt();
        cfg.mssqlDb = items.value(QStringLiteral("initial catalog"));
        cfg.mssqlUser = items.value(QStringLiteral("user id"));
        cfg.mssqlPw = items.value(QStringLiteral("password"));
        QVERIFY(cfg.SaveConfig());

        zdtest::ScriptedMessages messages;
        TStartup startup(kSaArguments);
        zdtest::ModalDriver driver(answerDialogs);
        TmainCkFrm *main = startup.Run();
        QVERIFY(main);
        QCOMPARE(m_db->Provider(), QStringLiteral("PostgreSQL"));
        QCOMPARE(m_db->ConnProperty(QStringLiteral("Initial Catalog")), cfg.mssqlDb);
        QVERIFY(main->isVisible());
        QCOMPARE(main->findChild<QAction *>(QStringLiteral("lblClientLabel1"))->text(),
                 QStringLiteral("顾客"));
        QCOMPARE(driver.names(), (QStringList{"CompanyInfoFrm", "WelcomeFrm", "TipsFrm"}));
        QCOMPARE(ProductTexts().BuildText, QStringLiteral("(Build130117)"));
        // A server database gets no demonstration set.
        QCOMPARE(zdtest::queryInt(*m_db, QStringLiteral("select count(*) from putin")), 0);
        main->close();
        QVERIFY(!m_db->Connected());
        m_db->Open(server.connectionString());
        QCOMPARE(LoadOperatorMenus(QStringLiteral("sa")).count(QLatin1Char('=')), 42);
        m_db->SetConnected(false);
        QCOMPARE(messages.count(), 0);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
