#include "core/Backup.h"
#include "core/Errors.h"
#include "core/SettingsKeys.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/TestDb.h"
#include "tests/support/WritingProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <optional>

namespace {

// Every row of every table, as text, sorted: two databases with equal snapshots hold the
// same data.
QStringList snapshot(TDatabase &db)
{
    QStringList rows;
    QStringList tables = db.Db().tables();
    std::sort(tables.begin(), tables.end());
    for (const QString &t : tables) {
        QSqlQuery q = db.OpenQuery(QStringLiteral("select * from %1").arg(t));
        QStringList tableRows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            tableRows << t + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
        std::sort(tableRows.begin(), tableRows.end());
        rows << t << tableRows;
    }
    return rows;
}

void addSomeData(TDatabase &db)
{
    db.Execute(QStringLiteral("insert into warehouse(Id, Name) values (1, '主仓')"));
    db.Execute(QStringLiteral("insert into ware(Id, Code, Name, InPrice) values (1, 'W1', "
                              "'螺丝 ''M6''', 1.25)"));
    db.Execute(QStringLiteral("insert into link(GroupId, Title, lpFile, lpParameters, Note) "
                              "values (0, '网站', 'IEXPLORE.EXE', 'https://example.org', null)"));
}

void changeData(TDatabase &db)
{
    db.Execute(QStringLiteral("delete from link"));
    db.Execute(QStringLiteral("update ware set Name='changed'"));
    db.Execute(QStringLiteral("insert into warehouse(Id, Name) values (2, '分仓')"));
}

// The same kinds of damage on a server's dump, which has no pages: its noise goes over
// the same bytes.
void damageDump(const QString &file, const QString &kind)
{
    if (kind != QLatin1String("noise over data pages")) {
        zdtest::damageFile(file, kind);
        return;
    }
    zdtest::writeNoise(file, 4096, 2 * 4096);
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }

    // Backup, change, restore: every table is as it was at the backup.
    void roundTrip()
    {
        ZD_FRESH_SCHEMA_DB(t);
        addSomeData(t.db());
        const QStringList before = snapshot(t.db());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.bak"));
        BackupDatabase(t.db(), file);
        QVERIFY(QFile::exists(file));
        QVERIFY(!QFile::exists(file + QStringLiteral(".part")));
        changeData(t.db());
        QVERIFY(snapshot(t.db()) != before);
        RestoreDatabase(t.db(), file);
        QVERIFY(t.db().Connected());
        QCOMPARE(snapshot(t.db()), before);
        // The restored database takes writes as before (keys and identities intact).
        t.db().Execute(QStringLiteral("insert into link(GroupId, Title, lpFile, lpParameters, "
                                      "Note) values (0, 'b', 'x', '', '')"));
        QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from link")), 2);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 t.db().Execute(QStringLiteral(
                                     "insert into ware(Id, Code, Name) values (1, 'x', 'y')")));
    }

    // A file that is no backup, one cut short, none, or one the program cannot open is
    // refused, told as what it is, and the database stays as it is.
    void corruptFileRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("notWords");
        QTest::newRow("garbage") << "garbage"
                                 << "无法读取或已损坏"
                                 << "不存在";
        QTest::newRow("truncated") << "truncated"
                                   << "无法读取或已损坏"
                                   << "不存在";
        QTest::newRow("missing") << "missing"
                                 << "不存在"
                                 << "损坏";
        QTest::newRow("empty") << "empty"
                               << "无法读取或已损坏"
                               << "不存在";
        QTest::newRow("unreadable") << "unreadable"
                                    << "不能读取"
                                    << "损坏";
        QTest::newRow("a folder in its place") << "folder"
                                               << "不能读取"
                                               << "损坏";
    }
    void corruptFileRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, words);
        QFETCH(QString, notWords);
        ZD_FRESH_SCHEMA_DB(t);
        addSomeData(t.db());
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.bak"));
        BackupDatabase(t.db(), good);
        changeData(t.db());
        const QStringList before = snapshot(t.db());
        const QString bad = dir.filePath(QStringLiteral("bad.bak"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(bad));
        } else if (kind != QLatin1String("missing")) {
            QFile in(good);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QByteArray all = in.readAll();
            QFile out(bad);
            QVERIFY(out.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("garbage"))
                out.write(QByteArray(4096, 'x'));
            else if (kind == QLatin1String("truncated"))
                out.write(all.left(all.size() * 2 / 3));
            else if (kind == QLatin1String("unreadable"))
                out.write(all);
        }
        QString told;
        {
            // Root reads whatever the modes say: the restore runs as the user nobody then.
            std::optional<zdtest::WithoutWriteRight> rights;
            if (kind == QLatin1String("unreadable"))
                rights.emplace(QStringList{bad}, QStringList{dir.path()}, true);
            try {
                RestoreDatabase(t.db(), bad);
            } catch (const EDatabaseError &e) {
                told = e.message();
            }
        }
        QVERIFY2(told.contains(words) && told.contains(QDir::toNativeSeparators(bad)),
                 qPrintable(told));
        QVERIFY2(!told.contains(notWords), qPrintable(told));
        QVERIFY(t.db().Connected());
        QCOMPARE(snapshot(t.db()), before);
    }

    // A damaged backup, or another program's database, is refused before anything is
    // replaced: the database stays as it is, the backup file and its journals keep every
    // byte and get nothing beside them, and the clerk is told which file in Chinese.
    void damagedBackupRefusedUntouched_data() { zdtest::addDamageRows(); }
    void damagedBackupRefusedUntouched()
    {
        QFETCH(QString, kind);
        QFETCH_GLOBAL(QString, engine);
        ZD_REQUIRE_ENGINE(engine)
        if (engine == QLatin1String("pg") && kind == QLatin1String("noise over the version page"))
            QSKIP("a dump has no pages");
        if (engine == QLatin1String("pg") && kind == QLatin1String("crashed, damaged elsewhere"))
            QSKIP("a dump has no -wal");
        zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
        addSomeData(t.db());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bak20261214.bak"));
        BackupDatabase(t.db(), file);
        if (engine == QLatin1String("sqlite"))
            zdtest::damageFile(file, kind);
        else
            damageDump(file, kind);
        changeData(t.db());
        const QStringList before = snapshot(t.db());
        const auto bytes = zdtest::fileAndJournals(file);
        const QStringList inFolder = QDir(dir.path()).entryList(QDir::Files);
        // A sound database of another program is no damaged file: it is told as not ours.
        const QString words = kind == QLatin1String("another program's")
                                  ? QStringLiteral("不是本系统的数据库备份")
                                  : QStringLiteral("无法读取或已损坏");
        try {
            RestoreDatabase(t.db(), file);
            QFAIL("restored a damaged backup");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("恢复时,备份文件 ") +
                                            QDir::toNativeSeparators(file)) &&
                         e.message().contains(words) &&
                         e.message().contains(QStringLiteral("数据库和备份文件都没有改变")),
                     qPrintable(e.message()));
        }
        QVERIFY(t.db().Connected());
        QCOMPARE(snapshot(t.db()), before);
        QCOMPARE(zdtest::fileAndJournals(file).keys(), bytes.keys());
        QVERIFY(zdtest::fileAndJournals(file) == bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), inFolder);
        if (engine == QLatin1String("sqlite")) {
            const QString part = t.db().DataSource() + QStringLiteral(".part");
            QVERIFY(!QFile::exists(part));
            QCOMPARE(zdtest::filesBeside(part), QStringList());
        }
    }

    // A backup left with its -wal beside it (copied from a program that was killed, or
    // while it ran) restores with the pages committed in that -wal, and the backup and its
    // journals stay as they were.
    void backupWithItsWalRestoresWhole()
    {
        ZD_FRESH_SCHEMA_DB(t);
        if (engine != QLatin1String("sqlite"))
            QSKIP("a dump has no -wal");
        addSomeData(t.db());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.bak"));
        BackupDatabase(t.db(), file);
        zdtest::leftAsCrashed(file);
        const auto bytes = zdtest::fileAndJournals(file);
        changeData(t.db());
        RestoreDatabase(t.db(), file);
        QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from crashnotes")),
                 zdtest::crashNoteRows());
        QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from warehouse")), 1);
        QVERIFY(zdtest::fileAndJournals(file) == bytes);
        const QString part = t.db().DataSource() + QStringLiteral(".part");
        QVERIFY(!QFile::exists(part));
        QCOMPARE(zdtest::filesBeside(part), QStringList());
    }

    // A backup that cannot be written says so and leaves the earlier file of that name.
    void failedBackupReported()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(
            EDatabaseError,
            BackupDatabase(t.db(), dir.filePath(QStringLiteral("no/such/folder/a.bak"))));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    // The open database file, or one of its journals, as the backup's target is refused
    // before anything is written: the live file stays and takes what is written later.
    void backupOntoTheDatabaseRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("the file") << "test.db";
        QTest::newRow("through a dot folder") << "./sub/../test.db";
        QTest::newRow("through a link") << "link.db";
        QTest::newRow("journal") << "test.db-journal";
        QTest::newRow("write-ahead log") << "test.db-wal";
        QTest::newRow("its temporary name is the file") << "test";
    }
    void backupOntoTheDatabaseRefused()
    {
        QFETCH(QString, target);
        ZD_FRESH_SCHEMA_DB(t);
        if (engine != QLatin1String("sqlite"))
            QSKIP("the server's files are not the client's");
        addSomeData(t.db());
        const QString file = t.db().DataSource();
        const QDir dir = QFileInfo(file).dir();
        QVERIFY(dir.mkpath(QStringLiteral("sub")));
        QVERIFY(QFile::link(file, dir.filePath(QStringLiteral("link.db"))));
        const QString part = dir.filePath(QStringLiteral("test.part"));
        if (target == QLatin1String("test")) // a database named like a backup's temporary file
            QVERIFY(QFile::link(file, part));
        try {
            BackupDatabase(t.db(), dir.filePath(target));
            QFAIL("backed up onto the database");
        } catch (const EDatabaseError &e) {
            // The clerk is told which file he chose; a database named like the backup's
            // temporary file is told apart.
            if (target == QLatin1String("test")) {
                QCOMPARE(e.message(),
                         QStringLiteral("备份文件不能是正在使用的数据库文件,请另选备份文件."));
            } else {
                const QString chosen =
                    QDir::toNativeSeparators(QDir::cleanPath(dir.filePath(target)));
                QVERIFY2(e.message().startsWith(QStringLiteral("文件 ") + chosen + u' '),
                         qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("正在使用的数据库文件")),
                         qPrintable(e.message()));
            }
        }
        t.db().Execute(QStringLiteral("insert into warehouse(Id, Name) values (2, '分仓')"));
        const QString connStr = t.db().ConnectionString();
        t.db().SetConnected(false);
        t.db().Open(connStr);
        QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from warehouse")), 2);
        if (target != QLatin1String("test")) // there the database is the ".part" name
            QVERIFY(!QFile::exists(dir.filePath(target + QStringLiteral(".part"))));
    }

    // The backup of some other database, or one whose tables have other columns, is not
    // restored: the reason is told and the data stays as it was.
    void foreignBackupRefused_data()
    {
        QTest::addColumn<bool>("withSchema");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        QTest::newRow("another database")
            << false << "create table goods(Id integer primary key, Name varchar(20))"
            << "恢复时,备份文件 %1 不是本系统的数据库备份,数据库和备份文件都没有改变.";
        QTest::newRow("a column missing")
            << true << "alter table ware drop column S11"
            << "恢复后,数据库中本系统的数据表无法读取,已恢复为原来的数据.";
    }
    void foreignBackupRefused()
    {
        QFETCH(bool, withSchema);
        QFETCH(QString, script);
        QFETCH(QString, message);
        QFETCH_GLOBAL(QString, engine);
        ZD_REQUIRE_ENGINE(engine)
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("other.bak"));
        {
            zdtest::TestDb other(engine,
                                 withSchema ? zdtest::TestDb::WithSchema : zdtest::TestDb::Empty);
            other.db().Execute(script);
            BackupDatabase(other.db(), file);
        }
        zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
        addSomeData(t.db());
        const QStringList before = snapshot(t.db());
        try {
            RestoreDatabase(t.db(), file);
            QFAIL("restored another database's backup");
        } catch (const EDatabaseError &e) {
            if (engine == QLatin1String("pg")) // SQLite checks the file once, before
                QCOMPARE(e.message(), message.contains(QStringLiteral("%1"))
                                          ? message.arg(QDir::toNativeSeparators(file))
                                          : message);
        }
        QVERIFY(t.db().Connected());
        QCOMPARE(snapshot(t.db()), before);
    }

    // A restore while another program is connected is refused, the program stays on its
    // data; once the other has ended, the restore runs.
    void restoreWhileInUse()
    {
        ZD_FRESH_SCHEMA_DB(t);
        addSomeData(t.db());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.bak"));
        BackupDatabase(t.db(), file);
        changeData(t.db());
        const QStringList before = snapshot(t.db());
        auto other = t.secondConnection();
        QCOMPARE(zdtest::queryInt(*other, QStringLiteral("select count(*) from warehouse")), 2);
        try {
            RestoreDatabase(t.db(), file);
            QFAIL("restored while in use");
        } catch (const EDatabaseError &e) {
            if (engine == QLatin1String("sqlite"))
                QCOMPARE(e.message(),
                         QStringLiteral("恢复时,复制文件失败,请检查数据文件是否正在使用."));
            else
                QVERIFY2(e.message().startsWith(QStringLiteral("恢复时,还有 1 个其他连接正在使用"
                                                               "数据库(")) &&
                             e.message().endsWith(QStringLiteral(
                                 ").\r\n请先让其他电脑上的本系统退出,再进行恢复,数据库没有改变.")),
                         qPrintable(e.message()));
        }
        QVERIFY(t.db().Connected());
        QCOMPARE(snapshot(t.db()), before);
        QCOMPARE(snapshot(*other), before);
        other.reset();
        // The server lets an ended session go a moment after its program closed it.
        if (engine == QLatin1String("pg"))
            QTRY_COMPARE_WITH_TIMEOUT(
                zdtest::queryInt(t.db(), QStringLiteral("select count(*) from pg_stat_activity "
                                                        "where datname = current_database() and "
                                                        "pid <> pg_backend_pid() and backend_type "
                                                        "= 'client backend'")),
                0, 60000);
        RestoreDatabase(t.db(), file);
        QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from warehouse")), 1);
    }

    // A backup made by the other edition is named as that edition's and where it can be
    // restored, not as damaged nor as some other program's; it and the database stay as
    // they were.
    void otherEditionsBackupRefused()
    {
        QFETCH_GLOBAL(QString, engine);
        ZD_REQUIRE_ENGINE(engine)
        const QString otherEngine =
            engine == QLatin1String("pg") ? QStringLiteral("sqlite") : QStringLiteral("pg");
        ZD_REQUIRE_ENGINE(otherEngine)
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("other.bak"));
        {
            zdtest::TestDb other(otherEngine, zdtest::TestDb::WithSchema);
            addSomeData(other.db());
            BackupDatabase(other.db(), file);
        }
        zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
        addSomeData(t.db());
        changeData(t.db());
        const QStringList before = snapshot(t.db());
        const auto bytes = zdtest::fileAndJournals(file);
        const QString words =
            engine == QLatin1String("pg")
                ? QStringLiteral("是本系统单机版的数据库文件,不能在网络版(数据库服务器)中恢复")
                : QStringLiteral(
                      "是本系统网络版(数据库服务器)的备份,不能在单机版(数据库文件)中恢复");
        try {
            RestoreDatabase(t.db(), file);
            QFAIL("restored the other edition's backup");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("恢复时,备份文件 ") +
                                            QDir::toNativeSeparators(file) + QLatin1Char(' ') +
                                            words) &&
                         e.message().contains(QStringLiteral("数据库和备份文件都没有改变")) &&
                         !e.message().contains(QStringLiteral("损坏")),
                     qPrintable(e.message()));
        }
        QVERIFY(t.db().Connected());
        QCOMPARE(snapshot(t.db()), before);
        QVERIFY(zdtest::fileAndJournals(file) == bytes);
    }

    // A backup that another program goes on saving into (a copy of the database opened
    // from the backup folder, say) is restored as it stood at one moment: every save up to
    // some point, each once, and none half.
    void restoredWhileAnotherProgramSavesIntoTheBackup()
    {
        ZD_FRESH_SCHEMA_DB(t);
        if (engine != QLatin1String("sqlite"))
            QSKIP("a dump is no database another program saves into");
        addSomeData(t.db());
        zdtest::addLinkRows(t.db(), 60000, 400);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.bak"));
        BackupDatabase(t.db(), file);
        changeData(t.db());
        zdtest::WritingProgram other(file);
        QVERIFY(other.waitForSaves(20));
        RestoreDatabase(t.db(), file);
        const int saved = other.stop();
        const int restored =
            zdtest::queryInt(t.db(), QStringLiteral("select count(*) from link where GroupId = 9"));
        QVERIFY2(restored >= 20 && restored <= saved,
                 qPrintable(QStringLiteral("%1 of %2").arg(restored).arg(saved)));
        QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(distinct Title) from link "
                                                         "where GroupId = 9 and Title between "
                                                         "'w0' and 'w999999'")),
                 restored);
        QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select max(cast(substr(Title, 2) as "
                                                         "integer)) from link where GroupId = 9")),
                 restored - 1);
        QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from link where "
                                                         "GroupId = 1")),
                 60000);
        QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from warehouse")), 1);
    }

    // While a restore on a server runs, from its hold to its end, no other program can
    // connect: it is told why in Chinese. The data is then the backup's, whole, and the
    // database takes connections again, also after a restore that failed at its end.
    void restoreHoldsOthersOut_data()
    {
        QTest::addColumn<bool>("failsAtTheEnd");
        QTest::newRow("restored") << false;
        QTest::newRow("failed at the end") << true;
    }
    void restoreHoldsOthersOut()
    {
        QFETCH(bool, failsAtTheEnd);
        ZD_FRESH_SCHEMA_DB(t);
        if (engine != QLatin1String("pg"))
            QSKIP("a file takes no connections");
        addSomeData(t.db());
        const QStringList backedUp = snapshot(t.db());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.bak"));
        BackupDatabase(t.db(), file);
        changeData(t.db());
        const QStringList changed = snapshot(t.db());
        QStringList attempts;
        SetWhileRestoreHolds([&] {
            try {
                TDatabase other;
                other.Open(t.connectionString());
                attempts << QStringLiteral("connected");
            } catch (const EDatabaseError &e) {
                attempts << e.message();
            }
            if (failsAtTheEnd && attempts.size() == 2)
                throw EDatabaseError(QStringLiteral("broken off"));
        });
        bool restored = true;
        try {
            RestoreDatabase(t.db(), file);
        } catch (const EDatabaseError &) {
            restored = false;
        }
        SetWhileRestoreHolds({});
        QCOMPARE(restored, !failsAtTheEnd);
        QCOMPARE(attempts.size(), 2);
        for (const QString &a : attempts)
            QVERIFY2(a.contains(QStringLiteral("暂时不接受连接")), qPrintable(a));
        QVERIFY(t.db().Connected());
        QCOMPARE(snapshot(t.db()), failsAtTheEnd ? changed : backedUp);
        auto other = t.secondConnection();
        QCOMPARE(snapshot(*other), failsAtTheEnd ? changed : backedUp);
    }

    void settingsStoredWithSeparator()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QCOMPARE(LoadBackupSettings(t.db()).TypeId, 0);
        SaveBackupSettings(t.db(), {BackupMondays, QStringLiteral("/srv/bak")});
        TBackupSettings s = LoadBackupSettings(t.db());
        QCOMPARE(s.TypeId, 2);
        QCOMPARE(s.BackDir, QStringLiteral("/srv/bak/"));
        SaveBackupSettings(t.db(), {BackupAtExit, QStringLiteral("/srv/bak/")});
        QCOMPARE(LoadBackupSettings(t.db()).BackDir, QStringLiteral("/srv/bak/"));
        // No row: nothing to update, and the schedule reads as "none".
        t.db().Execute(QStringLiteral("delete from backup"));
        SaveBackupSettings(t.db(), {BackupAtExit, QStringLiteral("/x")});
        QCOMPARE(LoadBackupSettings(t.db()).TypeId, 0);
    }

    // The close step writes the day's file only on the days of its schedule, once a day.
    void autoBackup_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("written");
        const QDate monday(2024, 3, 4), tuesday(2024, 3, 5), first(2024, 3, 1);
        QTest::newRow("never") << 0 << monday << false;
        QTest::newRow("at exit") << 1 << tuesday << true;
        QTest::newRow("monday on monday") << 2 << monday << true;
        QTest::newRow("monday on tuesday") << 2 << tuesday << false;
        QTest::newRow("monthly on the 1st") << 3 << first << true;
        QTest::newRow("monthly on the 4th") << 3 << monday << false;
        QTest::newRow("unknown") << 7 << first << false;
    }
    void autoBackup()
    {
        QFETCH(int, typeId);
        QFETCH(QDate, day);
        QFETCH(bool, written);
        ZD_FRESH_SCHEMA_DB(t);
        QTemporaryDir dir;
        SaveBackupSettings(t.db(), {typeId, dir.path()});
        const QString file = AutoBackup(t.db(), day);
        const QString expected = dir.path() + QStringLiteral("/bak") +
                                 day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".bak");
        QCOMPARE(file, written ? expected : QString());
        QCOMPARE(QFile::exists(expected), written);
        // A second program ending on the same day: still one file of that day.
        const QString again = AutoBackup(t.db(), day);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), written ? 1 : 0);
        if (typeId == BackupMondays || typeId == BackupMonthly)
            QCOMPARE(again, QString());
    }

    // A failed automatic backup leaves the day open for the next program.
    void autoBackupFailureRetried()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QTemporaryDir dir;
        const QDate monday(2024, 3, 4);
        SaveBackupSettings(t.db(), {BackupMondays, dir.filePath(QStringLiteral("missing"))});
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, AutoBackup(t.db(), monday));
        SaveBackupSettings(t.db(), {BackupMondays, dir.path()});
        QVERIFY(!AutoBackup(t.db(), monday).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
