#include "core/ConnectOrConfigure.h"

#include "core/AppPaths.h"
#include "core/Configer.h"
#include "core/Database.h"

#include <QCoreApplication>

namespace {

void prepareFile(const QString &connectionString)
{
    const auto items = ParseConnectionString(connectionString);
    if (items.value(QStringLiteral("provider"))
            .compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0) {
        const QString file = items.value(QStringLiteral("data source"));
        if (!file.isEmpty())
            AppPaths::PrepareDatabaseFile(file);
    }
}

} // namespace

bool ConnectOrConfigure(TDatabase &db, TConfiger &settings, const ConfigDialogRunner &runDialog)
{
    for (;;) {
        const QString connectionString = settings.ConnectionString();
        prepareFile(connectionString);
        if (db.Connect(connectionString))
            break;
        if (!runDialog || !runDialog(settings))
            break;
        QCoreApplication::processEvents();
    }
    return db.Connected();
}
