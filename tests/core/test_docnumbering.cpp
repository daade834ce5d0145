#include "core/Database.h"
#include "core/DocNumbering.h"
#include "core/Errors.h"
#include "tests/support/TestDb.h"

#include <QtTest>

namespace {

QString serverMonth(TDatabase &db)
{
    return db.ServerNow().toString(QStringLiteral("yyMM"));
}

QString previousMonth(TDatabase &db)
{
    return db.ServerNow().date().addMonths(-1).toString(QStringLiteral("yyMM"));
}

void addDocument(TDatabase &db, const QString &table, int id, const QString &code)
{
    db.Execute(QStringLiteral("insert into %1(Id, Code) values (:Id, :Code)").arg(table),
               {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Code"), code)});
}

} // namespace

class TestDocNumbering : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }

    void nextCode_data();
    void nextCode();
    void tablesCountSeparately();
    void neverRepeatsPast9999();
    void notDigitsIsAnError();
    void twoProgramsAtOnce();
};

void TestDocNumbering::nextCode_data()
{
    // Codes already stored, written with placeholders: M this month, P the month before.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty month") << QStringList() << "CDM0001";
    QTest::newRow("after 0009") << QStringList{"CDM0009"} << "CDM0010";
    QTest::newRow("after 0041") << QStringList{"CDM0003", "CDM0041", "CDM0007"} << "CDM0042";
    QTest::newRow("gaps stay") << QStringList{"CDM0001", "CDM0005"} << "CDM0006";
    QTest::newRow("new month") << QStringList{"CDP0057"} << "CDM0001";
    QTest::newRow("other prefix") << QStringList{"ODM0012", "CDM0002"} << "CDM0003";
    QTest::newRow("to 10000") << QStringList{"CDM9999"} << "CDM10000";
}

void TestDocNumbering::nextCode()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    const QString m = serverMonth(t.db());
    const QString p = previousMonth(t.db());
    auto fill = [&](QString s) {
        return s.replace(QLatin1String("M"), m).replace(QLatin1String("P"), p);
    };
    int id = 0;
    for (const QString &code : existing)
        addDocument(t.db(), QStringLiteral("slorderfrm"), ++id, fill(code));
    QCOMPARE(NextCode(QStringLiteral("CD"), QStringLiteral("slorderfrm")), fill(expected));
}

void TestDocNumbering::tablesCountSeparately()
{
    ZD_FRESH_SCHEMA_DB(t);
    const QString m = serverMonth(t.db());
    addDocument(t.db(), QStringLiteral("slorderfrm"), 1,
                QStringLiteral("CD") + m + QStringLiteral("0007"));
    QCOMPARE(NextCode(QStringLiteral("CD"), QStringLiteral("slquotfrm")),
             QStringLiteral("CD") + m + QStringLiteral("0001"));
    QCOMPARE(NextCode(QStringLiteral("CD"), QStringLiteral("slorderfrm")),
             QStringLiteral("CD") + m + QStringLiteral("0008"));
    // A table name is never taken from anything but the program.
    QVERIFY_THROWS_EXCEPTION(
        EDatabaseError, NextCode(QStringLiteral("CD"), QStringLiteral("sale; drop table sale")));
}

void TestDocNumbering::neverRepeatsPast9999()
{
    ZD_FRESH_SCHEMA_DB(t);
    const QString head = QStringLiteral("FK") + serverMonth(t.db());
    addDocument(t.db(), QStringLiteral("payment"), 1, head + QStringLiteral("9998"));
    QStringList made;
    for (int i = 0; i < 4; ++i) {
        const QString code = NextCode(QStringLiteral("FK"), QStringLiteral("payment"));
        addDocument(t.db(), QStringLiteral("payment"), i + 2, code);
        made << code.mid(head.size());
    }
    QCOMPARE(made, QStringList({"9999", "10000", "10001", "10002"}));
}

void TestDocNumbering::notDigitsIsAnError()
{
    ZD_FRESH_SCHEMA_DB(t);
    const QString head = QStringLiteral("IV") + serverMonth(t.db());
    addDocument(t.db(), QStringLiteral("buinvfrm"), 1, head + QStringLiteral("00x1"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             NextCode(QStringLiteral("IV"), QStringLiteral("buinvfrm")));
}

void TestDocNumbering::twoProgramsAtOnce()
{
    // Two users save at the same moment and compute the same number: the second insert is
    // refused by the unique key, the first stands, and no number is stored twice.
    ZD_FRESH_SCHEMA_DB(t);
    if (t.engine() != QLatin1String("pg"))
        QSKIP("needs a server that two programs share at once");
    std::unique_ptr<TDatabase> other = t.secondConnection();
    TDatabase &a = t.db();
    TDatabase &b = *other;

    QString codeA;
    {
        Transaction ta(a);
        Transaction tb(b);
        codeA = NextCode(a, QStringLiteral("OD"), QStringLiteral("buorderfrm"));
        const QString codeB = NextCode(b, QStringLiteral("OD"), QStringLiteral("buorderfrm"));
        QCOMPARE(codeA, codeB);
        addDocument(a, QStringLiteral("buorderfrm"), 1, codeA);
        ta.commit();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 addDocument(b, QStringLiteral("buorderfrm"), 2, codeB));
    } // the refused save rolls back

    QSqlQuery q =
        a.OpenQuery(QStringLiteral("select count(*), count(distinct Code) from buorderfrm"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toInt(), 1);
    // The refused user's next try gets the next number.
    QCOMPARE(NextCode(b, QStringLiteral("OD"), QStringLiteral("buorderfrm")),
             codeA.left(6) + QStringLiteral("0002"));
}

QTEST_GUILESS_MAIN(TestDocNumbering)
#include "test_docnumbering.moc"
