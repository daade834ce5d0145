/*
 * Tests the stores that settle documents: payments against purchase receipts, receipts against
 * sales, and the one-row bills for other payables, other receivables and expenses. The helpers in
 * the first anonymous namespace store a document through its own store (TSettledDoc), settle it
 * with payment or receipt bills, and read back the open balance its picker set offers. So most
 * data-driven tests follow one path: make the document, apply earlier settlements, make one more
 * change, then compare the refusal text and the balance. Most tests start from a fresh schema with
 * addRows and run as the operator init logs in.
 */
#include "core/Messages.h"
#include "core/docs/DocStore.h"
#include "finance/FinanceBills.h"
#include "purchasing/BuyQueries.h"
#include "sales/SaleQueries.h"
#include "sales/SalesBills.h"
#include "tests/finance/FinanceFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace fintest;

// Qt Test runs each private slot as a test, and a slot named with a _data suffix supplies the rows
// for the slot of the same name.
class TestSettlementStores : public QObject
{
    Q_OBJECT

private slots:
    // Global data: Qt Test runs every test function once for each row added here.
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Runs before every test row, so each row starts by resetting through ResetScratchRecordSet
    // and logging in as sa. The stores record sa as maker, and later checks compare against that
    // name.
    void init()
    {
        ResetScratchRecordSet();
        loginAs(u"sa"_s);
    }
    void paymentRoundTrip();
    void balances_data();
    void balances();
    void saleBalances_data();
    void saleBalances();
    void settlingInBothSigns_data();
    void settlingInBothSigns();
    void lineInItsBillsDirection_data();
    void lineInItsBillsDirection();
    void deletingSettling_data();
    void deletingSettling();
    void settledDocumentChanged_data();
    void settledDocumentChanged();
    void pickerTexts_data();
    void pickerTexts();
    void repeatedLines_data();
    void repeatedLines();
    void headerOnlyGuards_data();
    void headerOnlyGuards();
    void twoConnections();
    void listDates_data();
    void listDates();
    void outlayCriteria();
    void finderSteps();
    void shldinDeleteCurrent();
};

// Saves a two-line payment, then loads it back after one of its receipts has been removed behind
// the store's back. The loaded bill must still show that line.
void TestSettlementStores::paymentRoundTrip()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    const RBuy r1 = purtest::savedReceipt({1});
    RBuy gone = purtest::savedReceipt({2});
    // Pays 3 against one receipt and 5 with 1 of discount against the other. The advance 0.1 and
    // other fund 0.2 bring the total to 8.3.
    RPayment p = payment(1, {payLine(gone, 3.0), payLine(r1, 5.0, 1.0)});
    p.Prefund = 0.1;
    p.OtherFund = 0.2;
    QString msg;
    QVERIFY2(TPaymentSet::Save(p, msg), qPrintable(msg));
    QVERIFY(p.Code.startsWith(u"FK"_s));
    // Saving assigns line ids as well as the bill's Id and its FK-prefixed code.
    QVERIFY(p.Lines.at(0).dlId > 0);
    // A payment that names a receipt keeps that receipt.
    QVERIFY(!TBuyBill2::CanDelete(gone, msg));
    // Plain SQL bypasses the refusal just shown, so the payment line is left pointing at a receipt
    // that no longer exists.
    t.db().ExecSQL(u"delete from buydl where MastId=%1"_s.arg(gone.Id));
    t.db().ExecSQL(u"delete from buy where Id=%1"_s.arg(gone.Id));

    RPayment back;
    back.Id = p.Id;
    QVERIFY(TPaymentSet::Load(back));
    QCOMPARE(back.SupplierName, u"甲供"_s);
    QCOMPARE(back.BankName, u"现金"_s);
    QCOMPARE(back.TotalFund.toDouble(), 8.3); // 8 + 0.1 + 0.2 with no binary remainder
    QCOMPARE(back.Lines.size(), 2);
    // The line keeps the receipt code stored on it, even though the joined receipt fields, such as
    // its date, come back empty.
    QCOMPARE(back.Lines.at(0).BuyCode, gone.Code);
    QVERIFY(VarIsClear(back.Lines.at(0).BuyDate)); // its receipt is gone
    QCOMPARE(back.Lines.at(1).ShldFund.toDouble(), 20.0);
    QCOMPARE(back.Lines.at(1).BuymanName, u"张三"_s);

    // A bill with only an advance keeps no lines.
    back.Lines.clear();
    back.PayFund = 0.0;
    QVERIFY(TPaymentSet::Save(back, msg));
    // With no lines and PayFund zeroed, the save must also delete the bill's earlier payment
    // lines.
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from paymentdl"_s), 0);
}

// Each row stores one receipt of `total` and settles it in direction `sign`. An empty `pays` takes
// whatever amount the picker would fill in; the row then checks the balance left. The discount
// goes on the first payment only.
void TestSettlementStores::balances_data()
{
    QTest::addColumn<int>("type");           // receipt type: 1 normal, 2 return
    QTest::addColumn<double>("total");       // the receipt's stored total
    QTest::addColumn<int>("sign");           // the payment's direction
    QTest::addColumn<QList<double>>("pays"); // one payment each; empty: one pick
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("balance");

    // Type 1, total 20, direction 1. The picker offers 20, paying it leaves 0, and the row drops
    // out of the unsettled filter.
    QTest::newRow("picked exactly") << 1 << 20.0 << 1 << QList<double>{} << 0.0 << 0.0;
    // Picked against the bill's direction the amount offered is a minus: refused.
    QTest::newRow("picked into a decrease") << 1 << 20.0 << -1 << QList<double>{} << 0.0 << 20.0;
    QTest::newRow("return picked into an increase")
        << 2 << 20.0 << 1 << QList<double>{} << 0.0 << -20.0;
    QTest::newRow("return picked into a decrease")
        << 2 << 20.0 << -1 << QList<double>{} << 0.0 << 0.0;
    // A balance of 20, less 5 paid, less 1 of discount on the same line, leaves 14.
    QTest::newRow("partial with discount") << 1 << 20.0 << 1 << QList<double>{5.0} << 1.0 << 14.0;
    QTest::newRow("0.10 and 0.20 settle 0.30")
        << 1 << 0.30 << 1 << QList<double>{0.10, 0.20} << 0.0 << 0.0;
    // Settling beyond the amount is refused: the balance stays.
    QTest::newRow("over-settling refused")
        << 1 << 20.0 << 1 << QList<double>{25.0} << 0.0 << 20.0;
    // A return stores -20. Taking back 15 in a decreasing bill leaves -20 + 15 = -5.
    QTest::newRow("return partly taken back")
        << 2 << 20.0 << -1 << QList<double>{15.0} << 0.0 << -5.0;
}

// A refused save is allowed only with one of the two expected reasons. Whether a save went through
// is not asserted on its own; the balance read afterwards decides the row.
void TestSettlementStores::balances()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, type);
    QFETCH(double, total);
    QFETCH(int, sign);
    QFETCH(QList<double>, pays);
    QFETCH(double, discount);
    QFETCH(double, balance);
    addRows(t.db());
    RBuy r = purtest::receipt({1}, type);
    r.Lines[0].Qty = 1.0;
    r.Lines[0].Price = total;
    r.Lines[0].Fund = total;
    QString msg;
    QVERIFY(TBuyBill2::Save(r, msg));

    TBuyGathering g;
    g.Where().SupplierIdFld()->SetAsInteger(1);
    g.Execute();
    // FilterUnsettled narrows the set to documents with a balance left. The single receipt must be
    // among them before anything is settled.
    g.FilterUnsettled();
    QCOMPARE(g.RecordCount(), 1);
    if (pays.isEmpty())
        pays << SettlingAmount(sign, g.AsData().BalanceFund);
    for (int i = 0; i < pays.size(); ++i) {
        RPayment p =
            payment(sign, {payLine(r, pays.at(i), i == 0 ? QVariant(discount) : QVariant())});
        if (!TPaymentSet::Save(p, msg))
            QVERIFY2(msg.endsWith(u"不能超出其金额.\r\n"_s) ||
                         msg.contains(u"的本次结算为-20.00,不能为负数"_s),
                     qPrintable(msg));
    }
    // Executed again because FilterUnsettled left the set narrowed, and the balance must be read
    // from fresh rows.
    g.Execute();
    QCOMPARE(g.AsData().BalanceFund.toDouble(), balance);
    g.FilterUnsettled();
    // A settled document must vanish from the unsettled filter; an open one must stay as its
    // single row.
    QCOMPARE(g.RecordCount(), balance == 0.0 ? 0 : 1);
}

// The sales-side counterpart of balances_data, without discounts. For example, partial: a sale of
// 100 with 40 received leaves 60.
void TestSettlementStores::saleBalances_data()
{
    QTest::addColumn<int>("type");           // sale type: 1 a sale, 2 a return
    QTest::addColumn<double>("total");       // the sale's stored total
    QTest::addColumn<int>("sign");           // the receipt's direction: 1 收入, -1 退回
    QTest::addColumn<QList<double>>("pays"); // one receipt each; empty: one pick
    QTest::addColumn<double>("balance");

    QTest::newRow("picked exactly") << 1 << 100.0 << 1 << QList<double>{} << 0.0;
    QTest::newRow("return picked into 收入") << 2 << 100.0 << 1 << QList<double>{} << -100.0;
    QTest::newRow("return picked into 退回") << 2 << 100.0 << -1 << QList<double>{} << 0.0;
    QTest::newRow("partial") << 1 << 100.0 << 1 << QList<double>{40.0} << 60.0;
    QTest::newRow("0.10 and 0.20 settle 0.30")
        << 1 << 0.30 << 1 << QList<double>{0.10, 0.20} << 0.0;
    // Settling beyond the amount is refused: the balance stays.
    QTest::newRow("over-settling refused") << 1 << 100.0 << 1 << QList<double>{130.0} << 100.0;
}

// Settles a sale with receipt bills of direction `sign` and compares the open balance.
void TestSettlementStores::saleBalances()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, type);
    QFETCH(double, total);
    QFETCH(int, sign);
    QFETCH(QList<double>, pays);
    QFETCH(double, balance);
    addRows(t.db());
    // The sale and its line go in by plain SQL with the row's type and total, not through the sale
    // store. Only the gathering and receipt stores are exercised.
    t.db().ExecSQL(
        u"insert into sale(Id, Code, BizDate, ClientId, TypeId, TotalFund, Billman) "
        "values (1, 'CG24040001', :d, 1, :t, :f, 'sa')"_s,
        {DBParam(u"d"_s, QDate(2024, 4, 1)), DBParam(u"t"_s, type), DBParam(u"f"_s, total)});
    t.db().ExecSQL(u"insert into saledl(dlId, MastId, WareId, Qty, Price) values (1, 1, 1, 1, "
                   ":f)"_s,
                   {DBParam(u"f"_s, total)});
    TSaleWhere where;
    where.ClientIdFld()->SetAsInteger(1);
    TSaleGathering g;
    g.Execute(where);
    g.FilterUnsettled();
    QCOMPARE(g.RecordCount(), 1);
    if (pays.isEmpty())
        pays << SettlingAmount(sign, g.FieldByName(u"BalanceFund"_s)->AsVariant());
    QString msg;
    for (double pay : pays) {
        RReceipt r;
        r.BizDate = QDate(2024, 4, 2);
        r.ClientId = r.BankId = r.HandmanId = 1;
        r.Sign = sign;
        r.Billman = u"sa"_s;
        RReceiptdl l;
        l.SaleId = 1;
        l.SaleCode = u"CG24040001"_s;
        l.dlPayFund = pay;
        r.Lines << l;
        // The bill's PayFund matches its single line, so the bill's own total and the line agree.
        r.PayFund = pay;
        // As in balances, only the over-amount or negative-settlement refusals are tolerated. The
        // balance check afterwards shows whether anything was kept.
        if (!TReceiptBill::Save(r, msg))
            QVERIFY2(msg.endsWith(u"不能超出其金额.\r\n"_s) ||
                         msg.contains(u"的本次结算为-100.00,不能为负数"_s),
                     qPrintable(msg));
    }
    g.Execute(where);
    QCOMPARE(g.FieldByName(u"BalanceFund"_s)->AsFloat(), balance);
    g.FilterUnsettled();
    QCOMPARE(g.RecordCount(), balance == 0.0 ? 0 : 1);
}

namespace {

// A sale (sales) or a purchase receipt of one line for `amount`, of type 2 a return.
struct TSettledDoc
{
    // True: a sale through TSaleBill. False: a purchase receipt through TBuyBill2. This choice
    // also decides whether settle uses receipts or payments.
    bool sales = false;
    // 0 until first stored; after that, the Id the store gave, used to reload and to locate the
    // document in the picker set.
    int id = 0;
    // The number the store assigned. Refusal messages must name it.
    QString code;
};

// Stores the document's type and amount; false with the store's reason.
bool storeDoc(TSettledDoc &d, int type, double amount, QString &msg)
{
    // When the id is set, the stored sale is reloaded so that only its type and first line's price
    // and fund change. Otherwise a new one-line sale is built, quantity 1.
    if (d.sales) {
        RSale s;
        s.Id = d.id;
        if (d.id > 0) {
            TSaleBill::Load(s);
        } else {
            s.BizDate = QDate(2024, 4, 1);
            s.ClientId = s.DeptId = s.SalemanId = 1;
            s.Billman = CurrentOperator().LoginId;
            RSaledl l;
            l.WareId = 1;
            l.UnitRate = 1;
            l.Qty = 1.0;
            l.Discount = 1.0;
            s.Lines << l;
        }
        s.TypeId = type;
        // Price and fund both equal amount at quantity 1, so the document's total is amount,
        // carried with the sign its type implies.
        s.Lines[0].Price = s.Lines[0].Fund = amount;
        const bool ok = TSaleBill::Save(s, msg);
        // Id and code are copied back whether or not the save succeeded, so a refused change
        // leaves the earlier id in place.
        d.id = s.Id;
        d.code = s.Code;
        return ok;
    }
    // Starts from a fresh one-line receipt of the given type. When the id is set, Load replaces it
    // with the stored receipt before the type and price change.
    RBuy b = purtest::receipt({1}, type);
    b.Id = d.id;
    if (d.id > 0)
        TBuyBill2::Load(b);
    b.TypeId = type;
    b.Lines[0].Qty = 1.0;
    b.Lines[0].Price = b.Lines[0].Fund = amount;
    const bool ok = TBuyBill2::Save(b, msg);
    d.id = b.Id;
    d.code = b.Code;
    return ok;
}

// A new document of the given type and amount. Any refusal stops the whole run through qFatal,
// since every test using it depends on the document existing.
TSettledDoc settledDoc(bool sales, int type, double amount)
{
    TSettledDoc d;
    d.sales = sales;
    QString msg;
    if (!storeDoc(d, type, amount, msg))
        qFatal("fixture: %s", qPrintable(msg));
    return d;
}

// A receipt (a payment) of direction `sign` settling `pay` and allowing `discount` of the
// document: its Id, 0 when the store refused it (the reason in `msg`).
int settle(const TSettledDoc &d, int sign, double pay, double discount, QString &msg)
{
    // Purchase documents are settled by a one-line payment carrying pay and discount. Sales
    // documents use a receipt built by receiptOf. Either way, 0 means refused.
    if (!d.sales) {
        RPaymentdl l;
        l.BuyId = d.id;
        l.BuyCode = d.code;
        l.dlPayFund = pay;
        l.dlDisFund = discount;
        RPayment p = payment(sign, {l});
        return TPaymentSet::Save(p, msg) ? p.Id : 0;
    }
    RReceipt r = receiptOf(d.id, d.code, sign, pay, discount);
    return TReceiptBill::Save(r, msg) ? r.Id : 0;
}

// Settlements as a clerk makes them: an amount settled on an increasing bill, a negative
// one taken back on a decreasing (退回, 减少) bill.
QList<int> settleEach(const TSettledDoc &d, const QList<double> &amounts)
{
    // Each amount's sign picks the bill's direction and its absolute value is paid. {100, -30}
    // means a receipt of 100, then a refund of 30. The Ids come back in the same order.
    QList<int> ids;
    for (double a : amounts) {
        QString msg;
        ids << settle(d, a < 0 ? -1 : 1, std::abs(a), 0.0, msg);
        // These earlier settlements are preconditions of the row, so a refusal here aborts instead
        // of failing a check.
        if (!ids.last())
            qFatal("fixture: %s", qPrintable(msg));
    }
    return ids;
}

// The open balance the picker offers for the document.
double offered(const TSettledDoc &d)
{
    // Reads the picker set for party 1 without FilterUnsettled, so a fully settled document is
    // still found and reports a balance of 0.
    std::unique_ptr<TDataSet> rows;
    if (d.sales) {
        TSaleWhere where;
        where.ClientIdFld()->SetAsInteger(1);
        auto g = std::make_unique<TSaleGathering>();
        g->Execute(where);
        rows = std::move(g);
    } else {
        auto g = std::make_unique<TBuyGathering>();
        g->Where().SupplierIdFld()->SetAsInteger(1);
        g->Execute();
        rows = std::move(g);
    }
    // A document missing from the set aborts the run, since no balance could be compared.
    if (!rows->Locate(u"Id"_s, d.id))
        qFatal("no balance of %d", d.id);
    return rows->FieldByName(u"BalanceFund"_s)->AsFloat();
}

// Loads the settling bill by id, then deletes it through its store; false leaves the reason in
// msg.
bool removeSettling(bool sales, int id, QString &msg)
{
    if (sales) {
        RReceipt r;
        r.Id = id;
        TReceiptBill::Load(r);
        return TReceiptBill::Delete(r, msg);
    }
    RPayment p;
    p.Id = id;
    TPaymentSet::Load(p);
    return TPaymentSet::Delete(p, msg);
}

} // namespace

// What settles a document stays between nothing and its amount, in the amount's direction:
// a refund takes back at most what was received, and nothing pays a return forward.
void TestSettlementStores::settlingInBothSigns_data()
{
    // Each row stores a document, applies the earlier settlements, then tries one more bill. It
    // checks the refusal's ending and the balance that results.
    QTest::addColumn<bool>("sales");
    QTest::addColumn<int>("type");             // 1, or 2 a return
    QTest::addColumn<double>("amount");        // as stored, without the type's sign
    QTest::addColumn<QList<double>>("before"); // settled before, a minus on a decreasing bill
    QTest::addColumn<int>("sign");             // the new bill's direction
    QTest::addColumn<double>("pay");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("said"); // the refusal's end; empty: saved
    QTest::addColumn<double>("balance");

    const QString against = u"不能与其金额方向相反"_s, beyond = u"不能超出其金额"_s;
    const QList<double> none;
    QTest::newRow("退回 with nothing received")
        << true << 1 << 100.0 << none << -1 << 150.0 << 0.0 << against << 100.0;
    QTest::newRow("minus typed on 收入")
        << true << 1 << 100.0 << none << 1 << -150.0 << 0.0 << against << 100.0;
    QTest::newRow("allowance in minus")
        << true << 1 << 100.0 << none << 1 << 0.0 << -10.0 << against << 100.0;
    // A sale of 100, fully received, with 30 refunded: the balance goes from 0 back up to 30.
    QTest::newRow("退回 of part received")
        << true << 1 << 100.0 << QList<double>{100} << -1 << 30.0 << 0.0 << QString() << 30.0;
    QTest::newRow("退回 of all received")
        << true << 1 << 100.0 << QList<double>{100} << -1 << 100.0 << 0.0 << QString() << 100.0;
    // Only 40 has been received, so a refund of 50 would carry the settled total to -10, against
    // the sale's direction. It is refused and the balance stays 100 - 40 = 60.
    QTest::newRow("退回 beyond what was received")
        << true << 1 << 100.0 << QList<double>{40} << -1 << 50.0 << 0.0 << against << 60.0;
    QTest::newRow("return settled in minus on 收入")
        << true << 2 << 100.0 << none << 1 << -100.0 << 0.0
        << u"反向的款项请另开方向\"退回\"的单据"_s << -100.0;
    QTest::newRow("return paid forward on 收入")
        << true << 2 << 100.0 << none << 1 << 20.0 << 0.0 << against << -100.0;
    // The return is stored as -100. A refund of 120 goes past it, so the row expects the "beyond"
    // ending and the balance stays -100.
    QTest::newRow("return refunded beyond its amount")
        << true << 2 << 100.0 << none << -1 << 120.0 << 0.0 << beyond << -100.0;
    QTest::newRow("减少 with nothing paid")
        << false << 1 << 20.0 << none << -1 << 50.0 << 0.0 << against << 20.0;
    QTest::newRow("减少 of part paid")
        << false << 1 << 20.0 << QList<double>{20} << -1 << 5.0 << 0.0 << QString() << 5.0;
    QTest::newRow("minus typed on 增加")
        << false << 1 << 20.0 << none << 1 << -5.0 << 0.0 << against << 20.0;
    QTest::newRow("purchase return paid forward")
        << false << 2 << 20.0 << none << 1 << 5.0 << 0.0 << against << -20.0;
    // A purchase return of 20, stored as -20, taken back in full on a decreasing bill: the balance
    // goes from -20 to 0.
    QTest::newRow("purchase return taken back")
        << false << 2 << 20.0 << none << -1 << 20.0 << 0.0 << QString() << 0.0;
}

// The earlier settlements go through settleEach, so a refusal there aborts. Only the last bill's
// outcome is compared with the row.
void TestSettlementStores::settlingInBothSigns()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(bool, sales);
    QFETCH(int, type);
    QFETCH(double, amount);
    QFETCH(QList<double>, before);
    QFETCH(int, sign);
    QFETCH(double, pay);
    QFETCH(double, discount);
    QFETCH(QString, said);
    QFETCH(double, balance);
    addRows(t.db());
    const TSettledDoc d = settledDoc(sales, type, amount);
    settleEach(d, before);
    QString msg;
    const bool saved = settle(d, sign, pay, discount, msg) > 0;
    QCOMPARE(saved, said.isEmpty());
    if (!saved)
        QVERIFY2(msg.endsWith(said + u".\r\n"_s) && msg.contains(d.code), qPrintable(msg));
    QCOMPARE(offered(d), balance);
}

// Every line counts in its bill's direction: a minus typed on any line is refused, naming
// the line, whatever was settled before (the rule on the sum alone let a minus through once
// something was settled); a line in the bill's direction meets the rule on the sum.
void TestSettlementStores::lineInItsBillsDirection_data()
{
    // Every document here is 100.00. Each row is one further bill against it; `before` is an
    // earlier settlement in the increasing direction.
    QTest::addColumn<bool>("sales");
    QTest::addColumn<double>("before"); // settled before, on an increasing bill
    QTest::addColumn<int>("sign");
    QTest::addColumn<double>("pay");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("said"); // a part of the refusal; empty: saved
    QTest::addColumn<double>("balance");

    // A sale (a purchase receipt) of 100.00.
    for (const bool sales : {true, false}) {
        const char *kind = sales ? "receipt" : "payment";
        const QString forward = sales ? u"收入"_s : u"增加"_s, back = sales ? u"退回"_s : u"减少"_s;
        for (const int sign : {1, -1}) {
            const QString direction = sign > 0 ? forward : back;
            // The refusal expected for a -5.00 line names the amount and the bill's direction, so
            // it is built per direction.
            const QString against = u"的本次结算为-5.00,不能为负数;本单方向\"%1\""_s.arg(direction);
            for (const double before : {0.0, 25.0}) {
                const char *settled = before > 0 ? "25.00 settled" : "nothing settled";
                const QByteArray dir = direction.toUtf8();
                // In the bill's direction: 退回 of nothing settled meets the rule on the sum.
                const bool refunds = sign < 0;
                // A line of 5.00 in the bill's direction. It is refused only as a refund when
                // nothing was received; otherwise the balance moves by sign*5. For example, a
                // refund with 25 settled gives 100 - 25 + 5 = 80.
                QTest::addRow("%s %s, %s: 5.00", kind, dir.constData(), settled)
                    << sales << before << sign << 5.0 << 0.0
                    << (refunds && before == 0 ? u"不能与其金额方向相反"_s : QString())
                    << 100.0 - before - (refunds && before == 0 ? 0.0 : sign * 5.0);
                // A -5.00 line is refused whatever came before, so the balance stays 100 - before.
                QTest::addRow("%s %s, %s: -5.00", kind, dir.constData(), settled)
                    << sales << before << sign << -5.0 << 0.0 << against << 100.0 - before;
            }
        }
        // A negative allowance is refused on its own line too. The text differs by kind and the
        // balance stays 100 - 25 = 75.
        QTest::addRow("%s %s, 25.00 settled: allowance -5.00", kind, forward.toUtf8().constData())
            << sales << 25.0 << 1 << 0.0 << -5.0
            << (sales ? u"的本次折让为-5.00,不能为负数"_s : u"的本次折扣为-5.00,不能为负数"_s)
            << 75.0;
        // With all 100 settled, even a line of -0.05 is refused rather than counted against the
        // sum, and the balance stays 0.
        QTest::addRow("%s %s, all settled: -0.05", kind, forward.toUtf8().constData())
            << sales << 100.0 << 1 << -0.05 << 0.0 << u"的本次结算为-0.05,不能为负数"_s << 0.0;
    }
}

void TestSettlementStores::lineInItsBillsDirection()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(bool, sales);
    QFETCH(double, before);
    QFETCH(int, sign);
    QFETCH(double, pay);
    QFETCH(double, discount);
    QFETCH(QString, said);
    QFETCH(double, balance);
    addRows(t.db());
    const TSettledDoc d = settledDoc(sales, 1, 100.0);
    if (before > 0)
        settleEach(d, {before});
    QString msg;
    const bool saved = settle(d, sign, pay, discount, msg) > 0;
    QCOMPARE(saved, said.isEmpty());
    if (!saved)
        QVERIFY2(msg.startsWith(u"明细第 1 行"_s) && msg.contains(said) && msg.contains(d.code),
                 qPrintable(msg));
    QCOMPARE(offered(d), balance);
    // The settling bills in the table are the earlier one, when there was one, plus the new bill
    // if it was saved.
    QCOMPARE(zdtest::queryInt(
                 t.db(), u"select count(*) from %1"_s.arg(sales ? u"receipt"_s : u"payment"_s)),
             (before > 0 ? 1 : 0) + (saved ? 1 : 0));
}

// A settling bill deleted takes what it settled with it: what the others leave must still
// lie within the amount.
void TestSettlementStores::deletingSettling_data()
{
    // Each row settles a document through bills in order, optionally lowers its amount, then
    // deletes one of those bills by index.
    QTest::addColumn<bool>("sales");
    QTest::addColumn<QList<double>>("before"); // the settling bills, in order
    QTest::addColumn<double>("lowerTo");       // the document's amount then; 0: kept
    QTest::addColumn<int>("removed");          // the index of the bill deleted
    QTest::addColumn<QString>("said");
    QTest::addColumn<double>("balance");

    // A sale of 100 with 100 received, then 30 refunded. Deleting the receipt would leave -30
    // settled, against the sale's direction, so it is refused and the balance stays 100 - 100 + 30
    // = 30.
    QTest::newRow("receipt under a refund")
        << true << QList<double>{100, -30} << 0.0 << 0
        << u"删除本单后已结算-30.00,不能与其金额方向相反"_s << 30.0;
    QTest::newRow("the refund") << true << QList<double>{100, -30} << 0.0 << 1 << QString() << 0.0;
    // 100 received and 100 refunded net to 0, so the sale can drop to 50. Deleting the refund
    // would then leave 100 settled on 50, which is refused; the balance stays 50.
    QTest::newRow("refund of a sale lowered since")
        << true << QList<double>{100, -100} << 50.0 << 1
        << u"删除本单后已结算100.00,不能超出其金额"_s << 50.0;
    // A receipt of 20, paid 20, then decreased by 5. Deleting the payment would leave -5, so it is
    // refused and the balance stays 20 - 20 + 5 = 5.
    QTest::newRow("payment under a decrease")
        << false << QList<double>{20, -5} << 0.0 << 0
        << u"删除本单后已结算-5.00,不能与其金额方向相反"_s << 5.0;
    QTest::newRow("the decrease") << false << QList<double>{20, -5} << 0.0 << 1 << QString() << 0.0;
}

void TestSettlementStores::deletingSettling()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(bool, sales);
    QFETCH(QList<double>, before);
    QFETCH(double, lowerTo);
    QFETCH(int, removed);
    QFETCH(QString, said);
    QFETCH(double, balance);
    addRows(t.db());
    TSettledDoc d = settledDoc(sales, 1, sales ? 100.0 : 20.0);
    const QList<int> bills = settleEach(d, before);
    QString msg;
    // Lowering goes through storeDoc on the same document and must be accepted, because its net
    // settlement still fits.
    if (lowerTo > 0)
        QVERIFY2(storeDoc(d, 1, lowerTo, msg), qPrintable(msg));
    const bool gone = removeSettling(sales, bills.at(removed), msg);
    QCOMPARE(gone, said.isEmpty());
    if (!gone)
        QVERIFY2(msg.endsWith(said + u".\r\n"_s) && msg.contains(d.code), qPrintable(msg));
    // The bill count drops by one only when the deletion succeeded.
    QCOMPARE(zdtest::queryInt(
                 t.db(), u"select count(*) from %1"_s.arg(sales ? u"receipt"_s : u"payment"_s)),
             int(bills.size()) - (gone ? 1 : 0));
    QCOMPARE(offered(d), balance);
}

// A settled document changed: it may grow, and lower or turn (its type) only as far as what
// is settled of it stays within its amount.
void TestSettlementStores::settledDocumentChanged_data()
{
    // Each row settles a document of 100, then stores it again with a new type or amount. It
    // checks the refusal and the balance.
    QTest::addColumn<bool>("sales");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<double>>("before");
    QTest::addColumn<int>("newType");
    QTest::addColumn<double>("newAmount");
    QTest::addColumn<QString>("said"); // a part of the refusal; empty: saved
    QTest::addColumn<double>("balance");

    // A single floor message serves every refused row, since each of them has 60.00 settled.
    const QString floor = u"本单的金额不能少于60.00"_s;
    // A sale with 60 received cannot become a return of 100, because 60 would then lie against its
    // amount. The balance stays 100 - 60 = 40.
    QTest::newRow("settled sale turned into a return")
        << true << 1 << QList<double>{60} << 2 << 100.0 << floor << 40.0;
    // Received and refunded net to 0, so the sale may turn into a return. The balance becomes
    // -100.
    QTest::newRow("refunded sale turned into a return")
        << true << 1 << QList<double>{100, -100} << 2 << 100.0 << QString() << -100.0;
    QTest::newRow("settled sale raised")
        << true << 1 << QList<double>{60} << 1 << 200.0 << QString() << 140.0;
    QTest::newRow("settled sale lowered to what was settled")
        << true << 1 << QList<double>{60} << 1 << 60.0 << QString() << 0.0;
    // A return with 60 taken back cannot become a sale, and the balance stays -100 + 60 = -40.
    QTest::newRow("settled return turned into a sale")
        << true << 2 << QList<double>{-60} << 1 << 100.0 << floor << -40.0;
    QTest::newRow("paid receipt turned into a return")
        << false << 1 << QList<double>{60} << 2 << 100.0 << floor << 40.0;
    QTest::newRow("unpaid receipt turned into a return")
        << false << 1 << QList<double>{} << 2 << 100.0 << QString() << -100.0;
}

void TestSettlementStores::settledDocumentChanged()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(bool, sales);
    QFETCH(int, type);
    QFETCH(QList<double>, before);
    QFETCH(int, newType);
    QFETCH(double, newAmount);
    QFETCH(QString, said);
    QFETCH(double, balance);
    addRows(t.db());
    TSettledDoc d = settledDoc(sales, type, 100.0);
    settleEach(d, before);
    QString msg;
    // The change goes through the document's own store, reloading it by the id kept in d.
    const bool saved = storeDoc(d, newType, newAmount, msg);
    QCOMPARE(saved, said.isEmpty());
    if (!saved)
        QVERIFY2(msg.contains(said), qPrintable(msg));
    QCOMPARE(offered(d), balance);
}

void TestSettlementStores::pickerTexts_data()
{
    QTest::addColumn<bool>("sales");
    QTest::newRow("payment picker") << false;
    QTest::newRow("receipt picker") << true;
}

void TestSettlementStores::pickerTexts()
{
    // Each document shows the names of its own department, partner and clerk; one naming
    // none of them is still shown, with empty names.
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(bool, sales);
    addRows(t.db());
    t.db().ExecSQL(u"insert into departments(Id, Name) values (2, '销售部')"_s);
    const QString doc = sales ? u"sale"_s : u"buy"_s;
    const QString partner = sales ? u"ClientId"_s : u"SupplierId"_s;
    const QString clerk = sales ? u"SalemanId"_s : u"BuymanId"_s;
    // Column order is Id, Code, DeptId, partner, clerk, TypeId and TotalFund. The three documents
    // differ in department and clerk, and the third has neither.
    const QString docs[] = {u"(1, 'D1', 2, 1, 1, 1, 10)"_s, u"(2, 'D2', 1, 1, 2, 1, 20)"_s,
                            u"(3, 'D3', null, 1, null, 1, 30)"_s};
    for (int i = 0; i < 3; ++i) {
        t.db().ExecSQL(
            u"insert into %1(Id, Code, DeptId, %2, %3, TypeId, TotalFund) values %4"_s.arg(
                doc, partner, clerk, docs[i]));
        t.db().ExecSQL(u"insert into %1dl(dlId, MastId, WareId, Qty) values (%2, %2, 1, 1)"_s.arg(
            doc, QString::number(i + 1)));
    }
    std::unique_ptr<TDataSet> set;
    if (sales) {
        auto g = std::make_unique<TSaleGathering>();
        TSaleWhere where;
        where.ClientIdFld()->SetAsInteger(1);
        g->Execute(where);
        set = std::move(g);
    } else {
        auto g = std::make_unique<TBuyGathering>();
        g->Where().SupplierIdFld()->SetAsInteger(1);
        g->Execute();
        set = std::move(g);
    }
    const QString names[] = {u"DeptName"_s, sales ? u"ClientName"_s : u"SupplierName"_s,
                             sales ? u"SalemanName"_s : u"BuymanName"_s};
    const QString partnerName = sales ? u"甲客"_s : u"甲供"_s;
    // Indexed by Id - 1, so the check holds whatever order the picker returns its rows in. The
    // third row expects empty names, not a missing row.
    const QStringList expected[] = {{u"销售部"_s, partnerName, u"张三"_s},
                                    {u"采购部"_s, partnerName, u"李四"_s},
                                    {QString(), partnerName, QString()}};
    QCOMPARE(set->RecordCount(), 3);
    for (set->First(); !set->Eof(); set->Next()) {
        const int id = set->FieldByName(u"Id"_s)->AsInteger();
        QVERIFY(id >= 1 && id <= 3);
        QStringList shown;
        for (const QString &name : names)
            shown << set->FieldByName(name)->AsString();
        QCOMPARE(shown, expected[id - 1]);
    }
}

// Each row lists line record ids and the exact text RepeatedLineFindings must return.
void TestSettlementStores::repeatedLines_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("findings");
    QTest::newRow("different") << QList<int>{1, 2} << QString();
    QTest::newRow("twice") << QList<int>{7, 7} << u"\r\n明细第 1 行与第 2 行的记录重复"_s;
    QTest::newRow("apart") << QList<int>{3, 4, 3} << u"\r\n明细第 1 行与第 3 行的记录重复"_s;
    QTest::newRow("three times")
        << QList<int>{5, 5, 6, 5}
        << u"\r\n明细第 1 行与第 2 行的记录重复\r\n明细第 1 行与第 4 行的记录重复"
           "\r\n明细第 2 行与第 4 行的记录重复"_s;
    // Lines naming record 0 are not compared, so two of them yield no finding.
    QTest::newRow("none named") << QList<int>{0, 0} << QString();
}

// A pure function of the ids, so this test needs no database.
void TestSettlementStores::repeatedLines()
{
    QFETCH(QList<int>, ids);
    QFETCH(QString, findings);
    QCOMPARE(RepeatedLineFindings(ids), findings);
}

namespace {

// One kind of one-row bill through its store, for the table below.
struct TOneRow
{
    std::function<int(TDatabase &)> save;       // a new bill of the operator; its Id
    std::function<bool(int, QString &)> update; // loads and saves it again
    std::function<bool(int, QString &)> remove; // loads and deletes it
    // Loads the bill and flips its checked state through the store. It returns whether the store
    // accepted the flip.
    std::function<bool(int)> toggle;
};

// The Store must offer static Save, Load, Delete and ToggleCheck. R needs Id and Note. Each lambda
// reloads by id, so it sees what another operator or connection wrote.
template <class Store, class R> TOneRow oneRow(const std::function<R()> &make)
{
    TOneRow o;
    // The database argument is unused; the store works on its own connection.
    o.save = [make](TDatabase &) {
        R r = make();
        QString msg;
        if (!Store::Save(r, msg))
            qFatal("save: %s", qPrintable(msg));
        return r.Id;
    };
    // Setting Note gives the save a real change, made as whichever operator is logged in at the
    // call.
    o.update = [](int id, QString &msg) {
        R r;
        r.Id = id;
        Store::Load(r);
        r.Note = u"改过"_s;
        return Store::Save(r, msg);
    };
    o.remove = [](int id, QString &msg) {
        R r;
        r.Id = id;
        Store::Load(r);
        return Store::Delete(r, msg);
    };
    o.toggle = [](int id) {
        R r;
        r.Id = id;
        Store::Load(r);
        return Store::ToggleCheck(r);
    };
    return o;
}

// Any kind other than shouldout or shouldin yields the expense store.
TOneRow oneRowOf(const QString &kind)
{
    if (kind == u"shouldout"_s)
        return oneRow<TShldoutSet, RShldout>([] { return shldout(10); });
    if (kind == u"shouldin"_s)
        return oneRow<TShldinBill, RShldin>([] { return shldin(10); });
    return oneRow<TOutlayBill, ROutlay>([] { return outlay(10); });
}

} // namespace

void TestSettlementStores::headerOnlyGuards_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("othersUpdate"); // another operator may change it while unchecked
    QTest::newRow("other payables") << u"shouldout"_s << u"YF"_s << false;
    QTest::newRow("other receivables") << u"shouldin"_s << u"YS"_s << true;
    QTest::newRow("expenses") << u"outlay"_s << u"FY"_s << true;
}

// Checks maker and check guards on one bill. Another operator tries to edit and delete it; then
// the maker checks it, tries again, unchecks and deletes.
void TestSettlementStores::headerOnlyGuards()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, kind);
    QFETCH(QString, prefix);
    QFETCH(bool, othersUpdate);
    addRows(t.db());
    zdtest::ScriptedMessages msgs;
    const TOneRow o = oneRowOf(kind);
    const int id = o.save(t.db());
    // The kind doubles as the table name. The code must start with the row's prefix.
    QCOMPARE(zdtest::queryInt(
                 t.db(),
                 u"select count(*) from %1 where Id=%2 and Code like '%3%'"_s.arg(kind).arg(id).arg(
                     prefix)),
             1);

    // From here on the operator is not the maker.
    loginAs(u"lee"_s);
    QString msg;
    QCOMPARE(o.update(id, msg), othersUpdate);
    if (!othersUpdate)
        QCOMPARE(msg, DocMsg::NotMakerUpdate.arg(u"lee"_s, u"sa"_s));
    // The maker stays the one who made it.
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from %1 where Billman='sa'"_s.arg(kind)),
             1);
    QVERIFY(!o.remove(id, msg));
    QCOMPARE(msg, DocMsg::NotMakerDelete.arg(u"lee"_s, u"sa"_s));

    loginAs(u"sa"_s);
    // Checking is done as the maker. Once checked, any edit is refused with a message naming who
    // checked it.
    QVERIFY(o.toggle(id));
    loginAs(u"lee"_s);
    QVERIFY(!o.update(id, msg));
    QVERIFY(msg.startsWith(u"单据已经被用户sa在"_s));
    loginAs(u"sa"_s);
    QVERIFY(!o.remove(id, msg));
    QCOMPARE(msg, DocMsg::CheckedNoDelete.arg(u"sa"_s));
    // Unchecking again is what lets the maker's delete succeed and empty the table.
    QVERIFY(o.toggle(id));
    QVERIFY(o.remove(id, msg));
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from %1"_s.arg(kind)), 0);
}

// Bills held in memory must be refused once another connection has marked them checked. The store
// has to read the check state again at save time.
void TestSettlementStores::twoConnections()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages msgs;
    RShldin in = shldin(10);
    ROutlay out = outlay(20);
    QString msg;
    QVERIFY(TShldinBill::Save(in, msg));
    QVERIFY(TOutlayBill::Save(out, msg));
    // Another program checks both after this one loaded them.
    auto other = t.secondConnection();
    // Both updates go through the second connection with the dialect's current-time expression, so
    // no store code marks them.
    other->ExecSQL(u"update shouldin set Checkman='boss', CheckTime=%1"_s.arg(
        other->Dialect().nowExpression()));
    other->ExecSQL(
        u"update outlay set Checkman='boss', CheckTime=%1"_s.arg(other->Dialect().nowExpression()));
    in.Note = u"晚了"_s;
    QVERIFY(!TShldinBill::Save(in, msg));
    QVERIFY(msg.startsWith(u"单据已经被用户boss在"_s));
    QVERIFY(!TShldinBill::Delete(in, msg));
    QCOMPARE(msg, DocMsg::CheckedNoDelete.arg(u"boss"_s));
    QVERIFY(!TOutlayBill::Save(out, msg));
    QVERIFY(msg.startsWith(u"单据已经被用户boss在"_s));
    QVERIFY(!TOutlayBill::Delete(out, msg));
    // The refused save wrote nothing, so the shouldin row's Note is still null.
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from shouldin where Note is null"_s), 1);
}

// One row per list kind; each goes through its own query interface.
void TestSettlementStores::listDates_data()
{
    QTest::addColumn<QString>("list");
    for (const char *l : {"payment", "receipt", "shouldout", "shouldin", "outlay"})
        QTest::newRow(l) << QString::fromLatin1(l);
}

void TestSettlementStores::listDates()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, list);
    addRows(t.db());
    // Ids in reverse date order: the list still comes by Id.
    const QDate days[] = {{2024, 4, 3}, {2024, 4, 2}, {2024, 4, 1}};
    for (int i = 0; i < 3; ++i)
        t.db().ExecSQL(u"insert into %1(Id, Code, BizDate, Sign, Billman) values (:Id, :Code, "
                       ":BizDate, 1, 'sa')"_s.arg(list),
                       {DBParam(u"Id"_s, i + 1), DBParam(u"Code"_s, u"X%1"_s.arg(i + 1)),
                        DBParam(u"BizDate"_s, days[i])});
    // A single-day range: only the document dated April 2 falls inside.
    const QDate begin(2024, 4, 2), end(2024, 4, 2);
    // Reads Ids by row index through ValueAt, without moving the set's cursor.
    auto ids = [](TDataSet &set) {
        QList<int> r;
        for (int row = 0; row < set.RecordCount(); ++row)
            r << set.ValueAt(row, set.FieldByName(u"Id"_s)).toInt();
        return r;
    };
    // Begin carries 15:00 and end midnight on the same day, so dropping the time to whole days is
    // what keeps the April 2 row inside. `none` is left unset.
    const ROptionalDate b{QDateTime(begin, QTime(15, 0)), true},
        e{QDateTime(end, QTime(0, 0)), true}, none;
    QList<int> all, ranged, upTo;
    if (list == u"payment"_s) {
        TPaymentSet s;
        s.Query({}, {});
        all = ids(s);
        s.Query(begin, end);
        ranged = ids(s);
        s.Query({}, end);
        upTo = ids(s);
    } else if (list == u"shouldout"_s) {
        TShldoutSet s;
        s.Query();
        all = ids(s);
        s.Where().FieldByName(u"BeginDate"_s)->SetAsVariant(begin);
        s.Where().FieldByName(u"EndDate"_s)->SetAsVariant(end);
        s.Query();
        ranged = ids(s);
        s.Where().Reset();
        s.Where().FieldByName(u"EndDate"_s)->SetAsVariant(end);
        s.Query();
        upTo = ids(s);
    } else {
        // The finder owns the object through f, and set is a second view of the same object. It
        // must not be deleted apart from f and is used only while f lives.
        std::unique_ptr<IBillFinder> f;
        TDataSet *set = nullptr;
        if (list == u"receipt"_s) {
            auto *r = new TReceiptFinder;
            set = r;
            f.reset(r);
        } else if (list == u"shouldin"_s) {
            auto *r = new TShldinFinder;
            set = r;
            f.reset(r);
        } else {
            auto *r = new TOutlayFinder;
            set = r;
            f.reset(r);
        }
        QCOMPARE(f->Find(none, none), 3);
        all = ids(*set);
        // A begin date at 15:00 still takes its whole day, an end date at midnight too.
        f->Find(b, e);
        ranged = ids(*set);
        f->Find(none, e);
        upTo = ids(*set);
    }
    // Ids 1, 2 and 3 carry dates April 3, 2 and 1. The range gives {2}; up to April 2 gives {2,
    // 3}, still in Id order.
    QCOMPARE(all, (QList<int>{1, 2, 3}));
    QCOMPARE(ranged, (QList<int>{2}));
    QCOMPARE(upTo, (QList<int>{2, 3}));
}

void TestSettlementStores::outlayCriteria()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    QString msg;
    for (double fund : {99.99, 100.0, 150.0, 199.99, 200.0, 1234.5}) {
        ROutlay o = outlay(fund);
        QVERIFY(TOutlayBill::Save(o, msg));
    }
    TOutlaySet s;
    s.Where().FieldByName(u"Fund1"_s)->SetAsFloat(100);
    s.Where().FieldByName(u"Fund2"_s)->SetAsFloat(200);
    // Six amounts are saved, and 3 fall in the range. If both bounds counted as inside there would
    // be four (100, 150, 199.99, 200); if neither did, two.
    QCOMPARE(s.Query(), 3);
    // A typed number text stays a value, never part of the statement.
    s.Where().Reset();
    s.Where().FieldByName(u"Code"_s)->SetAsString(u"' or 1=1 --"_s);
    // The quote-laden code text matches no bill code, so the query returns 0 rows instead of every
    // row.
    QCOMPARE(s.Query(), 0);
    s.Where().Reset();
    // Ids run 1 to 6 in save order, so bill 6 is the one of 1234.5.
    s.Where().FieldByName(u"BillId"_s)->SetAsInteger(6);
    QCOMPARE(s.Query(), 1);
    // FundCnCalc spells 1234.5 out in Chinese capital numerals, down to the jiao.
    QCOMPARE(s.FieldByName(u"FundCnCalc"_s)->AsString(), u"壹仟贰佰叁拾肆元伍角"_s);
    QCOMPARE(s.FieldByName(u"ItemName"_s)->AsString(), u"差旅费"_s);
}

// Stepping clamps at both ends and returns true there. It returns false only when the finder holds
// no rows.
void TestSettlementStores::finderSteps()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    TOutlayFinder f;
    int id = -1;
    // Never searched: nothing to step through.
    QVERIFY(!f.Prior(id));
    // Even the failed step writes 0 into the id.
    QCOMPARE(id, 0);
    QString msg;
    for (int i = 0; i < 3; ++i) {
        ROutlay o = outlay(10 + i);
        QVERIFY(TOutlayBill::Save(o, msg));
    }
    QCOMPARE(f.Find({}, {}), 3);
    QVERIFY(f.Current(id));
    QCOMPARE(id, 1);
    QVERIFY(f.Prior(id)); // the first row again
    QCOMPARE(id, 1);
    QVERIFY(f.Next(id));
    QVERIFY(f.Next(id));
    QVERIFY(f.Next(id)); // the last row again
    QCOMPARE(id, 3);
    // No bill is dated on or after 2030, so the finder is empty and Next fails.
    f.Find({QDateTime(QDate(2030, 1, 1), QTime()), true}, {});
    QVERIFY(!f.Next(id));
}

// Deleting from the list set refuses a checked bill and reports why through the captured messages.
// It deletes an unchecked one from both the set and the table.
void TestSettlementStores::shldinDeleteCurrent()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages msgs;
    QString msg;
    RShldin a = shldin(1), b = shldin(2);
    QVERIFY(TShldinBill::Save(a, msg));
    QVERIFY(TShldinBill::Save(b, msg));
    QVERIFY(TShldinBill::ToggleCheck(b));
    TShldinSet s;
    QCOMPARE(s.Query(), 2);
    // The last row is b, which was checked just above.
    s.Last();
    s.DeleteCurrent(); // checked: stays, with the reason
    QCOMPARE(s.RecordCount(), 2);
    // The reason arrives framed by a leading CRLF and a trailing tab.
    QCOMPARE(msgs.last(), u"\r\n"_s + DocMsg::CheckedNoDelete.arg(u"sa"_s) + u"\t"_s);
    s.First();
    // The first row is a, which is unchecked, so it goes from the set and from the table.
    s.DeleteCurrent();
    QCOMPARE(s.RecordCount(), 1);
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from shouldin"_s), 1);
}

QTEST_MAIN(TestSettlementStores)
#include "test_settlement_stores.moc"
