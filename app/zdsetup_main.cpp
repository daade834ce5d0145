#include "setup/MainFrm.h"
#include "ui/MessageBoxes.h"
#include "ui/ZdApplication.h"

int main(int argc, char *argv[])
{
    ZdApplication app(argc, argv);
    app.setApplicationDisplayName(TmainFrm::Title());
    InstallMessageBoxes();

    const auto frm = TmainFrm::Create(TSetupEnv::ForApplication());
    if (!frm)
        return 0;
    frm->show();
    return app.exec();
}
