#include "tests/support/FileLocks.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace zdtest {

QList<qint64> heldLockPids(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), &st) != 0)
        return {};
    // "1: POSIX  ADVISORY  READ 1234 fe:00:10952827 128 128"; a waiter has "->" after the
    // number. The device is major:minor in hex, the inode in decimal.
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<qint64> pids;
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 6 || words.at(1) == "->")
            continue;
        const QList<QByteArray> id = words.at(5).split(':');
        if (id.size() != 3)
            continue;
        bool okMajor = false, okMinor = false, okInode = false, okPid = false;
        const unsigned devMajor = id.at(0).toUInt(&okMajor, 16);
        const unsigned devMinor = id.at(1).toUInt(&okMinor, 16);
        const qulonglong inode = id.at(2).toULongLong(&okInode);
        const qint64 pid = words.at(4).toLongLong(&okPid);
        if (okMajor && okMinor && okInode && okPid && devMajor == major(st.st_dev) &&
            devMinor == minor(st.st_dev) && inode == qulonglong(st.st_ino) && !pids.contains(pid))
            pids << pid;
    }
    return pids;
}

bool holdsLock(qint64 pid, const QString &path)
{
    return heldLockPids(path).contains(pid);
}

} // namespace zdtest
