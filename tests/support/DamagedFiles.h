#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zdtest {

// The ways a database file is found at its place when it must not be used, one row tag
// each: noise over data pages (pages 2 and 3, the header page kept, as a disk fault or a
// half-copied file leaves it), noise over the page of the version table, the file cut in
// half, an empty file, another program's SQLite database (in WAL mode).
QStringList damageKinds();
// The kinds as the rows of a _data() table, in the column "kind".
void addDamageRows();
// Turns the SQLite database of this program at path into one of those kinds. The noise is
// the same in every run.
void damageFile(const QString &path, const QString &kind);
// The same noise over size bytes of the file from the byte `from` on.
void writeNoise(const QString &path, qint64 from, qint64 size);
// The journal files beside path that are there (-wal, -shm, -journal).
QStringList filesBeside(const QString &path);
// The file's bytes ("(missing)" when there is none).
QByteArray fileBytes(const QString &path);

} // namespace zdtest
