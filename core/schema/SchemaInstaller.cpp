#include "core/schema/SchemaInstaller.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/schema/SchemaChanges.h"
#include "core/schema/SchemaScript.h"
#include "core/schema/SchemaSteps.h"
#include "core/schema/StockBalances.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void removeFileSet(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

void InstallSchema(TDatabase &db)
{
    Transaction tx(db);
    for (const QString &statement : SchemaScript(db.Dialect()) + StockBalanceTriggers(db.Dialect()))
        db.ExecSQL(statement);
    StampNewDatabase(db);
    tx.commit();
}

bool HasSchema(TDatabase &db)
{
    return HasTable(db, QStringLiteral("operator"));
}

void CreateDatabaseFile(const QString &path)
{
    const QFileInfo target(path);
    if (target.exists() && target.size() > 0)
        throw EDatabaseError(QStringLiteral("数据库文件已存在: %1").arg(path));
    // A typed path into a folder that does not exist is a mistake to report, not to create.
    if (!target.absoluteDir().exists())
        throw EDatabaseError(QStringLiteral("目录不存在: %1").arg(target.absolutePath()));

    const QString temp = target.absoluteFilePath() + QStringLiteral(".new");
    removeFileSet(temp);
    try {
        TDatabase db;
        db.Open(SQLiteConnectionText(temp));
        InstallSchema(db);
        // Back to one self-contained file, so that it can be renamed into place.
        db.ExecSQL(QStringLiteral("pragma journal_mode=delete"));
    } catch (...) {
        removeFileSet(temp);
        throw;
    }
    // A stale journal of an earlier file of that name must not be applied to the new one.
    removeFileSet(target.absoluteFilePath());
    if (!QFile::rename(temp, target.absoluteFilePath())) {
        removeFileSet(temp);
        throw EDatabaseError(QStringLiteral("不能创建数据库文件: %1").arg(path));
    }
}

bool EnsureDatabaseFile(const QString &path)
{
    const QFileInfo target(path);
    if (target.exists() && target.size() > 0)
        return false;
    CreateDatabaseFile(path);
    return true;
}
