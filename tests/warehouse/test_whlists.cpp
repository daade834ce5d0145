/*
 * Checks the warehouse list queries against a fresh database on each engine: the bill lists of the
 * four bill kinds, the stock-in, stock-out and transfer line and sum lists, the cap on line lists,
 * and the criteria record each list keeps. Most tests save a known set of bills with saveFour,
 * then query through a where record and compare row ids, counts and field values. The bill lists
 * are run through openBillList, which fills each kind's own where type. Each test logs in as amy
 * first, and the operator is reset once all have run.
 */
#include "core/DisplaySettings.h"
#include "core/Messages.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"
#include "warehouse/InOutLists.h"
#include "warehouse/MoveLists.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace whtest;

namespace {

// Bills 1 to 4 of a kind: 1 (ware 1, March 1st), 2 (wares 2 and 3, March 10th), 3 (ware 3,
// warehouse 2, April 2nd), 4 (no line, April 5th). Line notes are "行<ware>".
template <class R> void saveFour()
{
    using S = typename StoreOf<R>::type;
    // Index i holds bill i+1: the ware ids of its lines and its date, so bill 4 is saved with no
    // line at all.
    const QList<QList<int>> wares{{1}, {2, 3}, {3}, {}};
    const QList<QDate> dates{QDate(2024, 3, 1), QDate(2024, 3, 10), QDate(2024, 4, 2),
                             QDate(2024, 4, 5)};
    for (int i = 0; i < 4; ++i) {
        // Only the third bill (i == 2) goes to warehouse 2, which the house criterion rows rely on
        // to single out bill 3.
        R bill = makeBill<R>(wares.at(i), i == 2 ? 2 : 1, dates.at(i));
        QString msg;
        // A failed save stops the test here; msg only gives the save a place to put its text.
        QVERIFY(S::Save(bill, msg));
    }
}

// Reads one integer field from every record in order, so a comparison also checks the list's sort;
// the field defaults to Id, the bill id in both bill and line lists.
QList<int> ids(TDataSet &set, const QString &field = u"Id"_s)
{
    QList<int> out;
    for (int r = 0; r < set.RecordCount(); ++r)
        out << set.ValueAt(r, set.FieldByName(field)).toInt();
    return out;
}

// One criteria form for the four bill lists: the fields that all of them know.
struct Crit
{
    // QVariant so that Null() can stand for an absent bound or limit.
    QVariant top, billId, begin, end;
    QString wareName, wareCode, code;
    // Zero sets no warehouse condition; the data rows also use -1, the all item.
    int house = 0;
};

// Runs the bill list of one kind with the shared criteria, hands back its ids and capped flag, and
// returns the row count from QueryWhere. The where records differ by kind: the transfer where
// takes plain ints and filters on the in-warehouse, and the stocktake where puts the code into
// UserCode.
int openBillList(int kind, const Crit &c, QList<int> &rows, bool &capped)
{
    // Generic lambda, so one body fills the four unrelated where types, which share these field
    // names.
    auto fill = [&](auto &w) {
        w.BeginDate = c.begin;
        w.EndDate = c.end;
        w.WareName = c.wareName;
        w.WareCode = c.wareCode;
    };
    int n = 0;
    switch (kind) {
    case BillKindPutin: {
        TPutinSet set;
        RPutinWhere w = EmptyPutinWhere();
        fill(w);
        w.TopRecord = c.top;
        w.BillId = c.billId;
        w.Code = c.code;
        w.House.Id = c.house;
        n = set.QueryWhere(w);
        rows = ids(set);
        capped = set.Capped();
        break;
    }
    case BillKindTakeout: {
        TTakeoutSet set;
        RTakeoutWhere w = EmptyTakeoutWhere();
        fill(w);
        w.TopRecord = c.top;
        w.BillId = c.billId;
        w.Code = c.code;
        w.House.Id = c.house;
        n = set.QueryWhere(w);
        rows = ids(set);
        capped = set.Capped();
        break;
    }
    case BillKindMove: {
        TMoveSet set;
        RMoveWhere w = EmptyMoveWhere();
        fill(w);
        // An absent top or bill id becomes -1 here, and the all rows still expect every transfer
        // bill back with it.
        w.TopRecord = VarHasValue(c.top) ? c.top.toInt() : -1;
        w.BillId = VarHasValue(c.billId) ? c.billId.toInt() : -1;
        w.Code = c.code;
        w.InHouse.Id = c.house;
        n = set.QueryWhere(w);
        rows = ids(set);
        capped = set.Capped();
        break;
    }
    default: {
        TRegulateSet set;
        RRegulateWhere w = EmptyRegulateWhere();
        fill(w);
        w.TopRecord = c.top;
        w.BillId = c.billId;
        // The stocktake where takes the code criterion in UserCode rather than Code.
        w.UserCode = c.code;
        w.House.Id = c.house;
        n = set.QueryWhere(w);
        rows = ids(set);
        capped = set.Capped();
        break;
    }
    }
    return n;
}

} // namespace

class TestWhLists : public QObject
{
    Q_OBJECT

private slots:
    // Each test function runs once per database engine row.
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Every test starts logged in as amy.
    void init() { loginAs(u"amy"_s); }
    void cleanupTestCase() { ResetCurrentOperator(); }

    void billLists_data();
    void billLists();
    void criteriaAreParameters();
    void inOutLinesAndSums();
    void lineListCapKeepsNewest();
    void moveLinesAndSums();
    void putinCriteriaCopy();
    void fundInCapitals();
};

void TestWhLists::billLists_data()
{
    // Each row is one kind and one set of criteria, with the bill ids expected newest first and
    // whether the list reports itself capped.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("top");
    QTest::addColumn<QVariant>("billId");
    QTest::addColumn<QVariant>("begin");
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<QString>("wareName");
    QTest::addColumn<QString>("wareCode");
    QTest::addColumn<int>("house");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<bool>("capped");
    const QVariant none = Null();
    const QVariant march1 = QDate(2024, 3, 1), march31 = QDate(2024, 3, 31);
    // 17 to 20 are the kind numbers the window fixture lists as stock-in, stock-out, transfer and
    // stocktake; every criteria row is repeated for each.
    for (int kind : {17, 18, 19, 20}) {
        const QByteArray k = QByteArray::number(kind);
        QTest::newRow(k + "-all") << kind << none << none << none << none << QString() << QString()
                                  << 0 << QList<int>{4, 3, 2, 1} << false;
        // Top 2 of four bills keeps the two newest, 4 and 3, and marks the list capped; top 4
        // returns all four and is not capped, so capped means rows were left out, not that the
        // limit was reached.
        QTest::newRow(k + "-top2") << kind << QVariant(2) << none << none << none << QString()
                                   << QString() << 0 << QList<int>{4, 3} << true;
        QTest::newRow(k + "-top4") << kind << QVariant(4) << none << none << none << QString()
                                   << QString() << 0 << QList<int>{4, 3, 2, 1} << false;
        // A top of 0 sets no limit.
        QTest::newRow(k + "-top0") << kind << QVariant(0) << none << none << none << QString()
                                   << QString() << 0 << QList<int>{4, 3, 2, 1} << false;
        QTest::newRow(k + "-bill") << kind << none << QVariant(3) << none << none << QString()
                                   << QString() << 0 << QList<int>{3} << false;
        // March 1st to 31st inclusive keeps bills 1 and 2; bills 3 and 4 fall in April.
        QTest::newRow(k + "-march") << kind << none << none << march1 << march31 << QString()
                                    << QString() << 0 << QList<int>{2, 1} << false;
        // Case-insensitive on both engines; one row per bill however many lines match.
        QTest::newRow(k + "-ware") << kind << none << none << none << none << u"bOLT"_s << QString()
                                   << 0 << QList<int>{2} << false;
        // Lines of bills 1, 2 and 3 match; bill 4 has no line and so never matches a ware
        // criterion.
        QTest::newRow(k + "-ware2") << kind << none << none << none << none << u"螺"_s << QString()
                                    << 0 << QList<int>{3, 2, 1} << false;
        QTest::newRow(k + "-nomatch") << kind << none << none << none << none << u"无此货"_s
                                      << QString() << 0 << QList<int>{} << false;
        // A typed % or _ stays a wildcard.
        QTest::newRow(k + "-wild") << kind << none << none << none << none << u"B_l%"_s << QString()
                                   << 0 << QList<int>{2} << false;
        // A backslash or the escape character matches itself on both engines.
        QTest::newRow(k + "-backslash") << kind << none << none << none << none << u"B\\olt"_s
                                        << QString() << 0 << QList<int>{} << false;
        QTest::newRow(k + "-bang") << kind << none << none << none << none << u"B!olt"_s
                                   << QString() << 0 << QList<int>{} << false;
        // The ware code matches only lines on bills 2 and 3.
        QTest::newRow(k + "-code") << kind << none << none << none << none << QString() << u"w3"_s
                                   << 0 << QList<int>{3, 2} << false;
        // Bill 3 is the only one saved to warehouse 2.
        QTest::newRow(k + "-house") << kind << none << none << none << none << QString()
                                    << QString() << 2 << QList<int>{3} << false;
        // The "(全部)" items: no condition.
        QTest::newRow(k + "-all-house") << kind << none << none << none << none << QString()
                                        << QString() << -1 << QList<int>{4, 3, 2, 1} << false;
    }
}

void TestWhLists::billLists()
{
    // Each row gets its own fresh schema, so the bill ids saved match the expected lists.
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, kind);
    QFETCH(QVariant, top);
    QFETCH(QVariant, billId);
    QFETCH(QVariant, begin);
    QFETCH(QVariant, end);
    QFETCH(QString, wareName);
    QFETCH(QString, wareCode);
    QFETCH(int, house);
    QFETCH(QList<int>, expected);
    QFETCH(bool, capped);
    // Master data goes in before saving, since the bills refer to it.
    insertMasterData(t.db());
    switch (kind) {
    case 17:
        saveFour<RPutin>();
        break;
    case 18:
        saveFour<RTakeout>();
        break;
    case 19:
        saveFour<RMove>();
        break;
    default:
        saveFour<RRegulate>();
        break;
    }
    // No code criterion here; criteriaAreParameters covers it.
    Crit c{top, billId, begin, end, wareName, wareCode, QString(), house};
    QList<int> rows;
    bool wasCapped = false;
    // The returned count must agree with the number of rows read back.
    QCOMPARE(openBillList(kind, c, rows, wasCapped), int(expected.size()));
    QCOMPARE(rows, expected);
    QCOMPARE(wasCapped, capped);
}

// Quotes and markers typed into a criterion are values, never SQL.
void TestWhLists::criteriaAreParameters()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    saveFour<RPutin>();
    zdtest::ScriptedMessages box;
    // Each text is used as ware name and code for all four bill lists, and as note, line note and
    // ware name for the stock-in line and sum lists; none may match or fail.
    for (const QString &text : {u"O'Brien"_s, u"x' or '1'='1"_s, u":Id"_s, u"%h %w #top2k"_s}) {
        for (int kind : {17, 18, 19, 20}) {
            QList<int> rows;
            bool capped = false;
            Crit c{Null(), Null(), Null(), Null(), text, QString(), text, 0};
            // Only stock-in bills exist, so the other kinds return 0 anyway; for them the check is
            // that the query runs without error.
            QCOMPARE(openBillList(kind, c, rows, capped), 0);
        }
        TPutinWareSet lines;
        RPutinWhere w = EmptyPutinWhere();
        w.Note = text;
        w.dlNote = text;
        w.WareName = text;
        QCOMPARE(lines.QueryWhere(w), 0);
        TPutinWareSumSet sums;
        QCOMPARE(sums.QueryWhere(w), 0);
    }
    // No message was raised, so no query reported an error.
    QCOMPARE(box.count(), 0);
}

void TestWhLists::inOutLinesAndSums()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    saveFour<RPutin>();
    saveFour<RTakeout>();
    // A stock-in return of 5 of ware 1.
    RPutin ret = makeBill<RPutin>({});
    // A sign of -1 makes the bill a return, so its quantity and fund are listed negative below.
    ret.SignId = -1;
    ret.Lines << makeLine<RPutin>(1, 5, 2);
    ret.Lines[0].dlNote = u"退货行"_s;
    QString msg;
    QVERIFY(TPutinBill2::Save(ret, msg));

    TPutinWareSet lines;
    RPutinWhere w = EmptyPutinWhere();
    // Five lines: one from bill 1, two from bill 2, one from bill 3 and the return's one; bill 4
    // adds none, and no cap applies.
    QCOMPARE(lines.QueryWhere(w), 5);
    QVERIFY(!lines.Capped());
    // Newest first: the return (March 15th) before the lines of March 10th and 1st.
    QCOMPARE(ids(lines), (QList<int>{3, 5, 2, 2, 1}));
    // Row 1 is the return line: quantity 5 and fund 10 read back with the sign applied.
    QCOMPARE(lines.ValueAt(1, lines.FieldByName(u"sQty"_s)).toDouble(), -5.0);
    QCOMPARE(lines.ValueAt(1, lines.FieldByName(u"sFund"_s)).toDouble(), -10.0);
    QCOMPARE(lines.ValueAt(1, lines.FieldByName(u"SignName"_s)).toString(), u"退货"_s);
    QCOMPARE(lines.ValueAt(1, lines.FieldByName(u"KindId"_s)).toInt(), 17);
    QCOMPARE(lines.ValueAt(1, lines.FieldByName(u"SupplierName"_s)).toString(), u"供货商甲"_s);
    QCOMPARE(lines.ValueAt(1, lines.FieldByName(u"WareName"_s)).toString(), u"螺丝"_s);

    // The line note goes through the bills' sub-select in the bill list.
    w.dlNote = u"退货"_s;
    // Only the return line carries this note; the other notes are 行<ware>.
    QCOMPARE(lines.QueryWhere(w), 1);
    TPutinSet bills;
    QCOMPARE(bills.QueryWhere(w), 1);
    // The bill list keeps only bill 5, the return, saved after saveFour's four.
    QCOMPARE(bills.FieldByName(u"Id"_s)->AsInteger(), 5);
    w.dlNote.clear();

    TPutinWareSumSet sums;
    // One row per ware: three wares over all lines, the return included.
    QCOMPARE(sums.QueryWhere(w), 3);
    QVERIFY(sums.Locate(u"WareId"_s, 1));
    // Ware 1: quantity 2 from bill 1 minus 5 returned gives -3 over 2 lines; fund 3 minus 10 gives
    // -7.
    QCOMPARE(sums.QtyFld()->AsFloat(), 2.0 - 5.0);
    QCOMPARE(sums.CntFld()->AsInteger(), 2);
    QCOMPARE(sums.FundFld()->AsFloat(), 3.0 - 10.0);
    QVERIFY(sums.Locate(u"WareId"_s, 3));
    // Ware 3 adds its lines on bills 2 and 3 to 12.
    QCOMPARE(sums.QtyFld()->AsFloat(), 12.0);
    // The package criterion limits all three stock-in lists.
    w.WarePackage = u"袋"_s;
    // Only one line's ware is in this package, so each list keeps one row.
    QCOMPARE(sums.QueryWhere(w), 1);
    QCOMPARE(lines.QueryWhere(w), 1);
    QCOMPARE(bills.QueryWhere(w), 1);

    RTakeoutWhere tw = EmptyTakeoutWhere();
    tw.Client.Id = 1;
    tw.WarePackage = u"盒"_s;
    TTakeoutWareSet outLines;
    // With client 1 and package 盒, three stock-out lines remain, on two wares and three bills;
    // client 2 has none.
    QCOMPARE(outLines.QueryWhere(tw), 3);
    QCOMPARE(outLines.ValueAt(0, outLines.FieldByName(u"ClientName"_s)).toString(), u"客户乙"_s);
    QCOMPARE(outLines.ValueAt(0, outLines.FieldByName(u"KindId"_s)).toInt(), 18);
    TTakeoutWareSumSet outSums;
    QCOMPARE(outSums.QueryWhere(tw), 2);
    TTakeoutSet outBills;
    QCOMPARE(outBills.QueryWhere(tw), 3);
    // The bill list carries the client's linkman from the master data.
    QCOMPARE(outBills.FieldByName(u"ClientLinkman"_s)->AsString(), u"李四"_s);
    tw.Client.Id = 2;
    QCOMPARE(outBills.QueryWhere(tw), 0);
}

void TestWhLists::lineListCapKeepsNewest()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    QString msg;
    RMove old = makeBill<RMove>({}, 1, QDate(2024, 1, 1));
    // Exactly TopRows lines on one January bill, wares cycling 1, 2, 3.
    for (int i = 0; i < TopRows; ++i)
        old.Lines << makeLine<RMove>(1 + i % 3, 1, 1);
    QVERIFY(TMoveBill2::Save(old, msg));
    RMove recent = makeBill<RMove>({2}, 1, QDate(2024, 2, 1));
    QVERIFY(TMoveBill2::Save(recent, msg));

    TMoveWareQrySet lines;
    // TopRows + 1 lines in all: the list stops at TopRows, says it is capped and starts with the
    // February bill, so the row dropped is an old one.
    QCOMPARE(lines.QueryWhere(EmptyMoveWhere()), TopRows);
    QVERIFY(lines.Capped());
    QCOMPARE(lines.ValueAt(0, lines.FieldByName(u"Id"_s)).toInt(), recent.Id);
    QCOMPARE(lines.ValueAt(0, lines.FieldByName(u"KindId"_s)).toInt(), 19);
    // The sums count every line.
    TMoveWareSumSet sums;
    QCOMPARE(sums.QueryWhere(EmptyMoveWhere()), 3);
    // The sums are not capped: their counts add up to all TopRows + 1 lines over three wares.
    QCOMPARE(sums.SumColumn(sums.FieldByName(u"tCnt"_s)), double(TopRows + 1));
    // Exactly at the cap: not capped.
    RMoveWhere w = EmptyMoveWhere();
    w.BeginDate = QDate(2023, 1, 1);
    w.EndDate = QDate(2024, 1, 31);
    // The range ends before February, leaving exactly TopRows lines: a full list that left nothing
    // out is not capped.
    QCOMPARE(lines.QueryWhere(w), TopRows);
    QVERIFY(!lines.Capped());

    RPutin in = makeBill<RPutin>({});
    // TopRows + 1 lines on one bill (<= in the loop), so the cap cuts inside a single bill.
    for (int i = 0; i <= TopRows; ++i)
        in.Lines << makeLine<RPutin>(1, 1, 1);
    QVERIFY(TPutinBill2::Save(in, msg));
    TPutinWareSet putinLines;
    QCOMPARE(putinLines.QueryWhere(EmptyPutinWhere()), TopRows);
    QVERIFY(putinLines.Capped());
    // The newest lines of the bill come first.
    QCOMPARE(putinLines.ValueAt(0, putinLines.FieldByName(u"dlId"_s)).toInt(), TopRows + 1);
}

void TestWhLists::moveLinesAndSums()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    saveFour<RMove>();
    RMoveWhere w = EmptyMoveWhere();
    TMoveWareQrySet lines;
    // The bill without lines is in no line list.
    QCOMPARE(lines.QueryWhere(w), 4);
    QCOMPARE(ids(lines), (QList<int>{3, 2, 2, 1}));
    // Row 0 is the line of bill 3, moving into 分仓 from 主仓.
    QCOMPARE(lines.ValueAt(0, lines.FieldByName(u"InName"_s)).toString(), u"分仓"_s);
    QCOMPARE(lines.ValueAt(0, lines.FieldByName(u"OutName"_s)).toString(), u"主仓"_s);
    // Its fund reads 9 for its one ware 3 line.
    QCOMPARE(lines.ValueAt(0, lines.FieldByName(u"dFund"_s)).toDouble(), 9.0);
    w.OutHouse.Id = 2;
    // Filtering on out-warehouse 2 leaves three of the four lines; the line note 行3 then narrows
    // them to one.
    QCOMPARE(lines.QueryWhere(w), 3);
    w.dlNote = u"行3"_s;
    QCOMPARE(lines.QueryWhere(w), 1);
    TMoveWareSumSet sums;
    QCOMPARE(sums.QueryWhere(w), 1);
    QCOMPARE(sums.FieldByName(u"tQty"_s)->AsFloat(), 6.0);
    // Where() holds a copy of the criteria that ran, line note included.
    QCOMPARE(sums.Where()->FieldByName(u"dlNote"_s)->AsString(), u"行3"_s);
}

void TestWhLists::putinCriteriaCopy()
{
    ZD_FRESH_SCHEMA_DB(t);
    TPutinSet set;
    RPutinWhere w = EmptyPutinWhere();
    w.House.Id = 2;
    w.House.Name = u"分仓"_s;
    w.Supplier.Id = 7;
    w.Supplier.Name = u"某供方"_s;
    w.BeginDate = QDate(2024, 1, 2);
    w.WarePackage = u"箱"_s;
    // Runs on an empty schema; the test reads only the criteria copy, not the rows.
    set.QueryWhere(w);
    TPutinWhere &c = *set.Where();
    // The copy is one record, carrying both the ids and the names of the picked warehouse and
    // supplier.
    QCOMPARE(c.RecordCount(), 1);
    QCOMPARE(c.HouseIdFld()->AsInteger(), 2);
    QCOMPARE(c.FieldByName(u"HouseName"_s)->AsString(), u"分仓"_s);
    QCOMPARE(c.SupplierIdFld()->AsInteger(), 7);
    QCOMPARE(c.WarePackageFld()->AsString(), u"箱"_s);
    QCOMPARE(c.BeginDateFld()->AsDate(), QDate(2024, 1, 2));
    // An unset end date stays null rather than taking a default date.
    QVERIFY(c.EndDateFld()->IsNull());
    // The stock-in and stock-out criteria label the begin date differently.
    QCOMPARE(c.BeginDateFld()->DisplayLabel(), u"开始日期"_s);
    TTakeoutWhere tc;
    QCOMPARE(tc.BeginDateFld()->DisplayLabel(), u"起始日期"_s);
    // In the stock-out criteria the ware code field comes before WareLookId.
    QVERIFY(tc.WareCodeFld()->Index() < tc.WareLookIdFld()->Index());
}

void TestWhLists::fundInCapitals()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    saveFour<RPutin>();
    saveFour<RMove>();
    TPutinSet bills;
    // Bill 2 totals 15; FundCn holds that amount as AmountInCapitals renders it, and the field is
    // hidden.
    QCOMPARE(bills.QueryById(2), 1);
    QCOMPARE(bills.FieldByName(u"FundCn"_s)->AsString(), AmountInCapitals(15.0));
    QVERIFY(!bills.FieldByName(u"FundCn"_s)->Visible());
    TMoveSet moves;
    // The transfer bill list fills the same field; transfer bill 1 totals 3.
    QCOMPARE(moves.QueryById(1), 1);
    QCOMPARE(moves.FieldByName(u"FundCn"_s)->AsString(), AmountInCapitals(3.0));
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestWhLists)
#include "test_whlists.moc"
