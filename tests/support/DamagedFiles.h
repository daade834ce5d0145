#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <sys/types.h>
#include <vector>

namespace zdtest {

// The ways a database file is found at its place when it must not be used, one row tag
// each: noise over data pages (pages 2 and 3, the header page kept, as a disk fault or a
// half-copied file leaves it), noise over the page of the version table, the file cut in
// half, an empty file, another program's SQLite database (in WAL mode), and a file left by
// a crash (leftAsCrashed) with noise over two pages that its -wal does not hold.
QStringList damageKinds();
// The kinds as the rows of a _data() table, in the column "kind".
void addDamageRows();
// Turns the SQLite database of this program at path into one of those kinds. The noise is
// the same in every run.
void damageFile(const QString &path, const QString &kind);
// The same noise over size bytes of the file from the byte `from` on.
void writeNoise(const QString &path, qint64 from, qint64 size);
// Leaves the SQLite file at path as a program killed while it had it open leaves it: a -wal
// holding committed pages not yet copied into the file (a table crashnotes of
// crashNoteRows() rows, and the catalogue page), and a -shm.
void leftAsCrashed(const QString &path);
int crashNoteRows();
// The pages a -wal holds (counted from 1).
QList<qint64> walPages(const QString &walPath);
// The journal files beside path that are there (-wal, -shm, -journal).
QStringList filesBeside(const QString &path);
// The file and the journal files beside it that are there, each with its bytes: the same
// before and after means not a byte of them changed and nothing was added beside.
QMap<QString, QByteArray> fileAndJournals(const QString &path);
// The file's bytes ("(missing)" when there is none).
QByteArray fileBytes(const QString &path);

// Takes the right to write from the given files and folders while it lives, as for a clerk
// without it. Root writes whatever the modes say, so a test run as root runs as the user
// nobody meanwhile: the file system and access() then refuse the writes as they would the
// clerk's. The folders `handedOver` (made by the test), with what they hold, belong to
// nobody meanwhile. `unreadable` takes the right to read them as well.
class WithoutWriteRight
{
public:
    WithoutWriteRight(const QStringList &readOnly, const QStringList &handedOver,
                      bool unreadable = false);
    ~WithoutWriteRight();
    WithoutWriteRight(const WithoutWriteRight &) = delete;
    WithoutWriteRight &operator=(const WithoutWriteRight &) = delete;

private:
    QMap<QString, unsigned> m_modes;
    QStringList m_handedOver;
    std::vector<gid_t> m_groups;
    bool m_asNobody = false;
};

} // namespace zdtest
