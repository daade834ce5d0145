#include "core/Database.h"

#include "core/AppPaths.h"
#include "core/ConnectOrConfigure.h"
#include "core/Errors.h"
#include "core/InputCheck.h"
#include "core/MessageGuard.h"
#include "core/Messages.h"
#include "core/Refusals.h"
#include "core/ServerConnectFailure.h"
#include "core/SqlParams.h"
#include "core/schema/SchemaInstaller.h"
#include "core/schema/SchemaSteps.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <cmath>
#include <optional>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QAtomicInt g_connectionCounter;
const int kMaxCachedStatements = 200;

QString driverText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

// A wait for another program's lock that ran out: SQLite's busy and locked codes (an
// extended code keeps them in its low byte), PostgreSQL's lock_not_available.
bool lockTimedOut(const SqlDialect &dialect, const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    if (dialect.isPostgres())
        return code == QLatin1String("55P03");
    bool ok = false;
    const int n = code.toInt(&ok) & 0xff;
    return ok && (n == 5 || n == 6);
}

// A row that would have repeated a primary or unique key: PostgreSQL's unique_violation,
// SQLite's extended codes of a unique and of a primary key constraint.
bool duplicateKey(const SqlDialect &dialect, const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    if (dialect.isPostgres())
        return code == QLatin1String("23505");
    return code == QLatin1String("2067") || code == QLatin1String("1555");
}

// A row that another row still refers to: PostgreSQL's foreign_key_violation, SQLite's
// extended code of a foreign key constraint.
bool referenceViolated(const SqlDialect &dialect, const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    if (dialect.isPostgres())
        return code == QLatin1String("23503");
    return code == QLatin1String("787");
}

// The server's text of a refused statement without PostgreSQL's quote of the statement's
// line ("LINE 1: ..." with a caret under it): the whole statement follows the text, and a
// clerk would read it twice.
QString serverMessage(const SqlDialect &dialect, const QString &text)
{
    if (!dialect.isPostgres())
        return text;
    static const QRegularExpression quote(QStringLiteral("^LINE \\d+: "));
    static const QRegularExpression caret(QStringLiteral("^\\s*\\^\\s*$"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList kept;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!quote.match(lines.at(i)).hasMatch()) {
            kept << lines.at(i);
            continue;
        }
        if (i + 1 < lines.size() && caret.match(lines.at(i + 1)).hasMatch())
            ++i;
    }
    return kept.join(QLatin1Char('\n')).trimmed();
}

[[noreturn]] void raiseError(const SqlDialect &dialect, const QSqlError &e, const QString &sql)
{
    if (lockTimedOut(dialect, e))
        throw ELockWaitExpired(QStringLiteral("另一个用户正在使用数据库,等待超时.\r\n"
                                              "本次没有保存任何内容,请稍后再试."));
    // Two programs storing the same key at once (or a number typed twice): nothing of it
    // is stored, and the clerk is told so in words rather than in the driver's.
    if (duplicateKey(dialect, e))
        throw ERefused(
            QStringLiteral("要保存的记录与已有的记录编号相同(可能另一个用户刚刚同时保存了),"
                           "本次没有保存任何内容.\r\n请刷新后再试一次."));
    const QString message = serverMessage(dialect, driverText(e)) + QStringLiteral("\r\n") + sql;
    if (referenceViolated(dialect, e))
        throw EReferenced(message);
    throw EDatabaseError(message);
}

// What the first bytes of an SQLite file (read before any connection opened it) say against
// it: no database at all, or (with `length`) a copy cut short (the header keeps the length
// of the whole, `size` is the file system's). Empty for a sound header, and for an empty
// file, which SQLite makes a new database of. The length says nothing while a journal is
// to be applied: a checkpoint or a write that a crash broke off writes the first page
// before it lengthens the file.
QString headerDamage(const QByteArray &h, qint64 size, bool length)
{
    if (h.isEmpty())
        return QString();
    if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return QStringLiteral("不是数据库文件, 或者已经损坏.");
    auto number = [&h](int at, int bytes) {
        quint32 n = 0;
        for (int i = 0; i < bytes; ++i)
            n = (n << 8) | quint8(h.at(at + i));
        return n;
    };
    if (!length)
        return QString();
    const quint32 pageSize = number(16, 2) == 1 ? 65536 : number(16, 2);
    const quint32 pages = number(28, 4);
    // The page count is only kept up to date when both change counters agree.
    if (pages == 0 || number(24, 4) != number(92, 4))
        return QString();
    if (size < qint64(pages) * pageSize)
        return QStringLiteral("比它应有的长度短, 已经损坏 (可能没有复制完整).");
    return QString();
}

int sqliteCode(const QSqlError &e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok) & 0xff;
    return ok ? code : -1;
}

// A read the engine stopped because another program had the file in hand at that moment (a
// lock waited for in vain, its log's index being written): nothing said of the file.
bool inUseMeanwhile(const QSqlError &e)
{
    const int code = sqliteCode(e);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_PROTOCOL;
}

// A read the engine stopped on what it found in the file.
bool foundDamaged(const QSqlError &e)
{
    const int code = sqliteCode(e);
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Why the SQLite file open on the connection cannot be used, in the clerk's words (the
// engine's findings name pages and codes that say nothing to a clerk); empty when it reads
// as a sound database. Only reads, and only through the connection: `header` holds the
// first bytes read before it opened the file (none when another connection of the process
// had it open and so had read it). A read that fails leaves its error in `unread`; one that
// failed for another program's lock names no reason (the caller looks again).
QString sqliteDamage(QSqlDatabase &db, const std::optional<QByteArray> &header, const QString &file,
                     QSqlError *unread)
{
    if (header) {
        const QString damage = headerDamage(*header, QFileInfo(file).size(), false);
        if (!damage.isEmpty())
            return damage;
    }
    QSqlQuery q(db);
    // The engine's first read also refuses a file shorter than its header says.
    if (!q.exec(QStringLiteral("select count(*) from sqlite_master"))) {
        *unread = q.lastError();
        if (inUseMeanwhile(*unread))
            return QString();
        const QString damage =
            header ? headerDamage(*header, QFileInfo(file).size(), true) : QString();
        if (!damage.isEmpty())
            return damage;
        if (foundDamaged(*unread))
            return QStringLiteral("不是数据库文件, 或者已经损坏 (读不出它的数据表目录).");
        return QStringLiteral("读不出它的数据表目录 (%1).").arg(driverText(*unread));
    }
    q.finish();
    // Every page read once: damage anywhere stops the open before a step or a save could
    // write into pages that cannot be read.
    const int most = 100;
    if (!q.exec(QStringLiteral("pragma quick_check(%1)").arg(most))) {
        *unread = q.lastError();
        if (inUseMeanwhile(*unread))
            return QString();
        if (foundDamaged(*unread))
            return QStringLiteral("已经损坏, 完整性检查不能把它读完.");
        return QStringLiteral("完整性检查没能把它读完 (%1).").arg(driverText(*unread));
    }
    QStringList findings;
    while (q.next())
        findings << q.value(0).toString();
    if (findings == QStringList{QStringLiteral("ok")})
        return QString();
    return QStringLiteral("已经损坏, 完整性检查发现了%1处错误.")
        .arg(findings.size() < most ? QStringLiteral(" %1 ").arg(findings.size())
                                    : QStringLiteral(" %1 多").arg(most));
}

using TFileKey = QPair<quint64, quint64>; // device, inode

QMutex &openFilesMutex()
{
    static QMutex mutex;
    return mutex;
}

// The SQLite files that connections of this process have open, with how many have each.
QHash<TFileKey, int> &openFiles()
{
    static QHash<TFileKey, int> files;
    return files;
}

std::optional<TFileKey> fileKey(const QString &file)
{
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return std::nullopt;
    return TFileKey(st.st_dev, st.st_ino);
}

// Runs byHand, which opens the file outside the engine, unless a connection of the process
// has it open (false then); no connection of the process opens it meanwhile. On Linux,
// closing any handle of a file drops every POSIX lock the process holds on it: the engine's
// would go, and another program that ends would take itself for the file's last user and
// remove its -wal under the saves of this one.
bool unlessOpenHere(const QString &file, const std::function<void()> &byHand)
{
    QMutexLocker lock(&openFilesMutex());
    const std::optional<TFileKey> key = fileKey(file);
    if (key && openFiles().contains(*key))
        return false;
    byHand();
    return true;
}

// The first bytes of a file: what the engine reads of its header.
QByteArray firstBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(100) : QByteArray();
}

const char *const kJournals[] = {"-wal", "-journal"};

// Which file is at the name and at its journals', with its size and time of change to the
// nanosecond (a write within the same millisecond changes it too): unchanged over a copy, the
// copy is whole.
QList<qint64> fileStamps(const QString &file)
{
    QList<qint64> stamps;
    for (const QString &name :
         {file, file + QLatin1String(kJournals[0]), file + QLatin1String(kJournals[1])}) {
        struct stat st;
        if (::stat(QFile::encodeName(name).constData(), &st) != 0)
            stamps << -1 << -1 << -1 << -1;
        else
            stamps << qint64(st.st_ino) << qint64(st.st_size) << qint64(st.st_mtim.tv_sec)
                   << qint64(st.st_mtim.tv_nsec);
    }
    return stamps;
}

// Whether another program holds a lock on the file or on its -shm, as the engine asks before
// it takes a journal for one a crash left: a program holds one on each while it has the file
// open in WAL mode, and one on the file while it writes a rollback journal. Opens them by
// hand: only where no connection of the process has the file open.
bool heldByAProgram(const QString &file)
{
    for (const QString &name : {file, file + QStringLiteral("-shm")}) {
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        ::close(fd);
        if (held)
            return true;
    }
    return false;
}

// The bytes of one file into a new file of the program's own permissions (a read-only
// source makes no read-only copy).
bool copyBytes(const QString &from, const QString &to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (out.write(chunk) != chunk.size())
            return false;
    return in.error() == QFileDevice::NoError && out.flush() && out.size() == in.size();
}

QString notWritableText(const QString &file, bool folder)
{
    const QString path = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    if (folder)
        return QStringLiteral(
                   "数据库文件 %1 所在的文件夹不能写入,程序不能使用它.\r\n"
                   "程序没有改动这个文件. 请给该文件夹写入的权限,或者选择别的数据库文件.")
            .arg(path);
    return QStringLiteral("数据库文件 %1 是只读的,程序不能向它保存任何内容,所以没有使用它.\r\n"
                          "程序没有改动这个文件. 请给该文件写入的权限(去掉只读属性),"
                          "或者选择别的数据库文件.")
        .arg(path);
}

QString nativePath(const QString &file)
{
    return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
}

// How an existing SQLite file is read before anything may write it.
enum class TLookKind {
    // A read-only connection: a file without a write-ahead log. A journal left to roll back
    // stops it before it reads (the engine would have to write the file).
    ReadOnly,
    // A read-only connection that leaves the -shm as it is: a file with its -wal. Beside a
    // program that has it open it reads under that program's locks; a -wal left by a crash
    // it reads into memory.
    ReadOnlyShm,
    // A connection that only reads: a file in WAL mode that no program has open (no -wal).
    // It makes the -wal and -shm as any connection does, and the last to close removes them.
    // Also a file that another connection of the process has open: read beside it.
    ReadWrite,
    // A copy of what a crash left that the engine must recover first, made once.
    Copy
};

struct TLookPlace
{
    TLookKind kind = TLookKind::ReadOnly;
    QString name;    // the database name to open; empty when the copy was overtaken
    QString options; // connect options beside the busy wait
    QString file;    // the file that is read
    // Its first bytes, read before any connection of the process opened it; none when one
    // has it open (which read them).
    std::optional<QByteArray> header;
    std::shared_ptr<QTemporaryDir> dir;
};

TLookKind lookKind(const QString &file, const QByteArray &h)
{
    const bool wal = h.size() == 100 && h.at(18) == 2 && h.at(19) == 2;
    if (!wal)
        return TLookKind::ReadOnly;
    if (QFileInfo::exists(file + QLatin1String(kJournals[0])))
        return QFileInfo::exists(file + QStringLiteral("-shm")) ? TLookKind::ReadOnlyShm
                                                                : TLookKind::Copy;
    if (QFileInfo(file + QLatin1String(kJournals[1])).size() > 0)
        return TLookKind::Copy;
    const QFileInfo info(file);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable() ? TLookKind::ReadWrite
                                                                            : TLookKind::Copy;
}

QString readOnlyUri(const QString &file, bool keepShm)
{
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           (keepShm ? QStringLiteral("?readonly_shm=1") : QString());
}

// Said of a file that only a copy could be read of, and no program held: one that a crash
// left with its journal (or log), or one the program may not write.
QString noRoomText(const QString &file)
{
    qint64 bytes = 0;
    bool journal = false;
    for (const QString &name :
         {file, file + QLatin1String(kJournals[0]), file + QLatin1String(kJournals[1])}) {
        const QFileInfo info(name);
        bytes += info.size();
        journal = journal || (name != file && info.exists());
    }
    const QString why =
        journal ? QStringLiteral("上次没有正常关闭 (旁边留有没有完成的日志文件, 没有程序在使用它)")
                : QStringLiteral("是只读的");
    return QStringLiteral("数据库文件 %1 %2, "
                          "要先在它的副本上检查, 但临时文件夹 %3 和它所在的文件夹都放不下这个副本 "
                          "(大约 %4 MB).\r\n程序没有向它写入任何内容, 文件没有任何改变. "
                          "请在数据库文件所在的磁盘上腾出空间后再试.")
        .arg(nativePath(file), why, QDir::toNativeSeparators(QDir::tempPath()))
        .arg((bytes >> 20) + 1);
}

// A copy of the file and its journals, in the temporary folder or, when that has no room,
// in a folder of its own beside the file.
TLookPlace copyToLookAt(const QString &file)
{
    TLookPlace place;
    place.kind = TLookKind::Copy;
    const QString folder = QFileInfo(file).absolutePath();
    for (const QString &pattern : {QDir::tempPath() + QStringLiteral("/zdlook-XXXXXX"),
                                   folder + QStringLiteral("/.zdlook-XXXXXX")}) {
        auto dir = std::make_shared<QTemporaryDir>(pattern);
        if (!dir->isValid())
            continue;
        const QString copy = dir->filePath(QStringLiteral("look.db"));
        const QList<qint64> before = fileStamps(file);
        bool copied = copyBytes(file, copy);
        for (const char *journal : kJournals)
            if (copied && QFile::exists(file + QLatin1String(journal)))
                copied = copyBytes(file + QLatin1String(journal), copy + QLatin1String(journal));
        if (fileStamps(file) != before)
            return place; // another program has it open now: looked at in place
        if (copied) {
            place.name = place.file = copy;
            place.header = firstBytes(copy);
            place.dir = dir;
            return place;
        }
    }
    throw EDatabaseError(noRoomText(file));
}

// Where and how to look at a file that no connection of the process has open, read by hand.
// No name: looked at again in a moment, as a copy that another program overtook. A copy is
// made only of what no program holds; while one does, its journals are those of its open or
// close under way, not what a crash left.
TLookPlace lookPlaceByHand(const QString &file, bool copy)
{
    const QByteArray header = copy ? QByteArray() : firstBytes(file);
    const TLookKind kind = copy ? TLookKind::Copy : lookKind(file, header);
    if (kind == TLookKind::Copy)
        return heldByAProgram(file) ? TLookPlace() : copyToLookAt(file);
    TLookPlace place;
    place.kind = kind;
    place.file = file;
    place.header = header;
    if (kind == TLookKind::ReadWrite) {
        place.name = file;
        return place;
    }
    place.name = readOnlyUri(file, kind == TLookKind::ReadOnlyShm);
    place.options = QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
    return place;
}

TLookPlace lookPlace(const QString &file, bool copy)
{
    TLookPlace place;
    if (unlessOpenHere(file, [&] { place = lookPlaceByHand(file, copy); }))
        return place;
    // Opened, recovered and checked by that connection: read in place beside it.
    place.kind = TLookKind::ReadWrite;
    place.name = place.file = file;
    return place;
}

// A read in place that the engine could only make by writing: a journal to roll back, a
// -wal without its -shm.
bool needsCopy(const TLookPlace &place, const QSqlError &e)
{
    if (place.kind == TLookKind::Copy)
        return false;
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == SQLITE_READONLY || code == SQLITE_CANTOPEN);
}

// How long a look waits for a moment in which other programs leave the file alone: as long
// as the engine waits for another program's lock.
const int kBusyWaitMs = 30000;
const QString kBusyWait = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyWaitMs);

// The engine's own pauses between two tries of a lock, in ms; the last repeats.
const int kPauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};

// Said when the wait ran out: of a file that changed meanwhile, or of one another program
// held as it was.
QString stillChangingText(const QString &file, bool changed)
{
    const QString seen =
        changed ? QStringLiteral("正在被其他程序连续写入: 程序等了 %1 秒, 其间每次读它"
                                 "都有其他程序正在改动它, 没能把它完整地读一遍.")
                : QStringLiteral("正被其他程序占用: 程序等了 %1 秒, 其间它一直不让别的程序读它.");
    return QStringLiteral("数据库文件 %1 ").arg(nativePath(file)) + seen.arg(kBusyWaitMs / 1000) +
           QStringLiteral("\r\n程序没有向它写入任何内容. 请等其他程序用完后再试.");
}

// What one look at the file came to.
enum class TLookResult {
    Read,
    // Only a copy can be read without writing it (a journal to roll back, a -wal without its
    // -shm): the copy is called for.
    OnlyACopy,
    // Another program had it in hand just then.
    InUse
};

// Looks at the file until look has read it. While other programs change it (a copy they
// overtook, their journals between an open and a close, a lock they held) it is looked at
// again after a pause, as the engine waits for a lock, and as long.
void lookAtSQLiteFile(const QString &file,
                      const std::function<TLookResult(const TLookPlace &)> &look)
{
    QElapsedTimer waited;
    waited.start();
    const QList<qint64> first = fileStamps(file);
    bool copy = false;
    for (int round = 0;; ++round) {
        const TLookPlace place = lookPlace(file, copy);
        copy = false;
        if (!place.name.isEmpty()) {
            const TLookResult result = look(place);
            if (result == TLookResult::Read)
                return;
            // Made at once, or not at all while a program holds the file.
            if (result == TLookResult::OnlyACopy && place.kind != TLookKind::Copy) {
                copy = true;
                continue;
            }
        }
        if (waited.elapsed() >= kBusyWaitMs)
            throw EDatabaseError(stillChangingText(file, fileStamps(file) != first));
        QThread::msleep(kPauses[std::min<size_t>(round, std::size(kPauses) - 1)]);
    }
}

} // namespace

// Marks an SQLite file open in the process while it lives: made before a connection opens
// it (or, for a file the open makes, right after), kept until it is closed.
class TOpenFileMark
{
public:
    explicit TOpenFileMark(const QString &file)
    {
        QMutexLocker lock(&openFilesMutex());
        m_key = fileKey(file);
        if (m_key)
            ++openFiles()[*m_key];
    }
    ~TOpenFileMark()
    {
        QMutexLocker lock(&openFilesMutex());
        if (m_key && --openFiles()[*m_key] <= 0)
            openFiles().remove(*m_key);
    }
    TOpenFileMark(const TOpenFileMark &) = delete;
    TOpenFileMark &operator=(const TOpenFileMark &) = delete;
    bool marked() const { return m_key.has_value(); }

private:
    std::optional<TFileKey> m_key;
};

QString RefusedDatabaseText(const QString &connectionText, const QString &reason)
{
    const QString file = SQLiteFileOf(connectionText);
    QString what, noun;
    if (!file.isEmpty()) {
        what = QStringLiteral("数据库文件 %1")
                   .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
        noun = QStringLiteral("文件");
    } else {
        const auto items = ParseConnectionString(connectionText);
        what = QStringLiteral("服务器 %1 上的数据库 %2")
                   .arg(items.value(QStringLiteral("data source")),
                        items.value(QStringLiteral("initial catalog")));
        noun = QStringLiteral("数据库");
    }
    return what + QLatin1Char(' ') + reason +
           QStringLiteral("\r\n程序没有向它写入任何内容, %1没有任何改变.\r\n"
                          "可以用备份恢复: 在连接设置中另选一个数据库(例如最近一个备份文件的副本), "
                          "以 sa 登录后在\"备份设置与恢复\"中恢复.")
               .arg(noun);
}

QString SQLiteReadOnlyReason(const QString &file)
{
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    // The program's own folder as the program judges it everywhere else.
    const bool folderWritable = folder == QFileInfo(AppPaths::ProgramFilePath()).absolutePath()
                                    ? AppPaths::ProgramFolderWritable()
                                    : QFileInfo(folder).isWritable();
    // A file the program may not read is no read-only one: told first, as nothing else of
    // it can be seen.
    if (info.exists() && !info.isReadable())
        return QStringLiteral("数据库文件 %1 不能读取: 程序没有读取它的权限, 所以没有使用它.\r\n"
                              "程序没有改动这个文件. 请给该文件读取和写入的权限, "
                              "或者选择别的数据库文件.")
            .arg(nativePath(file));
    if (!folderWritable)
        return notWritableText(file, true);
    if (info.exists() && !info.isWritable())
        return notWritableText(file, false);
    return QString();
}

bool ReadSQLiteFile(const QString &file, const std::function<bool(QSqlDatabase &)> &read)
{
    // Never made by looking for it.
    if (!QFileInfo(file).isFile())
        return false;
    const QString name = QStringLiteral("zdread%1").arg(g_connectionCounter.fetchAndAddRelaxed(1));
    bool result = false;
    lookAtSQLiteFile(file, [&](const TLookPlace &place) {
        TLookResult looked = TLookResult::Read;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setConnectOptions(kBusyWait + place.options);
            db.setDatabaseName(place.name);
            const TOpenFileMark mark(place.file);
            if (db.open()) {
                QSqlQuery probe(db);
                if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) {
                    if (needsCopy(place, probe.lastError()))
                        looked = TLookResult::OnlyACopy;
                    else if (inUseMeanwhile(probe.lastError()))
                        looked = TLookResult::InUse;
                }
                probe.finish();
                if (looked == TLookResult::Read)
                    result = read(db);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return looked;
    });
    return result;
}

TDBParameter DBParam(const QString &name, const QVariant &value)
{
    return {name, value};
}
TxDBParameter xDBParam(const QString &name, const QByteArray &data)
{
    return {name, data};
}

TDBParameter RefParam(const QString &name, const QVariant &id)
{
    bool ok = false;
    const int value = id.isNull() ? 0 : id.toInt(&ok);
    if (!ok || value <= 0)
        return {name, QVariant()};
    return {name, value};
}

QHash<QString, QString> ParseConnectionString(const QString &text)
{
    QHash<QString, QString> items;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const int eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        int j = eq + 1;
        while (j < n && text.at(j) == QLatin1Char(' '))
            ++j;
        QString value;
        if (j < n && text.at(j) == QLatin1Char('"')) {
            ++j;
            while (j < n) {
                if (text.at(j) == QLatin1Char('"')) {
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text.at(j++);
            }
            const int semi = text.indexOf(QLatin1Char(';'), j);
            i = semi < 0 ? n : semi + 1;
        } else {
            const int semi = text.indexOf(QLatin1Char(';'), eq + 1);
            value = text.mid(eq + 1, (semi < 0 ? n : semi) - eq - 1);
            i = semi < 0 ? n : semi + 1;
        }
        if (!key.isEmpty() && !items.contains(key))
            items.insert(key, value);
    }
    return items;
}

QString PostgresConnectionText(const QString &user, const QString &password,
                               const QString &database, const QString &server, const QString &port,
                               const QString &workstation)
{
    QString s =
        QStringLiteral("Provider=PostgreSQL;Persist Security Info=False;User ID=%1;"
                       "Password=%2;Initial Catalog=%3;Data Source=%4")
            .arg(ConnValue(user), ConnValue(password), ConnValue(database), ConnValue(server));
    if (!port.isEmpty())
        s += QStringLiteral(";Port=") + ConnValue(port);
    if (!workstation.isEmpty())
        s += QStringLiteral(";Workstation ID=") + workstation;
    return s;
}

QString SQLiteConnectionText(const QString &path, bool persistSecurityInfo)
{
    QString s = QStringLiteral("Provider=SQLite;Data Source=%1").arg(ConnValue(path));
    if (persistSecurityInfo)
        s += QStringLiteral(";Persist Security Info=True");
    return s;
}

QString SQLiteFileOf(const QString &connectionText)
{
    const auto items = ParseConnectionString(connectionText);
    if (items.value(QStringLiteral("provider"))
            .compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) != 0)
        return QString();
    return items.value(QStringLiteral("data source"));
}

QString ConnValue(const QString &value)
{
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) &&
        !value.startsWith(QLatin1Char(' ')) && !value.endsWith(QLatin1Char(' ')))
        return value;
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

TDatabase::TDatabase()
    : m_name(QStringLiteral("zd%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

TDatabase::~TDatabase()
{
    closeDb();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

void TDatabase::closeDb()
{
    m_cache.clear();
    if (m_transLevel > 0)
        --OpenTransactionCount();
    m_transLevel = 0;
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
    m_openFile.reset();
}

bool TDatabase::Connect(const QString &connectionString, TSchema schema)
{
    try {
        Open(connectionString, schema);
        return true;
    } catch (const EDatabaseError &e) {
        ShowConnectFailed(e.message());
        return false;
    }
}

void ShowConnectFailed(const QString &reason)
{
    ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(reason));
}

void TDatabase::Open(const QString &connectionString, TSchema schema)
{
    closeDb();
    m_connStr = connectionString;
    m_schema = schema;
    const auto items = ParseConnectionString(connectionString);
    const QString provider = items.value(QStringLiteral("provider"));
    if (provider.compare(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive) == 0)
        m_dialect = SqlDialect(SqlEngine::PostgreSQL);
    else if (provider.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0)
        m_dialect = SqlDialect(SqlEngine::SQLite);
    else
        throw EDatabaseError(QStringLiteral("未知的数据库提供者: %1").arg(provider));

    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    m_db = QSqlDatabase::addDatabase(m_dialect.driverName(), m_name);
    if (!m_db.isValid())
        throw EDatabaseError(QStringLiteral("数据库驱动 %1 不可用").arg(m_dialect.driverName()));

    const QString source = items.value(QStringLiteral("data source"));
    if (m_dialect.isSQLite()) {
        if (source.isEmpty())
            throw EDatabaseError(QStringLiteral("没有指定数据库文件"));
        const QString readOnly = SQLiteReadOnlyReason(source);
        if (!readOnly.isEmpty())
            throw EDatabaseError(readOnly);
        // A missing file is made by the open.
        if (QFileInfo(source).isFile())
            lookBeforeWriting(source);
        m_db.setConnectOptions(kBusyWait);
    } else {
        m_db.setHostName(source);
        bool ok = false;
        const int port = items.value(QStringLiteral("port")).toInt(&ok);
        m_db.setPort(ok ? port : 5432);
        m_db.setDatabaseName(items.value(QStringLiteral("initial catalog")));
        m_db.setUserName(items.value(QStringLiteral("user id")));
        m_db.setPassword(items.value(QStringLiteral("password")));
        // No JIT: compiling a large report's statement costs more than it saves on the rows
        // a window reads, and only the statements the planner thinks large pay it.
        m_db.setConnectOptions(QStringLiteral("connect_timeout=120;options='-c "
                                              "statement_timeout=300000 -c DateStyle=ISO -c "
                                              "jit=off'"));
    }
    // A file looked at in place by a connection that only read is open already.
    if (!Connected())
        openDb(m_dialect.isSQLite() ? source : m_db.databaseName(),
               m_dialect.isSQLite() ? source : QString());
    try {
        if (m_dialect.isSQLite())
            registerFunctions();
        else if (m_schema != TSchema::AsIs)
            CheckSchemaVersion(*this);
        if (m_dialect.isSQLite())
            setPragmas();
        // A database of an earlier build gets today's shape before anything reads it.
        if (m_schema != TSchema::AsIs)
            UpgradeSchema(*this);
    } catch (...) {
        // A failed open leaves no open connection behind.
        closeDb();
        throw;
    }
}

void TDatabase::openDb(const QString &name, const QString &file)
{
    m_db.setDatabaseName(name);
    if (!file.isEmpty())
        m_openFile = std::make_unique<TOpenFileMark>(file);
    if (m_db.open()) {
        if (m_openFile && !m_openFile->marked())
            m_openFile = std::make_unique<TOpenFileMark>(file); // made by the open
        return;
    }
    m_openFile.reset();
    // A file is named as the clerk chose it, also when its copy is being looked at.
    const QString msg = m_dialect.isSQLite()
                            ? QStringLiteral("数据库文件 %1 不能打开, 程序没有改动它.")
                                  .arg(nativePath(SQLiteFileOf(m_connStr)))
                            : ServerConnectFailureText(driverText(m_db.lastError()),
                                                       {m_db.hostName(), m_db.port(),
                                                        m_db.databaseName(), m_db.userName()});
    m_db.close();
    throw EDatabaseError(msg);
}

void TDatabase::lookBeforeWriting(const QString &file)
{
    // Everything that decides whether the file may be used is read before anything may
    // write it, in one read transaction: other programs may go on writing meanwhile. A
    // refused file and its journals stay as they were, byte for byte.
    lookAtSQLiteFile(file, [this](const TLookPlace &place) {
        m_db.setConnectOptions(kBusyWait + place.options);
        openDb(place.name, place.file);
        try {
            rawExec(QStringLiteral("begin"));
            QSqlError unread;
            const QString damage = sqliteDamage(m_db, place.header, place.file, &unread);
            if (needsCopy(place, unread) || inUseMeanwhile(unread)) {
                closeDb();
                return needsCopy(place, unread) ? TLookResult::OnlyACopy : TLookResult::InUse;
            }
            if (!damage.isEmpty())
                throw EDatabaseError(RefusedDatabaseText(m_connStr, damage));
            if (m_schema == TSchema::Program && !HasSchema(*this))
                throw EDatabaseError(RefusedDatabaseText(
                    m_connStr, QStringLiteral("不是本程序的数据库, 或者已经损坏.")));
            if (m_schema != TSchema::AsIs)
                CheckSchemaVersion(*this);
            rawExec(QStringLiteral("commit"));
        } catch (...) {
            closeDb();
            throw;
        }
        // A connection that may write goes on as the program's own.
        if (place.kind != TLookKind::ReadWrite)
            closeDb();
        return TLookResult::Read;
    });
}

namespace {

// SQLite's own round(cast(x as numeric), n) on a connection of our own: rounding reads no
// table, so any connection of the same library gives the same result.
class TEngineRound
{
public:
    TEngineRound()
    {
        if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_prepare_v2(m_db, "select round(cast(?1 as numeric), ?2)", -1, &m_stmt, nullptr);
    }
    ~TEngineRound()
    {
        sqlite3_finalize(m_stmt);
        sqlite3_close(m_db);
    }
    TEngineRound(const TEngineRound &) = delete;
    TEngineRound &operator=(const TEngineRound &) = delete;

    void round(sqlite3_context *ctx, sqlite3_value *x, sqlite3_value *n)
    {
        if (!m_stmt) {
            sqlite3_result_error(ctx, "zdround: no rounding statement", -1);
            return;
        }
        sqlite3_bind_value(m_stmt, 1, x);
        sqlite3_bind_value(m_stmt, 2, n);
        if (sqlite3_step(m_stmt) == SQLITE_ROW)
            sqlite3_result_value(ctx, sqlite3_column_value(m_stmt, 0));
        else
            sqlite3_result_error(ctx, sqlite3_errmsg(m_db), -1);
        sqlite3_reset(m_stmt);
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

// zdround(x, n): the same double as round(cast(x as numeric), n), without its printing and
// parsing of decimals on the common value. SQLite rounds by printing x to n places (after
// adding half a unit plus 3e-16 of x) and parsing the text back, dividing its digits by
// 10^n in long double. With m = x*10^n below 1e14, every error in that (the product's own,
// the 3e-16, the long double digits) stays below 1e-15*|m| + 1e-16 of a unit; where m lies
// further than twice that from a half, the printed digits are those of the nearest integer
// r and the result is r/10^n divided the same way. Should the long double and the double
// division differ, it is a value on the edge of a double: the engine decides it, as it does
// every other value.
void zdRound(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const int type = sqlite3_value_type(argv[0]);
    if ((type == SQLITE_FLOAT || type == SQLITE_INTEGER) &&
        sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
        if (n >= 0 && n <= 8) {
            const double x = sqlite3_value_double(argv[0]);
            const double m = x * kPow10[n];
            const double r = std::nearbyint(m);
            if (std::fabs(m) < 1e14 && std::fabs(m - r) < 0.5 - 2e-14 * std::fabs(m) - 1e-9) {
                if (r == 0) {
                    // Printed as "-0.00" below zero, parsed back as -0; n = 0 goes
                    // through an integer and gives +0.
                    sqlite3_result_double(ctx, n > 0 && x < 0 ? -0.0 : 0.0);
                    return;
                }
                const double q =
                    double(static_cast<long double>(r) / static_cast<long double>(kPow10[n]));
                if (q == r / kPow10[n]) {
                    sqlite3_result_double(ctx, q);
                    return;
                }
            }
        }
    }
    thread_local TEngineRound engine;
    engine.round(ctx, argv[0], argv[1]);
}

} // namespace

void TDatabase::registerFunctions()
{
    // The dialect's rounding on SQLite.
    const QVariant handle = m_db.driver()->handle();
    sqlite3 *h = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                     ? *static_cast<sqlite3 *const *>(handle.constData())
                     : nullptr;
    if (!h || sqlite3_create_function_v2(h, "zdround", 2,
                                         SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                         nullptr, zdRound, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("无法在数据库连接上注册函数 zdround"));
}

void TDatabase::setPragmas()
{
    rawExec(QStringLiteral("pragma journal_mode=wal"));
    rawExec(QStringLiteral("pragma synchronous=normal"));
    rawExec(QStringLiteral("pragma foreign_keys=on"));
    // Pages read through a memory map instead of a read call each: the stock figures
    // look up the bill of every line they sum, all over the file.
    rawExec(QStringLiteral("pragma mmap_size=1073741824"));
    // A line written also writes its stock balance through a trigger, so each statement
    // keeps a statement journal: in memory, not a temporary file written a dozen times.
    rawExec(QStringLiteral("pragma temp_store=memory"));
}

bool TDatabase::Connected() const
{
    return m_db.isValid() && m_db.isOpen();
}

void TDatabase::SetConnected(bool connected)
{
    if (connected)
        ensureOpen();
    else
        closeDb();
}

void TDatabase::ensureOpen()
{
    if (Connected())
        return;
    if (m_connStr.isEmpty())
        throw EDatabaseError(QStringLiteral("数据库未连接"));
    Open(m_connStr, m_schema);
}

void TDatabase::ExecScript(const QString &sql)
{
    ensureOpen();
    rawExec(sql);
}

void TDatabase::rawExec(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        raiseError(m_dialect, q.lastError(), sql);
}

void TDatabase::fail(const QString &driverMessage, const QString &sql) const
{
    throw EDatabaseError(driverMessage + QStringLiteral("\r\n") + sql);
}

QSqlQuery &TDatabase::prepared(const QString &sql, QStringList *markers, QString *parsedSql)
{
    auto it = m_cache.find(sql);
    if (it == m_cache.end()) {
        if (m_cache.size() >= kMaxCachedStatements)
            m_cache.clear();
        auto p = std::make_shared<Prepared>();
        const ParsedStatement parsed = ParseNamedParameters(sql);
        p->query = QSqlQuery(m_db);
        p->query.setForwardOnly(true);
        if (!p->query.prepare(parsed.sql))
            raiseError(m_dialect, p->query.lastError(), sql);
        p->markers = parsed.markers;
        p->parsedSql = parsed.sql;
        it = m_cache.insert(sql, p);
    }
    *markers = it.value()->markers;
    *parsedSql = it.value()->parsedSql;
    return it.value()->query;
}

void TDatabase::bindAll(QSqlQuery &q, const QStringList &markers, const QString &sql,
                        const TDBParameters &params, const TxDBParameters &blobs)
{
    // Markers are lower case; names are matched without copies, as a save binds every line.
    auto marked = [&markers](const QString &name) {
        for (const QString &m : markers)
            if (m.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (const auto &p : params)
        if (!marked(p.name))
            fail(QStringLiteral("参数 %1 不在语句中").arg(p.name), sql);
    for (const auto &b : blobs)
        if (!marked(b.name))
            fail(QStringLiteral("参数 %1 不在语句中").arg(b.name), sql);
    for (int i = 0; i < markers.size(); ++i) {
        const QString &m = markers.at(i);
        // The last value given for a name counts.
        bool found = false;
        for (qsizetype k = blobs.size() - 1; k >= 0 && !found; --k) {
            const auto &b = blobs.at(k);
            if (b.name.compare(m, Qt::CaseInsensitive) == 0) {
                q.bindValue(i, b.data.isNull() ? QVariant(QMetaType(QMetaType::QByteArray))
                                               : QVariant(b.data));
                found = true;
            }
        }
        for (qsizetype k = params.size() - 1; k >= 0 && !found; --k)
            if (params.at(k).name.compare(m, Qt::CaseInsensitive) == 0) {
                q.bindValue(i, m_dialect.toDb(params.at(k).value));
                found = true;
            }
        if (!found)
            fail(QStringLiteral("参数 %1 没有值").arg(m), sql);
    }
}

int TDatabase::ExecSQL(const QString &sql, const TDBParameters &params, const TxDBParameters &blobs)
{
    ensureOpen();
    if (params.isEmpty() && blobs.isEmpty() && !sql.contains(QLatin1Char(':'))) {
        // Nothing to bind: run it as it stands (PostgreSQL cannot prepare DDL).
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            raiseError(m_dialect, q.lastError(), sql);
        return q.numRowsAffected();
    }
    QStringList markers;
    QString parsedSql;
    QSqlQuery &q = prepared(sql, &markers, &parsedSql);
    CheckInputValues(parsedSql, markers, params);
    bindAll(q, markers, sql, params, blobs);
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        raiseError(m_dialect, error, sql);
    }
    const int rows = q.numRowsAffected();
    q.finish();
    return rows;
}

void TDatabase::Execute(const QString &sql, const TDBParameters &params,
                        const TxDBParameters &blobs)
{
    ExecSQL(sql, params, blobs);
}

QSqlQuery TDatabase::OpenQuery(const QString &sql, const TDBParameters &params)
{
    ensureOpen();
    const ParsedStatement parsed = ParseNamedParameters(sql);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (parsed.markers.isEmpty() && params.isEmpty()) {
        if (!q.exec(sql))
            raiseError(m_dialect, q.lastError(), sql);
        return q;
    }
    CheckInputValues(parsed.sql, parsed.markers, params);
    if (!q.prepare(parsed.sql))
        raiseError(m_dialect, q.lastError(), sql);
    bindAll(q, parsed.markers, sql, params, {});
    if (!q.exec())
        raiseError(m_dialect, q.lastError(), sql);
    return q;
}

void TDatabase::ReadQuery(const QString &sql, const TDBParameters &params,
                          const std::function<void(QSqlQuery &)> &read)
{
    ensureOpen();
    QStringList markers;
    QString parsedSql;
    prepared(sql, &markers, &parsedSql);
    // Held here: a statement run inside read may empty the cache.
    const std::shared_ptr<Prepared> kept = m_cache.value(sql);
    if (kept->reading) {
        // The same read inside itself gets a query of its own.
        QSqlQuery q = OpenQuery(sql, params);
        read(q);
        return;
    }
    QSqlQuery &q = kept->query;
    CheckInputValues(parsedSql, markers, params);
    bindAll(q, markers, sql, params, {});
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        raiseError(m_dialect, error, sql);
    }
    struct Finish
    {
        Prepared &p;
        ~Finish()
        {
            p.query.finish();
            p.reading = false;
        }
    } finish{*kept};
    kept->reading = true;
    read(q);
}

QVariant TDatabase::FirstValue(const QString &sql, const TDBParameters &params)
{
    QVariant value;
    ReadQuery(sql, params, [&value](QSqlQuery &q) {
        if (q.next())
            value = q.value(0);
    });
    return value;
}

bool TDatabase::ExecIgnoringError(const QString &sql, const TDBParameters &params)
{
    if (m_transLevel == 0) {
        try {
            ExecSQL(sql, params);
            return true;
        } catch (const EDatabaseError &) {
            return false;
        }
    }
    BeginTrans();
    try {
        ExecSQL(sql, params);
        CommitTrans();
        return true;
    } catch (const EDatabaseError &) {
        RollbackTrans();
        return false;
    }
}

int TDatabase::BeginTrans()
{
    ensureOpen();
    if (m_transLevel == 0) {
        rawExec(m_dialect.beginStatement());
        ++OpenTransactionCount();
    } else
        rawExec(QStringLiteral("savepoint zd_sp%1").arg(m_transLevel));
    return ++m_transLevel;
}

void TDatabase::CommitTrans()
{
    if (m_transLevel <= 0)
        throw EDatabaseError(QStringLiteral("没有活动的事务"));
    if (m_transLevel == 1) {
        rawExec(QStringLiteral("commit"));
        --OpenTransactionCount();
    } else
        rawExec(QStringLiteral("release savepoint zd_sp%1").arg(m_transLevel - 1));
    --m_transLevel;
}

void TDatabase::RollbackTrans()
{
    if (m_transLevel <= 0)
        throw EDatabaseError(QStringLiteral("没有活动的事务"));
    const int level = m_transLevel--;
    ++m_rollbacks;
    if (level == 1) {
        --OpenTransactionCount();
        rawExec(QStringLiteral("rollback"));
    } else {
        rawExec(QStringLiteral("rollback to savepoint zd_sp%1").arg(level - 1));
        rawExec(QStringLiteral("release savepoint zd_sp%1").arg(level - 1));
    }
}

QString TDatabase::ConnProperty(const QString &item) const
{
    return ParseConnectionString(m_connStr).value(item.trimmed().toLower());
}

bool TDatabase::IsSqlServer() const
{
    // Only the file engine is "not a server", named in any case as when it is chosen.
    return Provider().compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) != 0;
}

QString TDatabase::DateLiteral(const QDate &date) const
{
    return QLatin1Char('\'') + SqlDialect::dateText(date) + QLatin1Char('\'');
}

QDateTime TDatabase::ServerNow()
{
    // Asked by every new document's number: kept prepared.
    const QVariant now = FirstValue(QStringLiteral("select ") + m_dialect.nowExpression(), {});
    if (!now.isValid())
        return QDateTime::currentDateTime();
    QDateTime dt = SqlDialect::parseDateTime(now);
    const QTime t = dt.time();
    dt.setTime(QTime(t.hour(), t.minute(), t.second()));
    return dt;
}

namespace {
TDatabase *g_override = nullptr;
}

TDatabase &AppDatabase()
{
    if (g_override)
        return *g_override;
    // Made on first use and closed by the application's own shut-down, while the SQL
    // drivers are still loaded; a plain static would be destroyed after them.
    static TDatabase *db = [] {
        auto *d = new TDatabase;
        if (QCoreApplication::instance())
            qAddPostRoutine([] { AppDatabase().SetConnected(false); });
        return d;
    }();
    return *db;
}

void SetAppDatabase(TDatabase *db)
{
    g_override = db;
}

void ShowDeleteRefused(const QString &driverMessage)
{
    ShowInfo(QStringLiteral(
                 "为了数据的完整性,现在不能删除该记录.\r\n因为至少有一个表已经关联到该记录,"
                 "除非先删除关联表中的记录.\r\n如果是清除演示数据,请选择菜单里相应的功能来操作. "
                 "以下是原文描述:\r\n\r\n") +
             driverMessage);
}

Transaction::Transaction(TDatabase &db) : m_db(db)
{
    m_db.BeginTrans();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.RollbackTrans();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    m_db.CommitTrans();
    m_done = true;
}
