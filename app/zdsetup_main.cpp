#include "report/DefaultReports.h"
#include "setup/MainFrm.h"
#include "ui/MessageBoxes.h"
#include "ui/ZdApplication.h"
#include "warehouse/WhReports.h"

int main(int argc, char *argv[])
{
    ZdApplication app(argc, argv);
    InstallMessageBoxes(TmainFrm::Title());
    // New databases come with the ready report templates.
    RegisterWarehouseReports();
    InstallDefaultReports();

    const auto frm = TmainFrm::Create(TSetupEnv::ForApplication());
    if (!frm)
        return 0;
    frm->show();
    return app.exec();
}
