/*
 * Checks the order-type and sale-type dictionary record sets against a freshly built schema, once
 * for each engine row. The tests open every row, locate a row by id, read the current row as a
 * record, copy a record and delete types. Each test starts from a fresh database after the scratch
 * record set is reset. ScriptedMessages captures the message boxes so the test can count them and
 * read their text.
 */
#include "core/Database.h"
#include "core/RecordSet.h"
#include "sales/SalesTypeSets.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestSalesDictionaries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { ResetScratchRecordSet(); }
    void orderTypesReadAndDelete();
    void saleTypesRead();
};

void TestSalesDictionaries::orderTypesReadAndDelete()
{
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages msgs;
    AppDatabase().ExecSQL(
        u"insert into slorderfrmtype(Id, Name) values (901, '批发'), (902, '零售')"_s);
    // Order 1 points at type 902, so 902 is in use and its deletion below must be refused with a
    // message.
    AppDatabase().ExecSQL(u"insert into slorderfrm(Id, Code, TypeId) values (1, 'SO1', 902)"_s);
    TOrderTypeSet set;
    QVERIFY(set.OpenAll() >= 2);
    QVERIFY(set.Locate(u"Id"_s, 901));
    QCOMPARE(set.AsData().Name, u"批发"_s);
    QVERIFY(!set.IdFld()->Visible());
    QCOMPARE(EmptyslOrderType().Id, 0);

    QVERIFY(TOrderTypeSet::Delete(901));
    QVERIFY(!TOrderTypeSet::Delete(901)); // gone: false without a box
    QCOMPARE(msgs.count(), 0);
    QVERIFY(!TOrderTypeSet::Delete(902)); // in use: the refusal box
    QCOMPARE(msgs.count(), 1);
    QVERIFY(msgs.last().contains(u"为了数据的完整性"_s));
}

void TestSalesDictionaries::saleTypesRead()
{
    ZD_FRESH_SCHEMA_DB(t);
    TSaleTypeSet set;
    QVERIFY(set.OpenAll() >= 1);
    RSaleType r = set.AsData();
    QVERIFY(!r.Name.isEmpty());
    std::unique_ptr<RSaleType> copy(NewSaleType(r));
    QCOMPARE(copy->Name, r.Name);
}

QTEST_GUILESS_MAIN(TestSalesDictionaries)
#include "test_sales_dictionaries.moc"
