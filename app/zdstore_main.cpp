#include "core/Database.h"
#include "ui/DBConfigFrm.h"
#include "ui/MessageBoxes.h"
#include "ui/ZdApplication.h"

#include <QMainWindow>

int main(int argc, char *argv[])
{
    ZdApplication app(argc, argv);
    const QString productName = QStringLiteral("泽达仓库管理系统");
    app.setApplicationDisplayName(productName);
    InstallMessageBoxes();

    if (!ConnectOrConfigure(AppDatabase()))
        return 1;

    QMainWindow window;
    window.setWindowTitle(productName);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
