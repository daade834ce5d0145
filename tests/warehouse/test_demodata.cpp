#include "core/DataClearing.h"
#include "core/Operator.h"
#include "tests/support/TestDb.h"
#include "warehouse/DemoData.h"

#include <QSqlQuery>
#include <QtTest>

class TestDemoData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }

    // Every warehouse kind has checked and unchecked bills, numbered by the stores, over
    // the last months; the all-data clearing takes the documents and the master data away.
    void installAndClear()
    {
        ZD_FRESH_SCHEMA_DB(t);
        ResetCurrentOperator();
        const QDate today(2024, 6, 15);
        InstallDemoData(t.db(), today);
        QVERIFY(CurrentOperator().LoginId.isEmpty()); // the operator is left as it was
        for (const char *table : {"putin", "takeout", "move", "regulate"}) {
            auto count = [&](const char *sql) {
                return zdtest::queryInt(t.db(), QString::fromLatin1(sql).arg(QLatin1String(table)));
            };
            QVERIFY2(count("select count(*) from %1 where CheckTime is not null") >= 1, table);
            QVERIFY2(count("select count(*) from %1 where CheckTime is null") >= 1, table);
            QCOMPARE(count("select count(*) from %1 where Code is null or Code=''"), 0);
            QCOMPARE(count("select count(*) from %1 where BizDate > '2024-06-15' or "
                           "BizDate < '2024-03-01'"),
                     0);
            QVERIFY(count("select count(*) from %1dl") > 0);
        }
        for (const char *table :
             {"warehouse", "ware", "wareclass", "supplier", "client", "departments", "employee"})
            QVERIFY2(zdtest::queryInt(
                         t.db(),
                         QStringLiteral("select count(*) from %1").arg(QLatin1String(table))) >= 2,
                     table);

        QVERIFY(ClearAllData(t.db()));
        for (const char *table : {"putin", "putindl", "takeout", "move", "regulate", "ware",
                                  "wareclass", "client", "departments", "employee"})
            QCOMPARE(
                zdtest::queryInt(
                    t.db(), QStringLiteral("select count(*) from %1").arg(QLatin1String(table))),
                0);
    }
};

QTEST_GUILESS_MAIN(TestDemoData)
#include "test_demodata.moc"
