#include "core/Backup.h"
#include "core/Errors.h"
#include "core/SettingsKeys.h"
#include "tests/support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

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

    // A file that is no backup, or one cut short, is refused and the database stays as it is.
    void corruptFileRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty") << "empty";
    }
    void corruptFileRefused()
    {
        QFETCH(QString, kind);
        ZD_FRESH_SCHEMA_DB(t);
        addSomeData(t.db());
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.bak"));
        BackupDatabase(t.db(), good);
        changeData(t.db());
        const QStringList before = snapshot(t.db());
        const QString bad = dir.filePath(QStringLiteral("bad.bak"));
        if (kind != QLatin1String("missing")) {
            QFile in(good);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QByteArray all = in.readAll();
            QFile out(bad);
            QVERIFY(out.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("garbage"))
                out.write(QByteArray(4096, 'x'));
            else if (kind == QLatin1String("truncated"))
                out.write(all.left(all.size() * 2 / 3));
        }
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, RestoreDatabase(t.db(), bad));
        QVERIFY(t.db().Connected());
        QCOMPARE(snapshot(t.db()), before);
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

    // SQLite: a restore while another program has the file open fails and keeps the
    // program on the old data.
    void restoreWhileInUse()
    {
        ZD_FRESH_SCHEMA_DB(t);
        if (engine != QLatin1String("sqlite"))
            QSKIP("the server restores while others are connected");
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
            QCOMPARE(e.message(),
                     QStringLiteral("恢复时,复制文件失败,请检查数据文件是否正在使用."));
        }
        QVERIFY(t.db().Connected());
        QCOMPARE(snapshot(t.db()), before);
        other.reset();
        RestoreDatabase(t.db(), file);
        QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from warehouse")), 1);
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
