/*
 * Checks a path the user chose in a fixed order: first whether it is blank, then whether it is the
 * live database file, then what the file system records about the file and its folder. The first
 * refusal found is returned, with the path in native separators.
 */
#include "core/ChosenPath.h"

#include "core/LiveDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A folder is refused for either use. A file to read must exist and be readable. A file to write
// needs an existing parent folder. For D:/out/a.xlsx, it needs write permission on a.xlsx if that
// file exists, otherwise on D:/out.
QString fileRefusal(const QFileInfo &fi, TPathUse use, const QString &what)
{
    const QString path = shown(fi.filePath());
    if (fi.isDir())
        return QStringLiteral("%1 是一个文件夹, 不是文件.\r\n请选择%2.").arg(path, what);
    if (use == TPathUse::ReadFile) {
        if (!fi.exists())
            return QStringLiteral("文件 %1 不存在.\r\n请重新选择%2.").arg(path, what);
        if (!fi.isReadable())
            return QStringLiteral("没有读取文件 %1 的权限.\r\n请选择%2.").arg(path, what);
        return QString();
    }
    const QFileInfo folder(fi.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("文件夹 %1 不存在.\r\n请为%2选择一个已有的文件夹.")
            .arg(shown(folder.filePath()), what);
    if (fi.exists() ? !fi.isWritable() : !folder.isWritable())
        return QStringLiteral("没有写入 %1 的权限.\r\n请为%2选择别的位置.").arg(path, what);
    return QString();
}

} // namespace

QString ChosenPathRefusal(const QString &path, TPathUse use, const QString &what)
{
    if (path.trimmed().isEmpty())
        return QStringLiteral("请先选择%1.").arg(what);
    const QString live = LiveDatabaseRefusal(path);
    if (!live.isEmpty())
        return live;
    return fileRefusal(QFileInfo(path), use, what);
}
