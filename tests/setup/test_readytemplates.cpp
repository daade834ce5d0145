// Every report group that a window prints has its ready template on a new database, made
// either way: the program's own SQLite file and the wizard's PostgreSQL database.

#include "core/Database.h"
#include "core/schema/SchemaInstaller.h"
#include "finance/FinanceReports.h"
#include "purchasing/PurchaseReports.h"
#include "report/DefaultReports.h"
#include "report/ReportDoc.h"
#include "sales/SalesReports.h"
#include "tests/setup/SetupTestServer.h"
#include "ui/lists/ListReports.h"
#include "warehouse/WhReports.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The print groups of the windows: the documents' bills, the warehouse reports and the
// master-data lists.
const QList<std::pair<int, const char *>> kPrinted{{2004, "stock-in"},
                                                   {2005, "stock-out"},
                                                   {2013, "transfer"},
                                                   {2015, "stocktake"},
                                                   {2108, "stock shortage"},
                                                   {2128, "stock overview"},
                                                   {2103, "stock by warehouse"},
                                                   {2107, "ware ledger"},
                                                   {2309, "warehouse ledger"},
                                                   {2313, "department ledger"},
                                                   {2305, "warehouse totals"},
                                                   {2307, "ware totals"},
                                                   {2308, "ware totals"},
                                                   {2315, "class totals"},
                                                   {2316, "class totals"},
                                                   {2130, "stock-in sums"},
                                                   {2200, "stock-in lines"},
                                                   {2302, "stock-in bills"},
                                                   {2131, "stock-out sums"},
                                                   {2202, "stock-out lines"},
                                                   {2304, "stock-out bills"},
                                                   {2317, "transfer sums"},
                                                   {2318, "transfer lines"},
                                                   {2319, "transfer bills"},
                                                   {1001, "purchase receipt"},
                                                   {1072, "quality check"},
                                                   {1054, "purchase plan"},
                                                   {1065, "application"},
                                                   {1048, "purchase order"},
                                                   {1055, "inquiry"},
                                                   {1068, "purchase invoice"},
                                                   {55, "quotation"},
                                                   {48, "sales order"},
                                                   {1, "delivery"},
                                                   {66, "sales invoice"},
                                                   {1005, "payment"},
                                                   {1006, "other payable"},
                                                   {5, "collection"},
                                                   {6, "other receivable"},
                                                   {59, "expense"},
                                                   {1027, "wares"},
                                                   {2114, "ware grid"},
                                                   {28, "clients"},
                                                   {1028, "suppliers"},
                                                   {1029, "employees"},
                                                   {1030, "departments"},
                                                   {2320, "warehouses"},
                                                   {58, "units"},
                                                   {1045, "bank accounts"},
                                                   {1060, "payable items"},
                                                   {57, "receivable and expense items"},
                                                   {1069, "purchase order types"},
                                                   {1070, "purchase plan types"},
                                                   {64, "sales order types"}};

// Each printed group holds one template that loads and has bands.
void checkEveryGroup(TDatabase &db)
{
    // Each group is queried by GrpId. Every Fr3File found must load through LoadReportDoc, whose
    // error text becomes the failure message, and must not be empty. Entries sharing a name, such
    // as 2307 and 2308, are separate GrpIds and each needs its own row.
    for (const auto &[group, name] : kPrinted) {
        QSqlQuery q = db.OpenQuery(u"select Fr3File from report where GrpId=:GrpId"_s,
                                   {DBParam(u"GrpId"_s, group)});
        // Counting rows catches a missing template and a duplicate alike. A missing wares list,
        // for example, fails as "wares (1027): 0 templates".
        int count = 0;
        while (q.next()) {
            ++count;
            TReportDoc doc;
            QString error;
            // A failing QVERIFY returns from this helper only. Every slot calls the helper last,
            // so nothing further runs after it anyway.
            QVERIFY2(LoadReportDoc(q.value(0).toByteArray(), doc, &error), qPrintable(error));
            QVERIFY2(!doc.IsEmpty(), name);
        }
        QVERIFY2(
            count == 1,
            qPrintable(u"%1 (%2): %3 templates"_s.arg(QLatin1String(name)).arg(group).arg(count)));
    }
}

} // namespace

class TestReadyTemplates : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the slots. Each module registers its reports before InstallDefaultReports,
    // and all of it happens before any slot makes a database.
    void initTestCase()
    {
        RegisterWarehouseReports();
        RegisterPurchaseReports();
        RegisterSalesReports();
        RegisterFinanceReports();
        RegisterListReports();
        InstallDefaultReports();
    }
    void theProgramsOwnFileHasThem();
    void theWizardsDatabaseHasThem();
    void anOlderDatabaseGetsThemOnOpen();
};

void TestReadyTemplates::theProgramsOwnFileHasThem()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"zd.db"_s);
    // A new SQLite file made by EnsureDatabaseFile must already hold every group, with nothing
    // else run on it.
    QVERIFY(EnsureDatabaseFile(path));
    TDatabase db;
    db.Open(SQLiteConnectionText(path));
    checkEveryGroup(db);
}

void TestReadyTemplates::theWizardsDatabaseHasThem()
{
    ZD_REQUIRE_PG();
    const QString name = zdtest::uniqueDatabaseName();
    TSetupInstaller installer;
    // The database is made through the installer the wizard uses, with a trivial script.
    installer.Connect(zdtest::pgLogin());
    installer.Install(name, u"select 1"_s);
    // Declared after Install, this guard drops the database when the slot ends, whether the checks
    // pass or fail.
    struct Drop
    {
        QString name;
        ~Drop() { zdtest::dropDatabaseIfExists(name); }
    } drop{name};
    TDatabase db;
    db.Open(TSetupInstaller::ConnectionString(zdtest::pgLogin(), name));
    checkEveryGroup(db);
}

// A database made before the lists had templates gets them the next time it is opened.
void TestReadyTemplates::anOlderDatabaseGetsThemOnOpen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.db"_s);
    QVERIFY(EnsureDatabaseFile(path));
    TDatabase db;
    db.Open(SQLiteConnectionText(path));
    // These are the 14 master-data list groups at the end of kPrinted, from wares to sales order
    // types.
    const QString lists = u"(1027, 2114, 28, 1028, 1029, 1030, 2320, 58, 1045, 1060, 57, 1069, "
                          "1070, 64)"_s;
    // The groups are deleted from both report and readyreport, and Ready is set to 'older'. This
    // makes the file look like one made before the lists had templates, and the second Open must
    // restore exactly one template for each group.
    db.ExecSQL(u"delete from report where GrpId in "_s + lists);
    db.ExecSQL(u"delete from readyreport where GrpId in "_s + lists);
    db.ExecSQL(u"update schemaversion set Ready='older'"_s);
    db.Open(SQLiteConnectionText(path));
    checkEveryGroup(db);
}

QTEST_MAIN(TestReadyTemplates)
#include "test_readytemplates.moc"
