#include "setup/MainFrm.h"
#include "ui/MessageBoxes.h"
#include "ui/ZdApplication.h"
#include "ui/report/ReadyReports.h"

int main(int argc, char *argv[])
{
    ZdApplication app(argc, argv);
    app.setApplicationDisplayName(TmainFrm::Title());
    InstallMessageBoxes();
    // New databases come with the ready report templates.
    InstallReadyReports();

    const auto frm = TmainFrm::Create(TSetupEnv::ForApplication());
    if (!frm)
        return 0;
    frm->show();
    return app.exec();
}
