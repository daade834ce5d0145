#include "core/Database.h"
#include "core/Errors.h"
#include "core/SqlParams.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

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
    void connectionStringQuoting();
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
    QTest::newRow("time text") << "select '10:30' as t" << "select '10:30' as t" << QStringList{};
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
    db.ExecSQL(QStringLiteral("create table t (Id integer primary key, Name varchar(50), Amount %1, "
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
        QStringLiteral("select Name, Amount, BizDate, Stamp from t where BizDate >= :d1 and Id = :id"),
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
    QCOMPARE(t.db().ExecSQL(QStringLiteral("delete from t where Id = :id"), {DBParam("id", 42)}), 0);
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
                        << "PostgreSQL" << "host" << true;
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
    const QString conn = engine == QLatin1String("pg")
                             ? QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial Catalog=x")
                             : QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/x.db");
    QVERIFY(!db.Connect(conn));
    QCOMPARE(msgs.count(), 1);
    QVERIFY(msgs.last().startsWith(QStringLiteral("\r\n连接时失败,提示如下:\r\n")));
}

void TestDatabase::connectionStringQuoting()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    const QString pw = QStringLiteral("a;b\"c d ");
    const auto items = ParseConnectionString(QStringLiteral("Provider=PostgreSQL;Password=%1;Data Source=h")
                                                 .arg(ConnValue(pw)));
    QCOMPARE(items.value("password"), pw);
    QCOMPARE(items.value("data source"), QStringLiteral("h"));
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
