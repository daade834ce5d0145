#include "core/DataClearing.h"
#include "core/Operator.h"
#include "core/masterdata/WareQuery.h"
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

    // The setup wizard makes a new company database on a connection of its own, in one
    // transaction: it holds the schema and the demonstration set.
    void newCompanyDatabaseOnItsOwnConnection()
    {
        ZD_FRESH_DB(t);
        auto own = t.secondConnection();
        {
            Transaction tx(*own);
            InstallSchemaWithDemoData(*own, QDate(2024, 6, 15));
            tx.commit();
        }
        for (const char *table : {"operator", "fn_bank", "buordertype", "putin", "takeoutdl"})
            QVERIFY2(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from %1")
                                                  .arg(QLatin1String(table))) >= 1,
                     table);
    }

    // Every choice a document cannot be saved without has rows to choose from.
    void documentChoicesHaveRows_data()
    {
        QTest::addColumn<QString>("table");
        for (const char *table : {"buplantype", "buordertype", "buytype", "saletype",
                                  "slorderfrmtype", "putintype", "takeoutype", "fn_bank",
                                  "shouldout_item", "shouldin_item", "outlay_item"})
            QTest::newRow(table) << QString::fromLatin1(table);
    }
    void documentChoicesHaveRows()
    {
        QFETCH(QString, table);
        ZD_FRESH_SCHEMA_DB(t);
        InstallDemoData(t.db(), QDate(2024, 6, 15));
        QVERIFY(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from %1").arg(table)) >= 1);
    }

    // The categories are coded as the tree codes them, so a chosen category lists the wares
    // under it (its sub-categories' too), and every ware is under one.
    void categoriesListTheirWares()
    {
        ZD_FRESH_SCHEMA_DB(t);
        InstallDemoData(t.db(), QDate(2024, 6, 15));
        struct Category
        {
            QString code;
            int slf, prt;
        };
        QList<Category> categories;
        QSqlQuery q = t.db().OpenQuery(
            QStringLiteral("select Code, SlfId, PrtId from wareclass order by SlfId"));
        while (q.next())
            categories << Category{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()};
        QVERIFY(categories.size() >= 3);
        QHash<int, QString> codes; // by SlfId
        int listed = 0;
        for (const auto &[code, slf, prt] : categories) {
            QCOMPARE(code, codes.value(prt) + QString::number(slf) + QLatin1Char('.'));
            codes.insert(slf, code);
            RWareWhere where;
            where.Cata.Code = code;
            const TWareStatement s = WareQueryStatement(where, t.db().Dialect());
            QSqlQuery wares = t.db().OpenQuery(s.sql, s.params);
            int n = 0;
            while (wares.next())
                ++n;
            QVERIFY2(n > 0, qPrintable(code));
            if (prt == 0)
                listed += n;
        }
        QCOMPARE(listed, zdtest::queryInt(t.db(), QStringLiteral("select count(*) from ware")));
    }
};

QTEST_GUILESS_MAIN(TestDemoData)
#include "test_demodata.moc"
