#include "core/ConnectOrConfigure.h"

#include "core/AppPaths.h"
#include "core/Configer.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/schema/SchemaInstaller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Whether the file's header says that it is an SQLite database of its full length (a copy
// cut short keeps the header of the whole).
bool wholeDatabaseFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = f.read(100);
    if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return false;
    auto number = [&h](int at, int bytes) {
        quint32 n = 0;
        for (int i = 0; i < bytes; ++i)
            n = (n << 8) | quint8(h.at(at + i));
        return n;
    };
    const quint32 pageSize = number(16, 2) == 1 ? 65536 : number(16, 2);
    const quint32 pages = number(28, 4);
    // The page count is only kept up to date when both change counters agree.
    if (pages == 0 || number(24, 4) != number(92, 4))
        return true;
    return f.size() >= qint64(pages) * pageSize;
}

// Whether the file holds this program's tables, read through a connection of its own that
// writes nothing to it.
bool isProgramDatabase(const QString &file)
{
    const QString name = QStringLiteral("zdprobe");
    bool ours = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            ours = q.exec(QStringLiteral("select count(*) from sqlite_master where type='table' "
                                         "and lower(name)='operator'")) &&
                   q.next() && q.value(0).toInt() == 1;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ours;
}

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
    if (inProgramFolder && !AppPaths::ProgramFolderWritable())
        return QStringLiteral("数据库文件 %1 所在的文件夹不能写入,程序不能使用它.\r\n"
                              "请给该文件夹写入的权限,或者选择别的数据库文件.")
            .arg(file);
    if (info.size() == 0)
        return QStringLiteral("数据库文件 %1 是空的,不是本程序的数据库.").arg(file);
    if (!wholeDatabaseFile(file) || !isProgramDatabase(file))
        return QStringLiteral("文件 %1 不是本程序的数据库,或者已经损坏.").arg(file);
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
        else if (db.Connect(connectionString))
            break;
        if (!runDialog || !runDialog(settings))
            break;
        QCoreApplication::processEvents();
    }
    return db.Connected();
}
