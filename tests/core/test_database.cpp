#include "core/Backup.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/ServerConnectFailure.h"
#include "core/SqlParams.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/FileLocks.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WritingProgram.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }

    void parseMarkers_data();
    void parseMarkers();
    void roundTrips();
    void repeatedAndMixedCaseMarkers();
    void unknownParameterIsError();
    void firstValueRepeats();
    void readQueryRepeats();
    void noRowMatchedReturnsZero();
    void errorCarriesStatement();
    void reconnectAfterDisconnect();
    void blobRoundTrip();
    void transactionsNest();
    void ignoredErrorKeepsTransaction();
    void dateLiteralAndProvider_data();
    void dateLiteralAndProvider();
    void serverNowIsLocalClock();
    void connectFailureShowsBox();
    void serverConnectFailuresNamed_data();
    void serverConnectFailuresNamed();
    void passwordRefusalNamed();
    void connectionStringQuoting();
    void failedOpenLeavesNoConnection();
    void lockWaitRefusedClearly();
    void crashedFileOpensWithoutRoomInTheTemporaryFolder_data();
    void crashedFileOpensWithoutRoomInTheTemporaryFolder();
    void crashedInACheckpointOpens();
    void locksKeptOnEveryRoad_data();
    void locksKeptOnEveryRoad();
    void openedBesideAConnectionPerRow_data();
    void openedBesideAConnectionPerRow();
    void refusedWhileAnotherProgramKeepsIt();
    void refusedInput_data();
    void refusedInput();
};

void TestDatabase::parseMarkers_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("markers");
    QTest::newRow("plain") << "select * from t where a=:A and b = :b_2"
                           << "select * from t where a=? and b = ?" << QStringList{"a", "b_2"};
    QTest::newRow("quoted") << "select ':x', \":y\" from t where c=:C"
                            << "select ':x', \":y\" from t where c=?" << QStringList{"c"};
    QTest::newRow("doubled quote") << "select 'it''s :no' where a=:a"
                                   << "select 'it''s :no' where a=?" << QStringList{"a"};
    QTest::newRow("cast") << "select a::text from t where b=:b"
                          << "select a::text from t where b=?" << QStringList{"b"};
    QTest::newRow("repeat") << "update t set a=:v where b=:V or c=:v"
                            << "update t set a=? where b=? or c=?" << QStringList{"v", "v", "v"};
    QTest::newRow("comment") << "select 1 -- :x\nwhere a=:a /* :y */"
                             << "select 1 -- :x\nwhere a=? /* :y */" << QStringList{"a"};
    QTest::newRow("time text") << "select '10:30' as t"
                               << "select '10:30' as t" << QStringList{};
}

void TestDatabase::parseMarkers()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(QStringList, markers);
    const ParsedStatement p = ParseNamedParameters(sql);
    QCOMPARE(p.sql, expected);
    QCOMPARE(p.markers, markers);
}

static void makeTable(TDatabase &db)
{
    const bool pg = db.Dialect().isPostgres();
    db.ExecSQL(
        QStringLiteral("create table t (Id integer primary key, Name varchar(50), Amount %1, "
                       "BizDate date, Stamp %2, Data %3)")
            .arg(pg ? "double precision" : "double", pg ? "timestamp(0)" : "text",
                 pg ? "bytea" : "blob"));
}

void TestDatabase::roundTrips()
{
    ZD_FRESH_DB(t);
    makeTable(t.db());
    const QString name = QStringLiteral("O'Brien; 张三 \"quoted\" % _");
    const QDate d(2012, 3, 5);
    const QDateTime stamp(d, QTime(14, 30, 15));
    QCOMPARE(t.db().ExecSQL(QStringLiteral("insert into t (Id, Name, Amount, BizDate, Stamp) "
                                           "values (:Id, :Name, :Amount, :BizDate, :Stamp)"),
                            {DBParam("Id", 1), DBParam("Name", name), DBParam("Amount", 12.5),
                             DBParam("BizDate", d), DBParam("Stamp", stamp)}),
             1);
    QCOMPARE(t.db().ExecSQL(QStringLiteral("insert into t (Id, Name) values (:Id, :Name)"),
                            {DBParam("Id", 2), DBParam("Name", QVariant())}),
             1);
    QSqlQuery q = t.db().OpenQuery(
        QStringLiteral(
            "select Name, Amount, BizDate, Stamp from t where BizDate >= :d1 and Id = :id"),
        {DBParam("d1", QDate(2012, 3, 5)), DBParam("id", 1)});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), name);
    QCOMPARE(q.value(1).toDouble(), 12.5);
    QCOMPARE(SqlDialect::parseDate(q.value(2)), d);
    QCOMPARE(SqlDialect::parseDateTime(q.value(3)), stamp);
    QSqlQuery n = t.db().OpenQuery(QStringLiteral("select count(*) from t where Name is null"));
    QVERIFY(n.next());
    QCOMPARE(n.value(0).toInt(), 1);
}

void TestDatabase::repeatedAndMixedCaseMarkers()
{
    ZD_FRESH_DB(t);
    makeTable(t.db());
    for (int i = 1; i <= 3; ++i)
        t.db().ExecSQL(QStringLiteral("insert into t (Id, Name) values (:id, :NAME)"),
                       {DBParam("ID", i), DBParam("name", QStringLiteral("n%1").arg(i))});
    QCOMPARE(t.db().ExecSQL(QStringLiteral("update t set Name = :V where Id = :k or Id = :K + 1"),
                            {DBParam("v", QStringLiteral("x")), DBParam("k", 1)}),
             2);
}

// Rows 1 to 3 named n1 to n3, and a statement of the names from an Id on.
static QString addNames(TDatabase &db)
{
    makeTable(db);
    for (int i = 1; i <= 3; ++i)
        db.ExecSQL(QStringLiteral("insert into t (Id, Name) values (:id, :name)"),
                   {DBParam("id", i), DBParam("name", QStringLiteral("n%1").arg(i))});
    return QStringLiteral("select Name from t where Id >= :id order by Id");
}

void TestDatabase::firstValueRepeats()
{
    ZD_FRESH_DB(t);
    const QString sql = addNames(t.db());
    // The kept statement gives each call's own first row, a change made in between, and
    // nothing past the last row.
    QCOMPARE(t.db().FirstValue(sql, {DBParam("id", 2)}).toString(), QStringLiteral("n2"));
    QCOMPARE(t.db().FirstValue(sql, {DBParam("id", 1)}).toString(), QStringLiteral("n1"));
    t.db().ExecSQL(QStringLiteral("update t set Name = 'x' where Id = 3"));
    QCOMPARE(t.db().FirstValue(sql, {DBParam("id", 3)}).toString(), QStringLiteral("x"));
    QVERIFY(!t.db().FirstValue(sql, {DBParam("id", 4)}).isValid());
    t.db().BeginTrans();
    t.db().ExecSQL(QStringLiteral("delete from t where Id = 1"));
    QCOMPARE(t.db().FirstValue(sql, {DBParam("id", 1)}).toString(), QStringLiteral("n2"));
    t.db().RollbackTrans();
    QCOMPARE(t.db().FirstValue(sql, {DBParam("id", 1)}).toString(), QStringLiteral("n1"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, t.db().FirstValue(sql, {DBParam("other", 1)}));
}

void TestDatabase::readQueryRepeats()
{
    ZD_FRESH_DB(t);
    const QString sql = addNames(t.db());
    auto names = [&](int from) {
        QStringList out;
        t.db().ReadQuery(sql, {DBParam("id", from)}, [&](QSqlQuery &q) {
            while (q.next())
                out << q.value(0).toString();
        });
        return out;
    };
    QCOMPARE(names(2), (QStringList{u"n2"_s, u"n3"_s}));
    QCOMPARE(names(1), (QStringList{u"n1"_s, u"n2"_s, u"n3"_s}));
    // The same read inside its own read has rows of its own; the outer one goes on. (The
    // PostgreSQL driver reads one result at a time on a connection: nothing nests there.)
    if (t.engine() == u"sqlite"_s) {
        QStringList outer, inner;
        t.db().ReadQuery(sql, {DBParam("id", 1)}, [&](QSqlQuery &q) {
            while (q.next()) {
                outer << q.value(0).toString();
                if (inner.isEmpty())
                    inner = names(3);
            }
        });
        QCOMPARE(outer, (QStringList{u"n1"_s, u"n2"_s, u"n3"_s}));
        QCOMPARE(inner, QStringList{u"n3"_s});
    }
    // A read given up half-way by an error leaves the statement finished: it holds no
    // lock on the table, and the next read sees the table as it is.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             t.db().ReadQuery(sql, {DBParam("id", 1)}, [](QSqlQuery &q) {
                                 q.next();
                                 throw EDatabaseError(u"stop"_s);
                             }));
    t.db().ExecSQL(QStringLiteral("drop table t"));
    makeTable(t.db());
    t.db().ExecSQL(QStringLiteral("insert into t (Id, Name) values (2, 'm2')"));
    QCOMPARE(names(1), QStringList{u"m2"_s});
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             t.db().ReadQuery(sql, {DBParam("other", 1)}, [](QSqlQuery &) {}));
}

void TestDatabase::unknownParameterIsError()
{
    ZD_FRESH_DB(t);
    makeTable(t.db());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             t.db().ExecSQL(QStringLiteral("delete from t where Id = :id"),
                                            {DBParam("id", 1), DBParam("other", 2)}));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             t.db().ExecSQL(QStringLiteral("delete from t where Id = :id")));
}

void TestDatabase::noRowMatchedReturnsZero()
{
    ZD_FRESH_DB(t);
    makeTable(t.db());
    QCOMPARE(t.db().ExecSQL(QStringLiteral("delete from t where Id = :id"), {DBParam("id", 42)}),
             0);
    QCOMPARE(t.db().ExecSQL(QStringLiteral("delete from t")), 0);
}

void TestDatabase::errorCarriesStatement()
{
    ZD_FRESH_DB(t);
    const QString sql = QStringLiteral("delete from no_such_table where Id = 1");
    try {
        t.db().ExecSQL(sql);
        QFAIL("no error");
    } catch (const EDatabaseError &e) {
        QVERIFY(e.message().endsWith(QStringLiteral("\r\n") + sql));
        QVERIFY(e.message().size() > sql.size() + 2);
    }
}

void TestDatabase::reconnectAfterDisconnect()
{
    ZD_FRESH_DB(t);
    makeTable(t.db());
    t.db().SetConnected(false);
    QVERIFY(!t.db().Connected());
    QCOMPARE(t.db().ExecSQL(QStringLiteral("insert into t (Id) values (1)")), 1);
    QVERIFY(t.db().Connected());
}

void TestDatabase::blobRoundTrip()
{
    ZD_FRESH_DB(t);
    makeTable(t.db());
    QByteArray data;
    data.resize(3 * 1024 * 1024 + 7);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i % 256);
    QByteArray shuffled = data;
    std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
    t.db().ExecSQL(QStringLiteral("insert into t (Id, Data) values (1, :Data)"), {},
                   {xDBParam("Data", data)});
    t.db().ExecSQL(QStringLiteral("insert into t (Id, Data) values (2, :Data)"), {},
                   {xDBParam("data", shuffled)});
    QSqlQuery q = t.db().OpenQuery(QStringLiteral("select Data from t order by Id"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toByteArray(), data);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toByteArray(), shuffled);
}

void TestDatabase::transactionsNest()
{
    ZD_FRESH_DB(t);
    makeTable(t.db());
    QCOMPARE(t.db().BeginTrans(), 1);
    t.db().ExecSQL(QStringLiteral("insert into t (Id) values (1)"));
    QCOMPARE(t.db().BeginTrans(), 2);
    t.db().ExecSQL(QStringLiteral("insert into t (Id) values (2)"));
    t.db().RollbackTrans();
    QCOMPARE(t.db().TransLevel(), 1);
    t.db().CommitTrans();
    QCOMPARE(t.db().TransLevel(), 0);
    {
        Transaction tx(t.db());
        t.db().ExecSQL(QStringLiteral("insert into t (Id) values (3)"));
        // no commit: rolled back
    }
    QSqlQuery q = t.db().OpenQuery(QStringLiteral("select Id from t order by Id"));
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    QCOMPARE(ids, QList<int>{1});
}

void TestDatabase::ignoredErrorKeepsTransaction()
{
    ZD_FRESH_DB(t);
    makeTable(t.db());
    Transaction tx(t.db());
    t.db().ExecSQL(QStringLiteral("insert into t (Id) values (1)"));
    QVERIFY(!t.db().ExecIgnoringError(QStringLiteral("insert into t (Id) values (1)")));
    t.db().ExecSQL(QStringLiteral("insert into t (Id) values (2)"));
    tx.commit();
    QSqlQuery q = t.db().OpenQuery(QStringLiteral("select count(*) from t"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
}

void TestDatabase::dateLiteralAndProvider_data()
{
    QTest::addColumn<QString>("conn");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("server");
    // %1: a temporary folder, the only place a test may write to.
    QTest::newRow("sqlite") << "Provider=SQLite;Data Source=%1/a.db;Persist Security Info=True"
                            << "SQLite"
                            << "%1/a.db" << false;
    // The engine is chosen whatever the case of the name: a file is not a server then either.
    QTest::newRow("lower case") << "Provider=sqlite;Data Source=%1/x.db;"
                                << "sqlite"
                                << "%1/x.db" << false;
    QTest::newRow("pg") << "Provider=PostgreSQL;User ID=a;Password=\"p;w\";Data Source=host;Port=5"
                        << "PostgreSQL"
                        << "host" << true;
}

void TestDatabase::dateLiteralAndProvider()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    QFETCH(QString, conn);
    QFETCH(QString, provider);
    QFETCH(QString, source);
    QFETCH(bool, server);
    zdtest::ScriptedMessages msgs;
    QTemporaryDir dir;
    conn.replace(QStringLiteral("%1"), dir.path());
    source.replace(QStringLiteral("%1"), dir.path());
    TDatabase db;
    db.Connect(conn); // may fail: the string is still kept
    QCOMPARE(db.Provider(), provider);
    QCOMPARE(db.DataSource(), source);
    QCOMPARE(db.IsSqlServer(), server);
    QCOMPARE(db.DateLiteral(QDateTime(QDate(2012, 3, 5), QTime(14, 30)).date()),
             QStringLiteral("'2012-03-05'"));
}

void TestDatabase::serverNowIsLocalClock()
{
    ZD_FRESH_DB(t);
    const QDateTime now = t.db().ServerNow();
    QVERIFY(now.isValid());
    QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120);
    QCOMPARE(now.time().msec(), 0);
}

void TestDatabase::connectFailureShowsBox()
{
    QFETCH_GLOBAL(QString, engine);
    zdtest::ScriptedMessages msgs;
    TDatabase db;
    const QString conn =
        engine == QLatin1String("pg")
            ? QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial Catalog=x")
            : QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/x.db");
    QVERIFY(!db.Connect(conn));
    QCOMPARE(msgs.count(), 1);
    QVERIFY(msgs.last().startsWith(QStringLiteral("\r\n连接时失败,提示如下:\r\n")));
}

// The common failures against a real server are named in Chinese, the driver's words after.
void TestDatabase::serverConnectFailuresNamed_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("named");
    const QString host = qEnvironmentVariable("ZD_TEST_PG_HOST");
    const QString port = qEnvironmentVariable("ZD_TEST_PG_PORT", u"5432"_s);
    const QString user = qEnvironmentVariable("ZD_TEST_PG_USER", u"zdtest"_s);
    QTest::newRow("no server on the port")
        << u"1"_s << user << u"postgres"_s
        << u"无法连接到服务器 %1 (端口 1): 服务器没有启动, 或者服务器名、端口不对"_s.arg(host);
    QTest::newRow("no such login")
        << port << u"sa"_s << u"postgres"_s
        << u"服务器 %1 拒绝了登录名 sa 的登录: 登录名或密码不对"_s.arg(host);
    QTest::newRow("login not allowed")
        << port << zdtest::noLoginUser() << u"postgres"_s
        << u"服务器 %1 拒绝了登录名 zd_nologin_%2 的登录"_s.arg(host).arg(
               QCoreApplication::applicationPid());
    QTest::newRow("no such database")
        << port << user << u"zd_missing_db"_s
        << u"服务器 %1 上没有名为 zd_missing_db 的数据库."_s.arg(host);
}

void TestDatabase::serverConnectFailuresNamed()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("pg"))
        QSKIP("a server's connection");
    QFETCH(QString, port);
    QFETCH(QString, user);
    QFETCH(QString, database);
    QFETCH(QString, named);
    const zdtest::NoLoginRole role(user);
    zdtest::ScriptedMessages msgs;
    TDatabase db;
    const bool connected =
        db.Connect(PostgresConnectionText(user, qEnvironmentVariable("ZD_TEST_PG_PASSWORD"),
                                          database, qEnvironmentVariable("ZD_TEST_PG_HOST"), port));
    QVERIFY(!connected);
    QCOMPARE(msgs.count(), 1);
    const QString box = msgs.last();
    QVERIFY2(box.startsWith(u"\r\n连接时失败,提示如下:\r\n"_s + named), qPrintable(box));
}

// A wrong password, which a test server that trusts its clients cannot refuse: libpq's words.
void TestDatabase::passwordRefusalNamed()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    const QString driver = u"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  "
                           "password authentication failed for user \"zd\""_s;
    QCOMPARE(
        ServerConnectFailureText(driver, {u"10.0.0.5"_s, 5432, u"zdstore"_s, u"zd"_s}),
        u"服务器 10.0.0.5 拒绝了登录名 zd 的登录: 登录名或密码不对, 或者服务器不允许它登录.\r\n"
        "请检查登录名和密码.\r\n\r\n原文如下:\r\n"_s +
            driver);
}

void TestDatabase::connectionStringQuoting()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    const QString pw = QStringLiteral("a;b\"c d ");
    const auto items = ParseConnectionString(
        QStringLiteral("Provider=PostgreSQL;Password=%1;Data Source=h").arg(ConnValue(pw)));
    QCOMPARE(items.value("password"), pw);
    QCOMPARE(items.value("data source"), QStringLiteral("h"));
}

void TestDatabase::failedOpenLeavesNoConnection()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("a file database");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"x.db"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    zdtest::ScriptedMessages msgs;
    TDatabase db;
    QVERIFY(!db.Connect(u"Provider=SQLite;Data Source="_s + path));
    QVERIFY(!db.Connected());
    QCOMPARE(msgs.count(), 1);
    QVERIFY2(msgs.last().contains(u"不是数据库文件"_s), qPrintable(msgs.last()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray(4096, 'x'));
}

// A database of the program's own opening that a crash left with its -wal and -shm.
static void leftAsCrashed(const QString &path)
{
    {
        TDatabase used;
        used.Open(SQLiteConnectionText(path), TDatabase::TSchema::AsIs);
        used.ExecSQL(u"create table notes(Id integer primary key, Data text)"_s);
    }
    zdtest::leftAsCrashed(path);
}

void TestDatabase::crashedFileOpensWithoutRoomInTheTemporaryFolder_data()
{
    QTest::addColumn<QString>("crash");
    QTest::newRow("a -wal without its -shm") << "wal";
    QTest::newRow("a journal to roll back") << "journal";
}

// A file that a crash left with a journal the engine must first recover is looked at on a
// copy; with no room for it in the temporary folder the copy goes beside the file, and the
// database opens with what was committed, nothing of the copy left behind.
void TestDatabase::crashedFileOpensWithoutRoomInTheTemporaryFolder()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("a file database");
    QFETCH(QString, crash);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"crashed.db"_s);
    int committed = 0;
    if (crash == QLatin1String("wal")) {
        leftAsCrashed(path);
        QVERIFY(QFile::remove(path + u"-shm"_s));
        committed = zdtest::crashNoteRows();
    } else {
        // A program killed in the middle of a transaction that had begun to write the file.
        const QString name = u"crashing"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(u"pragma cache_size=10"_s));
            QVERIFY(q.exec(u"create table crashnotes(Id integer primary key, Data text)"_s));
            QVERIFY(q.exec(u"insert into crashnotes(Data) select 'kept' from (with recursive "
                           "c(x) as (select 1 union all select x + 1 from c where x < 2000) "
                           "select x from c)"_s));
            QVERIFY(q.exec(u"begin"_s));
            QVERIFY(q.exec(u"update crashnotes set Data = hex(randomblob(500))"_s));
            for (const QString &suffix : {QString(), u"-journal"_s})
                QVERIFY(QFile::copy(path + suffix, path + u".crashed"_s + suffix));
            QVERIFY(q.exec(u"rollback"_s));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        for (const QString &suffix : {QString(), u"-journal"_s}) {
            QFile::remove(path + suffix);
            QVERIFY(QFile::rename(path + u".crashed"_s + suffix, path + suffix));
        }
        committed = 2000;
    }
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir.filePath(u"no such folder"_s).toLocal8Bit());
    TDatabase db;
    try {
        db.Open(SQLiteConnectionText(path), TDatabase::TSchema::AsIs);
    } catch (const EDatabaseError &e) {
        qputenv("TMPDIR", tmp);
        QFAIL(qPrintable(e.message()));
    }
    qputenv("TMPDIR", tmp);
    const QString kept = crash == QLatin1String("wal") ? u"select count(*) from crashnotes"_s
                                                       : u"select count(*) from crashnotes "
                                                         "where Data = 'kept'"_s;
    QCOMPARE(zdtest::queryInt(db, kept), committed);
    db.SetConnected(false);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"crashed.db"_s});
}

// A program that died while it copied its -wal into the file (a checkpoint writes the first
// page, with the new length, before the pages that lengthen the file) left a sound
// database: it opens with all that was committed, not refused as short.
void TestDatabase::crashedInACheckpointOpens()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("a file database");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"crashed.db"_s);
    leftAsCrashed(path);
    // The last first page of the -wal over the file's first page: 32 bytes of header,
    // then frames of 24 bytes of header (the page number first) and a page.
    const QByteArray wal = zdtest::fileBytes(path + u"-wal"_s);
    const qint64 pageSize = qFromBigEndian<quint32>(wal.constData() + 8);
    QByteArray first;
    for (qint64 at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize)
        if (qFromBigEndian<quint32>(wal.constData() + at) == 1)
            first = wal.mid(at + 24, pageSize);
    QCOMPARE(first.size(), pageSize);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.write(first) == pageSize);
    f.close();
    TDatabase db;
    try {
        db.Open(SQLiteConnectionText(path), TDatabase::TSchema::AsIs);
    } catch (const EDatabaseError &e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(zdtest::queryInt(db, u"select count(*) from crashnotes"_s), zdtest::crashNoteRows());
}

void TestDatabase::locksKeptOnEveryRoad_data()
{
    QTest::addColumn<QString>("road");
    for (const char *road :
         {"open", "open beside a writer", "open of a crash-left file", "reconnect", "backup",
          "restore", "a second connection", "a read of the open file"})
        QTest::newRow(road) << QString::fromLatin1(road);
}

// The roads by which the program opens its database file or works on it open: after each
// (and a save), the engine's locks on the file and on its -shm are still the program's, as
// the system tells another process. Without them another program that ends takes itself for
// the last user and removes the -wal under this one's saves.
void TestDatabase::locksKeptOnEveryRoad()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("a file database");
    QFETCH(QString, road);
    zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
    TDatabase &db = t.db();
    const QString path = SQLiteFileOf(t.connectionString());
    db.SetConnected(false);
    std::unique_ptr<zdtest::WritingProgram> writer;
    if (road == QLatin1String("open beside a writer")) {
        writer = std::make_unique<zdtest::WritingProgram>(path);
        QVERIFY(writer->waitForSaves(5));
    } else if (road == QLatin1String("open of a crash-left file")) {
        zdtest::leftAsCrashed(path);
        QVERIFY(QFile::remove(path + u"-shm"_s));
    }
    db.Open(t.connectionString());
    QTemporaryDir dir;
    const QString backup = dir.filePath(u"bak.bak"_s);
    if (road == QLatin1String("reconnect")) {
        db.SetConnected(false);
        QCOMPARE(zdtest::queryInt(db, u"select count(*) from operator"_s), 1);
    } else if (road == QLatin1String("backup")) {
        BackupDatabase(db, backup);
    } else if (road == QLatin1String("restore")) {
        BackupDatabase(db, backup);
        RestoreDatabase(db, backup);
    } else if (road == QLatin1String("a second connection")) {
        QCOMPARE(zdtest::queryInt(*t.secondConnection(), u"select count(*) from operator"_s), 1);
    } else if (road == QLatin1String("a read of the open file")) {
        QVERIFY(ReadSQLiteFile(path, [](QSqlDatabase &file) {
            return QSqlQuery(file).exec(u"select count(*) from operator"_s);
        }));
    }
    db.ExecSQL(u"insert into link(GroupId, Title, lpFile, lpParameters, Note) "
               "values (1, 'after', 'f', 'p', null)"_s);
    const qint64 pid = QCoreApplication::applicationPid();
    QVERIFY(zdtest::holdsDatabaseLocks(pid, path));
    if (writer)
        writer->stop();
    QCOMPARE(zdtest::writeLockBlocker(path), pid);
}

void TestDatabase::openedBesideAConnectionPerRow_data()
{
    QTest::addColumn<int>("writers");
    QTest::addColumn<bool>("atOnce");  // their saves back to back, no pause between
    QTest::addColumn<int>("openers");  // other programs opening it meanwhile
    QTest::addColumn<bool>("busyCores");
    QTest::newRow("one writer") << 1 << false << 0 << false;
    QTest::newRow("one writer at once, programs opening") << 1 << true << 3 << false;
    QTest::newRow("writers at once, programs opening, every core busy") << 2 << true << 3 << true;
}

namespace {

const char kOpeningProgram[] = "--opening-program";

// Another program of the company opening the database `times` times, as at start-up: each
// open reads it whole; the rows of GroupId 1 it then counts go to the output, a refusal to the
// error output.
int runOpeningProgram(const QString &connection, int times)
{
    for (int i = 0; i < times; ++i) {
        try {
            TDatabase db;
            db.Open(connection);
            std::printf("%d\n", zdtest::queryInt(db, u"select count(*) from link where GroupId = 1"_s));
            std::fflush(stdout);
        } catch (const EDatabaseError &e) {
            std::fprintf(stderr, "open %d: %s\n", i, e.message().toUtf8().constData());
            return 1;
        }
    }
    return 0;
}

// Every core of the machine kept busy while it lives, at most a few minutes.
class BusyCores
{
public:
    BusyCores()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        for (int i = 0; i < QThread::idealThreadCount(); ++i)
            m_threads.emplace_back([this, until] {
                for (unsigned n = 1; !m_stop.load(std::memory_order_relaxed); ++n)
                    if (n % 100000 == 0 && std::chrono::steady_clock::now() >= until)
                        break;
            });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
    }
    BusyCores(const BusyCores &) = delete;
    BusyCores &operator=(const BusyCores &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace

// Other programs that open the file for every row they save and close it again, as the
// sqlite3 shell run once per row does, and others that open it meanwhile: each open reads
// the database whole, is never refused nor the file called damaged or crash-left, and every
// row each writer saved stays.
void TestDatabase::openedBesideAConnectionPerRow()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("a file database");
    QFETCH(int, writers);
    QFETCH(bool, atOnce);
    QFETCH(int, openers);
    QFETCH(bool, busyCores);
    zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
    // Large enough that its check takes several of the other programs' rows.
    zdtest::addLinkRows(t.db(), 40000, 400);
    t.db().SetConnected(false);
    const QString path = SQLiteFileOf(t.connectionString());
    std::optional<BusyCores> busy;
    if (busyCores)
        busy.emplace();
    std::vector<std::unique_ptr<zdtest::WritingProgram>> writing;
    for (int w = 0; w < writers; ++w) {
        writing.push_back(std::make_unique<zdtest::WritingProgram>(
            path, 100000,
            atOnce ? zdtest::WritingProgram::ConnectionPerRowAtOnce
                   : zdtest::WritingProgram::ConnectionPerRow,
            9 + w));
        QVERIFY(writing.back()->waitForSaves(3));
    }
    const int before = writing.front()->saves();
    const int opens = 12;
    std::vector<std::unique_ptr<QProcess>> opening;
    for (int p = 0; p < openers; ++p) {
        opening.push_back(std::make_unique<QProcess>());
        opening.back()->start(QCoreApplication::applicationFilePath(),
                              {QString::fromLatin1(kOpeningProgram), t.connectionString(),
                               QString::number(opens)});
        QVERIFY(opening.back()->waitForStarted());
    }
    for (int i = 0; i < opens; ++i) {
        try {
            t.db().Open(t.connectionString());
        } catch (const EDatabaseError &e) {
            QFAIL(qPrintable(u"open %1: "_s.arg(i) + e.message()));
        }
        QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from link where GroupId = 1"_s), 40000);
        t.db().SetConnected(false);
    }
    for (const auto &p : opening) {
        QVERIFY(p->waitForFinished(600000));
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                 p->readAllStandardError().constData());
        const QList<QByteArray> counts = p->readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(counts, QList<QByteArray>(opens, "40000"));
    }
    QVERIFY2(writing.front()->saves() > before, "the other program saved on meanwhile");
    QList<int> saved;
    for (const auto &w : writing)
        saved << w->stop();
    busy.reset();
    t.db().Open(t.connectionString());
    for (int w = 0; w < writers; ++w)
        QCOMPARE(zdtest::queryInt(t.db(), u"select count(distinct Title) from link where GroupId = %1"_s
                                              .arg(9 + w)),
                 saved.at(w));
}

namespace {

// Another program that keeps an SQLite file to itself (its log without an index any other
// program could read beside it), saving rows of GroupId 9 all the while or only once, until
// told to stop; it then says how many it saved.
class KeepingProgram
{
public:
    KeepingProgram(const QString &file, bool writing)
    {
        m_process.start(u"python3"_s, {u"-c"_s, uR"py(
import select, sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=30, isolation_level=None)
db.execute('pragma locking_mode=exclusive')
n = 0
while n == 0 or not select.select([sys.stdin], [], [], 0 if sys.argv[2] == 'writing' else None)[0]:
    db.execute("insert into link(GroupId, Title, lpFile, lpParameters, Note) "
               "values (9, ?, 'f', 'p', null)", ('w%d' % n,))
    n += 1
    if n == 1:
        print(n, flush=True)
db.close()
print(n, flush=True)
)py"_s, file, writing ? u"writing"_s : u"holding"_s});
    }
    ~KeepingProgram() { stop(); }
    bool started() { return m_process.waitForStarted() && m_process.waitForReadyRead(60000); }
    // How many rows it saved; -1 when it did not end well.
    int stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("stop\n");
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(60000))
                m_process.kill();
            m_process.waitForFinished();
        }
        const QList<QByteArray> said = m_process.readAllStandardOutput().trimmed().split('\n');
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0
                   ? said.last().toInt()
                   : -1;
    }

private:
    QProcess m_process;
};

} // namespace

// Other programs that keep the file to themselves for longer than an open waits, one saving
// all the while, one not: each open is refused with what it saw, never as damaged or as left
// by a crash, and every row the other program saved stays. Both at once: each waits its
// whole bound.
void TestDatabase::refusedWhileAnotherProgramKeepsIt()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("a file database");
    struct Case
    {
        bool writing;
        QString words;
        std::unique_ptr<zdtest::TestDb> t;
        std::unique_ptr<KeepingProgram> other;
        QString message;
    };
    Case cases[] = {{true, u"正在被其他程序连续写入"_s, {}, {}, {}},
                    {false, u"正被其他程序占用"_s, {}, {}, {}}};
    for (Case &c : cases) {
        c.t = std::make_unique<zdtest::TestDb>(engine, zdtest::TestDb::WithSchema);
        c.t->db().SetConnected(false);
        const QString path = SQLiteFileOf(c.t->connectionString());
        c.other = std::make_unique<KeepingProgram>(path, c.writing);
        QVERIFY(c.other->started());
        QVERIFY(QFile::exists(path + u"-wal"_s));
    }
    std::vector<std::thread> opening;
    for (Case &c : cases)
        opening.emplace_back([&c] {
            try {
                TDatabase db;
                db.Open(c.t->connectionString());
            } catch (const EDatabaseError &e) {
                c.message = e.message();
            }
        });
    for (std::thread &o : opening)
        o.join();
    for (Case &c : cases) {
        QVERIFY2(c.message.contains(c.words), qPrintable(c.message));
        QVERIFY2(!c.message.contains(u"没有正常关闭"_s) && !c.message.contains(u"损坏"_s),
                 qPrintable(c.message));
        const int saved = c.other->stop();
        QVERIFY(saved > 0);
        c.t->db().Open(c.t->connectionString());
        QCOMPARE(zdtest::queryInt(c.t->db(), u"select count(*) from link where GroupId = 9"_s),
                 saved);
    }
}

// A save behind another program's write that waited too long: one clear message, and the
// other program's row as it wrote it.
void TestDatabase::lockWaitRefusedClearly()
{
    ZD_FRESH_DB(t);
    makeTable(t.db());
    t.db().ExecSQL(u"insert into t (Id, Name) values (1, 'old')"_s);
    auto other = t.secondConnection();
    other->ExecSQL(t.db().Dialect().isPostgres() ? u"set lock_timeout = 50"_s
                                                 : u"pragma busy_timeout = 50"_s);
    Transaction mine(t.db());
    t.db().ExecSQL(u"update t set Name='mine' where Id=1"_s);
    QString message;
    try {
        Transaction theirs(*other);
        other->ExecSQL(u"update t set Name='theirs' where Id=1"_s);
        theirs.commit();
    } catch (const ERefused &e) {
        message = e.message();
    }
    mine.commit();
    QVERIFY2(message.contains(u"另一个用户正在使用数据库"_s), qPrintable(message));
    QVERIFY(message.contains(u"没有保存"_s));
    QSqlQuery q = other->OpenQuery(u"select Name from t where Id=1"_s);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), u"mine"_s);
}

void TestDatabase::refusedInput_data()
{
    // warehouse.Name is 20 wide, Mgr 30.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal"); // words of the message, empty: accepted
    const QString insert = u"insert into warehouse(Id, Name, Mgr) values (:Id, :Name, '-')"_s;
    const QString update = u"update warehouse set Mgr='-', Name=:Name where Id=:Id"_s;
    const QString search = u"select Id from warehouse where Name like :Name and Id>=:Id"_s;
    const QString nul = u"a"_s + QChar(0) + u"b"_s;
    const QString wide = QString(20, QChar(0x4e00));
    QString fourByte;
    for (int i = 0; i < 20; ++i)
        fourByte += QString::fromUcs4(U"\U00020000");
    QTest::newRow("insert nul") << insert << nul << u"\"名称\" 中含有空字符"_s;
    QTest::newRow("update nul") << update << nul << u"\"名称\" 中含有空字符"_s;
    QTest::newRow("search nul") << search << nul << u"\"名称\" 中含有空字符"_s;
    QTest::newRow("insert long") << insert << wide + u"x"_s << u"\"名称\" 最多只能有 20 个字符"_s;
    QTest::newRow("update long") << update << wide + u"x"_s << u"\"名称\" 最多只能有 20 个字符"_s;
    QTest::newRow("10000") << insert << QString(10000, u'x') << u"现在是 10000 个"_s;
    QTest::newRow("full width") << insert << wide << QString();
    // Characters outside the basic plane count once, as the engines count them.
    QTest::newRow("4-byte") << insert << fourByte << QString();
    QTest::newRow("long search") << search << wide + u"x"_s << QString();
}

// Refused before the statement runs: the same words on both engines, nothing written, and
// the transaction it happened in can go on.
void TestDatabase::refusedInput()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, sql);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    TDatabase &db = t.db();
    db.ExecSQL(u"insert into warehouse(Id, Name) values (1, 'old')"_s);
    const TDBParameters params{DBParam(u"Id"_s, sql.startsWith(u"insert"_s) ? 2 : 1),
                               DBParam(u"Name"_s, value)};
    Transaction tx(db);
    QString message;
    try {
        if (sql.startsWith(u"select"_s))
            db.OpenQuery(sql, params);
        else
            db.ExecSQL(sql, params);
    } catch (const ERefused &e) {
        message = e.message();
    }
    QVERIFY2(refusal.isEmpty() ? message.isEmpty() : message.contains(refusal),
             qPrintable(message));
    QCOMPARE(db.ExecSQL(u"update warehouse set Tel='1' where Id=1"_s), 1);
    tx.commit();
    QSqlQuery q = db.OpenQuery(u"select Name, Mgr from warehouse order by Id"_s);
    QVERIFY(q.next());
    const bool written = refusal.isEmpty() && !sql.startsWith(u"select"_s);
    QCOMPARE(q.value(0).toString(), written && sql.startsWith(u"update"_s) ? value : u"old"_s);
    QCOMPARE(q.next(), written && sql.startsWith(u"insert"_s));
    if (written && sql.startsWith(u"insert"_s))
        QCOMPARE(q.value(0).toString(), value);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], kOpeningProgram) == 0)
        return runOpeningProgram(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    // Programs opening the file beside writers, every core busy, may take far longer than
    // the test library's five minutes on a machine busy with other work: its watchdog gets
    // half an hour unless told otherwise.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "1800000");
    TestDatabase test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_database.moc"
