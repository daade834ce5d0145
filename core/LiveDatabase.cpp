/*
 * Decides whether a path chosen for reading or saving is an SQLite database this process uses, or
 * one of its -wal, -shm or -journal files, and builds the refusal text for it. liveDatabases
 * collects the open QSQLITE connections' files plus the program's own data source. liveMatch
 * compares the path with each of them, both as named and with links resolved, and with each
 * journal suffix added. Comparison is by device and inode when both files exist, and otherwise by
 * resolved path.
 */
#include "core/LiveDatabase.h"

#include "core/Database.h"
#include "core/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QUrl>
#include <sys/stat.h>

namespace {

const QString kJournals[] = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                             QStringLiteral("-journal")};

// The files of the SQLite connections open in this process, and the program's own database.
QStringList liveDatabases()
{
    QStringList files;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.driverName() != QLatin1String("QSQLITE") || !db.isOpen())
            continue;
        QString file = db.databaseName();
        // A file opened read-only is named by its URI.
        if (file.startsWith(QLatin1String("file:")))
            file = QUrl(file).toLocalFile();
        if (!file.isEmpty() && file != QLatin1String(":memory:"))
            files << file;
    }
    TDatabase &app = AppDatabase();
    // The program's own database is included even while its connection is closed.
    if (app.Dialect().isSQLite() && !app.DataSource().isEmpty())
        files << app.DataSource();
    return files;
}

// Where the path leads once every link is followed; for a file not there yet, the real
// folder and the name (a dangling link's target).
QString resolved(const QString &path)
{
    QFileInfo info(path);
    // Only a dangling link is followed here, since exists() is true for a link whose target
    // exists. After 40 hops the loop stops, so a link cycle cannot loop forever.
    for (int hops = 0; info.isSymLink() && !info.exists() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    if (info.exists())
        return info.canonicalFilePath();
    const QString dir = info.absoluteDir().canonicalPath();
    // For a file that does not exist yet, the folder is made canonical and the name kept. If the
    // folder is missing too, the plain absolute path is used.
    return dir.isEmpty() ? info.absoluteFilePath() : dir + QLatin1Char('/') + info.fileName();
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa, sb;
    const QByteArray na = QFile::encodeName(a), nb = QFile::encodeName(b);
    // When both stats succeed, the same device and inode means the same file, including through
    // hard links. When either file is missing, the resolved paths are compared instead.
    if (::stat(na.constData(), &sa) == 0 && ::stat(nb.constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return resolved(a) == resolved(b);
}

struct TLiveMatch
{
    QString database; // empty: none
    bool journal = false;
};

TLiveMatch liveMatch(const QString &path)
{
    if (path.isEmpty())
        return {};
    for (const QString &db : liveDatabases()) {
        // The engine names its journals after the file it opened, links followed.
        for (const QString &base : {db, resolved(db)}) {
            if (sameFile(path, base))
                return {db, false};
            for (const QString &journal : kJournals)
                if (sameFile(path, base + journal))
                    return {db, true};
        }
    }
    return {};
}

} // namespace

bool IsLiveDatabaseFile(const QString &path)
{
    return !liveMatch(path).database.isEmpty();
}

QString LiveDatabaseRefusal(const QString &path)
{
    const TLiveMatch match = liveMatch(path);
    if (match.database.isEmpty())
        return {};
    const QString database = QDir::toNativeSeparators(QFileInfo(match.database).absoluteFilePath());
    QString file = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString target = QDir::toNativeSeparators(resolved(path));
    // When the chosen path leads elsewhere through a link, the refusal also shows the real file it
    // resolves to.
    if (target != file)
        file += QStringLiteral(" (即 %1)").arg(target);
    return (match.journal ? QStringLiteral("文件 %1 是本系统正在使用的数据库文件 %2 的日志文件")
                                .arg(file, database)
                          : QStringLiteral("文件 %1 是本系统正在使用的数据库文件").arg(file)) +
           QStringLiteral(", 不能用来读取或保存, 程序没有打开它, 文件没有改变.\r\n"
                          "请另选一个文件.");
}

void RefuseLiveDatabaseFile(const QString &path)
{
    const QString refusal = LiveDatabaseRefusal(path);
    if (!refusal.isEmpty())
        throw ERefused(refusal);
}
