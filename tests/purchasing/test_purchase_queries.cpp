// The receipt line set and the queries other documents read from receipts and checks.

#include "core/DisplaySettings.h"
#include "core/Variants.h"
#include "core/masterdata/WareSet.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/PurchaseLineSets.h"
#include "purchasing/QuaQueries.h"
#include "tests/purchasing/PurchaseFixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace purtest;

namespace {

// R1 (checked, supplier 1, wares 1 and 2, 60), R2 (a return of ware 3, -20), R3 (supplier
// 2, ware 1 at 12, April), R4 without lines; payment FK1 settles 30 + 5 of R1.
struct TData
{
    RBuy r1, r2, r3, r4;
};

// Saves R1 to R4 in this order, so on a fresh schema they take Ids 1 to 4, which the expected id
// lists rely on; the master rows must already be in place. R4 has no lines and shows up in none of
// the receipt lists or balances below.
TData addReceipts(TDatabase &db)
{
    TData d;
    d.r1 = savedReceipt({1, 2});
    // Checking R1 makes it the only checked receipt, which the CheckStatus rows of receiptList
    // depend on.
    TBuyBill2::ToggleCheck(d.r1);
    // Type 2 makes R2 a return: the list shows its quantity and amount with a minus sign, -2 and
    // -20.
    d.r2 = savedReceipt({3}, 2, {2024, 3, 10});
    // Built unsaved so its supplier and price can be changed before the first save; its amount of
    // 24 at a price of 12 is two units, so Fund and TotalFund are set by hand to 2 × 12 = 24 to
    // match.
    RBuy r3 = receipt({1}, 1, {2024, 4, 1});
    r3.SupplierId = 2;
    r3.Lines[0].Price = 12.0;
    r3.Lines[0].Fund = 24.0;
    r3.TotalFund = 24.0;
    QString msg;
    // Save fills r3's Id, Code and line ids in place, which is why r3 is copied into d only after
    // it.
    TBuyBill2::Save(r3, msg);
    d.r3 = r3;
    RBuy r4 = receipt({});
    TBuyBill2::Save(r4, msg);
    d.r4 = r4;
    // The payment line names R1 by its Code, not its Id, paying 30 and discounting 5, so R1's
    // balance becomes 60 - 30 - 5 = 25.
    db.ExecSQL(u"insert into payment(Id, Code, Sign) values (1, 'FK1', 1)"_s);
    db.ExecSQL(u"insert into paymentdl(dlId, MastId, BuyCode, dlPayFund, dlDisFund) "
               "values (1, 1, '%1', 30, 5)"_s.arg(d.r1.Code));
    return d;
}

// Walks the whole set and collects one integer column, sorted so the comparison does not depend on
// the query's row order; the cursor is left at Eof.
template <class Set> QList<int> ids(Set &set, const char *field = "Id")
{
    QList<int> out;
    for (set.First(); !set.Eof(); set.Next())
        out << set.FieldByName(QLatin1String(field))->AsInteger();
    std::sort(out.begin(), out.end());
    return out;
}

// Returns the field from the first row whose key matches and leaves the cursor on that row, which
// lets callers position the set before GetAsData or AsData; with no match it returns an invalid
// QVariant and the cursor ends at Eof.
template <class Set> QVariant valueOf(Set &set, const char *keyField, int key, const char *field)
{
    for (set.First(); !set.Eof(); set.Next())
        if (set.FieldByName(QLatin1String(keyField))->AsInteger() == key)
            return set.FieldByName(QLatin1String(field))->AsVariant();
    return {};
}

} // namespace

class TestPurchaseQueries : public QObject
{
    Q_OBJECT

private slots:
    // Prices are formatted to two decimals, which the expected rounded values such as 1.01 and
    // 10.67 assume.
    void initTestCase() { PriceFormat = u"0.00"_s; }
    // Each test function runs once for every engine row added here.
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Some tests switch to another user, so each one starts again from the same login.
    void init() { loginAs(u"amy"_s); }

    void lineRules_data();
    void lineRules();
    void taxRateReachesEveryLine();
    void canDeleteLine_data();
    void canDeleteLine();
    void receiptList_data();
    void receiptList();
    void receiptListSigns();
    void details();
    void statistics();
    void balances();
    void balancesUnderLineConditions_data();
    void balancesUnderLineConditions();
    void checkList_data();
    void checkList();
};

void TestPurchaseQueries::lineRules_data()
{
    QTest::addColumn<QVariant>("qty");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<int>("tax");
    QTest::addColumn<QVariant>("fund");
    QTest::addColumn<double>("purePrice");
    QTest::addColumn<double>("pureFund");
    QTest::newRow("plain") << QVariant(2.0) << QVariant(10.0) << 0 << QVariant(20.0) << 10.0
                           << 20.0;
    // Worked: 11.7 / 1.17 = 10 net per unit and 3 × 10 = 30 net amount, while the gross amount is
    // 3 × 11.7 = 35.1.
    QTest::newRow("tax 17") << QVariant(3.0) << QVariant(11.7) << 17 << QVariant(35.1) << 10.0
                            << 30.0;
    // 1.005001 lies just above the halfway point, so both the price and the one-unit amount round
    // up to 1.01.
    QTest::newRow("rounded price")
        << QVariant(1.0) << QVariant(1.005001) << 0 << QVariant(1.01) << 1.01 << 1.01;
    // With quantity 0 the amount stays null rather than 0, while the net price is still derived: 5
    // / 1.17 = 4.27; the net amount is 0.
    QTest::newRow("quantity 0") << QVariant(0.0) << QVariant(5.0) << 17 << Null() << 4.27 << 0.0;
    QTest::newRow("no quantity") << Null() << QVariant(5.0) << 0 << Null() << 5.0 << 0.0;
    // No net value at all rather than a division by zero.
    QTest::newRow("rate -100") << QVariant(2.0) << QVariant(10.0) << -100 << QVariant(20.0) << 0.0
                               << 0.0;
}

void TestPurchaseQueries::lineRules()
{
    QFETCH(QVariant, qty);
    QFETCH(QVariant, price);
    QFETCH(int, tax);
    QFETCH(QVariant, fund);
    QFETCH(double, purePrice);
    QFETCH(double, pureFund);
    // A single appended line; Post is the step that derives Fund, PurePrice and PureFund from
    // quantity, price and rate.
    TBuydlSet set;
    set.Append();
    set.WareIdFld()->SetAsInteger(1);
    set.QtyFld()->SetValue(qty);
    set.PriceFld()->SetValue(price);
    set.TaxFld()->SetAsInteger(tax);
    set.Post();
    // A null expected fund means the column must stay null, not become 0.
    if (VarIsNull(fund))
        QVERIFY(set.FundFld()->IsNull());
    else
        QCOMPARE(set.FundFld()->AsFloat(), fund.toDouble());
    QCOMPARE(set.PurePriceFld()->AsFloat(), purePrice);
    QCOMPARE(set.PureFundFld()->AsFloat(), pureFund);
    // A null quantity is kept null through Post rather than being replaced by 0.
    QCOMPARE(set.QtyFld()->IsNull(), VarIsNull(qty));
}

void TestPurchaseQueries::taxRateReachesEveryLine()
{
    TBuydlSet set;
    RBuydls lines;
    // Three lines at rate 17 and price 11.7, each with its own dlId, order line id and name, so
    // the checks at the end can show that applying a rate leaves those columns as they were.
    for (int i = 1; i <= 3; ++i) {
        RBuydl l = buyLine(i, 1.0, 11.7);
        l.dlId = 10 + i;
        l.OrdlId = 70 + i;
        l.WareS02 = u"品%1"_s.arg(i);
        l.Tax = 17;
        lines << l;
    }
    set.SetAsDatas(lines);
    // LastTaxRate reports the rate the loaded lines carry.
    QCOMPARE(set.LastTaxRate(), 17);
    // The current row after loading has net price 11.7 / 1.17 = 10.
    QCOMPARE(set.PurePriceFld()->AsFloat(), 10.0);
    // A line that came at another rate takes the one applied, even the rate applied last.
    set.Append();
    set.WareIdFld()->SetAsInteger(4);
    set.QtyFld()->SetAsFloat(1);
    set.PriceFld()->SetAsFloat(11.7);
    set.TaxFld()->SetAsInteger(0);
    set.Post();
    // ApplyTaxRate rewrites Tax and PurePrice on the appended line too, although it was posted at
    // rate 0.
    set.ApplyTaxRate(17);
    QCOMPARE(set.AsDatas().last().Tax.toInt(), 17);
    QCOMPARE(set.AsDatas().last().PurePrice.toDouble(), 10.0);
    // Going to 16 and back to 17 must end at net 10 again, the same as a single application of 17.
    set.ApplyTaxRate(16);
    set.ApplyTaxRate(17);
    const RBuydls back = set.AsDatas();
    QCOMPARE(back.size(), 4);
    for (const RBuydl &l : back) {
        QCOMPARE(l.Tax.toInt(), 17);
        QCOMPARE(l.PurePrice.toDouble(), 10.0);
    }
    QCOMPARE(back.at(1).dlId, 12);
    QCOMPARE(back.at(1).OrdlId, QVariant(72));
    QCOMPARE(back.at(1).WareS02, u"品2"_s);
    // The line appended in the set never had an order line, so its OrdlId is null.
    QVERIFY(VarIsNull(back.at(3).OrdlId));
    // RecNo 4 is the appended row, still current after the three rate changes.
    QCOMPARE(set.RecNo(), 4); // the current row stays
}

void TestPurchaseQueries::canDeleteLine_data()
{
    QTest::addColumn<QStringList>("referrers");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("expected");
    // Each referring document adds its own message ending in CR LF, and CanDeleteLine concatenates
    // them into msg.
    const QString inv = u"发票单IV1已引用此记录，不能删除；除非先删除发票单上的记录\r\n"_s;
    const QString qua = u"质检单QA1已引用此记录，不能删除；除非先删除质检单上的记录\r\n"_s;
    QTest::newRow("free") << QStringList{} << true << QString();
    QTest::newRow("invoice") << QStringList{u"inv"_s} << true << inv;
    // When both refer to the line, the check message comes before the invoice message.
    QTest::newRow("both") << QStringList{u"inv"_s, u"qua"_s} << true << qua + inv;
    // A dlId of 0 marks a line that was never stored, so the invoice naming the saved line does
    // not block it.
    QTest::newRow("new line") << QStringList{u"inv"_s} << false << QString();
}

void TestPurchaseQueries::canDeleteLine()
{
    QFETCH(QStringList, referrers);
    QFETCH(bool, stored);
    QFETCH(QString, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    RBuy doc = savedReceipt({1});
    const int line = doc.Lines.at(0).dlId;
    if (referrers.contains(u"inv"_s)) {
        t.db().ExecSQL(u"insert into buinvfrm(Id, Code) values (1, 'IV1')"_s);
        t.db().ExecSQL(
            u"insert into buinvfrmdl(dlId, MastId, BuydlId) values (1, 1, %1)"_s.arg(line));
    }
    if (referrers.contains(u"qua"_s)) {
        t.db().ExecSQL(u"insert into buqualifrm(Id, Code) values (1, 'QA1')"_s);
        t.db().ExecSQL(
            u"insert into buqualifrmdl(dlId, MastId, BuydlId) values (1, 1, %1)"_s.arg(line));
    }
    if (!stored)
        doc.Lines[0].dlId = 0;
    TBuydlSet set;
    set.SetAsDatas(doc.Lines);
    QString msg;
    // CanDeleteLine returns true exactly when it leaves msg empty.
    QCOMPARE(set.CanDeleteLine(msg), expected.isEmpty());
    QCOMPARE(msg, expected);
}

void TestPurchaseQueries::receiptList_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<int>>("expected");
    // R4 has no lines and is missing even without a condition.
    QTest::newRow("none") << QString() << QVariant() << QList<int>{1, 2, 3};
    QTest::newRow("supplier") << u"SupplierId"_s << QVariant(2) << QList<int>{3};
    // R1 is dated 2024-03-05, before the start date; R2 (03-10) and R3 (04-01) are kept.
    QTest::newRow("from date") << u"BeginDate"_s << QVariant(QDate(2024, 3, 6)) << QList<int>{2, 3};
    // The end date is inclusive: R2, dated exactly 2024-03-10, is kept, and R3 in April is not.
    QTest::newRow("to date") << u"EndDate"_s << QVariant(QDate(2024, 3, 10)) << QList<int>{1, 2};
    QTest::newRow("checked") << u"CheckStatus"_s << QVariant(true) << QList<int>{1};
    QTest::newRow("unchecked") << u"CheckStatus"_s << QVariant(false) << QList<int>{2, 3};
    QTest::newRow("return type") << u"TypeId"_s << QVariant(2) << QList<int>{2};
    // A line condition picks a receipt when any of its lines matches: only R1 has a line of ware
    // 2.
    QTest::newRow("ware") << u"WareId"_s << QVariant(2) << QList<int>{1};
    // Wares 1 and 2 fall under category 0 and ware 3 does not, so R2, whose one line is ware 3, is
    // left out.
    QTest::newRow("category") << u"CataCode"_s << QVariant(u"0"_s) << QList<int>{1, 3};
    QTest::newRow("ware name") << u"WareS02"_s << QVariant(u"螺"_s) << QList<int>{2};
    // The quote inside the text must reach the query as data; no ware code matches it, so the
    // result is empty.
    QTest::newRow("quote in text") << u"WareS01"_s << QVariant(u"W'"_s) << QList<int>{};
}

void TestPurchaseQueries::receiptList()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QList<int>, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    addReceipts(t.db());
    // The same condition goes through the receipt list and then the balances query, and both must
    // pick the same receipts.
    for (bool balances : {false, true}) {
        TBuyBillSums list;
        TBuyGathering gathering;
        // w refers into whichever query is used on this pass, so setting its field sets that
        // query's condition.
        TBuyWhere &w = balances ? gathering.Where() : list.Where();
        if (!field.isEmpty())
            w.FieldByName(field)->SetValue(value);
        QList<int> got;
        if (balances) {
            gathering.Execute();
            got = ids(gathering);
        } else {
            list.Execute();
            got = ids(list);
        }
        QCOMPARE(got, expected);
    }
}

void TestPurchaseQueries::receiptListSigns()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    addReceipts(t.db());
    TBuyBillSums list;
    list.Execute();
    QCOMPARE(valueOf(list, "Id", 2, "TotalFund").toDouble(), -20.0);
    QCOMPARE(valueOf(list, "Id", 2, "Qty").toDouble(), -2.0);
    QCOMPARE(valueOf(list, "Id", 2, "Fund").toDouble(), -20.0);
    // The list counts R1's two lines and sums their quantities to 6.
    QCOMPARE(valueOf(list, "Id", 1, "DetailCount").toInt(), 2);
    QCOMPARE(valueOf(list, "Id", 1, "Qty").toDouble(), 6.0);
    QCOMPARE(valueOf(list, "Id", 1, "SupplierName").toString(), u"甲供"_s);
}

void TestPurchaseQueries::details()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const TData d = addReceipts(t.db());
    RQua check;
    // The check is made from R1 and its last line dropped, so only R1's first line, a, gets a
    // check line, with one unit unqualified.
    TQuaBill2::MakeFromBuy(d.r1, check);
    check.Lines.removeLast();
    check.Lines[0].UnQty = 1.0;
    QString msg;
    QVERIFY(TQuaBill2::Save(check, msg));
    // An invoice with a number on R3's line e, which the InvType cases and the InvNo column read.
    t.db().ExecSQL(u"insert into buinvfrm(Id, Code, InvNo) values (1, 'IV1', 'N-9')"_s);
    t.db().ExecSQL(u"insert into buinvfrmdl(dlId, MastId, BuydlId) values (1, 1, %1)"_s.arg(
        d.r3.Lines.at(0).dlId));

    struct Case
    {
        const char *field;
        QVariant value;
        QList<int> lines; // dlIds
    };
    // a and b are R1's lines, c is R2's return line and e is R3's line.
    const int a = d.r1.Lines.at(0).dlId, b = d.r1.Lines.at(1).dlId, c = d.r2.Lines.at(0).dlId,
              e = d.r3.Lines.at(0).dlId;
    // QuaType 3 picks the lines no check names, 2 and 1 both pick a, the checked line with one
    // unqualified unit, and 0 picks none; InvType 0 picks the invoiced line e and 1 the rest.
    // WareS03 and CataCode go by each line's ware.
    const Case cases[] = {
        {"QuaType", 3, {b, c, e}}, {"QuaType", 2, {a}},          {"QuaType", 1, {a}},
        {"QuaType", 0, {}},        {"InvType", 0, {e}},          {"InvType", 1, {a, b, c}},
        {"Code", d.r2.Code, {c}},  {"WareS03", u"dz"_s, {a, e}}, {"CataCode", u"01"_s, {a, b, e}}};
    for (const Case &k : cases) {
        TBuyDetails q;
        q.Where().Fld(k.field)->SetValue(k.value);
        q.Execute();
        QCOMPARE(ids(q, "dlId"), k.lines);
    }
    TBuyDetails q;
    q.Execute();
    QCOMPARE(valueOf(q, "dlId", c, "Qty").toDouble(), -2.0);
    QCOMPARE(valueOf(q, "dlId", c, "Fund").toDouble(), -20.0);
    QCOMPARE(valueOf(q, "dlId", e, "InvNo").toString(), u"N-9"_s);
    QCOMPARE(valueOf(q, "dlId", a, "Unqualified").toDouble(), 1.0);
    // Line a's net price uses the receipt's rate of 17 although the line's own Tax column is
    // stored null: 10 / 1.17.
    QCOMPARE(valueOf(q, "dlId", a, "PurePrice").toDouble(), 10.0 / 1.17);
    // Called for its side effect: it leaves the cursor on line b, which GetAsData then reads.
    valueOf(q, "dlId", b, "dlId");
    RBuyDetail row;
    q.GetAsData(row);
    QCOMPARE(row.WareS02, u"电容"_s);
    QCOMPARE(row.Code, d.r1.Code);
    QCOMPARE(row.SupplierName, u"甲供"_s);

    // A rate of -100 stored by an earlier build: the lines are listed without net values.
    t.db().ExecSQL(u"update buy set TaxRate=-100 where Id=%1"_s.arg(d.r1.Id));
    // At rate -100 the divisor 1 + rate / 100 would be 0; R1's lines come back without PurePrice
    // while R2's line is still listed as before.
    TBuyDetails hostile;
    hostile.Execute();
    QVERIFY(VarIsClear(valueOf(hostile, "dlId", a, "PurePrice")));
    QCOMPARE(valueOf(hostile, "dlId", c, "Qty").toDouble(), -2.0);
}

void TestPurchaseQueries::statistics()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const TData d = addReceipts(t.db());
    // A later line of ware 1 on R3's date: the last price is the highest line on the latest day.
    RBuy r5 = receipt({1}, 1, {2024, 4, 1});
    r5.Lines[0].Price = 13.0;
    QString msg;
    QVERIFY(TBuyBill2::Save(r5, msg));
    // Ware 9 has no receipt lines at all, yet the statistics still list it.
    t.db().ExecSQL(u"insert into ware(Id, Code, Name) values (9, 'W9', '未进')"_s);
    int progress = 0;
    TBuyAprice stats;
    // The callback gets the number of wares, four here, and the position reached; the last call
    // must report 4.
    stats.OnProgress = [&](int count, int position) {
        QCOMPARE(count, 4);
        progress = position;
    };
    stats.Execute();
    QCOMPARE(progress, 4);
    QCOMPARE(ids(stats, "WareId"), (QList<int>{1, 2, 3, 9}));
    // Worked for ware 1: R1, R3 and r5 make 3 receipts; quantities 2 + 2 + 2 = 6; amounts 20 + 24
    // + 20 = 64, as r5 changed only its price; average 64 / 6 = 10.666, shown as 10.67.
    QCOMPARE(valueOf(stats, "WareId", 1, "Tbill").toInt(), 3);
    QCOMPARE(valueOf(stats, "WareId", 1, "Tqty").toDouble(), 6.0);
    QCOMPARE(valueOf(stats, "WareId", 1, "Tfund").toDouble(), 64.0);
    QCOMPARE(valueOf(stats, "WareId", 1, "Aprice").toDouble(), 10.67);
    // R3 and r5 share the latest date, and the higher of their prices, 13, wins over 12.
    QCOMPARE(valueOf(stats, "WareId", 1, "Lprice").toDouble(), 13.0);
    QCOMPARE(valueOf(stats, "WareId", 3, "Tqty").toDouble(), 2.0); // a return counts as bought
    // A ware never bought has no count, quantity, prices or date at all, not zeros.
    for (const char *f : {"Tbill", "Tqty", "Aprice", "Lprice", "Ldate"})
        QVERIFY(VarIsClear(valueOf(stats, "WareId", 9, f)));

    // Execute runs again under the supplier condition: only R3 is from supplier 2, so ware 1 has
    // one receipt and ware 2 none.
    stats.Where().Fld("SupplierId")->SetAsInteger(2);
    stats.Execute();
    QCOMPARE(valueOf(stats, "WareId", 1, "Tbill").toInt(), 1);
    QVERIFY(VarIsClear(valueOf(stats, "WareId", 2, "Tbill")));

    // FilterClass narrows the rows already fetched without another Execute: 01 keeps wares 1 and
    // 2, sys-nulled keeps 3 and 9, and sys-all brings back all four.
    stats.FilterClass(u"sys-nulled"_s);
    QCOMPARE(ids(stats, "WareId"), (QList<int>{3, 9}));
    stats.FilterClass(u"01"_s);
    QCOMPARE(ids(stats, "WareId"), (QList<int>{1, 2}));
    stats.FilterClass(u"sys-all"_s);
    QCOMPARE(stats.RecordCount(), 4);

    // SaveWare stores the ware and updates the statistics row's shown name in place, with no new
    // Execute.
    RWare w;
    QVERIFY(TWareSet::Load(3, w));
    w.Name = u"新名"_s;
    QVERIFY(stats.SaveWare(w));
    QCOMPARE(valueOf(stats, "WareId", 3, "WareS02").toString(), u"新名"_s);
    // d serves only to set the data up.
    Q_UNUSED(d);
}

void TestPurchaseQueries::balances()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const TData d = addReceipts(t.db());
    // A second payment of 24 settles R3 exactly, leaving 24 - 24 = 0.
    t.db().ExecSQL(u"insert into payment(Id, Code, Sign) values (2, 'FK2', 1)"_s);
    t.db().ExecSQL(u"insert into paymentdl(dlId, MastId, BuyCode, dlPayFund) values (2, 2, "
                   "'%1', 24)"_s.arg(d.r3.Code));
    TBuyGathering g;
    g.Execute();
    QCOMPARE(valueOf(g, "Id", 1, "PaymentFund").toDouble(), 30.0);
    QCOMPARE(valueOf(g, "Id", 1, "DiscountFund").toDouble(), 5.0);
    QCOMPARE(valueOf(g, "Id", 1, "BalanceFund").toDouble(), 25.0);
    // R2, a return with no payment, shows its whole -20 as balance.
    QCOMPARE(valueOf(g, "Id", 2, "BalanceFund").toDouble(), -20.0);
    QCOMPARE(valueOf(g, "Id", 3, "BalanceFund").toDouble(), 0.0);
    // FilterUnsettled keeps the non-zero balances, which drops R3.
    g.FilterUnsettled();
    QCOMPARE(ids(g), (QList<int>{1, 2}));
    // Positions the cursor on R1 so AsData reads its row.
    valueOf(g, "Id", 1, "Id");
    const RBuyGathering row = g.AsData();
    QCOMPARE(row.Code, d.r1.Code);
    QCOMPARE(row.TotalFund.toDouble(), 60.0);
}

void TestPurchaseQueries::balancesUnderLineConditions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    // Receipt 1 has lines of wares 1 and 2 (category 01) and two payment lines.
    QTest::newRow("none") << QString() << QVariant();
    QTest::newRow("category of both lines") << u"CataCode"_s << QVariant(u"0"_s);
    QTest::newRow("code of both lines") << u"WareS01"_s << QVariant(u"W"_s);
    // Even when only ware 2's line matches, the receipt's total stays its whole 60, not that
    // line's amount.
    QTest::newRow("one line's ware") << u"WareId"_s << QVariant(2);
}

void TestPurchaseQueries::balancesUnderLineConditions()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const TData d = addReceipts(t.db());
    // The second payment of 10 also goes to R1, so R1 is paid 30 + 10 = 40 and owes 60 - 40 - 5 =
    // 15.
    t.db().ExecSQL(u"insert into payment(Id, Code, Sign) values (2, 'FK2', 1)"_s);
    t.db().ExecSQL(u"insert into paymentdl(dlId, MastId, BuyCode, dlPayFund) values (2, 2, "
                   "'%1', 10)"_s.arg(d.r1.Code));
    TBuyGathering g;
    if (!field.isEmpty())
        g.Where().FieldByName(field)->SetValue(value);
    g.Execute();
    // Each receipt once, its settled sums once, however many of its lines meet the condition.
    QCOMPARE(ids(g).count(1), 1);
    QCOMPARE(valueOf(g, "Id", 1, "TotalFund").toDouble(), 60.0);
    // Matching two lines must not double R1's payments to 80 or its discount to 10.
    QCOMPARE(valueOf(g, "Id", 1, "PaymentFund").toDouble(), 40.0);
    QCOMPARE(valueOf(g, "Id", 1, "DiscountFund").toDouble(), 5.0);
    QCOMPARE(valueOf(g, "Id", 1, "BalanceFund").toDouble(), 15.0);
}

void TestPurchaseQueries::checkList_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("none") << QString() << QVariant() << QList<int>{1, 2, 3};
    // The end date is inclusive: check 1 (05-01) and check 3 (05-02).
    QTest::newRow("until") << u"EndDate"_s << QVariant(QDate(2024, 5, 2)) << QList<int>{1, 3};
    QTest::newRow("from") << u"BeginDate"_s << QVariant(QDate(2024, 5, 2)) << QList<int>{2, 3};
    // Supplier 2 is on R3's line, which check 2 is made from.
    QTest::newRow("supplier of lines") << u"SupplierId"_s << QVariant(2) << QList<int>{2};
    QTest::newRow("checked") << u"Checks"_s << QVariant(true) << QList<int>{3};
    // The lower-case k-2 still finds K-2, so the code comparison ignores case.
    QTest::newRow("user code") << u"UserCode"_s << QVariant(u"k-2"_s) << QList<int>{2};
}

void TestPurchaseQueries::checkList()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QList<int>, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const TData d = addReceipts(t.db());
    // Checks 1, 2 and 3 come from R1, R3 and R2 and are dated 05-01, 05-03 and 05-02, so Id order
    // and date order differ.
    const QDate dates[] = {{2024, 5, 1}, {2024, 5, 3}, {2024, 5, 2}};
    const RBuy *sources[] = {&d.r1, &d.r3, &d.r2};
    for (int i = 0; i < 3; ++i) {
        RQua q;
        TQuaBill2::MakeFromBuy(*sources[i], q);
        q.BizDate = dates[i];
        // User codes K-1 to K-3 follow the save order, so K-2 belongs to check 2.
        q.UserCode = u"K-%1"_s.arg(i + 1);
        QString msg;
        QVERIFY(TQuaBill2::Save(q, msg));
        // The third check, Id 3, is the one checked.
        if (i == 2)
            QVERIFY(TQuaBill2::ToggleCheck(q));
    }
    TQuaWhere w;
    if (!field.isEmpty())
        w.FieldByName(field)->SetValue(value);
    TQuaSet list;
    list.Query(w);
    QList<int> got;
    for (list.First(); !list.Eof(); list.Next())
        got << list.FieldByName(u"Id"_s)->AsInteger();
    QCOMPARE(got, expected); // in Id order
}

QTEST_MAIN(TestPurchaseQueries)
#include "test_purchase_queries.moc"
