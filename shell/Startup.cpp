/*
 * Brings zdstore up in a fixed order. First come the facade and opener registrations, the hooks
 * and report templates, and the product texts for the error report. Then, behind a splash, it
 * connects the database, loads the settings and makes the shared module and the main window, and
 * finally logs in. TStartup keeps those objects for the program's life. Its members are destroyed
 * in reverse order of declaration, so the main window goes before the shared module and the
 * facade.
 */
#include "shell/Startup.h"

#include "core/AppPaths.h"
#include "core/Company.h"
#include "core/Database.h"
#include "core/Factory.h"
#include "core/Messages.h"
#include "finance/FinanceReports.h"
#include "purchasing/PurchaseReports.h"
#include "sales/SalesReports.h"
#include "shell/CompanyInfoFrm.h"
#include "shell/ProductTexts.h"
#include "shell/Screenshot.h"
#include "shell/SplashFrm.h"
#include "shell/WindowOpeners.h"
#include "shell/admin/RecordEditorFrm.h"
#include "shell/mainCkFrm.h"
#include "ui/BugReport.h"
#include "ui/DBConfigFrm.h"
#include "ui/Mall.h"
#include "ui/MessageBoxes.h"
#include "ui/TPubFrm.h"
#include "ui/ZdApplication.h"
#include "ui/lists/DataExporterFrm.h"
#include "ui/lists/ListReports.h"
#include "ui/report/ProjRep.h"
#include "warehouse/DemoData.h"
#include "warehouse/WhReports.h"

#include <QApplication>
#include <QFileInfo>

TStartup::TStartup(const QStringList &arguments) : m_arguments(arguments) {}

TStartup::~TStartup() = default;

void TStartup::hint(const QString &text)
{
    // Recorded even after the splash is gone, so SplashHints holds every text in order.
    m_hints << text;
    if (m_splash)
        m_splash->ShowHint(text);
}

TmainCkFrm *TStartup::Run()
{
    ResetProductTexts();
    TProductTexts &texts = ProductTexts();

    m_mall = std::make_unique<Tmall>();
    RegisterWindowOpeners();
    InstallHooks();
    InstallCompanyDialog();
    InstallRecordEditors();
    InstallReportPrinting();
    // Each subsystem adds the ready templates of what its windows print.
    RegisterWarehouseReports();
    RegisterPurchaseReports();
    RegisterSalesReports();
    RegisterFinanceReports();
    RegisterListReports();
    InstallGridExports();

    // Done before the error report copies BuildText below.
    texts.BuildText = BuildTextWithPublish(texts.BuildText, AppPaths::ConfigFilePath());
    TBugReportSettings &report = BugReportSettings();
    report.productName = texts.ProductName;
    report.versionText = texts.Edition;
    report.buildText = texts.BuildText;
    // A function, so the report reads the company name at the time the report is made rather than
    // now.
    report.companyName = [] { return AppCompany().CompanyName; };

    m_splash = std::make_unique<TSplashFrm>();
    m_splash->show();
    hint(QStringLiteral("正在连接数据库,请稍候..."));
    const QString defaultFile = AppPaths::DefaultDatabasePath();
    // Taken before connecting, because the connection may create the file.
    const bool newDefaultFile = !QFileInfo(defaultFile).isFile();
    if (!ConnectOrConfigure(AppDatabase(), texts.ProductName))
        return nullptr;
    // The program's own new file starts with the demonstration set of the welcome page.
    TDatabase &db = AppDatabase();
    // Only the program's own default file, newly made and opened as SQLite, gets the demonstration
    // data. A failure there is reported, and start-up goes on.
    if (newDefaultFile && db.Dialect().isSQLite() &&
        QFileInfo(db.DataSource()) == QFileInfo(defaultFile)) {
        try {
            InstallDemoData(db, QDate::currentDate());
        } catch (...) {
            ZdApplication::ReportCurrentException(); // the program works without it
        }
    }

    hint(QStringLiteral("正在初始化程序,请稍候..."));
    TFactory::LoadSettings();

    hint(QStringLiteral("正在创建主界面,请稍候..."));
    m_pubFrm = std::make_unique<TPubFrm>();
    // Whatever escapes an event handler ends at the shared module's reporter.
    ZdApplication::SetErrorReporter([](const QString &cls, const QString &message) {
        // Falls back to a plain message while no shared module exists.
        if (TPubFrm *pub = PubFrm())
            pub->ApplicationEvents1Exception(cls, message);
        else
            ShowInfo(message);
    });
    m_main = std::make_unique<TmainCkFrm>();

    hint(QStringLiteral("装载完成! 开始登陆系统..."));
    // The splash closes before login, so it does not cover the login dialog.
    m_splash.reset();

    if (!m_main->Login(true, m_arguments)) {
        m_main->close();
        return nullptr;
    }
    m_main->showMaximized();
    m_mall->AfterLogin();
    return m_main.get();
}

int RunZdstore(ZdApplication &app)
{
    InstallMessageBoxes(ProductTexts().ProductName);
    QCoreApplication::processEvents();

    TStartup startup(QCoreApplication::arguments());
    int result = 0;
    // MainWindow is null until Run makes it; the schedule asks for it again on each tick.
    ScheduleScreenshot([&startup] { return startup.MainWindow(); });
    try {
        // exec runs only after a successful Run. Giving up at connect or login ends with 0; an
        // escaping exception ends with 1.
        if (startup.Run())
            result = app.exec();
    } catch (...) {
        ZdApplication::ReportCurrentException();
        result = 1;
    }
    return result;
}
