/*
 * Tests NextCode, which builds a document code from a prefix, the server's month as yyMM, and a
 * number of at least four digits. The number is one above the highest used for that prefix and
 * month, whether stored in the table or kept in lastcode. KeepHighestCodes runs in a transaction
 * before documents are deleted and records per month the highest code among the rows being
 * removed. Expected codes are built from the server's month strings, never the local date. Each
 * test runs once per engine row; the concurrent test runs only on pg.
 */
#include "core/Database.h"
#include "core/DocNumbering.h"
#include "core/Errors.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

QString serverMonth(TDatabase &db)
{
    // This is the yyMM part that sits between the prefix and the number in every code.
    return db.ServerNow().toString(QStringLiteral("yyMM"));
}

QString previousMonth(TDatabase &db)
{
    // Steps back one month on the server date, so in January it gives December of the year before.
    return db.ServerNow().date().addMonths(-1).toString(QStringLiteral("yyMM"));
}

void addDocument(TDatabase &db, const QString &table, int id, const QString &code)
{
    // The table name cannot be bound as a parameter, so it is spliced in with arg; only this
    // file's fixed table names are passed.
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
    void deletedNumbersStayGiven();
    void neverRepeatsPast9999();
    void notDigitsIsAnError();
    void twoProgramsAtOnce();
};

void TestDocNumbering::nextCode_data()
{
    // Codes already stored, written with placeholders: M this month, P the month before.
    // Kept: the highest numbers of deleted documents (table, then number).
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("expected");
    const QStringList none;
    QTest::newRow("empty month") << none << none << "CDM0001";
    QTest::newRow("after 0009") << QStringList{"CDM0009"} << none << "CDM0010";
    QTest::newRow("after 0041") << QStringList{"CDM0003", "CDM0041", "CDM0007"} << none
                                << "CDM0042";
    // Numbers skipped between stored codes are not reused: the next code follows the highest, so
    // 0005 gives 0006.
    QTest::newRow("gaps stay") << QStringList{"CDM0001", "CDM0005"} << none << "CDM0006";
    // A code of the previous month does not count, so a new month starts again at 0001.
    QTest::newRow("new month") << QStringList{"CDP0057"} << none << "CDM0001";
    // Only codes with the same prefix are counted; ODM0012 is ignored, and 0002 gives 0003.
    QTest::newRow("other prefix") << QStringList{"ODM0012", "CDM0002"} << none << "CDM0003";
    // Past 9999 the number widens to five digits instead of wrapping to 0000.
    QTest::newRow("to 10000") << QStringList{"CDM9999"} << none << "CDM10000";
    // A kept code above every stored code wins: 0012 kept against 0003 stored gives 0013.
    QTest::newRow("kept above the stored")
        << QStringList{"CDM0003"} << QStringList{"slorderfrm", "CDM0012"} << "CDM0013";
    QTest::newRow("kept alone") << none << QStringList{"slorderfrm", "CDM0004"} << "CDM0005";
    // The higher of kept and stored always counts, here the stored 0005, giving 0006.
    QTest::newRow("kept below the stored")
        << QStringList{"CDM0005"} << QStringList{"slorderfrm", "CDM0002"} << "CDM0006";
    QTest::newRow("kept past 9999")
        << QStringList{"CDM9999"} << QStringList{"slorderfrm", "CDM10000"} << "CDM10001";
    // Kept rows of another month or another table are ignored, so only the stored 0002 counts.
    QTest::newRow("kept of another month")
        << QStringList{"CDM0002"} << QStringList{"slorderfrm", "CDP0099"} << "CDM0003";
    QTest::newRow("kept of another table")
        << QStringList{"CDM0002"} << QStringList{"slquotfrm", "CDM0099"} << "CDM0003";
}

void TestDocNumbering::nextCode()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, kept);
    QFETCH(QString, expected);
    const QString m = serverMonth(t.db());
    const QString p = previousMonth(t.db());
    // Replaces every M and P with the month strings; no other placeholder code contains those
    // letters, and table names are never passed through fill.
    auto fill = [&](QString s) {
        return s.replace(QLatin1String("M"), m).replace(QLatin1String("P"), p);
    };
    int id = 0;
    for (const QString &code : existing)
        addDocument(t.db(), QStringLiteral("slorderfrm"), ++id, fill(code));
    // kept holds pairs of table name then code; Head is the first six characters of the filled
    // code, the two-letter prefix plus yyMM.
    for (int i = 0; i < kept.size(); i += 2)
        t.db().Execute(
            QStringLiteral("insert into lastcode(TableName, Head, Code) values (:T, :H, :C)"),
            {DBParam(QStringLiteral("T"), kept.at(i)),
             DBParam(QStringLiteral("H"), fill(kept.at(i + 1)).left(6)),
             DBParam(QStringLiteral("C"), fill(kept.at(i + 1)))});
    QCOMPARE(NextCode(QStringLiteral("CD"), QStringLiteral("slorderfrm")), fill(expected));
}

void TestDocNumbering::tablesCountSeparately()
{
    ZD_FRESH_SCHEMA_DB(t);
    const QString m = serverMonth(t.db());
    addDocument(t.db(), QStringLiteral("slorderfrm"), 1,
                QStringLiteral("CD") + m + QStringLiteral("0007"));
    // A code stored in slorderfrm does not advance slquotfrm, which starts at 0001, while
    // slorderfrm itself continues from 0007 to 0008.
    QCOMPARE(NextCode(QStringLiteral("CD"), QStringLiteral("slquotfrm")),
             QStringLiteral("CD") + m + QStringLiteral("0001"));
    QCOMPARE(NextCode(QStringLiteral("CD"), QStringLiteral("slorderfrm")),
             QStringLiteral("CD") + m + QStringLiteral("0008"));
    // A table name is never taken from anything but the program.
    QVERIFY_THROWS_EXCEPTION(
        EDatabaseError, NextCode(QStringLiteral("CD"), QStringLiteral("sale; drop table sale")));
}

// The highest number of each month among documents about to go stays known: what a
// later delete keeps lower leaves it, a higher one raises it, and odd numbers are passed by.
void TestDocNumbering::deletedNumbersStayGiven()
{
    ZD_FRESH_SCHEMA_DB(t);
    TDatabase &db = t.db();
    const QString m = QStringLiteral("CK") + serverMonth(db);
    const QString p = QStringLiteral("CK") + previousMonth(db);
    // Ids follow list order: 1 m0002, 2 m0007, 3 p0031, 4 a hand-written code without a month
    // part, 5 m0003, 6 m0009.
    const QStringList codes{m + QStringLiteral("0002"), m + QStringLiteral("0007"),
                            p + QStringLiteral("0031"), QStringLiteral("CK-手写"),
                            m + QStringLiteral("0003"), m + QStringLiteral("0009")};
    for (int i = 0; i < codes.size(); ++i)
        addDocument(db, QStringLiteral("takeout"), i + 1, codes.at(i));
    // KeepHighestCodes must run before the delete and in the same transaction, since it reads the
    // very rows the where clause removes.
    const auto keepAndDelete = [&db](const QString &where) {
        Transaction tx(db);
        KeepHighestCodes(db, QStringLiteral("takeout"), where);
        db.Execute(QStringLiteral("delete from takeout where ") + where);
        tx.commit();
    };
    // Ids 4 to 6 go, so 0009 is kept for this month; stored 0002 and 0007 remain, and the next
    // code is 0010.
    keepAndDelete(QStringLiteral("Id>=4"));
    QCOMPARE(NextCode(QStringLiteral("CK"), QStringLiteral("takeout")), m + QStringLiteral("0010"));
    // Deleting 0007, lower than the kept 0009, leaves the kept value as it was, so the next code
    // is still 0010.
    keepAndDelete(QStringLiteral("Id=2"));
    QCOMPARE(NextCode(QStringLiteral("CK"), QStringLiteral("takeout")), m + QStringLiteral("0010"));
    // 0010 is added and everything is deleted: this month's kept code rises to 0010, last month's
    // becomes 0031, and the next code is 0011.
    addDocument(db, QStringLiteral("takeout"), 7, m + QStringLiteral("0010"));
    keepAndDelete(QStringLiteral("Id>0"));
    QCOMPARE(NextCode(QStringLiteral("CK"), QStringLiteral("takeout")), m + QStringLiteral("0011"));
    // A prefix and table with no stored or kept code starts at 0001.
    QCOMPARE(NextCode(QStringLiteral("NK"), QStringLiteral("putin")),
             QStringLiteral("NK") + serverMonth(db) + QStringLiteral("0001"));
    // lastcode must end with exactly one row per month head and none for the hand-written code;
    // both lists are sorted because the query gives no order.
    QSqlQuery q = db.OpenQuery(QStringLiteral("select Head, Code from lastcode"));
    QStringList kept;
    while (q.next())
        kept << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    kept.sort();
    QStringList expected{p + QLatin1Char(' ') + p + QStringLiteral("0031"),
                         m + QLatin1Char(' ') + m + QStringLiteral("0010")};
    expected.sort();
    QCOMPARE(kept, expected);
}

void TestDocNumbering::neverRepeatsPast9999()
{
    ZD_FRESH_SCHEMA_DB(t);
    const QString head = QStringLiteral("FK") + serverMonth(t.db());
    addDocument(t.db(), QStringLiteral("payment"), 1, head + QStringLiteral("9998"));
    QStringList made;
    // Each code is inserted before the next call, so starting from 9998 the numbers go 9999 and
    // then grow to five digits; mid strips the prefix and month.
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
    // The stored code has the right prefix and month but a non-digit in its number part, which
    // makes NextCode throw instead of skipping it.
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
    // A second session on the same database, so its transaction is separate from the one on a.
    std::unique_ptr<TDatabase> other = t.secondConnection();
    TDatabase &a = t.db();
    TDatabase &b = *other;

    QString codeA;
    {
        Transaction ta(a);
        Transaction tb(b);
        // The overload taking a connection reads through it; neither transaction has an inserted
        // row yet, so both compute the same code.
        codeA = NextCode(a, QStringLiteral("OD"), QStringLiteral("buorderfrm"));
        const QString codeB = NextCode(b, QStringLiteral("OD"), QStringLiteral("buorderfrm"));
        QCOMPARE(codeA, codeB);
        addDocument(a, QStringLiteral("buorderfrm"), 1, codeA);
        // a commits first, so b's insert of the same Code is refused and throws EDatabaseError.
        ta.commit();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 addDocument(b, QStringLiteral("buorderfrm"), 2, codeB));
    } // the refused save rolls back

    // Both counts equal 1: a single document exists and its code appears once.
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
