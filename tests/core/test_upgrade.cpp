/*
 * Tests the upgrade-script runner against a fresh database for each engine row. Each case feeds
 * TUpgradeRunner a script whose first line names the old file or database, and answers its boxes
 * from a scripted queue. It then checks the return value, the warehouse rows left committed, the
 * text of every box and that no transaction stays open. Separate cases cover attaching the old
 * file on SQLite, reading an old database by name under a restricted PostgreSQL login, refusals
 * before any statement runs, and saving the editor's list of scripts. warehouseNames is the shared
 * probe of what a run left behind.
 */
#include "core/Upgrade.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Ordering by Id lets a run's committed effect compare as one list: {"a", "b"} after both inserts,
// an empty list when everything was undone or nothing ran.
QStringList warehouseNames(TDatabase &db)
{
    QStringList names;
    QSqlQuery q = db.OpenQuery(QStringLiteral("select Name from warehouse order by Id"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The directory handed to the runner; expected paths such as kDir + "/old.db" and the %DiR
// substitution are built from it.
const QString kDir = QStringLiteral("/zd");

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT

private slots:
    // Each test function below runs once per engine row added here.
    void initTestCase_data() { zdtest::addEngineRows(); }

    void runScript_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QList<int>>("answers"); // of the "cnf:" boxes: 1 OK, 0 Cancel
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("names");
        // Expected text of each box, in order: a leading '*' asks only that the box end with the
        // rest, an inner '*' splits it into a required start and end, anything else must match
        // exactly.
        QTest::addColumn<QStringList>("boxes");
        const QString a = QStringLiteral("insert into warehouse(Id, Name) values (1, 'a')");
        const QString b = QStringLiteral("insert into warehouse(Id, Name) values (2, 'b')");
        // Lines are joined with CRLF, so the runner's splitting must drop the '\r' before markers
        // and comments are recognised.
        auto script = [](const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); };

        // A script holding only its first line runs nothing and still succeeds without a box.
        QTest::newRow("name only") << QStringLiteral("zdstore") << true << QList<int>{} << true
                                   << QStringList{} << QStringList{};
        // Lines starting with "//" and blank or whitespace-only lines are skipped, so only a and b
        // run; "//" + b stays a comment although it holds a statement.
        QTest::newRow("comments and blanks")
            << script({"zdstore", "// first", "", "   ", a, "//" + b, b}) << true << QList<int>{}
            << true << QStringList{"a", "b"} << QStringList{};
        // A comment indented by spaces is not recognised as one: it is sent as a statement, fails,
        // and the earlier insert of a is undone, so no names remain.
        QTest::newRow("indented comment runs and fails")
            << script({"zdstore", a, "  // note"}) << true << QList<int>{} << false << QStringList{}
            << QStringList{"\r\n对不起! 数据库升级失败.详细如下:\r\n*\r\n附当时语句是:  // note"};
        QTest::newRow("failing statement undoes the earlier ones")
            << script({"zdstore", a, b, a}) << true << QList<int>{} << false << QStringList{}
            << QStringList{"\r\n对不起! 数据库升级失败.详细如下:\r\n脚本第 4 行的语句没有能够执行, "
                           "脚本的修改已经全部撤销, 数据库没有改变.\r\n数据库的提示: *"
                           "\r\n附当时语句是:" +
                           a};
        // A "msg:" line shows its text after a leading CRLF and lets the script go on.
        QTest::newRow("msg") << script({"zdstore", "msg:请稍候", a}) << true << QList<int>{} << true
                             << QStringList{"a"} << QStringList{"\r\n请稍候"};
        QTest::newRow("cnf ok") << script({"zdstore", a, "cnf:继续吗?", b}) << true << QList<int>{1}
                                << true << QStringList{"a", "b"} << QStringList{"\r\n继续吗?"};
        // Cancel on a "cnf:" box stops the run and undoes the insert made before it, so the result
        // is false and no rows remain.
        QTest::newRow("cnf cancel leaves all as before")
            << script({"zdstore", a, "cnf:继续吗?", b}) << true << QList<int>{0} << false
            << QStringList{} << QStringList{"\r\n继续吗?"};
        // Uppercase "MSG:" is not taken as a marker: it runs as SQL and fails.
        QTest::newRow("MSG is a statement")
            << script({"zdstore", "MSG:x"}) << true << QList<int>{} << false << QStringList{}
            << QStringList{"*附当时语句是:MSG:x"};
        // Worked example: '%DiR|%mdb' becomes "/zd|/zd/o.mdb.txt", the directory and then the
        // directory joined with the first line.
        QTest::newRow("markers any case")
            << script({"o.mdb.txt", "insert into warehouse(Id, Name) values (1, '%DiR|%mdb')"})
            << true << QList<int>{} << true << QStringList{kDir + "|" + kDir + "/o.mdb.txt"}
            << QStringList{};
        // With commit false the script runs in full and reports success, but all of its rows are
        // rolled back.
        QTest::newRow("test rolls back") << script({"zdstore", a, b}) << false << QList<int>{}
                                         << true << QStringList{} << QStringList{};
        QTest::newRow("empty") << QString() << true << QList<int>{} << false << QStringList{}
                               << QStringList{"升级文件为空白"};
        // The old file is checked before any statement, so a never runs and the box names the full
        // path.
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
        // Answers are queued in the order the "cnf:" boxes will appear.
        for (int answer : answers)
            messages.expect(answer ? MsgAnswer::Ok : MsgAnswer::Cancel);
        // The directory ends with '/' here and has none in the later tests; the expected paths
        // show a single separator in both cases.
        TUpgradeRunner runner(t.db(), kDir + QLatin1Char('/'));
        int lines = 0, last = 0;
        // onStart receives the script's line count and onProgress the current line, so a whole run
        // must end with last == lines.
        runner.onStart = [&](int n) { lines = n; };
        runner.onProgress = [&](int i) { last = i; };
        QCOMPARE(runner.RunScript(script, commit), ok);
        // Success, failure, Cancel and a test run must all leave the connection with no open
        // transaction.
        QCOMPARE(t.db().TransLevel(), 0);
        QCOMPARE(warehouseNames(t.db()), names);
        QCOMPARE(messages.count(), boxes.size());
        for (int i = 0; i < boxes.size(); ++i) {
            const QString &want = boxes[i];
            if (want.startsWith(QLatin1Char('*')))
                QVERIFY2(messages.shown()[i].endsWith(want.mid(1)),
                         qPrintable(messages.shown()[i]));
            else if (want.contains(QLatin1Char('*'))) {
                // Only parts[0] and parts[1] are used, so a pattern holds at most one '*'.
                const QStringList parts = want.split(QLatin1Char('*'));
                QVERIFY(messages.shown()[i].startsWith(parts[0]));
                QVERIFY(messages.shown()[i].endsWith(parts[1]));
            } else
                QCOMPARE(messages.shown()[i], want);
            // The failing statement is named once, after its marker: neither the program nor
            // the server's text (PostgreSQL quotes the statement's line) names it before.
            const QString box = messages.shown()[i];
            // The marker is 7 characters long, so mid(at + 7) is the quoted statement. For
            // "…附当时语句是:  // note" it trims to "// note", which must occur once in the whole box.
            const int at = box.indexOf(QStringLiteral("附当时语句是:"));
            if (at >= 0)
                QVERIFY2(box.count(box.mid(at + 7).trimmed()) == 1, qPrintable(box));
        }
        // A script that ran whole ends its progress at its last line.
        if (ok)
            QCOMPARE(last, lines);
        QVERIFY(!messages.unscripted());
    }

    // The old database file named by line 1 lets the script run.
    void oldFilePresent()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QTemporaryDir dir;
        // An empty file is enough, since only the file's existence is checked before the script
        // runs.
        QFile f(dir.filePath(QStringLiteral("old.db")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        zdtest::ScriptedMessages messages;
        TUpgradeRunner runner(t.db(), dir.path());
        // Plain '\n' line ends work as well as CRLF.
        QVERIFY(runner.RunScript(
            QStringLiteral("old.db\ninsert into warehouse(Id, Name) values (1, 'x')")));
        QCOMPARE(warehouseNames(t.db()), QStringList{"x"});
    }

    // A script that attaches the old file runs again and again: the test (rolled back),
    // the real run, and a run that fails after its attach leave nothing attached.
    void attachingScriptOnSQLite()
    {
        ZD_FRESH_SCHEMA_DB(t);
        if (engine != QLatin1String("sqlite"))
            QSKIP("PostgreSQL attaches nothing");
        QTemporaryDir dir;
        {
            const QString name = QStringLiteral("olddb");
            {
                // The connection and its query live in an inner scope so they are gone before
                // removeDatabase; Qt warns when a connection is removed while still in use.
                QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                old.setDatabaseName(dir.filePath(QStringLiteral("old.db")));
                QVERIFY(old.open());
                QSqlQuery q(old);
                QVERIFY(q.exec(QStringLiteral("create table warehouse(Id integer, Name text)")));
                QVERIFY(q.exec(QStringLiteral("insert into warehouse values (1, 'old')")));
            }
            QSqlDatabase::removeDatabase(name);
        }
        // %mdb becomes the old file's path, which the script attaches as "old" and copies from.
        const QString copy =
            QStringLiteral("old.db\nattach '%mdb' as old\n"
                           "insert into warehouse(Id, Name) select Id, Name from old.warehouse");
        // Counts attached databases other than main and temp, so 0 means every script attach was
        // undone.
        auto attached = [&t] {
            return zdtest::queryInt(t.db(), QStringLiteral("select count(*) from "
                                                           "pragma_database_list where name "
                                                           "not in ('main', 'temp')"));
        };
        zdtest::ScriptedMessages messages;
        TUpgradeRunner runner(t.db(), dir.path());
        // This run fails after its attach, yet the count that follows must still be 0.
        QVERIFY(runner.RunScript(copy + QStringLiteral("\nselect nosuch from old.warehouse")) ==
                false);
        QCOMPARE(attached(), 0);
        QVERIFY(runner.RunScript(copy, false));
        QCOMPARE(attached(), 0);
        QCOMPARE(warehouseNames(t.db()), QStringList{});
        QVERIFY(runner.RunScript(copy));
        QCOMPARE(attached(), 0);
        QCOMPARE(warehouseNames(t.db()), QStringList{"old"});
        // Only the failing run showed a box; the test and real runs showed none.
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.shown()[0].endsWith(
            QStringLiteral("\r\n附当时语句是:select nosuch from old.warehouse")));
        // A database attached before the script stays attached.
        t.db().ExecScript(
            QStringLiteral("attach '%1' as mine").arg(dir.filePath(QStringLiteral("old.db"))));
        // The runner detaches only what the script attached, so "mine" stays and the count is 1.
        QVERIFY(runner.RunScript(QStringLiteral("zdstore\ndelete from warehouse")));
        QCOMPARE(attached(), 1);
    }

    // On PostgreSQL a script reads another database of the server by its name: its tables
    // arrive with their values intact for the script's while, over the rights of a login
    // that may only create a schema in the current database and read the old one. The
    // test (rolled back), a run that fails after the copy and the real run leave no schema
    // behind, and the old database unchanged.
    void oldDatabaseOnPostgres()
    {
        ZD_FRESH_SCHEMA_DB(t);
        if (engine != QLatin1String("pg"))
            QSKIP("SQLite attaches the old file");
        zdtest::TestDb old(engine, zdtest::TestDb::WithSchema);
        SetAppDatabase(&t.db());
        // The names hold a non-ASCII value and both quote kinds, so the copy must keep them
        // intact.
        old.db().Execute(QStringLiteral("insert into warehouse(Id, Name) values (1, '甲'), "
                                        "(2, 'O''Brien \"x\"')"));
        // One column per awkward type: exact numeric, date, timestamp, bytea, text with a quote
        // and a backslash, double, an array with a NULL, and a quoted name with a space.
        old.db().ExecScript(
            QStringLiteral("create table kinds(n numeric(18,4), d date, ts timestamp(0), b bytea, "
                           "t varchar(20), f double precision, i integer[], \"Odd Name\" text)"));
        old.db().ExecScript(QStringLiteral(
            "insert into kinds values (12345678901234.5678, '2024-02-29', '2024-03-01 "
            "13:14:15', '\\x00ff27', '引号''\\', 0.1, '{1,NULL,3}', 'x'), "
            "(null, null, null, null, null, null, null, null)"));
        // The old database's catalog name is both the script's first line and the qualifier
        // statements read its tables by.
        const QString name = old.db().ConnProperty(QStringLiteral("Initial Catalog"));
        // Each row is flattened to one pipe-joined text with '-' for NULL, so the two databases
        // compare as plain string lists; %1 is the table read.
        const QString kinds = QStringLiteral(
            "select coalesce(n::text, '-') || '|' || coalesce(d::text, '-') || '|' || "
            "coalesce(ts::text, '-') || '|' || coalesce(encode(b, 'hex'), '-') || '|' || "
            "coalesce(t, '-') || '|' || coalesce(f::text, '-') || '|' || coalesce(i::text, '-') "
            "|| '|' || coalesce(\"Odd Name\", '-') from %1 order by n");
        auto rows = [](TDatabase &db, const QString &sql) {
            QStringList list;
            QSqlQuery q = db.OpenQuery(sql);
            while (q.next())
                list << q.value(0).toString();
            return list;
        };
        const QStringList oldKinds = rows(old.db(), kinds.arg(QStringLiteral("kinds")));
        // Counts schemas named after the old database in the current one; every run must leave
        // this at 0.
        auto schemas = [&] {
            return zdtest::queryInt(t.db(),
                                    QStringLiteral("select count(*) from pg_namespace where "
                                                   "nspname = '%1'")
                                        .arg(name));
        };

        // A login of its own: no server rights, the right to create a schema here, and
        // to read the old tables.
        const QString clerk = QStringLiteral("zdclerk_") + name.right(8);
        const QString password = QStringLiteral("pw") + name.right(8);
        if (zdtest::queryInt(t.db(), QStringLiteral("select count(*) from pg_roles where "
                                                    "rolname = current_user and "
                                                    "(rolsuper or rolcreaterole)")) != 1)
            QSKIP("the test login cannot make a login of its own");
        t.db().ExecScript(
            QStringLiteral("create role %1 login password '%2'").arg(clerk, password));
        const QString current = t.db().ConnProperty(QStringLiteral("Initial Catalog"));
        // The create right on the current database is what lets the clerk make a schema there.
        t.db().ExecScript(QStringLiteral("grant create on database %1 to %2").arg(current, clerk));
        t.db().ExecScript(QStringLiteral("grant usage, create on schema public to %1").arg(clerk));
        t.db().ExecScript(
            QStringLiteral("grant all on all tables in schema public to %1").arg(clerk));
        old.db().ExecScript(
            QStringLiteral("grant select on all tables in schema public to %1").arg(clerk));
        {
            // The clerk's connection lives in this scope and is closed before its grants and role
            // are dropped.
            TDatabase db;
            db.Open(PostgresConnectionText(clerk, password, current, t.db().DataSource(),
                                           t.db().ConnProperty(QStringLiteral("Port"))));
            const QString copy =
                name + QStringLiteral("\nmsg:开始\ninsert into warehouse(Id, Name) select Id, "
                                      "Name from %1.warehouse order by Id")
                           .arg(name);
            zdtest::ScriptedMessages messages;
            TUpgradeRunner runner(db, kDir);
            // On failure the last box is printed to show why.
            QVERIFY2(runner.RunScript(copy, false), qPrintable(messages.last()));
            QCOMPARE(warehouseNames(t.db()), QStringList{});
            QCOMPARE(schemas(), 0);

            const QString bad = QStringLiteral("select nosuch from %1.warehouse").arg(name);
            QVERIFY(!runner.RunScript(copy + QLatin1Char('\n') + bad));
            // Three boxes: the "msg:" of the test run, the "msg:" of this run and its failure box.
            QCOMPARE(messages.count(), 3);
            QVERIFY(messages.last().startsWith(
                QStringLiteral("\r\n对不起! 数据库升级失败.详细如下:\r\n")));
            QVERIFY(messages.last().endsWith(QStringLiteral("\r\n附当时语句是:") + bad));
            QCOMPARE(warehouseNames(t.db()), QStringList{});
            QCOMPARE(schemas(), 0);

            QVERIFY2(
                runner.RunScript(
                    copy +
                    QStringLiteral("\ncreate table kindscopy as select * from %1.kinds").arg(name)),
                qPrintable(messages.last()));
            QCOMPARE(db.TransLevel(), 0);
            // The real run adds one more "msg:" box and no failure box.
            QCOMPARE(messages.count(), 4);
        }
        QCOMPARE(warehouseNames(t.db()), (QStringList{"甲", "O'Brien \"x\""}));
        QCOMPARE(rows(t.db(), kinds.arg(QStringLiteral("kindscopy"))), oldKinds);
        QCOMPARE(oldKinds.size(), 2);
        QCOMPARE(schemas(), 0);
        QCOMPARE(warehouseNames(old.db()), (QStringList{"甲", "O'Brien \"x\""}));
        t.db().ExecScript(QStringLiteral("drop table kindscopy"));
        // The role is dropped only after its grants in both databases are gone, because PostgreSQL
        // refuses to drop a role that still holds privileges.
        for (TDatabase *db : {&t.db(), &old.db()})
            db->ExecScript(QStringLiteral("drop owned by %1").arg(clerk));
        t.db().ExecScript(QStringLiteral("drop role %1").arg(clerk));
    }

    // Refused before any box or statement: an old database that is not there, a name that
    // a statement cannot read it by, a name the current database uses already.
    void oldDatabaseOnPostgresRefused_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("reads");
        QTest::addColumn<QString>("box");
        // Each row gives the script's first line, the qualifier the statement reads by, and the
        // start of the refusal expected after the fixed failure header.
        QTest::newRow("missing") << "zd_nosuch_db"
                                 << "zd_nosuch_db.warehouse"
                                 << "无法连接旧版数据库 zd_nosuch_db:";
        QTest::newRow("not a plain name") << "zd-old"
                                          << "\"zd-old\".warehouse"
                                          << "旧版数据库名 zd-old 不能在语句中";
        QTest::newRow("schema of the current database") << "public"
                                                        << "public.warehouse"
                                                        << "当前数据库中已有名为 public 的模式";
    }
    void oldDatabaseOnPostgresRefused()
    {
        QFETCH(QString, first);
        QFETCH(QString, reads);
        QFETCH(QString, box);
        ZD_FRESH_SCHEMA_DB(t);
        if (engine != QLatin1String("pg"))
            QSKIP("PostgreSQL only");
        zdtest::ScriptedMessages messages;
        TUpgradeRunner runner(t.db(), kDir);
        // A single box is expected although the script has a "msg:" line, so the refusal comes
        // before any line runs.
        QVERIFY(!runner.RunScript(
            first + QStringLiteral("\nmsg:开始\ninsert into warehouse(Id, Name) select Id, Name "
                                   "from %1")
                        .arg(reads)));
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().startsWith(
                     QStringLiteral("\r\n对不起! 数据库升级失败.详细如下:\r\n") + box),
                 qPrintable(messages.last()));
        QCOMPARE(warehouseNames(t.db()), QStringList{});
    }

    // The editor's list: new rows get max+1, renamed rows are updated, deleted ones go.
    void saveScripts()
    {
        ZD_FRESH_SCHEMA_DB(t);
        // Id 0 marks rows not yet stored; SaveUpgrades writes the new Ids back into the list,
        // giving 1 and then 2.
        QList<RUpgrade> rows{{0, QStringLiteral("v1"), QStringLiteral("db\nselect 1")},
                             {0, QStringLiteral("v2"), QString()}};
        SaveUpgrades(t.db(), rows, {});
        QCOMPARE(rows[0].Id, 1);
        QCOMPARE(rows[1].Id, 2);
        rows[1].Version = QStringLiteral("v2b");
        QList<RUpgrade> next{rows[1], {0, QStringLiteral("v3"), QStringLiteral("x")}};
        // The third argument lists Ids to delete: Id 1 goes, row 2 is updated to "v2b", and the
        // new row gets max + 1 = 3.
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
