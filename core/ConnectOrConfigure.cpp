#include "core/ConnectOrConfigure.h"

#include "core/AppPaths.h"
#include "core/Configer.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/schema/SchemaInstaller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Why the connection's database file must not be opened (empty when it may be). A missing
// default file is created with the schema first; nothing is written to a file that is there.
QString refusal(const QString &connectionString)
{
    const QString file = SQLiteFileOf(connectionString);
    if (file.isEmpty())
        return QString();
    const QFileInfo info(file);
    const bool inProgramFolder =
        info.absolutePath() == QFileInfo(AppPaths::ProgramFilePath()).absolutePath();
    if (!info.exists()) {
        // Only the program's own default file is made; a file the user named that is not
        // there is a mistake to report, not an empty database to start.
        if (info.absoluteFilePath() !=
            QFileInfo(AppPaths::DefaultDatabasePath()).absoluteFilePath())
            return QStringLiteral("数据库文件不存在: %1").arg(file);
        // When it cannot be made, the connection attempt that follows reports why.
        try {
            // Made in the user's folder, not beside the program: the user is told where.
            if (EnsureDatabaseFile(file) && !inProgramFolder)
                ShowInfo(QStringLiteral("没有找到原有的数据库,程序使用新建的空数据库:\r\n%1")
                             .arg(QDir::toNativeSeparators(info.absoluteFilePath())));
        } catch (const EDatabaseError &) {
        }
        return QString();
    }
    // A file the program cannot write is no damaged file: told so first, whatever it holds.
    const QString readOnly = SQLiteReadOnlyReason(file);
    if (!readOnly.isEmpty())
        return readOnly;
    // The program never leaves an empty file (a new one is made under another name and
    // renamed), so an empty file is what a failed copy or a disk fault left of the company's
    // database: a new database in its place would hide that.
    if (info.size() == 0)
        return RefusedDatabaseText(connectionString,
                                   QStringLiteral("是空的, 不是本程序的数据库 (可能已经损坏)."));
    // Whether it is sound and this program's is seen as the connection opens it, in one
    // look at the file.
    return QString();
}

} // namespace

bool ConnectOrConfigure(TDatabase &db, TConfiger &settings, const ConfigDialogRunner &runDialog)
{
    for (;;) {
        const QString connectionString = settings.ConnectionString();
        const QString refused = refusal(connectionString);
        if (!refused.isEmpty())
            ShowConnectFailed(refused);
        else if (db.Connect(connectionString, TDatabase::TSchema::Program))
            break;
        if (!runDialog || !runDialog(settings))
            break;
        QCoreApplication::processEvents();
    }
    return db.Connected();
}
