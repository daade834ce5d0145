#include "finance/FinanceReports.h"
#include "purchasing/PurchaseReports.h"
#include "report/DefaultReports.h"
#include "sales/SalesReports.h"
#include "setup/MainFrm.h"
#include "ui/MessageBoxes.h"
#include "ui/ZdApplication.h"
#include "ui/lists/ListReports.h"
#include "warehouse/DemoData.h"
#include "warehouse/WhReports.h"

#include <QDate>

int main(int argc, char *argv[])
{
    ZdApplication app(argc, argv);
    InstallMessageBoxes(TmainFrm::Title());
    // New databases come with the ready report templates.
    RegisterWarehouseReports();
    RegisterPurchaseReports();
    RegisterSalesReports();
    RegisterFinanceReports();
    RegisterListReports();
    InstallDefaultReports();

    TSetupEnv env = TSetupEnv::ForApplication();
    // A new company database comes with the demonstration set, as the program's own file
    // does: every choice a document needs has rows, and the clearing tools remove them.
    env.loadSchema = [](TDatabase &db) { InstallSchemaWithDemoData(db, QDate::currentDate()); };
    const auto frm = TmainFrm::Create(env);
    if (!frm)
        return 0;
    frm->show();
    return app.exec();
}
