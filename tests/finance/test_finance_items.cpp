/*
 * Tests the finance item record sets on every engine row. Outlay, receivable and payable item
 * kinds round-trip through save, locate and field metadata. Deleting an item that a stored
 * receivable or payable row references is refused.
 */
#include "core/Database.h"
#include "core/Errors.h"
#include "core/RecordSet.h"
#include "finance/FinanceItemSets.h"
#include "tests/core/masterdata_roundtrip.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestFinanceItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { ResetScratchRecordSet(); }
    void roundTrips();
    void refusedDeletes();
};

void TestFinanceItems::roundTrips()
{
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::CheckNamedKind<TShldoutItemSet>();
    zdtest::CheckNamedKind<TShldinItemSet>();
    zdtest::CheckNamedKind<TOutlayItemSet>();
    ROutlayItem o;
    o.Name = u"差旅费"_s;
    o.Note = u"出差"_s;
    QVERIFY(TOutlayItemSet::Save(o));
    // Save takes the next id of the outlay_item sequence, so the saved Id sits one below what
    // NextId now reports.
    QCOMPARE(o.Id, NextId(u"outlay_item"_s) - 1);
    TOutlayItemSet set;
    set.OpenAll();
    QVERIFY(set.Locate(u"Id"_s, o.Id));
    QCOMPARE(set.AsData().Note, o.Note);
    QVERIFY(set.IdFld()->Visible());
    QCOMPARE(set.NameFld()->DisplayLabel(), u"费用名称"_s);
}

void TestFinanceItems::refusedDeletes()
{
    ZD_FRESH_SCHEMA_DB(t);
    // Counts the message boxes shown from here on, so the counts below tell a refusal that shows a
    // box from one that does not.
    zdtest::ScriptedMessages msgs;
    RShldinItem in;
    in.Name = u"租金"_s;
    QVERIFY(TShldinItemSet::Save(in));
    RShldoutItem out;
    out.Name = u"押金"_s;
    QVERIFY(TShldoutItemSet::Save(out));
    // These rows reference the two items through ItemId, and that reference is what makes the
    // deletes below refused.
    AppDatabase().ExecSQL(
        u"insert into shouldin(Id, Code, ItemId) values (1, 'YS1', %1)"_s.arg(in.Id));
    AppDatabase().ExecSQL(
        u"insert into shouldout(Id, Code, ItemId) values (1, 'YF1', %1)"_s.arg(out.Id));
    QVERIFY(!TShldinItemSet::Delete(in.Id)); // receivable items: the box, and false
    QCOMPARE(msgs.count(), 1);
    QVERIFY(!TShldinItemSet::Delete(in.Id + 1)); // missing: no box
    QCOMPARE(msgs.count(), 1);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, TShldoutItemSet::Delete(out.Id)); // payable: raised
}

QTEST_GUILESS_MAIN(TestFinanceItems)
#include "test_finance_items.moc"
