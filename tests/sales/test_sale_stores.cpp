// The sale and sales invoice stores and what is read from them, on both engines: save and
// load, the sale made from an order, the balances against receipts, the sale-line list
// with its invoices, the price history, and what later documents keep from going.

#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/Variants.h"
#include "sales/OrderDelivery.h"
#include "sales/SaleQueries.h"
#include "sales/SalesLineSets.h"
#include "sales/SalesQueries.h"
#include "tests/sales/SalesFixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace sltest;

namespace {

// One receipt laid against the sale in a balance row: its sign, the amount paid and the amount
// allowed, passed in that order to addReceipt.
struct Settle
{
    int sign;
    double pay, allowed;
};
using Settles = QList<Settle>;

// Walks the set from its first row to Eof and returns the named field of each row as text, so an
// empty set gives an empty list; the set is left at Eof, so a caller that reads a row afterwards
// must move first, as the Last and First calls below do.
QStringList column(TDataSet &set, const char *name)
{
    QStringList out;
    set.First();
    while (!set.Eof()) {
        out << set.FieldByName(QLatin1String(name))->AsString();
        set.Next();
    }
    return out;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a list of receipts as one data column of balances.
Q_DECLARE_METATYPE(Settles)

class TestSaleStores : public QObject
{
    Q_OBJECT

private slots:
    // Each test function runs once for every engine row added here, each time on its own fresh
    // schema.
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Logged in as amy before each test, so the fixtures' saves record amy as Billman and the
    // stores see the rights loginAs sets.
    void init() { loginAs(u"amy"_s); }

    void saleSavesAndLoads();
    void saleFromOrder();
    void saleFromOrderLeavesStopped();
    void balances_data();
    void balances();
    void saleLines_data();
    void saleLines();
    void saleList_data();
    void saleList();
    void priceHistory();
    void laterDocumentsKeepSale_data();
    void laterDocumentsKeepSale();
    void overDeliveries_data();
    void overDeliveries();
    void resaveKeepsInvoicedLineIds();
    void invoiceSavesAndLoadsSigned();
    void saleLineOnOneInvoice();
    void invoiceList_data();
    void invoiceList();
};

void TestSaleStores::saleSavesAndLoads()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const ROrder o = savedOrder({2});
    // Delivered first: what the return below takes back (twice, the second rolled back).
    addSale(t.db(), 50, 1, {2024, 3, 5}, o.Lines.at(0).dlId, 10, 1);
    // A return (type 2) with no saleman, carrying freight and an allowance, whose one line takes
    // back 10 × 0.5 = 5 base units of the 10 that sale 50 delivered on the order line.
    RSale s;
    s.BizDate = QDate(2024, 3, 6);
    s.ClientId = 1;
    s.TypeId = 2;
    s.Conveyancer = u"顺风"_s;
    s.Transcosts = 5;
    s.DiscountFund = 1.5;
    s.TotalFund = 99.123456; // the store derives it: lines less allowance plus freight
    s.Billman = u"amy"_s;
    RSaledl l;
    l.WareId = 2;
    l.UnitRate = 0.5;
    l.Qty = 10.0;
    l.Price = 3.5;
    l.Discount = 0.9;
    l.Fund = 31.5;
    l.OrdlId = o.Lines.at(0).dlId;
    s.Lines << l;
    QString msg;
    // The step handed to Save answers true only when the document already has its Id, and the save
    // succeeds, so the step runs after the Id is given.
    QVERIFY(TSaleBill::Save(s, msg, [](QObject *, const RSale &doc) { return doc.Id > 0; }));
    QVERIFY(s.Code.startsWith(u"CG"_s));
    // The stored total is derived, not taken: 10 × 3.5 × 0.9 = 31.5 for the line, less the 1.5
    // allowance, plus 5 freight, gives 35, replacing the 99.123456 passed in.
    QCOMPARE(s.TotalFund, 35.0);

    RSale back;
    back.Id = s.Id;
    QVERIFY(TSaleBill::Load(back));
    QCOMPARE(back.TotalFund, 35.0);
    QCOMPARE(back.TypeName, u"销售退货"_s);
    QCOMPARE(back.ClientName, u"甲客"_s);
    // No saleman was set, so it loads back as null rather than as an Id.
    QVERIFY(VarIsNull(back.SalemanId));
    QCOMPARE(back.Conveyancer, u"顺风"_s);
    QCOMPARE(back.Transcosts, 5.0);
    QCOMPARE(back.DiscountFund, 1.5);
    const RSaledl &b = back.Lines.at(0);
    QCOMPARE(b.UnitRate, 0.5);
    QCOMPARE(b.Discount.toDouble(), 0.9);
    QCOMPARE(b.WareName, u"电容"_s);
    // The order number is read back through the line's link to the order line.
    QCOMPARE(b.OrdCode, o.Code);
    QVERIFY(VarIsNull(b.CostPrice));

    // A false answer of the caller's step rolls everything back.
    RSale refused = back;
    // Clearing the bill's Id and its line's dlId makes the copy a new bill with a new line, so the
    // refused save would insert and not update.
    refused.Id = 0;
    refused.Lines[0].dlId = 0;
    QVERIFY(!TSaleBill::Save(refused, msg, [](QObject *, const RSale &) { return false; }));
    // A refusal from the step gives false with no message, and the counts show nothing of the new
    // bill stayed: sale 50 and the first return only.
    QVERIFY(msg.isEmpty());
    QCOMPARE(count(t.db(), u"select count(*) from sale"_s), 2);
    QCOMPARE(count(t.db(), u"select count(*) from saledl"_s), 2);
}

void TestSaleStores::saleFromOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // Three lines for client 2, of 2, 4 and 6 at 10.00 each, every one at discount 1.
    ROrder o = savedOrder({1, 2, 3}, 2);
    // Changed in memory only: the sale made from it still takes type 1, not the order's type.
    o.TypeId = 7;
    // Also in memory only, so the generated second line at 4 × 10 × 0.95 = 38 shows the lines are
    // read from the order passed in, not from the stored one.
    o.Lines[1].Discount = 0.95;
    RSale s;
    // A note already on the target sale survives MakeFromOrder.
    s.Note = u"留着"_s;
    TSaleBill::MakeFromOrder(o, s);
    QCOMPARE(s.Id, 0);
    QCOMPARE(s.TypeId, QVariant(1));
    QCOMPARE(s.ClientId, QVariant(2));
    QCOMPARE(s.Note, u"留着"_s);
    // The total of the generated lines (the second at its new discount).
    double lines = 0;
    for (const RSaledl &l : s.Lines)
        lines += l.Fund.toDouble();
    QCOMPARE(s.TotalFund, lines);
    QCOMPARE(s.Lines.at(1).Fund.toDouble(),
             RoundByFormat(MoneyFormat,
                           VarToFloat(o.Lines.at(1).Qty) * VarToFloat(o.Lines.at(1).Price) * 0.95));
    QCOMPARE(s.DiscountFund, 0.0);
    QCOMPARE(s.Lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Every generated line is new (dlId 0) while keeping its link to its order line and the
        // order's number.
        QCOMPARE(s.Lines.at(i).dlId, 0);
        QCOMPARE(s.Lines.at(i).OrdlId, QVariant(o.Lines.at(i).dlId));
        QCOMPARE(s.Lines.at(i).OrdCode, o.Code);
        QCOMPARE(s.Lines.at(i).Qty, o.Lines.at(i).Qty);
        QCOMPARE(s.Lines.at(i).WareCode, o.Lines.at(i).WareCode);
    }
    QCOMPARE(s.Lines.at(1).Discount.toDouble(), 0.95);
    QString msg;
    QVERIFY(TSaleBill::Save(s, msg));
    // All three saved lines keep their order-line link.
    QCOMPARE(count(t.db(), u"select count(*) from saledl where OrdlId is not null"_s), 3);
}

// 生成发货 proposes the order lines the 订单发货 page offers: a stopped (中止) one is left out.
void TestSaleStores::saleFromOrderLeavesStopped()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const ROrder o = savedOrder({1, 2, 3}, 1);
    // A row for the second order line in slordercom is what marks it stopped.
    t.db().ExecSQL(u"insert into slordercom(OrdlId) values (%1)"_s.arg(o.Lines.at(1).dlId));
    RSale s;
    // MakeFromOrder returns how many order lines it left out and why: here one stopped and none
    // already delivered in full.
    const RLinesLeftOut left = TSaleBill::MakeFromOrder(o, s);
    QCOMPARE(left.stopped, 1);
    QCOMPARE(left.delivered, 0);
    QList<int> made;
    for (const RSaledl &l : s.Lines)
        made << VarToInt(l.OrdlId);
    TOrderWhere where;
    where.UnFinishedFld()->SetAsBoolean(true);
    TOrderProgress page;
    // The order-progress page filtered to unfinished lines is what the generated sale is compared
    // against.
    page.Execute(where);
    QList<int> offered;
    for (page.First(); !page.Eof(); page.Next())
        offered << page.FieldByName(u"OrderdlId"_s)->AsInteger();
    // Only the first and third order lines are made, in order, and the page offers the same ones
    // in the same order.
    QCOMPARE(made, (QList<int>{o.Lines.at(0).dlId, o.Lines.at(2).dlId}));
    QCOMPARE(made, offered);
}

void TestSaleStores::balances_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("total");
    QTest::addColumn<Settles>("receipts");
    QTest::addColumn<double>("shown"); // signed total
    QTest::addColumn<QVariant>("paid");
    QTest::addColumn<double>("balance");
    // Balance is the signed total less what is paid and allowed: with two receipts 100 − (30 + 20)
    // − 5 = 45; a return of 50 shows −50 and a receipt of sign −1 paying 50 clears it; paying 12
    // on 10 leaves −2.
    QTest::newRow("no receipt") << 1 << 80.0 << Settles{} << 80.0 << QVariant() << 80.0;
    QTest::newRow("two receipts add up")
        << 1 << 100.0 << Settles{{1, 30, 0}, {1, 20, 5}} << 100.0 << QVariant(50.0) << 45.0;
    QTest::newRow("cents settle exactly")
        << 1 << 0.30 << Settles{{1, 0.10, 0}, {1, 0.20, 0}} << 0.30 << QVariant(0.30) << 0.0;
    QTest::newRow("return cleared by a receipt of its sign")
        << 2 << 50.0 << Settles{{-1, 50, 0}} << -50.0 << QVariant(-50.0) << 0.0;
    QTest::newRow("overpaid stays")
        << 1 << 10.0 << Settles{{1, 12, 0}} << 10.0 << QVariant(12.0) << -2.0;
}

void TestSaleStores::balances()
{
    QFETCH(int, type);
    QFETCH(double, total);
    QFETCH(Settles, receipts);
    QFETCH(double, shown);
    QFETCH(QVariant, paid);
    QFETCH(double, balance);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // One line of quantity 1 at price `total`, so the sale's total is `total`.
    const RSale s = savedSale({{1, 1, total}}, 1, type);
    // Client 2's sale is left out by the client filter, so it never shows.
    savedSale({{1, 1, 9}}, 2); // another client's, unpaid
    int id = 0;
    // Receipts numbered from 1, each naming the sale by its number only, since no sale Id is
    // passed.
    for (const Settle &r : receipts)
        addReceipt(t.db(), ++id, r.sign, s.Code, r.pay, r.allowed);
    // A sale without lines is no debt.
    t.db().ExecSQL(u"insert into sale(Id, Code, ClientId, TypeId, TotalFund) "
                   "values (99, 'CG-EMPTY', 1, 1, 7)"_s);

    TSaleWhere where;
    where.ClientIdFld()->SetAsInteger(1);
    TSaleGathering g;
    g.Execute(where);
    // Only the saved sale: the line-less sale 99 and client 2's sale both stay out.
    QCOMPARE(g.RecordCount(), 1);
    QCOMPARE(g.FieldByName(u"Code"_s)->AsString(), s.Code);
    QCOMPARE(g.ShldFundFld()->AsFloat(), shown);
    // With no receipt the paid amount is null, not 0.
    QCOMPARE(g.FieldByName(u"PaymentFund"_s)->IsNull(), paid.isNull());
    if (!paid.isNull())
        QCOMPARE(g.FieldByName(u"PaymentFund"_s)->AsFloat(), paid.toDouble());
    QCOMPARE(g.FieldByName(u"BalanceFund"_s)->AsFloat(), balance);
    // Filtering to unsettled drops a row only when its balance is exactly 0, so an overpaid −2
    // stays, and 0.10 + 0.20 against 0.30 must come to exactly 0 to go.
    g.FilterUnsettled();
    QCOMPARE(g.RecordCount(), balance == 0 ? 0 : 1);
}

void TestSaleStores::saleLines_data()
{
    // Null leaves invoicing out of the filter; true keeps only lines on an invoice, false only the
    // others. A line on two invoices shows once per invoice, and a return's quantity shows
    // negative.
    QTest::addColumn<QVariant>("invoiced");
    QTest::addColumn<QStringList>("quantities");
    QTest::addColumn<QStringList>("invoices");
    // Line 1 stands on two invoices, line 2 on none, the return's line on one.
    QTest::newRow("all") << QVariant() << QStringList{u"2"_s, u"2"_s, u"3"_s, u"-4"_s}
                         << QStringList{u"N1"_s, u"N2"_s, QString(), u"N3"_s};
    QTest::newRow("invoiced") << QVariant(true) << QStringList{u"2"_s, u"2"_s, u"-4"_s}
                              << QStringList{u"N1"_s, u"N2"_s, u"N3"_s};
    QTest::newRow("not invoiced") << QVariant(false) << QStringList{u"3"_s}
                                  << QStringList{QString()};
}

void TestSaleStores::saleLines()
{
    QFETCH(QVariant, invoiced);
    QFETCH(QStringList, quantities);
    QFETCH(QStringList, invoices);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // Client 1's sale of 2 and 3 of wares 1 and 2 at 10, its return of 4, and client 2's sale,
    // which the client filter leaves out.
    const RSale s = savedSale({{1, 2, 10}, {2, 3, 10}});
    const RSale r = savedSale({{1, 4, 10}}, 1, 2);
    savedSale({{1, 5, 10}}, 2);
    // Invoices 1 and 2 (numbers N1 and N2) both name the sale's first line; invoice 3 (N3) names
    // the return's line.
    addInvoice(t.db(), 1, {s.Lines.at(0).dlId});
    addInvoice(t.db(), 2, {s.Lines.at(0).dlId});
    addInvoice(t.db(), 3, {r.Lines.at(0).dlId});

    TSaleWhere where;
    where.ClientIdFld()->SetAsInteger(1);
    where.InvIfFld()->SetValue(invoiced);
    TSaleDetails details;
    details.Query(where);
    QCOMPARE(column(details, "Qty"), quantities);
    QCOMPARE(column(details, "InvNo"), invoices);
    details.Last();
    const RSaleDetail last = details.AsData();
    // The last row is the return's line whenever invoiced lines are included, else the sale's
    // second line, the only one on no invoice.
    QCOMPARE(last.Code, invoiced.isNull() || invoiced.toBool() ? r.Code : s.Code);
    // The amount follows the signed quantity, so the return's row is −4 × 10.
    QCOMPARE(last.Fund, last.Qty * 10);
}

void TestSaleStores::saleList_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("wareName");
    QTest::addColumn<QStringList>("codes");
    // Codes compare by their last character only; the three sales saved in turn end in 1, 2 and 3.
    QTest::newRow("no criterion") << 0 << QDate() << QDate() << QString()
                                  << QStringList{u"1"_s, u"2"_s, u"3"_s};
    // The end day, given at the start of that day, still takes in client 1's sale of that day.
    QTest::newRow("client and period, end day included")
        << 1 << QDate(2024, 3, 2) << QDate(2024, 3, 6) << QString() << QStringList{u"2"_s};
    // Matches ware 4, named O'Ring, so the match ignores case and treats the quote as plain text.
    QTest::newRow("ware name, case and quote kept as text")
        << 0 << QDate() << QDate() << u"o'RING"_s << QStringList{u"3"_s};
}

void TestSaleStores::saleList()
{
    QFETCH(int, client);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, wareName);
    QFETCH(QStringList, codes);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // A ware whose name holds a quote, written with the quote doubled in the SQL.
    t.db().ExecSQL(u"insert into ware(Id, ClassId, Code, Name) values (4, 2, 'W4', 'O''Ring')"_s);
    savedSale({{1, 1, 1}}, 1, 1, {2024, 3, 1});
    savedSale({{1, 1, 1}}, 1, 1, {2024, 3, 6});
    savedSale({{4, 1, 1}}, 2, 1, {2024, 3, 6});
    TSaleWhere where;
    if (client > 0)
        where.ClientIdFld()->SetAsInteger(client);
    // Both ends are set together, since the rows give either a whole period or none.
    if (from.isValid()) {
        where.BeginDateFld()->SetAsDateTime(from.startOfDay());
        where.EndDateFld()->SetAsDateTime(to.startOfDay());
    }
    where.WareNameXFld()->SetAsString(wareName);
    TSaleSet list;
    // Query returns the number of rows it found.
    QCOMPARE(list.Query(where), codes.size());
    QStringList got;
    for (const QString &c : column(list, "Code"))
        got << c.right(1);
    QCOMPARE(got, codes);
    // OpenById reports whether that sale exists: Id 2 does after three saves, 42 does not.
    QVERIFY(list.OpenById(2));
    QVERIFY(!list.OpenById(42));
}

void TestSaleStores::priceHistory()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const QDate day(2024, 3, 5);
    // Ware 1 is quoted to client 1 on 5 March and to client 2 on 1 March, ordered by client 2 on 5
    // March and sold to client 1 at 12.5 on 5 March.
    savedQuot({1}, 1, day);
    savedQuot({1}, 2, {2024, 3, 1});
    savedOrder({1}, 2, day);
    savedSale({{1, 1, 12.5}, {2, 1, 3}}, 1, 1, day);
    TSalePriceSet prices;
    prices.Query(1);
    // The 1 March quotation comes last; of the three on 5 March the order comes first, then the
    // delivery, then the quotation.
    QCOMPARE(column(prices, "BizType"), (QStringList{u"订单"_s, u"发货"_s, u"报价"_s, u"报价"_s}));
    QCOMPARE(column(prices, "ClientName"),
             (QStringList{u"乙客"_s, u"甲客"_s, u"甲客"_s, u"乙客"_s}));
    prices.First();
    // The second row is the sale, which reads back as a sale kind with its price.
    prices.Next();
    const RSalePrice sale = prices.GetAsData();
    QCOMPARE(sale.BillKind, BillKindSale);
    QCOMPARE(sale.Price.toDouble(), 12.5);
    // Ware 3 was never quoted, ordered or sold.
    prices.Query(3);
    QVERIFY(prices.IsEmpty());
}

void TestSaleStores::laterDocumentsKeepSale_data()
{
    QTest::addColumn<QString>("by"); // invoice, receipt id, receipt number, both
    QTest::addColumn<QString>("message");
    // Each kind of later document gets its own sentence, invoices before receipts, each ending in
    // CR LF.
    const QString inv = u"发票单IV1已经引用本单,不允许删除,除非先删除相应的发票记录.\r\n"_s;
    const QString rec = u"收款单SK1已经引用本单,不允许删除,除非先删除相应的收款记录.\r\n"_s;
    QTest::newRow("nothing") << QString() << QString();
    QTest::newRow("invoice line") << u"invoice"_s << inv;
    QTest::newRow("receipt by Id") << u"id"_s << rec;
    QTest::newRow("receipt by number") << u"code"_s << rec;
    QTest::newRow("invoice and receipt") << u"both"_s << inv + rec;
    // Each receipt has to go before the sale can: every one is named, once.
    QTest::newRow("two receipts")
        << u"two"_s << u"收款单SK1, SK2已经引用本单,不允许删除,除非先删除相应的收款记录.\r\n"_s;
    // A sale on two invoices, one of them on its line twice: both named, each once.
    QTest::newRow("two invoices")
        << u"invoices"_s
        << u"发票单IV1, IV2已经引用本单,不允许删除,除非先删除相应的发票记录.\r\n"_s;
}

void TestSaleStores::laterDocumentsKeepSale()
{
    QFETCH(QString, by);
    QFETCH(QString, message);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // A sale of two lines; only the second one is ever invoiced.
    const RSale s = savedSale({{1, 1, 5}, {2, 1, 5}});
    if (by == u"invoice"_s || by == u"both"_s || by == u"invoices"_s)
        addInvoice(t.db(), 1, {s.Lines.at(1).dlId});
    // Invoice 2 names the second line twice, yet IV2 is to be named once.
    if (by == u"invoices"_s)
        addInvoice(t.db(), 2, {s.Lines.at(1).dlId, s.Lines.at(1).dlId});
    // A receipt naming the sale by Id only, under another number.
    if (by == u"id"_s)
        addReceipt(t.db(), 1, 1, u"other"_s, 5, 0, s.Id);
    if (by == u"code"_s || by == u"both"_s || by == u"two"_s)
        addReceipt(t.db(), 1, 1, s.Code, 5);
    // Receipt 2 names the sale by Id and number, and a further line of receipt 2 names it by
    // number again, yet SK2 is to be named once.
    if (by == u"two"_s) {
        addReceipt(t.db(), 2, 1, s.Code, 2, 0, s.Id);
        t.db().ExecSQL(u"insert into receiptdl(dlId, MastId, SaleCode, dlPayFund) "
                       "values (3, 2, :Code, 1)"_s,
                       {DBParam(u"Code"_s, s.Code)});
    }
    QString msg;
    // CanDelete allows the delete exactly when nothing refers to the sale, leaving the message
    // empty.
    QCOMPARE(TSaleBill::CanDelete(s, msg), message.isEmpty());
    QCOMPARE(msg, message);

    // The invoiced line may not go; the other may.
    TSaledlSet lines;
    // The lines are loaded with the first one current; receipts refer to the whole sale, so only
    // invoices can keep a line.
    lines.SetAsDatas(s.Lines);
    QVERIFY(lines.CanDeleteLine(msg));
    lines.Next();
    const bool invoiced = by == u"invoice"_s || by == u"both"_s || by == u"invoices"_s;
    QCOMPARE(lines.CanDeleteLine(msg), !invoiced);
    const QString invoices = by == u"invoices"_s ? u"IV1, IV2"_s : u"IV1"_s;
    QCOMPARE(msg, invoiced ? u"发票单%1已引用此记录，不能删除；除非先删除发票单上的记录\r\n"_s.arg(
                                 invoices)
                           : QString());
}

void TestSaleStores::overDeliveries_data()
{
    QTest::addColumn<double>("others"); // delivered by another sale
    QTest::addColumn<int>("type");      // of the sale: 1 delivery, 2 return
    QTest::addColumn<double>("stored"); // what the sale stored before (0: a new sale)
    QTest::addColumn<double>("qty");    // what it delivers now
    QTest::addColumn<double>("rate");   // its line's unit rate
    QTest::addColumn<bool>("over");
    // The order line: 2 ordered (rate 1).
    QTest::newRow("within") << 0.0 << 1 << 0.0 << 2.0 << 1.0 << false;
    // The order line is 2 (rate 1): 2 by others plus 2 more is over; 1.5 plus 0.5 is exactly the
    // rest; 1 at rate 2 counts 2 base units, so 1 + 2 exceeds it.
    QTest::newRow("copy of a full delivery") << 2.0 << 1 << 0.0 << 2.0 << 1.0 << true;
    QTest::newRow("exactly the rest") << 1.5 << 1 << 0.0 << 0.5 << 1.0 << false;
    QTest::newRow("beyond in a larger unit") << 1.0 << 1 << 0.0 << 1.0 << 2.0 << true;
    // A return is never counted as delivering beyond the order.
    QTest::newRow("a return") << 2.0 << 2 << 0.0 << 1.0 << 1.0 << false;
    // Stored at 2 beyond the order with the clerk's agreement and delivering no more now: nothing
    // is reported. Stored at 1 and now 2 with 1 by others: 3 of 2 is over.
    QTest::newRow("re-saved unchanged") << 2.0 << 1 << 2.0 << 2.0 << 1.0 << false;
    QTest::newRow("re-saved delivering more") << 1.0 << 1 << 1.0 << 2.0 << 1.0 << true;
}

// What a sale would deliver beyond its order lines, counted as the fulfilment counts.
void TestSaleStores::overDeliveries()
{
    QFETCH(double, others);
    QFETCH(int, type);
    QFETCH(double, stored);
    QFETCH(double, qty);
    QFETCH(double, rate);
    QFETCH(bool, over);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const ROrder o = savedOrder({1});
    const int ordl = o.Lines.at(0).dlId;
    // Sale 50 delivers `others` of the order line in base units.
    if (others > 0)
        addSale(t.db(), 50, 1, {2024, 3, 6}, ordl, others, 1);
    RSale s;
    s.BizDate = QDate(2024, 3, 7);
    s.ClientId = 1;
    s.TypeId = type;
    s.Billman = u"amy"_s;
    RSaledl l = slLine<RSaledl>(3, 1, 1); // a line of no order
    s.Lines << l;
    // The line first holds what the sale stored before, when it was stored.
    l = slLine<RSaledl>(1, stored > 0 ? stored : qty, 10, rate);
    l.OrdlId = ordl;
    s.Lines << l;
    QString msg;
    if (stored > 0) {
        // Stored beyond the order as its clerk agreed.
        s.OverAccepted = AcceptedOverDeliveries(OverDeliveries(s));
        // Saved with what it delivers beyond agreed, so the later check sees a stored sale.
        QVERIFY2(TSaleBill::Save(s, msg), qPrintable(msg));
    }
    // Changed in memory only; OverDeliveries measures this against the stored sales.
    s.Lines[1].Qty = qty;
    const QList<ROverDelivery> found = OverDeliveries(s);
    QCOMPARE(found.isEmpty(), !over);
    if (over) {
        QCOMPARE(found.size(), 1);
        const ROverDelivery &f = found.at(0);
        QCOMPARE(f.line, 2);
        QCOMPARE(f.orderCode, o.Code);
        QCOMPARE(f.wareName, u"电阻"_s);
        QCOMPARE(f.ordered, 2.0);
        // What the others delivered excludes this sale's own stored quantity.
        QCOMPARE(f.delivered, others);
        // The added amount is counted in base units, quantity times rate.
        QCOMPARE(f.adding, qty * rate);
        QVERIFY(OverDeliveryQuestion(found).contains(
            u"明细第 2 行 (订单 %1, 电阻): 订单 2, 已发 %2, 待发 %3, 本单发货 %4"_s.arg(o.Code)
                .arg(others)
                .arg(2 - others)
                .arg(qty * rate)));
    }
}

void TestSaleStores::resaveKeepsInvoicedLineIds()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // A sale of two lines; only the second is put on an invoice.
    RSale s = savedSale({{1, 1, 5}, {2, 1, 5}});
    addInvoice(t.db(), 1, {s.Lines.at(1).dlId});
    TSaledlSet lines;
    lines.SetAsDatas(s.Lines);
    // Passed through the line set and back, as an edit form would.
    s.Lines = lines.AsDatas();
    s.Lines[1].dlNote = u"改"_s;
    // The uninvoiced first line is dropped; the invoiced one, renamed in its note, must keep its
    // dlId so the invoice still finds it.
    s.Lines.removeFirst();
    QString msg;
    QVERIFY2(TSaleBill::Save(s, msg), qPrintable(msg));
    QCOMPARE(count(t.db(), u"select count(*) from slinvfrmdl i inner join saledl d on "
                           "d.dlId=i.SaledlId where d.dlNote='改'"_s),
             1);
    // The dropped line is deleted from the table.
    QCOMPARE(count(t.db(), u"select count(*) from saledl"_s), 1);
}

void TestSaleStores::invoiceSavesAndLoadsSigned()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // A sale of 2 at 50 (100) and a return of 1 at 20, so the invoice total is 100 − 20 = 80.
    const RSale s = savedSale({{1, 2, 50}});
    const RSale r = savedSale({{2, 1, 20}}, 1, 2);
    RSlInv inv;
    inv.InvNo = u"0001"_s;
    inv.InvDate = QDate(2024, 4, 1);
    inv.ClientId = 1;
    inv.HandmanId = 1;
    inv.TotalFund = 80.0;
    inv.Billman = u"amy"_s;
    for (int line : {s.Lines.at(0).dlId, r.Lines.at(0).dlId}) {
        RSlInvdl l;
        l.SaledlId = line;
        l.dlNote = u"注"_s;
        inv.Lines << l;
    }
    QString msg;
    QVERIFY(TSlInvBill::Save(inv, msg));
    // The store gives the invoice its number, beginning with IV.
    QVERIFY(inv.Code.startsWith(u"IV"_s));

    RSlInv back;
    back.Id = inv.Id;
    QVERIFY(TSlInvBill::Load(back));
    QCOMPARE(back.ClientName, u"甲客"_s);
    QCOMPARE(back.HandmanName, u"李四"_s);
    QCOMPARE(back.Lines.size(), 2);
    QCOMPARE(back.Lines.at(0).WareCode, u"W1"_s);
    // The return's line loads with a negative amount and quantity.
    QCOMPARE(back.Lines.at(1).Fund.toDouble(), -20.0);
    QCOMPARE(back.Lines.at(1).Qty.toDouble(), -1.0);
    QCOMPARE(back.Lines.at(1).dlNote, u"注"_s);
    // A line whose sale line is gone keeps its link and note only.
    t.db().ExecSQL(u"delete from saledl where dlId=%1"_s.arg(s.Lines.at(0).dlId));
    QVERIFY(TSlInvBill::Load(back));
    QCOMPARE(back.Lines.at(0).SaledlId, s.Lines.at(0).dlId);
    QVERIFY(back.Lines.at(0).WareCode.isEmpty());
    QVERIFY(VarIsNull(back.Lines.at(0).Fund));
}

void TestSaleStores::saleLineOnOneInvoice()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // Two sale lines; the second is already on invoice 1.
    const RSale s = savedSale({{1, 2, 50}, {2, 1, 5}});
    addInvoice(t.db(), 1, {s.Lines.at(1).dlId});
    RSlInv inv;
    inv.InvNo = u"0002"_s;
    inv.ClientId = 1;
    inv.Billman = u"amy"_s;
    for (const RSaledl &sl : s.Lines) {
        RSlInvdl l;
        l.SaledlId = sl.dlId;
        inv.Lines << l;
    }
    QString msg;
    // The new invoice is refused for naming a line already invoiced; the message gives its line
    // number, counted from 1, and the invoice holding it.
    QVERIFY(!TSlInvBill::Save(inv, msg));
    QCOMPARE(msg, u"明细第 2 行的发货记录已被发票单IV1引用."_s);
    // Nothing of the refused invoice is written.
    QCOMPARE(count(t.db(), u"select count(*) from slinvfrm"_s), 1);
    QCOMPARE(count(t.db(), u"select count(*) from slinvfrmdl"_s), 1);
    // The invoice that holds the line saves again.
    RSlInv first;
    first.Id = 1;
    QVERIFY(TSlInvBill::Load(first));
    // The directly written invoice gets amy as Billman in the table and in the loaded copy before
    // it is saved again.
    t.db().ExecSQL(u"update slinvfrm set Billman='amy'"_s);
    first.Billman = u"amy"_s;
    // The invoice that holds the line passes the check against its own lines.
    QVERIFY(TSlInvBill::Save(first, msg));
}

void TestSaleStores::invoiceList_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("handman");
    QTest::addColumn<QVariant>("checked");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QStringList>("numbers");
    // All three by invoice number.
    QTest::newRow("all") << QDate() << QDate() << 0 << QVariant() << QString()
                         << QStringList{u"A1"_s, u"A2"_s, u"B3"_s};
    // The end day, at the start of the day, still takes in the invoice dated that day.
    QTest::newRow("end date only") << QDate() << QDate(2024, 4, 2) << 0 << QVariant() << QString()
                                   << QStringList{u"A1"_s, u"A2"_s};
    QTest::newRow("period, both days") << QDate(2024, 4, 2) << QDate(2024, 4, 3) << 0 << QVariant()
                                       << QString() << QStringList{u"A2"_s, u"B3"_s};
    // Only invoice 2 has handler 1; the others have −1.
    QTest::newRow("handler") << QDate() << QDate() << 1 << QVariant() << QString()
                             << QStringList{u"A2"_s};
    // Invoice 3 is checked below, so only the other two are unchecked.
    QTest::newRow("unchecked") << QDate() << QDate() << 0 << QVariant(false) << QString()
                               << QStringList{u"A1"_s, u"A2"_s};
    // "a" matches A1 and A2 in either case.
    QTest::newRow("number text, any case")
        << QDate() << QDate() << 0 << QVariant() << u"a"_s << QStringList{u"A1"_s, u"A2"_s};
}

void TestSaleStores::invoiceList()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, handman);
    QFETCH(QVariant, checked);
    QFETCH(QString, no);
    QFETCH(QStringList, numbers);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    for (int i = 1; i <= 3; ++i) {
        RSlInv inv;
        // Numbers A1, A2 and B3, dated 1 to 3 April in turn.
        inv.InvNo = (i < 3 ? u"A"_s : u"B"_s) + QString::number(i);
        inv.InvDate = QDate(2024, 4, i);
        inv.ClientId = 1;
        inv.HandmanId = i == 2 ? 1 : -1;
        inv.Billman = u"amy"_s;
        QString msg;
        QVERIFY(TSlInvBill::Save(inv, msg));
    }
    // Only invoice 3 gets a checker and check time.
    t.db().ExecSQL(u"update slinvfrm set Checkman='amy', CheckTime=BillTime where Id=3"_s);
    TSlInvWhere where;
    if (from.isValid())
        where.BeginDateFld()->SetAsDateTime(from.startOfDay());
    if (to.isValid())
        where.EndDateFld()->SetAsDateTime(to.startOfDay());
    if (handman > 0)
        where.HandmanIdFld()->SetAsInteger(handman);
    where.ChecksFld()->SetValue(checked);
    where.InvNoFld()->SetAsString(no);
    TSlInvSet list;
    list.Query(where);
    QCOMPARE(column(list, "InvNo"), numbers);
}

// Runs with no GUI application.
QTEST_GUILESS_MAIN(TestSaleStores)
#include "test_sale_stores.moc"
