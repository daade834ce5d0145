/*
 * Builds damaged and crashed SQLite files for the tests and reads back what lies on disk.
 * damageFile picks a kind by its row tag and works through writeNoise, onFile, leftAsCrashed and
 * walPages, and every failed step throws std::runtime_error, so a test stops where its file could
 * not be made. WithoutWriteRight takes write rights for its lifetime and gives them back in its
 * destructor, switching to the id kNobody while the process runs as root.
 */
#include "tests/support/DamagedFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <grp.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zdtest {

namespace {

void require(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// Runs statements on a plain connection of the test's own, closed afterwards; the first
// column of the last row read is returned.
QVariant onFile(const QString &path, const QStringList &statements)
{
    // A fresh name for each call keeps this connection apart from any other open on the same file.
    const QString name = QStringLiteral("zddamage_") + QUuid::createUuid().toString();
    QVariant last;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        require(db.open(), "cannot open the file to damage");
        QSqlQuery q(db);
        for (const QString &s : statements) {
            // A failing statement throws before the rest run; last is overwritten by every row
            // read, so only the final row-returning statement counts.
            require(q.exec(s), "a statement on the file to damage failed");
            while (q.next())
                last = q.value(0);
        }
        q.finish();
        db.close();
    }
    // Removed only after the block, once the QSqlDatabase handle is gone, so no handle outlives
    // its connection.
    QSqlDatabase::removeDatabase(name);
    return last;
}

} // namespace

void writeNoise(const QString &path, qint64 from, qint64 size)
{
    // A fixed seed gives the same bytes on each run, so a failure caused by the noise repeats
    // exactly.
    QRandomGenerator random(59);
    QByteArray noise(size, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random.bounded(256));
    QFile f(path);
    require(f.open(QIODevice::ReadWrite), "cannot write the file to damage");
    // Noise only overwrites: 4096 bytes from byte 4096 need a file of at least 8192 bytes, or this
    // throws.
    require(f.size() >= from + size, "the file to damage is too short");
    f.seek(from);
    f.write(noise);
}


QStringList damageKinds()
{
    return {QStringLiteral("noise over data pages"), QStringLiteral("noise over the version page"),
            QStringLiteral("cut in half"),           QStringLiteral("empty"),
            QStringLiteral("another program's"),     QStringLiteral("crashed, damaged elsewhere")};
}

void addDamageRows()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : damageKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void damageFile(const QString &path, const QString &kind)
{
    auto pageSize = [&path] {
        return onFile(path, {QStringLiteral("pragma page_size")}).toLongLong();
    };
    if (kind == QLatin1String("noise over data pages")) {
        // With 4096-byte pages this covers bytes 4096 to 12287, which are pages 2 and 3, sparing
        // the header page.
        writeNoise(path, pageSize(), 2 * pageSize());
    } else if (kind == QLatin1String("noise over the version page")) {
        const qint64 page =
            onFile(path, {QStringLiteral("select rootpage from sqlite_master where "
                                         "name='schemaversion'")})
                .toLongLong();
        // A missing table leaves a null value, read as 0, and page 1 holds the header, so only a
        // page above 1 qualifies; page n starts at byte (n - 1) * pageSize.
        require(page > 1, "no version table to damage");
        writeNoise(path, (page - 1) * pageSize(), pageSize());
    } else if (kind == QLatin1String("cut in half")) {
        QFile f(path);
        require(f.resize(f.size() / 2), "cannot cut the file");
    } else if (kind == QLatin1String("empty")) {
        QFile f(path);
        require(f.resize(0), "cannot empty the file");
    } else if (kind == QLatin1String("another program's")) {
        // Removed first, so that onFile creates a new database at the path rather than adding a
        // table to this program's one.
        require(QFile::remove(path), "cannot replace the file");
        onFile(path, {QStringLiteral("pragma journal_mode=wal"),
                      QStringLiteral("create table notes(Id integer primary key, Text text)"),
                      QStringLiteral("insert into notes(Text) values ('a'), ('b')")});
    } else if (kind == QLatin1String("crashed, damaged elsewhere")) {
        leftAsCrashed(path);
        const QList<qint64> held = walPages(path + QStringLiteral("-wal"));
        const qint64 size = pageSize();
        int damaged = 0;
        // Starting at page 2 spares the header; page * size <= file size keeps each damaged page
        // whole inside the file, and pages the -wal holds are skipped.
        for (qint64 page = 2; damaged < 2 && page * size <= QFileInfo(path).size(); ++page)
            if (!held.contains(page)) {
                writeNoise(path, (page - 1) * size, size);
                ++damaged;
            }
        require(damaged == 2, "no pages outside the -wal to damage");
    } else {
        throw std::runtime_error("unknown kind of damage");
    }
}

int crashNoteRows()
{
    return 5;
}

void leftAsCrashed(const QString &path)
{
    const QString name = QStringLiteral("zdcrash_") + QUuid::createUuid().toString();
    // The crashed state is copied aside, since closing the connection may checkpoint the -wal into
    // the file and remove it.
    const QString kept = path + QStringLiteral(".crashed");
    const QStringList journals{QStringLiteral("-wal"), QStringLiteral("-shm")};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        require(db.open(), "cannot open the file to crash");
        QSqlQuery q(db);
        // With the automatic checkpoint off, the committed inserts stay in the -wal.
        for (const QString &s :
             {QStringLiteral("pragma journal_mode=wal"),
              QStringLiteral("pragma wal_autocheckpoint=0"),
              QStringLiteral("create table crashnotes(Id integer primary key, Data blob)")})
            require(q.exec(s), "a statement on the file to crash failed");
        for (int i = 0; i < crashNoteRows(); ++i)
            require(q.exec(QStringLiteral("insert into crashnotes(Data) values (zeroblob(20000))")),
                    "cannot write the file to crash");
        // What the disk holds at the moment the program dies.
        for (const QString &suffix : QStringList{QString()} + journals) {
            QFile::remove(kept + suffix);
            require(QFile::copy(path + suffix, kept + suffix), "cannot copy the file to crash");
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Only once the connection is gone are the copies renamed back over the files it left.
    for (const QString &suffix : QStringList{QString()} + journals) {
        QFile::remove(path + suffix);
        require(QFile::rename(kept + suffix, path + suffix), "cannot put the crashed file back");
    }
    require(!walPages(path + QStringLiteral("-wal")).isEmpty(), "the crash left an empty -wal");
}

QList<qint64> walPages(const QString &walPath)
{
    // A missing file reads as the nine bytes of "(missing)", under 32, so it yields no pages.
    const QByteArray wal = fileBytes(walPath);
    auto number = [&wal](qint64 at) {
        quint32 n = 0;
        for (int i = 0; i < 4; ++i)
            n = (n << 8) | quint8(wal.at(at + i));
        return qint64(n);
    };
    QList<qint64> pages;
    if (wal.size() < 32)
        return pages;
    // A 32-byte header, then frames of a 24-byte header (the page number first) and a page.
    const qint64 pageSize = number(8);
    // A page written more than once is listed once, in first-seen order; with 4096-byte pages,
    // frames start at bytes 32, 4152, 8272 and so on.
    for (qint64 at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize)
        if (!pages.contains(number(at)))
            pages << number(at);
    return pages;
}

QStringList filesBeside(const QString &path)
{
    QStringList found;
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        if (QFile::exists(path + QLatin1String(suffix)))
            found << path + QLatin1String(suffix);
    return found;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // The marker text makes a missing file and an empty one compare unequal.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

QMap<QString, QByteArray> fileAndJournals(const QString &path)
{
    QMap<QString, QByteArray> files;
    for (const QString &file : QStringList{path} + filesBeside(path))
        files.insert(file, fileBytes(file));
    return files;
}

namespace {

const uid_t kNobody = 65534;

bool handOver(const QString &folder, uid_t owner)
{
    auto give = [owner](const QString &path) {
        return ::lchown(QFile::encodeName(path).constData(), owner, owner) == 0;
    };
    bool all = give(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all = give(it.next()) && all;
    return all;
}

} // namespace

WithoutWriteRight::WithoutWriteRight(const QStringList &readOnly, const QStringList &handedOver,
                                     bool unreadable)
    : m_handedOver(handedOver), m_asNobody(::geteuid() == 0)
{
    for (const QString &path : readOnly) {
        struct stat st = {};
        require(::stat(QFile::encodeName(path).constData(), &st) == 0, "no file to make read-only");
        m_modes.insert(path, st.st_mode & 07777);
        // 07555 clears the write bits and 07111 the read bits too: 0644 becomes 0444, or 0000 when
        // unreadable.
        require(::chmod(QFile::encodeName(path).constData(),
                        st.st_mode & (unreadable ? 07111 : 07555)) == 0,
                "cannot make a file read-only");
    }
    if (!m_asNobody)
        return;
    for (const QString &folder : m_handedOver)
        require(handOver(folder, kNobody), "cannot hand a test folder over");
    // getgroups with size 0 returns the count that sizes the buffer for the second call.
    m_groups.resize(::getgroups(0, nullptr));
    require(::getgroups(int(m_groups.size()), m_groups.data()) == int(m_groups.size()),
            "cannot read the groups");
    // The saved user stays root, so that the destructor can return to it.
    const gid_t group = kNobody;
    // Groups and group ids can change only while the effective user is root, so setresuid comes
    // last.
    require(::setgroups(1, &group) == 0 && ::setresgid(kNobody, kNobody, 0) == 0 &&
                ::setresuid(kNobody, kNobody, 0) == 0,
            "cannot run as the user nobody");
}

WithoutWriteRight::~WithoutWriteRight()
{
    if (m_asNobody) {
        // The user returns to root first, since only root may then restore the group ids and
        // groups.
        if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0 ||
            ::setgroups(m_groups.size(), m_groups.data()) != 0)
            qFatal("cannot return to the user root");
        for (const QString &folder : m_handedOver)
            handOver(folder, 0);
    }
    for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it)
        ::chmod(QFile::encodeName(it.key()).constData(), it.value());
}

} // namespace zdtest
