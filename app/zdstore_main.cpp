#include "shell/Startup.h"
#include "ui/ZdApplication.h"
#include "warehouse/ui/WarehouseWindows.h"

int main(int argc, char *argv[])
{
    ZdApplication app(argc, argv);
    RegisterWarehouseWindows();
    return RunZdstore(app);
}
