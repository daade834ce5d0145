#include "core/AppPaths.h"
#include "core/AppSettings.h"
#include "core/Configer.h"
#include "core/Errors.h"
#include "core/IniFile.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/OperatorDesktop.h"
#include "core/SettingsKeys.h"
#include "shell/ActionListView.h"
#include "shell/LoginFrm.h"
#include "shell/Mall.h"
#include "shell/ProductTexts.h"
#include "shell/SplashFrm.h"
#include "shell/Startup.h"
#include "shell/mainCkFrm.h"
#include "tests/shell/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "ui/BugReport.h"
#include "ui/GridHooks.h"
#include "ui/TzdComboBox.h"
#include "ui/TzdEdit.h"
#include "ui/ZdApplication.h"
#include "report/Rep.h"
#include "ui/ModalWindow.h"
#include "warehouse/ui/StockNotEnoughDlgFrm.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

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
        QTest::addRow("no cfg.ini")
            << QString() << commandLine << "Build130117" << QStringList{"CompanyInfoFrm"};
        QTest::addRow("publish b")
            << "[publish]\nb=x\n"
            << commandLine << "(Build130117x)" << QStringList{"CompanyInfoFrm"};
        QTest::addRow("empty b") << "[db]\nproviderIdx=1\n"
                                 << commandLine << "(Build130117)" << QStringList{"CompanyInfoFrm"};
        QTest::addRow("login dialog") << QString() << QStringList{"zdstore"} << "Build130117"
                                      << QStringList{"LoginFrm", "CompanyInfoFrm"};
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
        QCOMPARE(main->ListView1()->count(), 19);
        QCOMPARE(driver.names(), dialogs);
        QCOMPARE(AppMall(), startup.Mall());
        QCOMPARE(ProductTexts().BuildText, buildText);
        QCOMPARE(BugReportSettings().buildText, buildText);
        QVERIFY(BugReportSettings().url.isEmpty()); // no report offered by default
        QCOMPARE(TConfiger::GetLastLoginId(),
                 arguments.size() == 4 ? QString() : QStringLiteral("sa"));
        main->close();
        QVERIFY(!m_db->Connected());
        QCOMPARE(LoadOperatorMenus(QStringLiteral("sa")).count(QLatin1Char('=')), 26);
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
        const QList<std::pair<QString, QString>> built{{"CarryAction1", "CarrierFrm"}};
        QStringList enabled;
        for (const QAction *a : main->findChildren<QAction *>())
            if (a->objectName().endsWith(QStringLiteral("Action1")) && a->isEnabled())
                enabled << a->objectName();
        QStringList expected;
        for (const auto &[item, window] : built)
            expected << item;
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
            QCOMPARE(opened, window);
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
        QCOMPARE(messages.count(), 1);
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
        zdtest::ScriptedMessages messages;
        TStartup startup(kSaArguments);
        zdtest::ModalDriver driver(zdtest::ModalDriver::rejectAll);
        QVERIFY(!startup.Run());
        QCOMPARE(driver.names(), QStringList{"DBConfigFrm"});
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().contains(QStringLiteral("连接时失败,提示如下:")));
        QCOMPARE(startup.SplashHints(), QStringList{kHints.first()});
        QVERIFY(!startup.MainWindow());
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
        QCOMPARE(driver.names(), QStringList{"CompanyInfoFrm"});
        QCOMPARE(ProductTexts().BuildText, QStringLiteral("(Build130117)"));
        main->close();
        QVERIFY(!m_db->Connected());
        m_db->Open(server.connectionString());
        QCOMPARE(LoadOperatorMenus(QStringLiteral("sa")).count(QLatin1Char('=')), 26);
        m_db->SetConnected(false);
        QCOMPARE(messages.count(), 0);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
