/*
 * Tests the bill stores for all four bill kinds against a fresh schema. The stores save, load,
 * delete, toggle the check and navigate between bills. Each slot fetches a kind, and forKind turns
 * it into a record type; the templates then reach the store through StoreOf<R>::type and its Def()
 * for table names, prefix and rights. loginAs switches the current operator, and a second
 * connection stands for another user's session. countedLines changes the global QtyFormat and puts
 * it back around each save.
 */
#include "core/DisplaySettings.h"
#include "core/Errors.h"
#include "core/Rights.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"
#include "warehouse/stock/StockCarrier.h"

#include <QtTest>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace whtest;

namespace {

// Adds the four data rows that every per-kind slot uses, with the kind passed as an int.
void addKindRows()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("putin") << int(BillKindPutin);
    QTest::newRow("takeout") << int(BillKindTakeout);
    QTest::newRow("move") << int(BillKindMove);
    QTest::newRow("regulate") << int(BillKindRegulate);
}

// Runs f with a value of the record type of the bill kind.
template <class F> void forKind(int kind, F f)
{
    // Any kind other than the first three falls to the stocktake record.
    switch (kind) {
    case BillKindPutin:
        f(RPutin{});
        break;
    case BillKindTakeout:
        f(RTakeout{});
        break;
    case BillKindMove:
        f(RMove{});
        break;
    default:
        f(RRegulate{});
        break;
    }
}

// Table names come from the store definition, so the raw SQL checks below work for every kind.
template <class R> QString lineTable()
{
    return StoreOf<R>::type::Def().lineTable();
}

template <class R> QString table()
{
    return StoreOf<R>::type::Def().table;
}

// Saves a two-line bill, then reloads it and edits its lines. It adds a second bill, empties the
// first, and walks navigation. On the fresh schema, bill ids, line ids and code sequences all
// start at 1.
template <class R> void roundTrip(TDatabase &db)
{
    using S = typename StoreOf<R>::type;
    R bill = makeBill<R>({1, 2});
    QString msg;
    QVERIFY(S::Save(bill, msg));
    QVERIFY(msg.isEmpty());
    QCOMPARE(bill.Id, 1);
    // A code is the kind's prefix, the server's year and month, then a four-digit sequence, so a
    // first bill in March 2024 ends "24030001".
    const QString ym = db.ServerNow().toString(u"yyMM"_s);
    QCOMPARE(bill.Code, S::Def().prefix + ym + u"0001"_s);
    QVERIFY(VarHasValue(bill.BillTime));
    QCOMPARE(bill.Lines.at(0).dlId, 1);
    QCOMPARE(bill.Lines.at(1).dlId, 2);

    R loaded;
    loaded.Id = bill.Id;
    // The note is filled with "stale" first, so the test shows that Load overwrites fields rather
    // than keeping the caller's.
    loaded.Note = u"stale"_s;
    QVERIFY(S::Load(loaded));
    QCOMPARE(loaded.Code, bill.Code);
    QCOMPARE(loaded.Note, u"备注"_s);
    QCOMPARE(loaded.BizDate.toDate(), QDate(2024, 3, 15));
    QCOMPARE(loaded.BillTime.toDateTime(), bill.BillTime.toDateTime());
    QVERIFY(VarIsNull(loaded.CheckTime));
    QCOMPARE(loaded.HandmanName, u"张三"_s);
    QCOMPARE(loaded.Fund.toDouble(), 9.0);
    if constexpr (std::is_same_v<R, RPutin>) {
        QCOMPARE(loaded.SupplierName, u"供货商甲"_s);
        QCOMPARE(loaded.SignName, u"收货"_s);
        QCOMPARE(loaded.TypeName, u"采购入库"_s);
        QCOMPARE(loaded.DeptName, u"采购部"_s);
        QCOMPARE(loaded.BatchNo, u"B01"_s);
    } else if constexpr (std::is_same_v<R, RTakeout>) {
        QCOMPARE(loaded.ClientName, u"客户乙"_s);
        QCOMPARE(loaded.SignName, u"发货"_s);
    } else if constexpr (std::is_same_v<R, RMove>) {
        QCOMPARE(loaded.InName, u"主仓"_s);
        QCOMPARE(loaded.OutName, u"分仓"_s);
    } else {
        QCOMPARE(loaded.HouseName, u"主仓"_s);
        QCOMPARE(loaded.Lines.at(1).BookQty.toDouble(), 10.0);
        QCOMPARE(loaded.Lines.at(1).ReguQty.toDouble(), 14.0);
    }
    QCOMPARE(loaded.Lines.size(), 2);
    QCOMPARE(loaded.Lines.at(1).WareName, u"Bolt"_s);
    QCOMPARE(loaded.Lines.at(1).WareCostId, 1);
    QCOMPARE(loaded.Lines.at(1).WareInPrice.toDouble(), 3.0);
    QCOMPARE(loaded.Lines.at(1).Qty.toDouble(), 4.0);
    QCOMPARE(loaded.Lines.at(0).dlNote, u"行1"_s);

    // Remove the first line, change the second in place, add a third.
    loaded.Lines.removeFirst();
    loaded.Lines[0].Qty = 7.0;
    // The amount is recomputed from the new quantity so the line still agrees with quantity times
    // price.
    loaded.Lines[0].Fund = 7.0 * loaded.Lines[0].Price.toDouble();
    if constexpr (std::is_same_v<R, RRegulate>) // counted 7 more than booked
        loaded.Lines[0].ReguQty = loaded.Lines[0].BookQty.toDouble() + 7.0;
    loaded.Lines << makeLine<R>(3, 1, 1);
    loaded.UserCode = u"U-2"_s;
    QVERIFY(S::Save(loaded, msg));
    // The kept line keeps dlId 2 and the new one gets 3; the removed line's id 1 is not reused.
    QCOMPARE(loaded.Lines.at(0).dlId, 2);
    QCOMPARE(loaded.Lines.at(1).dlId, 3);
    R again;
    again.Id = 1;
    QVERIFY(S::Load(again));
    QCOMPARE(again.UserCode, u"U-2"_s);
    QCOMPARE(again.Code, bill.Code);
    QCOMPARE(again.Lines.size(), 2);
    QCOMPARE(again.Lines.at(0).Qty.toDouble(), 7.0);
    QCOMPARE(again.Lines.at(1).WareId, 3);

    // A second bill, then all lines of the first removed.
    R second = makeBill<R>({3});
    QVERIFY(S::Save(second, msg));
    QCOMPARE(second.Id, 2);
    QCOMPARE(second.Code, S::Def().prefix + ym + u"0002"_s);
    // Line ids run on across bills: the second bill's only line follows the first bill's highest,
    // 3.
    QCOMPARE(second.Lines.at(0).dlId, 4);
    again.Lines.clear();
    QVERIFY(S::Save(again, msg));
    // Saving with no lines removes all of that bill's lines, while the second bill's line stays.
    QCOMPARE(count(db, u"select count(*) from %1 where MastId=1"_s.arg(lineTable<R>())), 0);
    QCOMPARE(count(db, u"select count(*) from %1"_s.arg(lineTable<R>())), 1);

    // Navigation.
    QCOMPARE(S::PriorId(again), 0);
    QCOMPARE(S::NextId(again), 2);
    QCOMPARE(S::NextId(second), 0);
    QCOMPARE(S::PriorId(second), 1);
    int last = 0;
    QVERIFY(S::LastId(last));
    QCOMPARE(last, 2);

    R missing;
    missing.Id = 99;
    // A failed load returns false and leaves the requested Id on the record.
    QVERIFY(!S::Load(missing));
    QCOMPARE(missing.Id, 99);
}

// Checks that stale or foreign sessions are refused. The refusals cover a non-maker editing,
// changes after another user's check, a second check or an uncheck by a non-checker, and changes
// to a bill deleted elsewhere. `other` is a second connection used as another user's session.
template <class R> void refusals(zdtest::TestDb &t)
{
    using S = typename StoreOf<R>::type;
    auto other = t.secondConnection();
    QString msg;

    // Another maker.
    loginAs(u"bob"_s);
    R bobs = makeBill<R>({1});
    QVERIFY(S::Save(bobs, msg));
    loginAs(u"amy"_s);
    bobs.Note = u"amy's change"_s;
    QVERIFY(!S::Save(bobs, msg));
    QCOMPARE(msg, u"操作员amy不是单据的编制人bob,不允许修改."_s);
    // The record claiming amy as maker does not help: the guard names the operator at work.
    R claimed = bobs;
    claimed.Billman = u"amy"_s;
    QVERIFY(!S::Delete(claimed, msg));
    QCOMPARE(msg, u"操作员amy不是单据的编制人bob,不允许删除."_s);
    // The refused delete left the bill's single line in place.
    QCOMPARE(count(t.db(),
                   u"select count(*) from %1 where MastId=%2"_s.arg(lineTable<R>()).arg(bobs.Id)),
             1);

    // Checked by another user on another connection.
    R amys = makeBill<R>({1, 2});
    QVERIFY(S::Save(amys, msg));
    loginAs(u"bob"_s);
    R bobsView;
    bobsView.Id = amys.Id;
    // Bob loads and checks the bill through the other connection, so amy's in-memory copy no
    // longer matches the stored row.
    QVERIFY(S::Load(bobsView, other.get()));
    QVERIFY(S::ToggleCheck(bobsView, other.get()));
    QCOMPARE(bobsView.Checkman, u"bob"_s);
    loginAs(u"amy"_s);
    amys.Note = u"late change"_s;
    QVERIFY(!S::Save(amys, msg));
    // The refusal quotes the stored check time, formatted to the second.
    QCOMPARE(msg, u"单据已经被用户bob在%1时审核."_s.arg(
                      bobsView.CheckTime.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)));
    QVERIFY(!S::Delete(amys, msg));
    QCOMPARE(msg, u"单据已经被其他用户bob审核,不允许删除."_s);
    QCOMPARE(count(t.db(),
                   u"select count(*) from %1 where MastId=%2"_s.arg(lineTable<R>()).arg(amys.Id)),
             2);
    // amy's stale window still shows the bill unchecked: her check must not overwrite bob's.
    QVERIFY(!S::ToggleCheck(amys));
    QVERIFY(amys.Checkman.isEmpty());
    QCOMPARE(scalar(t.db(), u"select Checkman from %1 where Id=%2"_s.arg(table<R>()).arg(amys.Id))
                 .toString(),
             u"bob"_s);
    // Nor may she uncheck it.
    {
        // ScriptedMessages captures the message boxes the store shows, so box.last() can be
        // compared with the text.
        zdtest::ScriptedMessages box;
        R checked = bobsView;
        QVERIFY(!S::ToggleCheck(checked));
        QCOMPARE(box.last(), u"\r\n不能反审核该单据,因为您不是该单据的审核人.\t"_s);
        // A forged record naming her as checker changes nothing either.
        checked.Checkman = u"amy"_s;
        QVERIFY(!S::ToggleCheck(checked));
    }
    // After both refused unchecks, the stored CheckTime is still set.
    QVERIFY(!VarIsClear(
        scalar(t.db(), u"select CheckTime from %1 where Id=%2"_s.arg(table<R>()).arg(amys.Id))));

    // Deleted meanwhile by its maker on the other connection.
    R gone = makeBill<R>({3});
    QVERIFY(S::Save(gone, msg));
    // The delete runs on the other connection, so amy's `gone` record still holds the id that has
    // now vanished.
    QVERIFY(S::Delete(gone, msg, other.get()));
    QCOMPARE(count(t.db(),
                   u"select count(*) from %1 where MastId=%2"_s.arg(lineTable<R>()).arg(gone.Id)),
             0);
    gone.Note = u"too late"_s;
    QVERIFY(!S::Save(gone, msg));
    QCOMPARE(msg, u"单据已经被删除."_s);
    QVERIFY(!S::Delete(gone, msg));
    QCOMPARE(msg, u"记录已经被其他用户删除."_s);
}

// Each failed save must leave both tables as they were and no transaction open.
template <class R> void failedSaves(TDatabase &db)
{
    using S = typename StoreOf<R>::type;
    const QString counts = u"select (select count(*) from %1) + (select count(*) from %2)"_s.arg(
        table<R>(), lineTable<R>());
    QString msg;

    // A line of a ware that does not exist: the database refuses it, nothing stays.
    R bad = makeBill<R>({1, 999});
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, S::Save(bad, msg));
    QCOMPARE(count(db, counts), 0);
    // TransLevel 0 shows that the transaction was closed even though the save threw.
    QCOMPARE(db.TransLevel(), 0);

    // The check refuses: no header, no line; the record keeps what the save gave it.
    R refused = makeBill<R>({1, 2});
    int calls = 0;
    int linesInside = 0;
    // The check callback runs inside the save transaction after the lines are written; returning
    // false rolls everything back without a message.
    auto no = [&](QObject *, const R &b) {
        ++calls;
        linesInside =
            count(db, u"select count(*) from %1 where MastId=%2"_s.arg(lineTable<R>()).arg(b.Id));
        return false;
    };
    QVERIFY(!S::Save(refused, msg, no));
    QCOMPARE(calls, 1);
    // Inside the transaction the lines are already written.
    QCOMPARE(linesInside, 2);
    QVERIFY(msg.isEmpty());
    QCOMPARE(count(db, counts), 0);
    // The id given during the save stays on the record even though the rows were rolled back.
    QCOMPARE(refused.Id, 1);

    // The check raises: rolled back, the error reaches the caller.
    R raising = makeBill<R>({1});
    auto boom = [](QObject *, const R &) -> bool { throw std::runtime_error("check failed"); };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, S::Save(raising, msg, boom));
    QCOMPARE(count(db, counts), 0);

    // A stored bill whose change fails keeps its stored lines.
    R stored = makeBill<R>({1, 2});
    // A check that returns true lets the save commit.
    QVERIFY(S::Save(stored, msg, [](QObject *, const R &) { return true; }));
    stored.Lines.removeFirst();
    stored.Lines << makeLine<R>(3, 1, 1);
    QVERIFY(!S::Save(stored, msg, [](QObject *, const R &) { return false; }));
    QCOMPARE(
        count(db, u"select count(*) from %1 where MastId=%2"_s.arg(lineTable<R>()).arg(stored.Id)),
        2);
    // The line added by the refused change was never stored.
    QCOMPARE(count(db, u"select count(*) from %1 where WareId=3"_s.arg(lineTable<R>())), 0);
    QCOMPARE(db.TransLevel(), 0);
}

// Checks the check toggle. A user without the right gets a message and an abort. Toggling once
// checks the bill as amy, and toggling again unchecks it. Once unchecked, the maker can change and
// delete the bill again.
template <class R> void checkUncheck(TDatabase &db)
{
    using S = typename StoreOf<R>::type;
    QString msg;
    R bill = makeBill<R>({1});
    QVERIFY(S::Save(bill, msg));

    {
        // Without the kind's right: the rights message, then a silent abort.
        loginAs(u"amy"_s, false);
        zdtest::ScriptedMessages box;
        // The rights message is shown first, and then EAbort ends the call.
        QVERIFY_THROWS_EXCEPTION(EAbort, S::ToggleCheck(bill));
        const int right = S::Def().checkRight;
        QCOMPARE(box.last(), u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1 %2).\t"_s.arg(
                                 QString::number(right), RightCaption(right)));
        loginAs(u"amy"_s);
    }
    // The reference time is read from the server clock, so it can be compared with the stored
    // CheckTime.
    const QDateTime before = db.ServerNow();
    QVERIFY(S::ToggleCheck(bill));
    QCOMPARE(bill.Checkman, u"amy"_s);
    QVERIFY(bill.CheckTime.toDateTime() >= before);
    R loaded;
    loaded.Id = bill.Id;
    QVERIFY(S::Load(loaded));
    QCOMPARE(loaded.Checkman, u"amy"_s);
    QCOMPARE(loaded.CheckTime.toDateTime(), bill.CheckTime.toDateTime());

    // The bill is now checked by amy, so the same call unchecks it.
    QVERIFY(S::ToggleCheck(bill));
    QVERIFY(bill.Checkman.isEmpty());
    QVERIFY(VarIsNull(bill.CheckTime));
    const QVariant checkman =
        scalar(db, u"select Checkman from %1 where Id=%2"_s.arg(table<R>()).arg(bill.Id));
    // The stock-in and stock-out stores leave an empty text, the others Null.
    QCOMPARE(checkman.isNull(), S::Def().uncheckNull);
    QVERIFY(scalar(db, u"select CheckTime from %1 where Id=%2"_s.arg(table<R>()).arg(bill.Id))
                .isNull());
    // Unchecked again, the bill can be changed and deleted by its maker.
    bill.Note = u"after uncheck"_s;
    QVERIFY(S::Save(bill, msg));
    QVERIFY(S::Delete(bill, msg));
    QCOMPARE(count(db, u"select count(*) from %1"_s.arg(table<R>())), 0);
}

} // namespace

// initTestCase_data runs the whole suite once per database engine. init logs in as amy before each
// test, and cleanupTestCase clears the operator at the end.
class TestWhBillStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { loginAs(u"amy"_s); }
    void cleanupTestCase() { ResetCurrentOperator(); }

    void roundTrip_data() { addKindRows(); }
    void roundTrip();
    void refusals_data() { addKindRows(); }
    void refusals();
    void failedSaves_data() { addKindRows(); }
    void failedSaves();
    void checkUncheck_data() { addKindRows(); }
    void checkUncheck();
    void makeFromPutin();
    void numbersOutliveCarryForward_data() { addKindRows(); }
    void numbersOutliveCarryForward();
    void navigationOnEmptyTable();
    void countedLines_data();
    void countedLines();
};

void TestWhBillStore::roundTrip()
{
    // Each test starts on an empty schema, so ids and code sequences begin at 1.
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, kind);
    insertMasterData(t.db());
    // The generic lambda's argument type picks which template instance runs.
    forKind(kind, [&](auto tag) { ::roundTrip<decltype(tag)>(t.db()); });
}

void TestWhBillStore::refusals()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, kind);
    insertMasterData(t.db());
    forKind(kind, [&](auto tag) { ::refusals<decltype(tag)>(t); });
}

void TestWhBillStore::failedSaves()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, kind);
    insertMasterData(t.db());
    forKind(kind, [&](auto tag) { ::failedSaves<decltype(tag)>(t.db()); });
}

void TestWhBillStore::checkUncheck()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, kind);
    insertMasterData(t.db());
    forKind(kind, [&](auto tag) { ::checkUncheck<decltype(tag)>(t.db()); });
}

// Builds a stock-out from a stored stock-in as bob. The copy takes the header fields and lines but
// no ids, code, client or type. Bob becomes the maker, the bill is unchecked, and the business
// date is today.
void TestWhBillStore::makeFromPutin()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    QString msg;
    RPutin in = makeBill<RPutin>({1, 2, 3});
    QVERIFY(TPutinBill2::Save(in, msg));
    QVERIFY(TPutinBill2::Load(in));

    loginAs(u"bob"_s);
    RTakeout out;
    TTakeoutBill2::MakeFromPutin(in, out);
    QCOMPARE(out.Id, 0);
    QVERIFY(out.Code.isEmpty());
    QCOMPARE(out.HouseId.toInt(), 1);
    QCOMPARE(out.HouseName, u"主仓"_s);
    QCOMPARE(out.DeptId.toInt(), 1);
    QCOMPARE(out.HandmanId.toInt(), 1);
    QCOMPARE(out.SignId.toInt(), 1);
    QCOMPARE(out.BatchNo, u"B01"_s);
    // The amount carried over is the stock-in's total, 18.
    QCOMPARE(out.Fund.toDouble(), 18.0);
    QCOMPARE(out.ClientId.toInt(), 0);
    // The stock-in type is no stock-out type: the user chooses one.
    QVERIFY(VarIsClear(out.TypeId));
    QVERIFY(out.TypeName.isEmpty());
    QCOMPARE(out.Billman, u"bob"_s);
    QVERIFY(VarIsNull(out.CheckTime));
    QCOMPARE(out.Lines.size(), 3);
    for (const RTakeoutdl &l : out.Lines) {
        QCOMPARE(l.dlId, 0);
        QCOMPARE(l.MastId, 0);
    }
    QCOMPARE(out.Lines.at(2).WareName, u"螺母"_s);
    QCOMPARE(out.BizDate.toDateTime().date(), t.db().ServerNow().date());

    // Client and type must be chosen before saving, because the copy left them empty.
    out.ClientId = 1;
    out.TypeId = 1;
    QVERIFY(TTakeoutBill2::Save(out, msg));
    QVERIFY(out.Code.startsWith(u"CK"_s));
    QCOMPARE(count(t.db(), u"select count(*) from takeoutdl where MastId=%1"_s.arg(out.Id)), 3);
    // Making the stock-out left the stock-in's three lines in place.
    QCOMPARE(count(t.db(), u"select count(*) from putindl where MastId=%1"_s.arg(in.Id)), 3);
}

// The carry-forward deletes the bills up to its date: the numbers they had are never given
// again in their month.
template <class R> void numbersOutliveCarryForward(TDatabase &db)
{
    using S = typename StoreOf<R>::type;
    QStringList given;
    const auto save = [&](int day) {
        // The bills are dated 1 to 3 March 2024, but the expected codes use the server's current
        // month.
        R bill = makeBill<R>({1, 2}, 1, QDate(2024, 3, day));
        QString msg;
        QVERIFY2(S::Save(bill, msg), qPrintable(msg));
        given << bill.Code;
    };
    const auto carry = [](int day) {
        TStockCarrier carrier;
        carrier.Run(QDate(2024, 3, day));
    };
    for (int day = 1; day <= 3; ++day)
        save(day);
    carry(2); // the lower two go, the highest stays
    carry(3); // the highest goes too
    QCOMPARE(count(db, u"select count(*) from %1"_s.arg(table<R>())), 0);
    // Even with the table empty, the next bill gets 0004, and after another carry-forward the next
    // one gets 0005.
    save(4);
    carry(4);
    save(5);
    const QString head = S::Def().prefix + db.ServerNow().toString(u"yyMM"_s);
    QStringList expected;
    for (int n = 1; n <= 5; ++n)
        expected << head + u"%1"_s.arg(n, 4, 10, QLatin1Char('0'));
    QCOMPARE(given, expected);
}

void TestWhBillStore::numbersOutliveCarryForward()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, kind);
    insertMasterData(t.db());
    forKind(kind, [&](auto tag) { ::numbersOutliveCarryForward<decltype(tag)>(t.db()); });
}

// On an empty table, LastId returns false and overwrites the -5 with 0. A blank record has neither
// a next nor a prior bill.
void TestWhBillStore::navigationOnEmptyTable()
{
    ZD_FRESH_SCHEMA_DB(t);
    int id = -5;
    QVERIFY(!TPutinBill2::LastId(id));
    QCOMPARE(id, 0);
    RMove m;
    QCOMPARE(TMoveBill2::NextId(m), 0);
    QCOMPARE(TMoveBill2::PriorId(m), 0);
}

// How the second line comes to the save: posted by it, or stored by an earlier build that had
// no rule for it and saved again with only the bill's note changed, or with that line changed.
enum CountedPath { Posted, StoredNoteChanged, StoredLineChanged };

// The stocktake store takes a counted line only as counted less book, its amount as that
// times its price (both as rounded to their decimals), whoever posted the line; a refusal
// names the line and stores nothing. A line stored otherwise that the save leaves alone
// stays, and the clerk is told of it.
void TestWhBillStore::countedLines_data()
{
    QTest::addColumn<QList<double>>("second"); // book, counted, gain or loss, price, amount
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("path");
    // Gain: 45 − 40 = 5 and 5 × 3 = 15.
    QTest::newRow("gain") << QList<double>{40, 45, 5, 3, 15} << QString() << int(Posted);
    // Loss: 7.5 − 10 = −2.5 and −2.5 × 2 = −5.
    QTest::newRow("loss") << QList<double>{10, 7.5, -2.5, 2, -5} << QString() << int(Posted);
    QTest::newRow("counted as booked")
        << QList<double>{10, 10, 0, 2, 0} << QString() << int(Posted);
    QTest::newRow("difference within the decimals")
        << QList<double>{0.1, 0.3, 0.201, 10, 2.01} << QString() << int(Posted);
    QTest::newRow("posted without its rule")
        << QList<double>{40, 45, -40, 3, -120}
        << u"明细第 2 行(货品W2)的损溢数量-40不等于盘点数量45减账面数量40.\r\n"_s << int(Posted);
    // Here 0.21 stays 0.21 at two decimals and differs from 0.20, so the line is refused.
    QTest::newRow("difference beyond the decimals")
        << QList<double>{0.1, 0.3, 0.21, 10, 2.1}
        << u"明细第 2 行(货品W2)的损溢数量0.21不等于盘点数量0.3减账面数量0.1.\r\n"_s << int(Posted);
    // The amount 14 differs from 5 × 3 = 15.
    QTest::newRow("amount not following")
        << QList<double>{40, 45, 5, 3, 14}
        << u"明细第 2 行(货品W2)的金额14不等于损溢数量5乘单价3.\r\n"_s << int(Posted);
    // Both stored-line rows expect the same finding about the second line.
    const QString finding = u"明细第 2 行(货品W2)的损溢数量-40不等于盘点数量45减账面数量40.\r\n"_s;
    QTest::newRow("stored by an earlier build, note changed")
        << QList<double>{40, 45, -40, 3, -120} << finding << int(StoredNoteChanged);
    QTest::newRow("stored by an earlier build, that line changed")
        << QList<double>{40, 45, -40, 3, -120} << finding << int(StoredLineChanged);
}

// A stocktake whose second line an earlier build stored as `second`, saved again with its
// note changed and, if `lineChanged`, that line's price and amount doubled.
static void storedCountedLine(TDatabase &db, const QList<double> &second, bool lineChanged,
                              const QString &finding)
{
    RRegulate bill = makeBill<RRegulate>({1});
    QString msg;
    QVERIFY2(TRegulateBill2::Save(bill, msg), qPrintable(msg));
    // The next line id is the highest stored id plus 1, read through the count helper.
    const int dlId = count(db, u"select max(dlId) from regulatedl"_s) + 1;
    // A raw insert stores the line past the store's rules, so it stands for a line an earlier
    // build stored.
    db.ExecSQL(u"insert into regulatedl (dlId, MastId, WareId, BookQty, ReguQty, Qty, Price, "
               u"Fund, dlNote) values (:dlId, :MastId, 2, :BookQty, :ReguQty, :Qty, :Price, "
               u":Fund, '旧')"_s,
               {DBParam(u"dlId"_s, dlId), DBParam(u"MastId"_s, bill.Id),
                DBParam(u"BookQty"_s, second.at(0)), DBParam(u"ReguQty"_s, second.at(1)),
                DBParam(u"Qty"_s, second.at(2)), DBParam(u"Price"_s, second.at(3)),
                DBParam(u"Fund"_s, second.at(4))});
    QVERIFY(TRegulateBill2::Load(bill));
    QCOMPARE(bill.Lines.size(), 2);
    QCOMPARE(bill.Lines.at(1).WareId, 2);
    bill.Note = u"复盘"_s;
    if (lineChanged) {
        bill.Lines[1].Price = 2 * second.at(3);
        bill.Lines[1].Fund = 2 * second.at(4);
    }
    const bool saved = TRegulateBill2::Save(bill, msg);
    // A note-only save succeeds and warns about the untouched line; a save that changes that line
    // is refused with the finding alone.
    QCOMPARE(saved, !lineChanged);
    QCOMPARE(msg, lineChanged ? finding
                              : u"单据已保存.以下明细是以前保存的,本次未作改动,但不符合现在的规则,"
                                u"请核对:\r\n"_s +
                                    finding);
    // On refusal the note stays at the value makeBill stored.
    QCOMPARE(scalar(db, u"select Note from regulate"_s).toString(),
             lineChanged ? u"备注"_s : u"复盘"_s);
    // Either way the stored line keeps its price and quantity: an untouched line is kept, and a
    // refused change is not written.
    QCOMPARE(scalar(db, u"select Price from regulatedl where WareId=2"_s).toDouble(), second.at(3));
    QCOMPARE(scalar(db, u"select Qty from regulatedl where WareId=2"_s).toDouble(), second.at(2));
    QCOMPARE(count(db, u"select count(*) from regulatedl"_s), 2);
}

void TestWhBillStore::countedLines()
{
    QFETCH(QList<double>, second);
    QFETCH(QString, refusal);
    QFETCH(int, path);
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    // The stored-line rows are handled entirely by the helper.
    if (path != Posted) {
        storedCountedLine(t.db(), second, path == StoredLineChanged, refusal);
        return;
    }
    // QtyFormat is global; it is set to two decimals for the rounding rows and restored right
    // after the save.
    const QString qtyFormat = QtyFormat;
    QtyFormat = u"0.00"_s;
    RRegulate bill = makeBill<RRegulate>({1, 2});
    RRegulatedl &l = bill.Lines[1];
    l.BookQty = second.at(0);
    l.ReguQty = second.at(1);
    l.Qty = second.at(2);
    l.Price = second.at(3);
    l.Fund = second.at(4);
    QString msg;
    const bool saved = TRegulateBill2::Save(bill, msg);
    QtyFormat = qtyFormat;
    QCOMPARE(msg, refusal);
    QCOMPARE(saved, refusal.isEmpty());
    // A refusal stores neither the header nor any line.
    QCOMPARE(count(t.db(), u"select count(*) from regulatedl"_s), saved ? 2 : 0);
    QCOMPARE(count(t.db(), u"select count(*) from regulate"_s), saved ? 1 : 0);

    // A stored bill changed the same way is refused alike and stays as it was.
    if (!saved) {
        // A valid bill is saved first, then given the same bad values; the refused change must
        // leave its stored quantity, 4, in place.
        RRegulate good = makeBill<RRegulate>({1, 2});
        QVERIFY(TRegulateBill2::Save(good, msg));
        RRegulatedl &stored = good.Lines[1];
        stored.BookQty = l.BookQty;
        stored.ReguQty = l.ReguQty;
        stored.Qty = l.Qty;
        stored.Price = l.Price;
        stored.Fund = l.Fund;
        QtyFormat = u"0.00"_s;
        QVERIFY(!TRegulateBill2::Save(good, msg));
        QtyFormat = qtyFormat;
        QCOMPARE(msg, refusal);
        QCOMPARE(scalar(t.db(), u"select Qty from regulatedl where WareId=2"_s).toDouble(), 4.0);
    }
}

QTEST_GUILESS_MAIN(TestWhBillStore)
#include "test_whbillstore.moc"
