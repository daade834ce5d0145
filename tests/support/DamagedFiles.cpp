#include "tests/support/DamagedFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <stdexcept>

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
    const QString name = QStringLiteral("zddamage_") + QUuid::createUuid().toString();
    QVariant last;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        require(db.open(), "cannot open the file to damage");
        QSqlQuery q(db);
        for (const QString &s : statements) {
            require(q.exec(s), "a statement on the file to damage failed");
            while (q.next())
                last = q.value(0);
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return last;
}

} // namespace

void writeNoise(const QString &path, qint64 from, qint64 size)
{
    QRandomGenerator random(59);
    QByteArray noise(size, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random.bounded(256));
    QFile f(path);
    require(f.open(QIODevice::ReadWrite), "cannot write the file to damage");
    require(f.size() >= from + size, "the file to damage is too short");
    f.seek(from);
    f.write(noise);
}


QStringList damageKinds()
{
    return {QStringLiteral("noise over data pages"), QStringLiteral("noise over the version page"),
            QStringLiteral("cut in half"), QStringLiteral("empty"),
            QStringLiteral("another program's")};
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
        writeNoise(path, pageSize(), 2 * pageSize());
    } else if (kind == QLatin1String("noise over the version page")) {
        const qint64 page =
            onFile(path, {QStringLiteral("select rootpage from sqlite_master where "
                                         "name='schemaversion'")})
                .toLongLong();
        require(page > 1, "no version table to damage");
        writeNoise(path, (page - 1) * pageSize(), pageSize());
    } else if (kind == QLatin1String("cut in half")) {
        QFile f(path);
        require(f.resize(f.size() / 2), "cannot cut the file");
    } else if (kind == QLatin1String("empty")) {
        QFile f(path);
        require(f.resize(0), "cannot empty the file");
    } else if (kind == QLatin1String("another program's")) {
        require(QFile::remove(path), "cannot replace the file");
        onFile(path, {QStringLiteral("pragma journal_mode=wal"),
                      QStringLiteral("create table notes(Id integer primary key, Text text)"),
                      QStringLiteral("insert into notes(Text) values ('a'), ('b')")});
    } else {
        throw std::runtime_error("unknown kind of damage");
    }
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
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace zdtest
