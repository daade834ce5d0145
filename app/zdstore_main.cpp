/*
 * Builds the application object and returns whatever RunZdstore returns for it.
 */
#include "shell/Startup.h"
#include "ui/ZdApplication.h"

int main(int argc, char *argv[])
{
    ZdApplication app(argc, argv);
    return RunZdstore(app);
}
