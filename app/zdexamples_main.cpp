// Writes the example import workbooks into the folder given (the build: beside zdstore).
#include "core/exchange/DataExport.h"
#include "ui/lists/Importers.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zdexamples FOLDER\n");
        return 2;
    }
    try {
        WriteImportExamples(args.at(1));
    } catch (const EInOutError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
