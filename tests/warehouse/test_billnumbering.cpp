/*
 * Tests TBillNumbering on a fresh schema for each engine row. It checks the prefix and table of
 * each bill kind. It also checks NextCode, which is expected to give the prefix, the server's year
 * and month as yyMM, and a four-digit number one past the highest code of that prefix and month in
 * that table. Kind 16 lies outside the four kinds and must throw std::invalid_argument.
 */
#include "core/Database.h"
#include "tests/support/TestDb.h"
#include "warehouse/BillNumbering.h"

#include <QtTest>
#include <stdexcept>

class TestBillNumbering : public QObject
{
    Q_OBJECT

private slots:
    // Each test runs once for every engine row added by addEngineRows.
    void initTestCase_data() { zdtest::addEngineRows(); }

    void kinds_data();
    void kinds();
    void sequence();
};

void TestBillNumbering::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("table");
    QTest::newRow("stock-in") << 17 << "NK"
                              << "putin";
    QTest::newRow("stock-out") << 18 << "CK"
                               << "takeout";
    QTest::newRow("transfer") << 19 << "DB"
                              << "move";
    QTest::newRow("stocktake") << 20 << "PD"
                               << "regulate";
}

void TestBillNumbering::kinds()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    QFETCH(QString, table);
    QCOMPARE(TBillNumbering::Prefix(kind), prefix);
    QCOMPARE(TBillNumbering::Table(kind), table);
    // The month comes from the server's clock, the one NextCode is expected to use.
    const QString ym = t.db().ServerNow().toString(QStringLiteral("yyMM"));
    QCOMPARE(TBillNumbering::NextCode(kind), prefix + ym + QStringLiteral("0001"));
}

void TestBillNumbering::sequence()
{
    ZD_FRESH_SCHEMA_DB(t);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TBillNumbering::NextCode(16));
    const QDate today = t.db().ServerNow().date();
    const QString ym = today.toString(QStringLiteral("yyMM"));
    const QString lastYm = today.addMonths(-1).toString(QStringLiteral("yyMM"));
    // Numbers of other months, of other prefixes and of other tables do not count.
    const QStringList codes{QStringLiteral("NK") + ym + QStringLiteral("0009"),
                            QStringLiteral("NK") + lastYm + QStringLiteral("0120"),
                            QStringLiteral("XX") + ym + QStringLiteral("0500")};
    int id = 0;
    for (const QString &code : codes)
        t.db().Execute(
            QStringLiteral("insert into putin(Id, Code) values (:Id, :Code)"),
            {DBParam(QStringLiteral("Id"), ++id), DBParam(QStringLiteral("Code"), code)});
    t.db().Execute(
        QStringLiteral("insert into takeout(Id, Code) values (1, :Code)"),
        {DBParam(QStringLiteral("Code"), QStringLiteral("NK") + ym + QStringLiteral("0700"))});
    // The highest matching code is NK + ym + 0009, so the next is 0010. The last month's 0120, the
    // XX prefix and the 0700 in takeout do not count.
    QCOMPARE(TBillNumbering::NextCode(QStringLiteral("NK"), QStringLiteral("putin")),
             QStringLiteral("NK") + ym + QStringLiteral("0010"));
}

QTEST_GUILESS_MAIN(TestBillNumbering)
#include "test_billnumbering.moc"
