#include "core/ConnectOrConfigure.h"

#include "core/Configer.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/schema/SchemaInstaller.h"

#include <QCoreApplication>

namespace {

void prepareFile(const QString &connectionString)
{
    const QString file = SQLiteFileOf(connectionString);
    if (file.isEmpty())
        return;
    // A missing file gets the full schema before anything reads it; when it cannot be
    // made, the connection attempt that follows reports why.
    try {
        EnsureDatabaseFile(file);
    } catch (const EDatabaseError &) {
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
