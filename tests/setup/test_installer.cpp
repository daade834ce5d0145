/*
 * Qt test case for the set-up installer. The statement-splitting and identifier checks need no
 * server and always run. The connect, install, uninstall and refusal tests need the PostgreSQL
 * test server and skip or fail through ZD_REQUIRE_PG. Installers are used as Connect followed by
 * Install or Uninstall, and a SchemaLoader passed to the constructor is called during Install.
 * Every database a test may create is recorded in m_created first, so cleanupTestCase can drop
 * leftovers even after a failed check.
 */
#include "core/Database.h"
#include "core/Errors.h"
#include "setup/SetupInstaller.h"
#include "setup/SqlScript.h"
#include "tests/setup/SetupTestServer.h"

#include <QtTest>

class TestInstaller : public QObject
{
    Q_OBJECT

private slots:
    void splitStatements_data();
    void splitStatements();
    void plainIdentifier_data();
    void plainIdentifier();
    void connectionTest_data();
    void connectionTest();
    void installThenUninstall();
    void failingInstallLeavesNothing_data();
    void failingInstallLeavesNothing();
    void badNameRefusedBeforeAnySql_data();
    void badNameRefusedBeforeAnySql();
    void cleanupTestCase();

private:
    // Names are added before Install runs, so a database survives in this list even when the test
    // throws or a check fails midway.
    QStringList m_created;
};

void TestInstaller::splitStatements_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    // Blank pieces between semicolons are dropped and surrounding whitespace is trimmed, so this
    // script yields no statements.
    QTest::newRow("empty") << "  ;; " << QStringList{};
    QTest::newRow("two") << "create table a(x int); insert into a values (1)"
                         << QStringList{"create table a(x int)", "insert into a values (1)"};
    // A semicolon inside a single-quoted literal does not split, even after the doubled-quote
    // escape ''.
    QTest::newRow("quoted") << "insert into a values (';'); select 'it'';s'"
                            << QStringList{"insert into a values (';')", "select 'it'';s'"};
    QTest::newRow("quoted name") << "select 1 as \"a;b\";" << QStringList{"select 1 as \"a;b\""};
    QTest::newRow("comments") << "select 1 -- x; y\n; /* ; */ select 2"
                              << QStringList{"select 1 -- x; y", "/* ; */ select 2"};
    // The inner semicolon of a $b$ dollar-quoted body must not split the function.
    QTest::newRow("dollar body")
        << "create function f() returns int as $b$ begin return 1; end $b$ language plpgsql; "
           "select 2"
        << QStringList{
               "create function f() returns int as $b$ begin return 1; end $b$ language plpgsql",
               "select 2"};
    // A $ inside an identifier does not open a dollar quote, so the following semicolon still
    // splits.
    QTest::newRow("dollar in name")
        << "select a$b; select 1" << QStringList{"select a$b", "select 1"};
}

void TestInstaller::splitStatements()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    // QStringList comparison checks count, order and each element.
    QCOMPARE(SplitSqlStatements(script), statements);
}

void TestInstaller::plainIdentifier_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("simple") << "zddb" << true;
    QTest::newRow("mixed case") << "ZdDb_2" << true;
    QTest::newRow("underscore first") << "_x" << true;
    // Non-ASCII letters count as plain.
    QTest::newRow("chinese") << "仓库" << true;
    QTest::newRow("63 bytes") << QString(63, QLatin1Char('a')) << true;
    // The limit is in UTF-8 bytes, not characters. U+4ED3 takes 3 bytes, so 21 of them are 63
    // bytes and pass, while 22 are 66 and fail.
    QTest::newRow("21 chinese = 63 bytes") << QString(21, QChar(0x4ED3)) << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digit first") << "1db" << false;
    QTest::newRow("64 bytes") << QString(64, QLatin1Char('a')) << false;
    QTest::newRow("22 chinese = 66 bytes") << QString(22, QChar(0x4ED3)) << false;
    QTest::newRow("space") << "zd db" << false;
    QTest::newRow("dash") << "zd-db" << false;
    QTest::newRow("quote") << "zd\"db" << false;
    // Spaces, dashes, quotes and semicolons all make a name not plain.
    QTest::newRow("injection") << "x; drop database postgres" << false;
    QTest::newRow("full-width digit first") << QStringLiteral("１db") << false;
}

void TestInstaller::plainIdentifier()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(TSetupInstaller::IsPlainIdentifier(name), plain);
}

void TestInstaller::connectionTest_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("ok");
    // The "good" row keeps the configured login unchanged, and each other row breaks exactly one
    // field.
    QTest::newRow("good") << "" << true;
    QTest::newRow("wrong port") << "port" << false;
    QTest::newRow("unknown login") << "user" << false;
    QTest::newRow("unknown host") << "host" << false;
}

void TestInstaller::connectionTest()
{
    ZD_REQUIRE_PG();
    QFETCH(QString, what);
    QFETCH(bool, ok);
    TServerLogin login = zdtest::pgLogin();
    if (what == QLatin1String("port")) {
        login.port = QStringLiteral("1");
    } else if (what == QLatin1String("user")) {
        login.user = QStringLiteral("no_such_login");
    } else if (what == QLatin1String("host")) {
        // The .invalid top-level domain is reserved and never resolves.
        login.server = QStringLiteral("no-such-host.invalid");
    }
    TSetupInstaller installer;
    bool connected = false;
    QString message;
    try {
        installer.Connect(login);
        connected = true;
    } catch (const EDatabaseError &e) {
        message = e.message();
    }
    // All three checks must agree. Success means no exception, Connected() true and no message.
    // Failure means an EDatabaseError with a non-empty message and Connected() false. Any other
    // exception type escapes and fails the row.
    QCOMPARE(connected, ok);
    QCOMPARE(installer.Connected(), ok);
    QCOMPARE(message.isEmpty(), ok);
}

void TestInstaller::installThenUninstall()
{
    ZD_REQUIRE_PG();
    const QString name = zdtest::uniqueDatabaseName();
    m_created << name;
    TSetupInstaller installer;
    installer.Connect(zdtest::pgLogin());
    // The quoted ';' in the insert also checks that Install splits its script correctly.
    installer.Install(name, QStringLiteral("create table sitenote (Note varchar(20)); "
                                           "insert into sitenote values ('a;b')"));
    QVERIFY(zdtest::pgDatabases().contains(name));
    {
        // zdstore's data layer opens it by the connection text the wizard writes.
        TDatabase db;
        db.Open(TSetupInstaller::ConnectionString(zdtest::pgLogin(), name));
        QSqlQuery q = db.OpenQuery(QStringLiteral("select Note from sitenote"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("a;b"));
        // The operator table is not in the script given here, so this row must come from Install
        // itself.
        q = db.OpenQuery(QStringLiteral("select count(*) from operator where LoginId = 'sa'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
    // A failing detach script stops before the drop.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             installer.Uninstall(name, QStringLiteral("select 1; not sql")));
    QVERIFY(zdtest::pgDatabases().contains(name));
    // Only an Uninstall whose script succeeds goes on to drop the database.
    installer.Uninstall(name, QStringLiteral("select 1"));
    QVERIFY(!zdtest::pgDatabases().contains(name));
}

void TestInstaller::failingInstallLeavesNothing_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("failingSchema");
    QTest::newRow("broken statement") << "create table a (x int); this is not sql" << false;
    QTest::newRow("failing schema") << "" << true;
}

void TestInstaller::failingInstallLeavesNothing()
{
    ZD_REQUIRE_PG();
    QFETCH(QString, script);
    QFETCH(bool, failingSchema);
    const QString name = zdtest::uniqueDatabaseName();
    m_created << name;
    // When failingSchema is set, the loader creates a table and then inserts text into an int
    // column, so the error is raised inside schema loading. Otherwise a default-constructed
    // SchemaLoader is passed.
    TSetupInstaller installer(failingSchema ? TSetupInstaller::SchemaLoader([](TDatabase &db) {
        db.ExecSQL(QStringLiteral("create table b (y int)"));
        db.ExecSQL(QStringLiteral("insert into b values ('not a number')"));
    })
                                            : TSetupInstaller::SchemaLoader());
    installer.Connect(zdtest::pgLogin());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, installer.Install(name, script));
    // Whether the script or the loader fails, the half-made database must be gone.
    QVERIFY(!zdtest::pgDatabases().contains(name));
    // The maintenance connection is still usable: a second try with a sound script works.
    TSetupInstaller again;
    again.Connect(zdtest::pgLogin());
    // Reusing the same name with an empty script shows the failed attempt left no database behind.
    again.Install(name, QString());
    QVERIFY(zdtest::pgDatabases().contains(name));
}

void TestInstaller::badNameRefusedBeforeAnySql_data()
{
    // "%1" is a database that a statement built from the name would drop.
    QTest::addColumn<QString>("name");
    // The name closes the quote, then carries a statement that would drop the victim if pasted
    // into SQL, and "--" comments out the rest.
    QTest::newRow("injection") << "x\"; drop database %1; --";
    QTest::newRow("digit first") << "9lives";
    // 64 bytes is one over the limit.
    QTest::newRow("too long") << QString(64, QLatin1Char('z'));
    QTest::newRow("empty") << "";
}

void TestInstaller::badNameRefusedBeforeAnySql()
{
    ZD_REQUIRE_PG();
    QFETCH(QString, name);
    const QString victim = zdtest::uniqueDatabaseName();
    m_created << victim;
    // A no-op loader keeps the victim database empty.
    TSetupInstaller installer([](TDatabase &) {});
    installer.Connect(zdtest::pgLogin());
    // The victim exists before the refusal is tried, so any drop would show up in the final
    // listing.
    installer.Install(victim, QString());
    // The victim's name is put in for "%1". Rows without "%1" are unchanged.
    name.replace(QStringLiteral("%1"), victim);

    int loads = 0;
    // loads must stay 0, which shows the name is refused before the schema loader is ever called.
    TSetupInstaller refusing([&loads](TDatabase &) { ++loads; });
    refusing.Connect(zdtest::pgLogin());
    QString message;
    try {
        refusing.Install(name, QStringLiteral("select 1"));
    } catch (const EDatabaseError &e) {
        message = e.message();
    }
    // Both refusals must carry the same message prefix and not an error from the server.
    QVERIFY(message.startsWith(QStringLiteral("数据库名")));
    message.clear();
    try {
        // This script would itself drop the victim, so only refusing before running any SQL keeps
        // the victim alive.
        refusing.Uninstall(name, QStringLiteral("drop database ") + victim);
    } catch (const EDatabaseError &e) {
        message = e.message();
    }
    QVERIFY(message.startsWith(QStringLiteral("数据库名")));
    QCOMPARE(loads, 0);
    const QStringList databases = zdtest::pgDatabases();
    // The victim outlived both refused calls.
    QVERIFY(databases.contains(victim));
    // PostgreSQL would have cut a long name to 63 bytes.
    QVERIFY(!databases.contains(name.left(63)));
}

void TestInstaller::cleanupTestCase()
{
    // With no server configured, no test created a database and connecting would fail.
    if (!zdtest::pgConfigured())
        return;
    // Names from tests that dropped their database or never created it are skipped by "if exists".
    for (const QString &name : std::as_const(m_created))
        zdtest::dropDatabaseIfExists(name);
}

// Runs the tests under a QCoreApplication, which uniqueDatabaseName needs for applicationPid().
QTEST_GUILESS_MAIN(TestInstaller)
#include "test_installer.moc"
