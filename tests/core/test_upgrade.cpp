#include "core/Upgrade.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList warehouseNames(TDatabase &db)
{
    QStringList names;
    QSqlQuery q = db.OpenQuery(QStringLiteral("select Name from warehouse order by Id"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

const QString kDir = QStringLiteral("/zd");

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }

    void runScript_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QList<int>>("answers"); // of the "cnf:" boxes: 1 OK, 0 Cancel
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("boxes");
        const QString a = QStringLiteral("insert into warehouse(Id, Name) values (1, 'a')");
        const QString b = QStringLiteral("insert into warehouse(Id, Name) values (2, 'b')");
        auto script = [](const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); };

        QTest::newRow("name only") << QStringLiteral("zdstore") << true << QList<int>{} << true
                                   << QStringList{} << QStringList{};
        QTest::newRow("comments and blanks")
            << script({"zdstore", "// first", "", "   ", a, "//" + b, b}) << true << QList<int>{}
            << true << QStringList{"a", "b"} << QStringList{};
        QTest::newRow("indented comment runs and fails")
            << script({"zdstore", a, "  // note"}) << true << QList<int>{} << false << QStringList{}
            << QStringList{"\r\n对不起! 数据库升级失败.详细如下:\r\n*\r\n附当时语句是:  // note"};
        QTest::newRow("failing statement undoes the earlier ones")
            << script({"zdstore", a, b, a}) << true << QList<int>{} << false << QStringList{}
            << QStringList{"*附当时语句是:" + a};
        QTest::newRow("msg") << script({"zdstore", "msg:请稍候", a}) << true << QList<int>{} << true
                             << QStringList{"a"} << QStringList{"\r\n请稍候"};
        QTest::newRow("cnf ok") << script({"zdstore", a, "cnf:继续吗?", b}) << true << QList<int>{1}
                                << true << QStringList{"a", "b"} << QStringList{"\r\n继续吗?"};
        QTest::newRow("cnf cancel leaves all as before")
            << script({"zdstore", a, "cnf:继续吗?", b}) << true << QList<int>{0} << false
            << QStringList{} << QStringList{"\r\n继续吗?"};
        QTest::newRow("MSG is a statement")
            << script({"zdstore", "MSG:x"}) << true << QList<int>{} << false << QStringList{}
            << QStringList{"*附当时语句是:MSG:x"};
        QTest::newRow("markers any case")
            << script({"o.mdb.txt", "insert into warehouse(Id, Name) values (1, '%DiR|%mdb')"})
            << true << QList<int>{} << true << QStringList{kDir + "|" + kDir + "/o.mdb.txt"}
            << QStringList{};
        QTest::newRow("test rolls back") << script({"zdstore", a, b}) << false << QList<int>{}
                                         << true << QStringList{} << QStringList{};
        QTest::newRow("empty") << QString() << true << QList<int>{} << false << QStringList{}
                               << QStringList{"升级文件为空白"};
        QTest::newRow("old file missing")
            << script({"old.db", a}) << true << QList<int>{} << false << QStringList{}
            << QStringList{"旧版数据库文件不存在:" + kDir + "/old.db"};
    }
    void runScript()
    {
        QFETCH(QString, script);
        QFETCH(bool, commit);
        QFETCH(QList<int>, answers);
        QFETCH(bool, ok);
        QFETCH(QStringList, names);
        QFETCH(QStringList, boxes);
        ZD_FRESH_SCHEMA_DB(t);
        zdtest::ScriptedMessages messages;
        for (int answer : answers)
            messages.expect(answer ? MsgAnswer::Ok : MsgAnswer::Cancel);
        TUpgradeRunner runner(t.db(), kDir + QLatin1Char('/'));
        int lines = 0, last = 0;
        runner.onStart = [&](int n) { lines = n; };
        runner.onProgress = [&](int i) { last = i; };
        QCOMPARE(runner.RunScript(script, commit), ok);
        QCOMPARE(t.db().TransLevel(), 0);
        QCOMPARE(warehouseNames(t.db()), names);
        QCOMPARE(messages.count(), boxes.size());
        for (int i = 0; i < boxes.size(); ++i) {
            const QString &want = boxes[i];
            if (want.startsWith(QLatin1Char('*')))
                QVERIFY2(messages.shown()[i].endsWith(want.mid(1)),
                         qPrintable(messages.shown()[i]));
            else if (want.contains(QLatin1Char('*'))) {
                const QStringList parts = want.split(QLatin1Char('*'));
                QVERIFY(messages.shown()[i].startsWith(parts[0]));
                QVERIFY(messages.shown()[i].endsWith(parts[1]));
            } else
                QCOMPARE(messages.shown()[i], want);
        }
        if (ok && lines > 1)
            QCOMPARE(last, lines - 1);
        QVERIFY(!messages.unscripted());
    }

    // The old database file named by line 1 lets the script run.
    void oldFilePresent()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("old.db")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        zdtest::ScriptedMessages messages;
        TUpgradeRunner runner(t.db(), dir.path());
        QVERIFY(runner.RunScript(
            QStringLiteral("old.db\ninsert into warehouse(Id, Name) values (1, 'x')")));
        QCOMPARE(warehouseNames(t.db()), QStringList{"x"});
    }

    // A script that reads the old database runs on SQLite; on PostgreSQL, which reads one
    // database per statement, it is refused before any box or statement.
    void scriptReadingTheOldDatabase_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("attached file")
            << "old.db\nmsg:开始\nattach '%mdb' as old\n"
               "insert into warehouse(Id, Name) select Id, Name from old.warehouse";
        QTest::newRow("qualified name") << "old.db\nmsg:开始\ninsert into warehouse(Id, Name) "
                                           "select Id, Name from \"OLD\".warehouse";
    }
    void scriptReadingTheOldDatabase()
    {
        QFETCH(QString, script);
        ZD_FRESH_SCHEMA_DB(t);
        if (engine == QLatin1String("sqlite") && !script.contains(QLatin1String("attach")))
            QSKIP("SQLite reads only an attached database");
        QTemporaryDir dir;
        {
            const QString name = QStringLiteral("olddb");
            {
                QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                old.setDatabaseName(dir.filePath(QStringLiteral("old.db")));
                QVERIFY(old.open());
                QSqlQuery q(old);
                QVERIFY(q.exec(QStringLiteral("create table warehouse(Id integer, Name text)")));
                QVERIFY(q.exec(QStringLiteral("insert into warehouse values (1, 'old')")));
            }
            QSqlDatabase::removeDatabase(name);
        }
        zdtest::ScriptedMessages messages;
        TUpgradeRunner runner(t.db(), dir.path());
        const bool ok = runner.RunScript(script);
        if (engine == QLatin1String("sqlite")) {
            t.db().ExecIgnoringError(QStringLiteral("detach old"));
            QVERIFY(ok);
            QCOMPARE(warehouseNames(t.db()), QStringList{"old"});
            QCOMPARE(messages.shown(), QStringList{"\r\n开始"});
        } else {
            QVERIFY(!ok);
            QCOMPARE(warehouseNames(t.db()), QStringList{});
            QCOMPARE(messages.shown(),
                     QStringList{"升级脚本要读取旧版数据库 old.db,PostgreSQL 数据库的语句不能"
                                 "读取另一个数据库,升级没有执行.\r\n请先把旧版数据导入本数据库,"
                                 "再执行升级."});
        }
    }

    // The editor's list: new rows get max+1, renamed rows are updated, deleted ones go.
    void saveScripts()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QList<RUpgrade> rows{{0, QStringLiteral("v1"), QStringLiteral("db\nselect 1")},
                             {0, QStringLiteral("v2"), QString()}};
        SaveUpgrades(t.db(), rows, {});
        QCOMPARE(rows[0].Id, 1);
        QCOMPARE(rows[1].Id, 2);
        rows[1].Version = QStringLiteral("v2b");
        QList<RUpgrade> next{rows[1], {0, QStringLiteral("v3"), QStringLiteral("x")}};
        SaveUpgrades(t.db(), next, {1});
        const QList<RUpgrade> stored = LoadUpgrades(t.db());
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].Id, 2);
        QCOMPARE(stored[0].Version, QStringLiteral("v2b"));
        QCOMPARE(stored[1].Id, 3);
        QCOMPARE(stored[1].SqlText, QStringLiteral("x"));
    }
};

QTEST_GUILESS_MAIN(TestUpgrade)
#include "test_upgrade.moc"
