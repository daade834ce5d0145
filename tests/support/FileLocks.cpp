/*
 * Answers, for the tests, which processes hold locks on a file and which file a path names.
 * heldLockPids matches /proc/locks lines against the device and inode that stat reports for the
 * file, and holdsLock and holdsDatabaseLocks build on it. writeLockBlocker forks a child that asks
 * for the lock and reads the child's answer back over a pipe.
 */
#include "tests/support/FileLocks.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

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
        // Lines too short to carry an id, and waiting requests marked "->", are skipped, so only
        // held locks count.
        if (words.size() < 6 || words.at(1) == "->")
            continue;
        const QList<QByteArray> id = words.at(5).split(':');
        if (id.size() != 3)
            continue;
        bool okMajor = false, okMinor = false, okInode = false, okPid = false;
        // Major and minor are hex, so "fe:00" reads as 254 and 0 before it is compared with the
        // stat device.
        const unsigned devMajor = id.at(0).toUInt(&okMajor, 16);
        const unsigned devMinor = id.at(1).toUInt(&okMinor, 16);
        const qulonglong inode = id.at(2).toULongLong(&okInode);
        const qint64 pid = words.at(4).toLongLong(&okPid);
        // A process holding several locks on the file is listed once.
        if (okMajor && okMinor && okInode && okPid && devMajor == major(st.st_dev) &&
            devMinor == minor(st.st_dev) && inode == qulonglong(st.st_ino) && !pids.contains(pid))
            pids << pid;
    }
    return pids;
}

QString fileIdentity(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2:%3")
        .arg(major(st.st_dev))
        .arg(minor(st.st_dev))
        .arg(qulonglong(st.st_ino));
}

bool holdsLock(qint64 pid, const QString &path)
{
    return heldLockPids(path).contains(pid);
}

bool holdsDatabaseLocks(qint64 pid, const QString &databasePath)
{
    // Both must be held; the -shm is checked under its own path.
    return holdsLock(pid, databasePath) && holdsLock(pid, databasePath + QStringLiteral("-shm"));
}

qint64 writeLockBlocker(const QString &path)
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe in the child of a process with threads.
        ::close(channel[0]);
        long long blocker = -1;
        const int fd = ::open(name.constData(), O_RDONLY);
        if (fd >= 0) {
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            // F_GETLK ignores the asking process's own locks, so asking from a child also reports
            // the test process's locks; the zeroed lock covers the whole file.
            if (::fcntl(fd, F_GETLK, &lock) == 0)
                blocker = lock.l_type == F_UNLCK ? 0 : lock.l_pid;
        }
        [[maybe_unused]] const ssize_t n = ::write(channel[1], &blocker, sizeof blocker);
        ::_exit(0);
    }
    ::close(channel[1]);
    long long blocker = -1;
    // The parent closed its write end, so a child that ends without writing gives a short read and
    // -1.
    if (child < 0 || ::read(channel[0], &blocker, sizeof blocker) != sizeof blocker)
        blocker = -1;
    ::close(channel[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return blocker;
}

} // namespace zdtest
