#include "core/ConnectOrConfigure.h"

#include "core/AppPaths.h"
#include "core/Configer.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/schema/SchemaInstaller.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The reason a connection cannot be tried, or empty. Only the program's own default file
// is made (with the full schema) when it is missing; a file the user named that is not
// there is a mistake to report, not an empty database to start.
QString prepareFile(const QString &connectionString)
{
    const QString file = SQLiteFileOf(connectionString);
    if (file.isEmpty())
        return QString();
    const QFileInfo info(file);
    if (info.absoluteFilePath() != QFileInfo(AppPaths::DefaultDatabasePath()).absoluteFilePath())
        return info.exists() ? QString() : QStringLiteral("数据库文件不存在: %1").arg(file);
    // When it cannot be made, the connection attempt that follows reports why.
    try {
        EnsureDatabaseFile(file);
    } catch (const EDatabaseError &) {
    }
    return QString();
}

} // namespace

bool ConnectOrConfigure(TDatabase &db, TConfiger &settings, const ConfigDialogRunner &runDialog)
{
    for (;;) {
        const QString connectionString = settings.ConnectionString();
        const QString missing = prepareFile(connectionString);
        if (!missing.isEmpty())
            ShowConnectFailed(missing);
        else if (db.Connect(connectionString))
            break;
        if (!runDialog || !runDialog(settings))
            break;
        QCoreApplication::processEvents();
    }
    return db.Connected();
}
