// A document that later documents settle, deliver, check or invoice against keeps at least
// what they took: its store refuses a save that lowers a figure below it and names them,
// and takes one that lowers it to exactly what they took. Each link kind on its own.

#include "core/docs/DocStore.h"
#include "finance/FinanceBills.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/InvBill2.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/PlanBill2.h"
#include "sales/SaleQueries.h"
#include "sales/SalesBills.h"
#include "tests/finance/FinanceFixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace fintest;

namespace {

// Saves `doc` through the store and returns it; callers read Id, Code and the line dlIds from the
// returned copy, so these come from the save. A refused save ends the whole run with the store's
// message, so no case goes on from a source that was never stored.
template <class Store, class R> R saved(R doc)
{
    QString msg;
    if (!Store::Save(doc, msg))
        qFatal("fixture: %s", qPrintable(msg));
    return doc;
}

// Builds one line of ware 1 whose Fund is qty times price, unrounded: 6 at the default 10.0 gives
// 60.0, the amount the refusals quote as 60.00.
template <class L> L wared(double qty, double price = 10.0)
{
    L l;
    l.WareId = 1;
    l.Qty = qty;
    l.Price = price;
    l.Fund = qty * price;
    return l;
}

RPlan plan(double qty)
{
    // The fixture dates run plan, application, order, sale, settlement and check on successive
    // days, in the order in which the documents take from one another.
    RPlan p;
    p.BizDate = QDate(2024, 5, 1);
    p.DeptId = 1;
    p.Billman = CurrentOperator().LoginId;
    p.Lines << wared<RPlandl>(qty);
    return saved<TPlanBill2>(p);
}

RApp app(double qty, int plandl = 0)
{
    RApp a;
    a.BizDate = QDate(2024, 5, 2);
    a.DeptId = 1;
    a.AppmanId = 1;
    a.Billman = CurrentOperator().LoginId;
    a.Lines << wared<RAppdl>(qty);
    // A plandl of 0 leaves the line unlinked; any other value ties it to that plan line, which the
    // plan then counts as taken.
    if (plandl)
        a.Lines.last().PlandlId = plandl;
    return saved<TAppBill2>(a);
}

RbuOrder buOrder(double qty, int plandl = 0, int appdl = 0)
{
    RbuOrder o;
    o.BizDate = QDate(2024, 5, 3);
    o.SupplierId = 1;
    o.BuymanId = 1;
    o.Billman = CurrentOperator().LoginId;
    o.Lines << wared<RbuOrderdl>(qty);
    // A discount of 1.0 keeps the line's amount at qty times price, so only the quantity decides
    // what a plan or application gave up.
    o.Lines.last().Discount = 1.0;
    if (plandl)
        o.Lines.last().PlandlId = plandl;
    if (appdl)
        o.Lines.last().AppdlId = appdl;
    return saved<TOrderBill2>(o);
}

// A receipt of type 1 (2: a return) with one line naming the given source lines.
RBuy buy(double qty, int ordl = 0, int plandl = 0, int appdl = 0)
{
    // Each of ordl, plandl and appdl is independent: 0 leaves that link unset, so one receipt can
    // take from an order, a plan or an application alone.
    RBuy b = purtest::receipt({});
    b.Lines << wared<RBuydl>(qty);
    if (ordl)
        b.Lines.last().OrdlId = ordl;
    if (plandl)
        b.Lines.last().PlandlId = plandl;
    if (appdl)
        b.Lines.last().AppdlId = appdl;
    return saved<TBuyBill2>(b);
}

ROrder slOrder(double qty, double rate)
{
    ROrder o;
    o.BizDate = QDate(2024, 5, 3);
    o.ClientId = 1;
    o.DeptId = 1;
    o.SalemanId = 1;
    o.TypeId = 1;
    o.Billman = CurrentOperator().LoginId;
    ROrderdl l = wared<ROrderdl>(qty);
    // Every rate other than 1 takes the other unit name, so rate 3 marks the order line as boxes,
    // while a rate of 1 keeps it in single pieces.
    l.UnitRate = rate;
    l.UnitName = rate == 1 ? u"个"_s : u"箱"_s;
    l.Discount = 1.0;
    o.Lines << l;
    return saved<TOrderBill>(o);
}

RSale sale(double qty, int type = 1, int ordl = 0)
{
    RSale s;
    s.BizDate = QDate(2024, 5, 4);
    s.ClientId = 1;
    s.DeptId = 1;
    s.SalemanId = 1;
    s.TypeId = type;
    s.Billman = CurrentOperator().LoginId;
    // Sale lines are always at rate 1 in pieces, so against a boxed order the sale's quantity must
    // be divided by the order's rate before it is compared.
    RSaledl l = wared<RSaledl>(qty);
    l.UnitRate = 1;
    l.UnitName = u"个"_s;
    l.Discount = 1.0;
    if (ordl)
        l.OrdlId = ordl;
    s.Lines << l;
    return saved<TSaleBill>(s);
}

RReceipt settling(const RSale &s, int sign, double amount)
{
    RReceipt r;
    r.BizDate = QDate(2024, 5, 5);
    r.ClientId = 1;
    r.BankId = 1;
    r.HandmanId = 1;
    // Sign 1 settles a sale and -1 refunds a return, as the cases use it; with no discount, the
    // line settles exactly `amount`, so two settlements of 30 take 60 of a sale of 100.
    r.Sign = sign;
    r.Billman = CurrentOperator().LoginId;
    RReceiptdl l;
    l.SaleId = s.Id;
    l.SaleCode = s.Code;
    l.dlPayFund = amount;
    l.dlDisFund = 0.0;
    r.Lines << l;
    return saved<TReceiptBill>(r);
}

RQua checkOf(const RBuy &b)
{
    // Built but not saved, so that changeInvoiced can take it as the holder maker and save it
    // itself; its one line names the receipt's first line by dlId.
    RQua q;
    q.BizDate = QDate(2024, 5, 6);
    q.HandmanId = 1;
    q.Billman = CurrentOperator().LoginId;
    RQuadl l;
    l.BuydlId = b.Lines.first().dlId;
    l.UnQty = 1.0;
    q.Lines << l;
    return q;
}

RQua checked(const RBuy &b)
{
    return saved<TQuaBill2>(checkOf(b));
}

// The source's first line at `qty` (the price kept) or, when `price` is given, at that
// price; its amount follows.
template <class L> void setLine(L &l, double qty, double price)
{
    // A negative price keeps the line's price. Fund is rounded to two places: 6 at 9.99 gives
    // 59.94 and 10 at 5.99 gives 59.90, both below the 60.00 taken.
    l.Qty = qty;
    if (price >= 0)
        l.Price = price;
    l.Fund = RoundByFormat(u"0.00"_s, qty * VarToFloat(l.Price));
}

// A case: builds the source and what takes from it; saves the source lowered to (qty,
// price) and says what the store said; `takers` are the numbers a refusal must name.
struct TTakenCase
{
    // The document codes that a refusal must contain, one for each later document that took from
    // the source.
    QStringList takers;
    // Returns whether the store took the lowered source; `msg` gets what the store said.
    std::function<bool(double qty, double price, QString &msg)> lower;
};

template <class Store, class R> auto lowering(const R &source)
{
    // The lambda captures a copy of the saved source, Id and dlIds included, so each call lowers
    // the stored document and starts from its saved figures, not from an earlier lowering.
    return [source](double qty, double price, QString &msg) {
        R doc = source;
        setLine(doc.Lines.first(), qty, price);
        return Store::Save(doc, msg);
    };
}

TTakenCase makeCase(const QString &link)
{
    // Each branch saves the source first and its takers after it, because the takers need the
    // source's ids. Sources are 10 at 10.00, or 6 where a line is taken whole, and the takers take
    // 6 pieces or 60.00 in all.
    if (link == u"sale by receipts"_s) {
        const RSale s = sale(10);
        // Two settlements of 30.00 each: the refusal must name both codes, and the sale's amount
        // may not fall below their sum of 60.00.
        const RReceipt r1 = settling(s, 1, 30), r2 = settling(s, 1, 30);
        return {{r1.Code, r2.Code}, lowering<TSaleBill>(s)};
    }
    if (link == u"return by refund"_s) {
        const RSale s = sale(10, 2);
        const RReceipt r = settling(s, -1, 60);
        return {{r.Code}, lowering<TSaleBill>(s)};
    }
    if (link == u"purchase receipt by payment"_s) {
        const RBuy b = buy(10);
        RPayment p = payment(1, {payLine(b, 60)});
        // The payment built by the fixture helpers is saved here, so that its Code exists for the
        // refusal to name.
        p = saved<TPaymentSet>(p);
        return {{p.Code}, lowering<TBuyBill2>(b)};
    }
    if (link == u"sales order by sale"_s) {
        const ROrder o = slOrder(10, 1);
        const RSale s = sale(6, 1, o.Lines.first().dlId);
        return {{s.Code}, lowering<TOrderBill>(o)};
    }
    if (link == u"sales order in boxes by sale in pieces"_s) {
        // 10 boxes of 3 pieces; 18 pieces delivered are 6 boxes.
        const ROrder o = slOrder(10, 3);
        const RSale s = sale(18, 1, o.Lines.first().dlId);
        return {{s.Code}, lowering<TOrderBill>(o)};
    }
    if (link == u"purchase order by receipt"_s) {
        const RbuOrder o = buOrder(10);
        const RBuy b = buy(6, o.Lines.first().dlId);
        return {{b.Code}, lowering<TOrderBill2>(o)};
    }
    if (link == u"plan by application"_s) {
        const RPlan p = plan(10);
        const RApp a = app(6, p.Lines.first().dlId);
        return {{a.Code}, lowering<TPlanBill2>(p)};
    }
    if (link == u"plan by order"_s) {
        const RPlan p = plan(10);
        const RbuOrder o = buOrder(6, p.Lines.first().dlId);
        return {{o.Code}, lowering<TPlanBill2>(p)};
    }
    if (link == u"plan by receipts"_s) {
        const RPlan p = plan(10);
        // Two receipts of 4 and 2 take 6 of the plan line in total, so lowering it to 5 must name
        // both receipts, and lowering it to 6 is allowed.
        const RBuy b1 = buy(4, 0, p.Lines.first().dlId), b2 = buy(2, 0, p.Lines.first().dlId);
        return {{b1.Code, b2.Code}, lowering<TPlanBill2>(p)};
    }
    if (link == u"application by order"_s) {
        const RApp a = app(10);
        const RbuOrder o = buOrder(6, 0, a.Lines.first().dlId);
        return {{o.Code}, lowering<TAppBill2>(a)};
    }
    if (link == u"application by receipt"_s) {
        const RApp a = app(10);
        const RBuy b = buy(6, 0, 0, a.Lines.first().dlId);
        return {{b.Code}, lowering<TAppBill2>(a)};
    }
    if (link == u"purchase receipt line by check"_s) {
        const RBuy b = buy(6);
        const RQua q = checked(b);
        return {{q.Code}, lowering<TBuyBill2>(b)};
    }
    if (link == u"purchase receipt line by invoice"_s) {
        const RBuy b = buy(6);
        const RInv v =
            saved<TbuInvBill2>(invoiceOf<RInv>(&RInvdl::BuydlId, b.Lines.first().dlId));
        return {{v.Code}, lowering<TBuyBill2>(b)};
    }
    if (link == u"sale line by invoice"_s) {
        const RSale s = sale(6);
        const RSlInv v =
            saved<TSlInvBill>(invoiceOf<RSlInv>(&RSlInvdl::SaledlId, s.Lines.first().dlId));
        return {{v.Code}, lowering<TSaleBill>(s)};
    }
    // An unknown link text ends the run, so a misspelled row name cannot pass by building nothing.
    qFatal("no such link");
    return {};
}

// What an invoice shows of its lines, and its stored total.
template <class Store> QList<QList<double>> invoiceShown(int id)
{
    // The store's own Bill type is loaded by id; a failed load gives an empty list.
    typename Store::Bill v;
    v.Id = id;
    if (!Store::Load(v))
        return {};
    // Row 0 holds only the stored total. Each further row holds qty, price, fund and ware id, plus
    // the unit rate when the line type has one. For one line of 6 at 10, row 1 is {6, 10, 60, 1}.
    QList<QList<double>> shown{{VarToFloat(v.TotalFund)}};
    for (const auto &l : v.Lines) {
        shown << QList<double>{VarToFloat(l.Qty), VarToFloat(l.Price), VarToFloat(l.Fund),
                               double(l.WareId)};
        // The `requires` test compiles the UnitRate read only for line types that have that
        // member, so one template serves every kind of invoice.
        if constexpr (requires { l.UnitRate; })
            shown.last() << VarToFloat(l.UnitRate);
    }
    return shown;
}

// The source's first line (or the source) changed as `change` says.
template <class R> void changeLine(R &source, const QString &change)
{
    auto &l = source.Lines.first();
    // With the stored 6 at 10.00: quantity up gives 10 at 10 (100.00), and price up gives 6 at 12
    // (72.00). A change text that is not listed leaves the source as it was.
    if (change == u"quantity up"_s) {
        setLine(l, 10, -1);
    } else if (change == u"price up"_s) {
        setLine(l, 6, 12);
    } else if (change == u"turned"_s) {
        // Swaps type 1 and type 2, so the same stored quantity now reads as a return, or no longer
        // as one.
        source.TypeId = VarToInt(source.TypeId) == 1 ? 2 : 1;
    } else if (change == u"note"_s) {
        l.dlNote = u"改"_s;
    } else if (change == u"discount"_s) {
        if constexpr (requires { l.Discount; })
            l.Discount = 0.9;
        // 54.0 is 6 × 10 × 0.9. It is set even on lines without a Discount, so only the amount
        // moves there.
        l.Fund = 54.0;
    } else if (change == u"unit"_s) {
        // 单位 "...": 6 个 become 6 箱 of 12, the figures typed kept.
        if constexpr (requires { l.UnitRate; }) {
            l.UnitName = u"箱"_s;
            l.UnitRate = 12.0;
        }
    } else if (change == u"unit name"_s) {
        if constexpr (requires { l.UnitRate; })
            l.UnitName = u"只"_s;
    } else if (change == u"ware"_s) {
        l.WareId = 2;
    }
}

// The line of `source` that a later document (`holderOf` it) shows, changed as `change`
// says and saved: whether the store took it, what it said, and the later document as it
// shows before and after.
template <class Store, class InvStore, class R, class Make>
bool changeInvoiced(R source, const Make &holderOf, const QString &change, QString &msg,
                    QString &invoice, QList<QList<double>> &before, QList<QList<double>> &after)
{
    // The holder is built from the unchanged source and saved first, so it refers to the stored
    // line. Its figures are read before and after the source's save, so the test can check that
    // the source's save left the holder untouched.
    const auto v = saved<InvStore>(holderOf(source));
    invoice = v.Code;
    before = invoiceShown<InvStore>(v.Id);
    changeLine(source, change);
    const bool ok = Store::Save(source, msg);
    after = invoiceShown<InvStore>(v.Id);
    return ok;
}

} // namespace

// Because initTestCase_data adds rows, QtTest runs every test function once per engine row.
class TestTakenFigures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Runs before each test function, so every case saves as the sa operator and Billman is filled
    // from that login.
    void init() { loginAs(u"sa"_s); }
    void lowered_data();
    void lowered();
    void invoicedLineHeld_data();
    void invoicedLineHeld();
    void pickedFiguresChangedMeanwhile_data();
    void pickedFiguresChangedMeanwhile();
    void settlingCarriesSomething_data();
    void settlingCarriesSomething();
};

void TestTakenFigures::lowered_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<double>("qty");
    // A price of -1 reaches setLine as negative, which keeps the line's price.
    QTest::addColumn<double>("price"); // -1: kept
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("said"); // a part of the refusal beside the takers' numbers

    // Quantity 10 at 10.00; the later documents took 6 (60.00).
    const struct
    {
        const char *link;
        double below, exact;
        const char *said;
    } quantities[] = {
        {"sales order by sale", 5, 6, "的数量不能少于6,发货单"},
        {"sales order in boxes by sale in pieces", 5, 6, "的数量不能少于6,发货单"},
        {"purchase order by receipt", 5, 6, "的数量不能少于6,收货单"},
        {"plan by application", 5, 6, "的数量不能少于6,申请单"},
        {"plan by order", 5, 6, "的数量不能少于6,订单"},
        {"plan by receipts", 5, 6, "的数量不能少于6,收货单"},
        {"application by order", 5, 6, "的数量不能少于6,订单"},
        {"application by receipt", 5, 6, "的数量不能少于6,收货单"},
        {"sale by receipts", 5, 6, "本单的金额不能少于60.00,收款单"},
        {"return by refund", 5, 6, "本单的金额不能少于60.00,收款单"},
        {"purchase receipt by payment", 5, 6, "本单的金额不能少于60.00,付款单"},
        // The whole line is taken: the quantity may not drop at all.
        {"purchase receipt line by check", 5, 6, "的数量不能少于6,质检单"},
        {"purchase receipt line by invoice", 5, 6, "的数量不能少于6,发票单"},
        {"sale line by invoice", 5, 6, "的数量不能少于6,发票单"},
    };
    // Each link gets a row one below what was taken, which must be refused, and a row at exactly
    // what was taken, which must be accepted with no message.
    for (const auto &c : quantities) {
        const QString link = QLatin1String(c.link);
        QTest::addRow("%s: below", c.link) << link << c.below << -1.0 << false << QString::fromUtf8(c.said);
        QTest::addRow("%s: exactly", c.link) << link << c.exact << -1.0 << true << QString();
    }
    // Prices: the amount of a line taken whole, and the settled amount of a document.
    QTest::newRow("purchase receipt line by invoice: price")
        << u"purchase receipt line by invoice"_s << 6.0 << 9.99 << false
        << u"的金额不能少于60.00,发票单"_s;
    QTest::newRow("sale line by invoice: price")
        << u"sale line by invoice"_s << 6.0 << 9.99 << false << u"的金额不能少于60.00,发票单"_s;
    // 10 at 5.99 is 59.90, under the 60.00 received; 10 at 6.00 is exactly 60.00 and is taken.
    QTest::newRow("sale by receipts: price below")
        << u"sale by receipts"_s << 10.0 << 5.99 << false << u"本单的金额不能少于60.00"_s;
    QTest::newRow("sale by receipts: price exactly")
        << u"sale by receipts"_s << 10.0 << 6.0 << true << QString();
    // Price 1.0 lowers the order's amount to 10.00, but the sale took only quantity, so the save
    // is taken.
    QTest::newRow("sales order in boxes: price alone")
        << u"sales order in boxes by sale in pieces"_s << 10.0 << 1.0 << true << QString();
}

void TestTakenFigures::lowered()
{
    QFETCH(QString, link);
    QFETCH(double, qty);
    QFETCH(double, price);
    QFETCH(bool, accepted);
    QFETCH(QString, said);
    // Each data row runs on a freshly created schema, so documents from one row never count as
    // takers in another.
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    const TTakenCase c = makeCase(link);
    QString msg;
    // A refused case must quote the limit text and every taker's code; an accepted one must leave
    // `msg` empty.
    const bool ok = c.lower(qty, price, msg);
    QCOMPARE(ok, accepted);
    if (accepted) {
        QVERIFY2(msg.isEmpty(), qPrintable(msg));
        return;
    }
    QVERIFY2(msg.contains(said), qPrintable(msg));
    for (const QString &code : c.takers)
        QVERIFY2(msg.contains(code), qPrintable(msg + u" lacks "_s + code));
}

void TestTakenFigures::invoicedLineHeld_data()
{
    QTest::addColumn<QString>("holder"); // sale invoice, receipt invoice, receipt check
    QTest::addColumn<int>("type");       // 2: a return
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("said"); // empty: taken

    // A line of 6 at 10.00 on an invoice; a return's figures are shown without their sign.
    const struct
    {
        int type;
        const char *change, *said;
    } cases[] = {
        {1, "quantity up", "的数量不能由6改为10,发票单"},
        {1, "price up", "的单价不能由10改为12,发票单"},
        {1, "turned", "的数量不能由6改为-6,发票单"},
        {2, "quantity up", "的数量不能由6改为10,发票单"},
        {2, "turned", "的金额不能由60.00改为-60.00,发票单"},
        {1, "ware", "的货品不能由W1 电阻改为W2 电容,发票单"},
        {2, "ware", "的货品不能由W1 电阻改为W2 电容,发票单"},
        {1, "note", ""},
    };
    // Every case runs against both the sale invoice and the receipt invoice; the check and unit
    // rows are added one by one after this.
    for (const char *holder : {"sale invoice", "receipt invoice"})
        for (const auto &c : cases)
            QTest::addRow("%s, type %d: %s", holder, c.type, c.change)
                << QString::fromLatin1(holder) << c.type << QString::fromLatin1(c.change)
                << QString::fromUtf8(c.said);
    // The discount change keeps the quantity and lowers the amount to 54.00, and the row expects a
    // refusal because of the discount.
    QTest::newRow("sale invoice, type 1: discount")
        << u"sale invoice"_s << 1 << u"discount"_s << u"的折率不能少于1,发票单"_s;
    QTest::newRow("sale invoice, type 1: unit")
        << u"sale invoice"_s << 1 << u"unit"_s << u"的单位不能由个改为箱,发票单"_s;
    QTest::newRow("sale invoice, type 2: unit")
        << u"sale invoice"_s << 2 << u"unit"_s << u"的单位不能由个改为箱,发票单"_s;
    QTest::newRow("sale invoice, type 1: unit name")
        << u"sale invoice"_s << 1 << u"unit name"_s << u"的单位不能由个改为只,发票单"_s;
    QTest::newRow("receipt check: ware")
        << u"receipt check"_s << 1 << u"ware"_s << u"的货品不能由W1 电阻改为W2 电容,质检单"_s;
    // A check shows the receipt line as stored, whatever the receipt's type.
    QTest::newRow("receipt check: quantity up")
        << u"receipt check"_s << 1 << u"quantity up"_s << u"的数量不能由6改为10,质检单"_s;
    QTest::newRow("receipt check: price up")
        << u"receipt check"_s << 1 << u"price up"_s << u"的单价不能由10改为12,质检单"_s;
    // Turning the receipt into a return is taken when only a check holds its line.
    QTest::newRow("receipt check: turned") << u"receipt check"_s << 1 << u"turned"_s << QString();
}

// An issued invoice shows its lines as they stood when it was saved: a change of what it
// shows of a line, either way or by the source's type, is refused and names the invoice.
void TestTakenFigures::invoicedLineHeld()
{
    QFETCH(QString, holder);
    QFETCH(int, type);
    QFETCH(QString, change);
    QFETCH(QString, said);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    QString msg, invoice;
    QList<QList<double>> before, after;
    bool ok = false;
    // The sale's type comes from the row, so a type 2 case puts a return line of 6 on the invoice.
    if (holder == u"sale invoice"_s) {
        ok = changeInvoiced<TSaleBill, TSlInvBill>(
            sale(6, type),
            [](const RSale &s) {
                return invoiceOf<RSlInv>(&RSlInvdl::SaledlId, s.Lines.first().dlId);
            },
            change, msg, invoice, before, after);
    } else {
        // The receipt's type is passed to the fixture, so one receipt serves the check and invoice
        // rows of both types.
        RBuy b = purtest::receipt({}, type);
        b.Lines << wared<RBuydl>(6);
        b = saved<TBuyBill2>(b);
        if (holder == u"receipt check"_s)
            ok = changeInvoiced<TBuyBill2, TQuaBill2>(b, checkOf, change, msg, invoice, before,
                                                      after);
        else
            ok = changeInvoiced<TBuyBill2, TbuInvBill2>(
                b,
                [](const RBuy &r) {
                    return invoiceOf<RInv>(&RInvdl::BuydlId, r.Lines.first().dlId);
                },
                change, msg, invoice, before, after);
    }
    // Refused exactly when the row names a message.
    QCOMPARE(ok, said.isEmpty());
    // Whether the source's save is taken or refused, the holder's lines and total must read as
    // they did before it.
    QCOMPARE(after, before);
    // The stored total equals the one line's fund, 60.00 for 6 at 10, so a return is held at its
    // unsigned amount.
    QCOMPARE(before.first().first(), before.at(1).at(2));
    if (ok) {
        QVERIFY2(msg.isEmpty(), qPrintable(msg));
        return;
    }
    // The expected text must be followed at once by the holder's code.
    QVERIFY2(msg.contains(said + invoice), qPrintable(msg));
}

void TestTakenFigures::pickedFiguresChangedMeanwhile_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("said"); // empty: stored as picked

    // A line of 6 个 at 10.00 picked; the other clerk changes it before the save.
    const struct
    {
        const char *holder, *change, *said;
    } cases[] = {
        {"sale invoice", "quantity up", "的数量已经由6改为10:发货单"},
        {"sale invoice", "price up", "的单价已经由10改为12:发货单"},
        {"sale invoice", "unit", "的单位已经由个改为箱:发货单"},
        {"sale invoice", "ware", "的货品已经由电阻改为电容:发货单"},
        {"sale invoice", "turned", "的数量已经由6改为-6:发货单"},
        {"sale invoice", "note", ""},
        {"receipt invoice", "quantity up", "的数量已经由6改为10:收货单"},
        {"receipt invoice", "price up", "的单价已经由10改为12:收货单"},
        {"receipt invoice", "ware", "的货品已经由电阻改为电容:收货单"},
        {"receipt invoice", "turned", "的数量已经由6改为-6:收货单"},
        {"receipt invoice", "note", ""},
        {"receipt check", "quantity up", "的数量已经由6改为10:收货单"},
        {"receipt check", "ware", "的货品已经由电阻改为电容:收货单"},
        // A check shows the line without the receipt's sign.
        {"receipt check", "turned", ""},
    };
    for (const auto &c : cases)
        QTest::addRow("%s: %s", c.holder, c.change)
            << QString::fromLatin1(c.holder) << QString::fromLatin1(c.change)
            << QString::fromUtf8(c.said);
}

// Two clerks: 甲 picks a line into an invoice (a check), 乙 changes the line on his
// connection before 甲 saves. The save is refused naming the line and what changed, and
// nothing is stored; a change the holder does not read lets it store what 甲 saw.
void TestTakenFigures::pickedFiguresChangedMeanwhile()
{
    QFETCH(QString, holder);
    QFETCH(QString, change);
    QFETCH(QString, said);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    const auto other = t.secondConnection();
    QString msg;
    bool ok = false;
    QList<double> picked, stored;
    // The same four figures as invoiceShown, without the total or the unit rate, taken from a
    // picked or stored line.
    const auto figures = [](const auto &l) {
        return QList<double>{VarToFloat(l.Qty), VarToFloat(l.Price), VarToFloat(l.Fund),
                             double(l.WareId)};
    };
    int invoices = 0;
    if (holder == u"sale invoice"_s) {
        RSale s = sale(6);
        TSaleWhere where;
        where.ClientIdFld()->SetAsInteger(1);
        TSaleDetails rows;
        rows.Query(where);
        // Exactly one detail row for client 1 shows that AsData reads the sale that was just
        // saved.
        QCOMPARE(rows.RecordCount(), 1);
        RSlInv v = invoiceOf<RSlInv>(&RSlInvdl::SaledlId, s.Lines.first().dlId);
        // The invoice line is replaced by the one built from the queried row, as a picker fills
        // it.
        v.Lines.first() = InvoiceLineOfSale(rows.AsData());
        picked = figures(v.Lines.first());
        changeLine(s, change);
        // The change is saved on the second connection and must be taken, or the case would test
        // nothing.
        QVERIFY2(TSaleBill::Save(s, msg, {}, nullptr, other.get()), qPrintable(msg));
        ok = TSlInvBill::Save(v, msg);
        if (ok && TSlInvBill::Load(v))
            stored = figures(v.Lines.first());
        // Counts the stored invoice lines: 1 when the save is taken, 0 when the refusal left
        // nothing behind.
        invoices = zdtest::queryInt(t.db(), u"select count(*) from slinvfrmdl"_s);
    } else {
        RBuy b = purtest::receipt({});
        b.Lines << wared<RBuydl>(6);
        b = saved<TBuyBill2>(b);
        const auto changeReceipt = [&] {
            changeLine(b, change);
            QVERIFY2(TBuyBill2::Save(b, msg, {}, nullptr, other.get()), qPrintable(msg));
        };
        if (holder == u"receipt check"_s) {
            // Loaded back from the store by id, so the check is made from the receipt's stored
            // figures and not from the fixture's copy.
            RBuy shown; // as the receipt window shows it
            shown.Id = b.Id;
            QVERIFY(TBuyBill2::Load(shown));
            RQua q;
            TQuaBill2::MakeFromBuy(shown, q);
            q.HandmanId = 1;
            picked = figures(q.Lines.first());
            changeReceipt();
            ok = TQuaBill2::Save(q, msg);
            if (ok && TQuaBill2::Load(q))
                stored = figures(q.Lines.first());
            invoices = zdtest::queryInt(t.db(), u"select count(*) from buqualifrmdl"_s);
        } else {
            TBuyDetails rows;
            rows.Where().SupplierIdFld()->SetAsInteger(1);
            rows.Execute();
            QCOMPARE(rows.RecordCount(), 1);
            RBuyDetail row;
            rows.GetAsData(row);
            RInv v = invoiceOf<RInv>(&RInvdl::BuydlId, b.Lines.first().dlId);
            v.Lines.first() = LineOfReceiptLine<RInvdl>(row);
            picked = figures(v.Lines.first());
            changeReceipt();
            ok = TbuInvBill2::Save(v, msg);
            if (ok && TbuInvBill2::Load(v))
                stored = figures(v.Lines.first());
            invoices = zdtest::queryInt(t.db(), u"select count(*) from buinvfrmdl"_s);
        }
    }
    QCOMPARE(ok, said.isEmpty());
    // A refused save must store no line at all, and an accepted one must store exactly one.
    QCOMPARE(invoices, ok ? 1 : 0);
    if (ok) {
        QVERIFY2(msg.isEmpty(), qPrintable(msg));
        // What was stored equals what was picked, even when the source has changed since: a note
        // change does not alter the figures.
        QCOMPARE(stored, picked);
        return;
    }
    // The message starts with the line-1 prefix, followed directly by the expected text, which
    // holds the old and new values and the source's kind.
    QVERIFY2(msg.startsWith(u"明细第 1 行"_s + said), qPrintable(msg));
}

void TestTakenFigures::settlingCarriesSomething_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<double>("prefund");
    QTest::addColumn<double>("otherFund");
    QTest::addColumn<bool>("accepted");
    for (const bool receipt : {false, true}) {
        const char *kind = receipt ? "receipt" : "payment";
        QTest::addRow("%s: nothing", kind) << receipt << 0.0 << 0.0 << false;
        // A prefund of 0.004 is under one cent and must be refused, the same as zero.
        QTest::addRow("%s: below a cent", kind) << receipt << 0.004 << 0.0 << false;
        QTest::addRow("%s: advance", kind) << receipt << 10.0 << 0.0 << true;
        // A negative other amount is not zero, so a bill that carries only it is kept.
        QTest::addRow("%s: other money", kind) << receipt << 0.0 << -5.0 << true;
    }
}

// A bill without lines is kept for its advance or other money; without any it is refused.
void TestTakenFigures::settlingCarriesSomething()
{
    QFETCH(bool, receipt);
    QFETCH(double, prefund);
    QFETCH(double, otherFund);
    QFETCH(bool, accepted);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    QString msg;
    bool ok = false;
    if (receipt) {
        // A receipt with no lines; Sign is left unset, since nothing is settled against a sale.
        RReceipt r;
        r.BizDate = QDate(2024, 5, 5);
        r.ClientId = 1;
        r.BankId = 1;
        r.HandmanId = 1;
        r.Billman = CurrentOperator().LoginId;
        r.Prefund = prefund;
        r.OtherFund = otherFund;
        ok = TReceiptBill::Save(r, msg);
    } else {
        // A payment with an empty list of lines, so only its prefund and other amount decide
        // whether it is kept.
        RPayment p = payment(1, {});
        p.Prefund = prefund;
        p.OtherFund = otherFund;
        ok = TPaymentSet::Save(p, msg);
    }
    QCOMPARE(ok, accepted);
    if (!accepted)
        QCOMPARE(msg, (receipt ? u"收款单"_s : u"付款单"_s) +
                          u"没有明细,预付和其他款也都为零,不能保存."_s);
    // Counts the header rows: 1 when the bill is kept, 0 when it is refused.
    QCOMPARE(zdtest::queryInt(t.db(), receipt ? u"select count(*) from receipt"_s
                                              : u"select count(*) from payment"_s),
             accepted ? 1 : 0);
}

QTEST_MAIN(TestTakenFigures)
#include "test_taken_figures.moc"
