/*
 * Checks the warehouse bill line datasets for stock-in, stock-out, move and stocktake lines. The
 * tests cover field layout and display settings, conversion between record lists and dataset rows,
 * unposted edits, how stocktake quantities read back, and when the price rule runs. Each slot
 * builds its own sets, so the tests share no state. The rule test runs once over a stock-out set
 * and once over a stocktake set, both reached through the common TWhBilldlSet reference.
 */
#include "core/Variants.h"
#include "warehouse/WhBilldlSet.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestWhBilldlSet : public QObject
{
    Q_OBJECT

private slots:
    void fields();
    void roundTripKeepsOrderAndNulls();
    void pendingEditCounts();
    void stocktakeQuantitiesReadAsNumbers();
    void rulesRunOnPostNotOnLoad_data();
    void rulesRunOnPostNotOnLoad();
};

void TestWhBilldlSet::fields()
{
    TPutindlSet putin;
    TTakeoutdlSet takeout;
    TMovedlSet move;
    TRegulatedlSet regulate;
    // The line's own fields and the hidden RulePrice before the note.
    QCOMPARE(putin.FieldCount(), 18);
    QCOMPARE(regulate.FieldCount(), 20);
    QCOMPARE(putin.FundFld()->DisplayFormat(), u"0.00"_s);
    QCOMPARE(move.FundFld()->DisplayFormat(), u"0.00"_s);
    QCOMPARE(takeout.FieldDefs().last().size, 200);
    QCOMPARE(move.FieldDefs().last().size, 250);
    QCOMPARE(regulate.QtyFld()->DisplayLabel(), u"损溢数量"_s);
    // In the stocktake layout Qty sits exactly two columns after BookQty, so moving either field
    // fails this check.
    QCOMPARE(regulate.BookQtyFld()->Index() + 2, regulate.QtyFld()->Index());
    QVERIFY(!putin.WareIdFld()->Visible());
    QVERIFY(putin.WareCodeFld()->Visible());
}

void TestWhBilldlSet::roundTripKeepsOrderAndNulls()
{
    TTakeoutdlSet set;
    RTakeoutdls lines;
    for (int i = 1; i <= 3; ++i) {
        RTakeoutdl l;
        // The second line carries dlId 0, which must come back as 0 and not be renumbered;
        // quantities go 1.5, 3.0 and 4.5.
        l.dlId = i == 2 ? 0 : i * 10;
        l.MastId = 5;
        l.WareId = i;
        l.WareName = u"货%1"_s.arg(i);
        l.WareCostId = i;
        l.Qty = i * 1.5;
        // Only the third line has a clear price, so the round trip can show that a Null survives
        // beside set values.
        l.Price = i == 3 ? QVariant() : QVariant(2.0);
        l.dlNote = u"n%1"_s.arg(i);
        lines << l;
    }
    set.SetAsDatas(lines);
    QCOMPARE(set.RecordCount(), 3);
    QCOMPARE(set.RecNo(), 1);
    // The cursor is moved to row 3 before reading, so the test can show that AsDatas leaves the
    // current row where it was.
    set.Last();
    const RTakeoutdls back = set.AsDatas();
    QCOMPARE(set.RecNo(), 3); // the current row stays
    QCOMPARE(back.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(back.at(i).dlId, lines.at(i).dlId);
        QCOMPARE(back.at(i).WareName, lines.at(i).WareName);
        QCOMPARE(back.at(i).WareCostId, lines.at(i).WareCostId);
        QCOMPARE(back.at(i).Qty.toDouble(), lines.at(i).Qty.toDouble());
        QCOMPARE(back.at(i).dlNote, lines.at(i).dlNote);
    }
    QVERIFY(VarIsClear(back.at(2).Price));
    // No line ever set Fund, so it also reads back clear and not as 0.
    QVERIFY(VarIsClear(back.at(0).Fund));
}

void TestWhBilldlSet::pendingEditCounts()
{
    TPutindlSet set;
    set.SetAsDatas({RPutindl{}, RPutindl{}});
    set.First();
    // Row 1 is left in edit with Qty 8 and a new row is appended; neither is posted explicitly,
    // yet AsDatas must return both changes.
    set.Edit();
    set.QtyFld()->SetAsFloat(8);
    set.Append();
    set.WareIdFld()->SetAsInteger(3);
    const RPutindls lines = set.AsDatas();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0).Qty.toDouble(), 8.0);
    QCOMPARE(lines.at(2).WareId, 3);
}

void TestWhBilldlSet::stocktakeQuantitiesReadAsNumbers()
{
    TRegulatedlSet set;
    RRegulatedl l;
    l.WareId = 1;
    l.ReguQty = 4.0;
    set.SetAsDatas({l});
    const RRegulatedls back = set.AsDatas();
    QCOMPARE(back.size(), 1);
    // An empty book quantity reads 0, not Null; an empty price stays Null.
    QVERIFY(VarHasValue(back.at(0).BookQty));
    QCOMPARE(back.at(0).BookQty.toDouble(), 0.0);
    QCOMPARE(back.at(0).ReguQty.toDouble(), 4.0);
    QVERIFY(VarHasValue(back.at(0).Qty));
    QVERIFY(VarIsClear(back.at(0).Price));
}

// A stored line reads back as stored, whatever the price source says now; the first post of
// it, by whatever way, completes it by the source (1: the ware's out price, 2.50).
void TestWhBilldlSet::rulesRunOnPostNotOnLoad_data()
{
    QTest::addColumn<bool>("counted");
    // the line after the post: quantity (a stocktake's gain or loss), price, amount
    QTest::addColumn<QList<double>>("posted");
    // Stock-out case: quantity 4 stays, price 2.5 comes from the ware's out price, and the amount
    // is 4 × 2.5 = 10.
    QTest::newRow("stock-out") << false << QList<double>{4, 2.5, 10};
    // Stocktake case: quantity becomes counted less book, 4 − 10 = −6, and the amount is −6 × 2.5
    // = −15.
    QTest::newRow("stocktake") << true << QList<double>{-6, 2.5, -15};
}

void TestWhBilldlSet::rulesRunOnPostNotOnLoad()
{
    QFETCH(bool, counted);
    QFETCH(QList<double>, posted);
    TTakeoutdlSet out;
    TRegulatedlSet count;
    // The conditional operator needs one common type, so the stocktake set is cast to the base
    // before binding.
    TWhBilldlSet &set = counted ? static_cast<TWhBilldlSet &>(count) : out;
    set.SetPriceRule(1);
    // A single stocktake record feeds whichever set the row uses.
    RRegulatedl l;
    l.WareId = 1;
    l.WareOutPrice = 2.5;
    l.Qty = 4.0;
    l.Fund = 7.0;
    l.BookQty = 10.0;
    l.ReguQty = 4.0;
    if (counted)
        count.SetAsDatas({l});
    else
        out.SetAsDatas({l});
    // Right after loading, the price is still clear and the amount keeps its stored 7, not 4 ×
    // 2.5: loading does not run the rule.
    QVERIFY(VarIsClear(set.PriceFld()->Value()));
    QCOMPARE(set.FundFld()->AsFloat(), 7.0);
    // An edit posted with no change is enough to apply the rule.
    set.Edit();
    set.Post();
    const QList<double> after{set.QtyFld()->AsFloat(), set.PriceFld()->AsFloat(),
                              set.FundFld()->AsFloat()};
    QCOMPARE(after, posted);
}

QTEST_GUILESS_MAIN(TestWhBilldlSet)
#include "test_whbilldlset.moc"
