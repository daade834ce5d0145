// Every document drawn from another, or settling it, is made out to the same party: the
// later document of another party is refused naming the line and both parties, and the
// earlier document keeps the party (and every head field a later one reads) while a later
// document stands on it. Lines stored before these rules, left as they were, still save,
// and the clerk is told which they are. Each link on both engines; a second clerk saves
// the other side on his own connection.

#include "core/docs/DocStore.h"
#include "finance/FinanceBills.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/InvBill2.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/PlanBill2.h"
#include "sales/SalesBills.h"
#include "tests/finance/FinanceFixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace fintest;

namespace {

// Client 2 "乙客", a second receipt type of the same direction and a second buyer.
void addPartyRows(TDatabase &db)
{
    // Builds on the shared fixture rows. Client 2 is the other party the cases refuse, and type 3
    // in buytype and saletype is what changeHead's "type" change switches a type 1 document to.
    addRows(db);
    for (const QString &sql : {u"insert into client(Id, Name) values (2, '乙客')"_s,
                               u"insert into buytype(Id, Name, Sign) values (3, '赠品收货', 1)"_s,
                               u"insert into saletype(Id, Name, Sign) values (3, '样品发货', 1)"_s})
        db.ExecSQL(sql);
}

// Saves a fixture document through its store, on another connection if given, and stops the whole
// run on failure because every case depends on its fixtures. The document is returned after the
// save, so callers read its Id, Code and line dlId from it.
template <class Store, class R> R saved(R doc, TDatabase *db = nullptr)
{
    QString msg;
    if (!Store::Save(doc, msg, {}, nullptr, db))
        qFatal("fixture: %s", qPrintable(msg));
    return doc;
}

// Builds a detail line of the given ware at a fixed price of 10, so a quantity of 4 carries a fund
// of 40, the amount the netting cases below rewrite as -40.
template <class L> L wared(double qty, int ware = 1)
{
    L l;
    l.WareId = ware;
    l.Qty = qty;
    l.Price = 10.0;
    l.Fund = qty * 10.0;
    return l;
}

// A party id as a record holds it: 0 for none.
QVariant partyId(int id)
{
    return id > 0 ? QVariant(id) : QVariant();
}

RPlan plan()
{
    RPlan p;
    p.BizDate = QDate(2024, 5, 1);
    p.DeptId = 1;
    p.Billman = CurrentOperator().LoginId;
    p.Lines << wared<RPlandl>(10);
    return p;
}

RApp app(int plandl = 0)
{
    RApp a;
    a.BizDate = QDate(2024, 5, 2);
    a.DeptId = 1;
    a.AppmanId = 1;
    a.Billman = CurrentOperator().LoginId;
    a.Lines << wared<RAppdl>(4);
    // A line drawn from a plan line carries that line's dlId in PlandlId; with 0 the application
    // names no plan.
    if (plandl)
        a.Lines.last().PlandlId = plandl;
    return a;
}

RInquiry inquiry(int plandl, int appdl)
{
    RInquiry q;
    q.BizDate = QDate(2024, 5, 2);
    q.SupplierId = 1;
    q.Billman = CurrentOperator().LoginId;
    q.Lines << wared<RInquirydl>(4);
    if (plandl)
        q.Lines.last().PlandlId = plandl;
    if (appdl)
        q.Lines.last().AppdlId = appdl;
    return q;
}

RbuOrder buOrder(int supplier, int plandl = 0, int appdl = 0)
{
    RbuOrder o;
    o.BizDate = QDate(2024, 5, 3);
    // An order for party 0 gets a null SupplierId, which the "source without a party" rows rely
    // on.
    o.SupplierId = partyId(supplier);
    o.BuymanId = 1;
    o.Billman = CurrentOperator().LoginId;
    o.Lines << wared<RbuOrderdl>(10);
    o.Lines.last().Discount = 1.0;
    if (plandl)
        o.Lines.last().PlandlId = plandl;
    if (appdl)
        o.Lines.last().AppdlId = appdl;
    return o;
}

RBuy buy(int supplier, int type = 1, int ordl = 0, int plandl = 0, int appdl = 0)
{
    // The head comes from the purchasing fixture's receipt for the given type: 1 a receipt, 2 a
    // return, 3 the second receipt type added by addPartyRows.
    RBuy b = purtest::receipt({}, type);
    b.SupplierId = partyId(supplier);
    b.Lines << wared<RBuydl>(4);
    // Each link id left at 0 becomes a null QVariant, the same way partyId treats a party.
    b.Lines.last().OrdlId = ordl > 0 ? QVariant(ordl) : QVariant();
    b.Lines.last().PlandlId = plandl > 0 ? QVariant(plandl) : QVariant();
    b.Lines.last().AppdlId = appdl > 0 ? QVariant(appdl) : QVariant();
    return b;
}

RQua checkOf(const RBuy &b)
{
    RQua q;
    q.BizDate = QDate(2024, 5, 6);
    q.HandmanId = 1;
    q.Billman = CurrentOperator().LoginId;
    RQuadl l;
    // The check names the receipt's first line by its dlId, so it can only be built from a receipt
    // that has been saved.
    l.BuydlId = b.Lines.first().dlId;
    l.UnQty = 1.0;
    q.Lines << l;
    return q;
}

RInv buyInvoice(const RBuy &b, int supplier)
{
    // The invoice line refers to the receipt's first line through BuydlId, and the head's supplier
    // is set separately, so a case can make out the invoice to a party other than the receipt's.
    RInv v = invoiceOf<RInv>(&RInvdl::BuydlId, b.Lines.first().dlId);
    v.SupplierId = partyId(supplier);
    return v;
}

// A payment of the receipt's amount in its direction.
RPayment payOf(const RBuy &b, int supplier)
{
    // The sign alone sets the direction and abs takes the amount whatever sign TotalFund carries:
    // for a return of 4 at 10, the payment settles 40 with sign -1.
    const int sign = VarToInt(b.TypeId) == 2 ? -1 : 1;
    RPayment p = payment(sign, {payLine(b, std::abs(VarToFloat(b.TotalFund)))});
    p.SupplierId = partyId(supplier);
    return p;
}

ROrder slOrder(int client, int ware = 1)
{
    ROrder o;
    o.BizDate = QDate(2024, 5, 3);
    o.ClientId = partyId(client);
    o.DeptId = 1;
    o.SalemanId = 1;
    o.TypeId = 1;
    o.Billman = CurrentOperator().LoginId;
    // The ware picks the line's goods; sales lines also need a unit, given here with rate 1.
    ROrderdl l = wared<ROrderdl>(10, ware);
    l.UnitRate = 1;
    l.UnitName = u"个"_s;
    l.Discount = 1.0;
    o.Lines << l;
    return o;
}

RSale sale(int client, int type = 1, int ordl = 0)
{
    RSale s;
    s.BizDate = QDate(2024, 5, 4);
    s.ClientId = partyId(client);
    s.DeptId = 1;
    s.SalemanId = 1;
    s.TypeId = type;
    s.Billman = CurrentOperator().LoginId;
    RSaledl l = wared<RSaledl>(4);
    l.UnitRate = 1;
    l.UnitName = u"个"_s;
    l.Discount = 1.0;
    // A sale line drawn from an order line names it in OrdlId; 0 leaves the sale unlinked.
    if (ordl)
        l.OrdlId = ordl;
    s.Lines << l;
    return s;
}

RSlInv saleInvoice(const RSale &s, int client)
{
    RSlInv v = invoiceOf<RSlInv>(&RSlInvdl::SaledlId, s.Lines.first().dlId);
    v.ClientId = partyId(client);
    return v;
}

// A receipt of the sale's amount in its direction.
RReceipt receiptOfSale(const RSale &s, int client)
{
    // Same direction rule as payOf: a sales return (type 2) is received with sign -1, and the
    // receipt settles the sale by its Id and Code.
    const int sign = VarToInt(s.TypeId) == 2 ? -1 : 1;
    RReceipt r = fintest::receiptOf(s.Id, s.Code, sign, std::abs(VarToFloat(s.TotalFund)));
    r.ClientId = partyId(client);
    return r;
}

// What a held case changes of the source's head (or its first line's ware).
template <class R> void changeHead(R &doc, const QString &change)
{
    // "party" sets party 2 and "no party" clears it. The if constexpr picks whichever party field
    // the kind has, so a kind with neither field is left as it was.
    if (change == u"party"_s || change == u"no party"_s) {
        const QVariant party = change == u"party"_s ? QVariant(2) : QVariant();
        if constexpr (requires { doc.SupplierId; })
            doc.SupplierId = party;
        else if constexpr (requires { doc.ClientId; })
            doc.ClientId = party;
    } else if (change == u"date"_s) {
        // Moves the business date one day later.
        doc.BizDate = VarToDate(doc.BizDate).addDays(1);
    } else if (change == u"type"_s) {
        if constexpr (requires { doc.TypeId; })
            doc.TypeId = VarToInt(doc.TypeId) == 1 ? 3 : 1;
    } else if (change == u"tax rate"_s) {
        if constexpr (requires { doc.TaxRate; })
            doc.TaxRate = 13;
    } else if (change == u"clerk"_s) {
        // Clerk 2 replaces the buyer or the salesman, whichever the head carries.
        if constexpr (requires { doc.BuymanId; })
            doc.BuymanId = 2;
        else if constexpr (requires { doc.SalemanId; })
            doc.SalemanId = 2;
    } else if (change == u"ware"_s) {
        // Only the first line's ware changes, because that is the line every later document here
        // draws from.
        doc.Lines.first().WareId = 2;
    } else if (change == u"note"_s) {
        // No later document reads the note, so every "note" case in the data expects this change
        // to be stored.
        doc.Note = u"改"_s;
    }
}

// Declared ahead because saveLater counts the later kind's rows just before its save.
int storedLater(TDatabase &db, const QString &link);

// The save of a later document drawn from (settling) a source of party `source`, made out to
// party `later` (0: none); `sourceCode` gets the source's number, `before` the later kind's
// count before the save.
// With `other`, a second clerk changes the source's party to 乙 on that connection once the
// later document is made and before it is saved.
bool saveLater(const QString &link, int source, int later, QString &msg, QString &sourceCode,
               int &before, TDatabase *other = nullptr)
{
    // Set by keep once the source is saved. save runs it on the other connection, when one is
    // given, to move the source to party 2.
    std::function<void(TDatabase &)> reparty;
    // The later document is already built, since it is this lambda's argument. The source is then
    // re-partied and the rows are counted, and only then is the later document saved. So `before`
    // covers everything the fixtures stored, and only the later save's own rows can make a
    // difference.
    const auto save = [&](auto doc) {
        using R = std::decay_t<decltype(doc)>;
        if (other)
            reparty(*other);
        before = storedLater(AppDatabase(), link);
        return TDocStore<R>::Save(doc, msg);
    };
    // Records the source's number for the expected message and arms reparty with the source's Id.
    // It returns the document so it can wrap the call to saved.
    const auto keep = [&](const auto &doc) {
        using R = std::decay_t<decltype(doc)>;
        sourceCode = doc.Code;
        // The copy is loaded fresh on the given connection, so the re-party saves over the source
        // as stored, not over the caller's record.
        reparty = [id = doc.Id](TDatabase &db) {
            R r;
            r.Id = id;
            QString m;
            if (!TDocStore<R>::Load(r, &db))
                qFatal("fixture: load");
            changeHead(r, u"party"_s);
            if (!TDocStore<R>::Save(r, m, {}, nullptr, &db))
                qFatal("fixture: %s", qPrintable(m));
        };
        return doc;
    };
    if (link == u"purchase order to receipt"_s) {
        const auto o = keep(saved<TOrderBill2>(buOrder(source)));
        return save(buy(later, 1, o.Lines.first().dlId));
    }
    if (link == u"purchase order to return"_s) {
        const auto o = keep(saved<TOrderBill2>(buOrder(source)));
        // The return draws on an order line that a receipt for the source's party has already
        // drawn on.
        saved<TBuyBill2>(buy(source, 1, o.Lines.first().dlId));
        return save(buy(later, 2, o.Lines.first().dlId));
    }
    if (link == u"receipt to invoice"_s || link == u"return to invoice"_s) {
        // Type 2 for the return links and 1 for the receipt links; the sales links below use the
        // same choice.
        const auto b = keep(saved<TBuyBill2>(buy(source, link.startsWith(u"return"_s) ? 2 : 1)));
        return save(buyInvoice(b, later));
    }
    if (link == u"receipt to payment"_s || link == u"return to payment"_s) {
        const auto b = keep(saved<TBuyBill2>(buy(source, link.startsWith(u"return"_s) ? 2 : 1)));
        return save(payOf(b, later));
    }
    if (link == u"sales order to sale"_s) {
        const auto o = keep(saved<TOrderBill>(slOrder(source)));
        return save(sale(later, 1, o.Lines.first().dlId));
    }
    if (link == u"sale to invoice"_s || link == u"sales return to invoice"_s) {
        const auto s =
            keep(saved<TSaleBill>(sale(source, link.startsWith(u"sales return"_s) ? 2 : 1)));
        return save(saleInvoice(s, later));
    }
    if (link == u"sale to receipt"_s || link == u"sales return to receipt"_s) {
        const auto s =
            keep(saved<TSaleBill>(sale(source, link.startsWith(u"sales return"_s) ? 2 : 1)));
        return save(receiptOfSale(s, later));
    }
    // Plans and applications name no party: any supplier's documents draw from them.
    if (link == u"plan and application to receipt"_s) {
        // keep arms reparty with the plan. The application is saved on the plan's line, and the
        // receipt draws on both lines.
        const auto p = keep(saved<TPlanBill2>(plan()));
        const auto a = saved<TAppBill2>(app(p.Lines.first().dlId));
        return save(buy(later, 1, 0, p.Lines.first().dlId, a.Lines.first().dlId));
    }
    // qFatal ends the process, so the return is never reached.
    qFatal("no such link");
    return false;
}

// The party column of each later kind, to count what was stored.
int storedLater(TDatabase &db, const QString &link)
{
    // Maps each link to the table of its later kind. Several links share a table, so a count only
    // means something within one case.
    const std::pair<const char *, const char *> tables[] = {
        {"purchase order to receipt", "buy"},    {"purchase order to return", "buy"},
        {"receipt to invoice", "buinvfrm"},      {"return to invoice", "buinvfrm"},
        {"receipt to payment", "payment"},       {"return to payment", "payment"},
        {"sales order to sale", "sale"},         {"sale to invoice", "slinvfrm"},
        {"sales return to invoice", "slinvfrm"}, {"sale to receipt", "receipt"},
        {"sales return to receipt", "receipt"},  {"plan and application to receipt", "buy"}};
    for (const auto &[name, table] : tables)
        if (link == QLatin1String(name))
            return zdtest::queryInt(db, u"select count(*) from %1"_s.arg(QLatin1String(table)));
    // An unknown link counts -1.
    return -1;
}

// A source of party 1 loaded by clerk 甲; clerk 乙 saves a later document on it through his
// own connection; then 甲 saves the source changed. `later` gets the later document's number.
template <class Store, class R, class Later>
bool changeUnder(R source, const Later &saveLaterOn, const QString &change, QString &msg,
                 QString &later, TDatabase &other)
{
    // The source is stored first, on the main connection, so the later document can draw on it.
    source = saved<Store>(source);
    // shown is the clerk's open copy. It is loaded before the later document exists, then changed
    // and saved after it, so this save works from a copy that predates the later document.
    R shown;
    shown.Id = source.Id;
    if (!Store::Load(shown))
        qFatal("fixture: load");
    // The later document goes through the second connection, standing for another clerk's save,
    // and its number comes back for the message check.
    later = saveLaterOn(source, other);
    changeHead(shown, change);
    return Store::Save(shown, msg);
}

template <class Store, class R> QString savedCode(R doc, TDatabase &db)
{
    // Saves on the given connection and yields the document's number, which the expected refusal
    // messages end with.
    return saved<Store>(doc, &db).Code;
}

bool heldCase(const QString &link, const QString &change, QString &msg, QString &later,
              TDatabase &other)
{
    // Each link picks a source kind and a later kind built on its first line, with party 1 on both
    // sides wherever a party applies. So only the change under test differs between the source and
    // the later document.
    if (link == u"purchase order received"_s)
        return changeUnder<TOrderBill2>(
            buOrder(1),
            [](const RbuOrder &o, TDatabase &db) {
                return savedCode<TBuyBill2>(buy(1, 1, o.Lines.first().dlId), db);
            },
            change, msg, later, other);
    if (link == u"receipt checked"_s)
        return changeUnder<TBuyBill2>(
            buy(1),
            [](const RBuy &b, TDatabase &db) { return savedCode<TQuaBill2>(checkOf(b), db); },
            change, msg, later, other);
    if (link == u"receipt invoiced"_s || link == u"return invoiced"_s)
        return changeUnder<TBuyBill2>(
            buy(1, link.startsWith(u"return"_s) ? 2 : 1),
            [](const RBuy &b, TDatabase &db) {
                return savedCode<TbuInvBill2>(buyInvoice(b, 1), db);
            },
            change, msg, later, other);
    if (link == u"receipt paid"_s || link == u"return paid"_s)
        return changeUnder<TBuyBill2>(
            buy(1, link.startsWith(u"return"_s) ? 2 : 1),
            [](const RBuy &b, TDatabase &db) { return savedCode<TPaymentSet>(payOf(b, 1), db); },
            change, msg, later, other);
    if (link == u"sales order delivered"_s)
        return changeUnder<TOrderBill>(
            slOrder(1),
            [](const ROrder &o, TDatabase &db) {
                return savedCode<TSaleBill>(sale(1, 1, o.Lines.first().dlId), db);
            },
            change, msg, later, other);
    if (link == u"sale invoiced"_s || link == u"sales return invoiced"_s)
        return changeUnder<TSaleBill>(
            sale(1, link.startsWith(u"sales return"_s) ? 2 : 1),
            [](const RSale &s, TDatabase &db) {
                return savedCode<TSlInvBill>(saleInvoice(s, 1), db);
            },
            change, msg, later, other);
    if (link == u"sale received"_s || link == u"sales return received"_s)
        return changeUnder<TSaleBill>(
            sale(1, link.startsWith(u"sales return"_s) ? 2 : 1),
            [](const RSale &s, TDatabase &db) {
                return savedCode<TReceiptBill>(receiptOfSale(s, 1), db);
            },
            change, msg, later, other);
    // Lines drawn from: the ware is held with the quantity.
    const auto planned = [&](const auto &takeOn) {
        // Plan and application sources share one flow; only the later document built on their
        // first line differs.
        return changeUnder<TPlanBill2>(plan(), takeOn, change, msg, later, other);
    };
    if (link == u"plan applied"_s)
        return planned([](const RPlan &p, TDatabase &db) {
            return savedCode<TAppBill2>(app(p.Lines.first().dlId), db);
        });
    if (link == u"plan ordered"_s)
        return planned([](const RPlan &p, TDatabase &db) {
            return savedCode<TOrderBill2>(buOrder(1, p.Lines.first().dlId), db);
        });
    if (link == u"plan received"_s)
        return planned([](const RPlan &p, TDatabase &db) {
            return savedCode<TBuyBill2>(buy(1, 1, 0, p.Lines.first().dlId), db);
        });
    if (link == u"plan inquired"_s)
        return planned([](const RPlan &p, TDatabase &db) {
            return savedCode<TInquiryBill2>(inquiry(p.Lines.first().dlId, 0), db);
        });
    const auto applied = [&](const auto &takeOn) {
        return changeUnder<TAppBill2>(app(), takeOn, change, msg, later, other);
    };
    if (link == u"application ordered"_s)
        return applied([](const RApp &a, TDatabase &db) {
            return savedCode<TOrderBill2>(buOrder(1, 0, a.Lines.first().dlId), db);
        });
    if (link == u"application received"_s)
        return applied([](const RApp &a, TDatabase &db) {
            return savedCode<TBuyBill2>(buy(1, 1, 0, 0, a.Lines.first().dlId), db);
        });
    if (link == u"application inquired"_s)
        return applied([](const RApp &a, TDatabase &db) {
            return savedCode<TInquiryBill2>(inquiry(0, a.Lines.first().dlId), db);
        });
    qFatal("no such link");
    return false;
}

} // namespace

class TestPartyLinks : public QObject
{
    Q_OBJECT

private slots:
    // Each test function runs for every row of this global data.
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Logs in before each test row; the fixture heads take Billman from the current operator's
    // login.
    void init() { loginAs(u"sa"_s); }
    void drawnFromAnotherParty_data();
    void drawnFromAnotherParty();
    void partyChangedMeanwhile_data();
    void partyChangedMeanwhile();
    void partyAndReadFieldsHeld_data();
    void partyAndReadFieldsHeld();
    void settlingIdAndNumberNameOneDocument_data();
    void settlingIdAndNumberNameOneDocument();
    void storedLinesKeptAndTold_data();
    void storedLinesKeptAndTold();
};

void TestPartyLinks::drawnFromAnotherParty_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("source"); // the source's party: 1 甲, 2 乙, 0 none
    QTest::addColumn<int>("later");
    QTest::addColumn<QString>("said"); // empty: stored

    // For each link: the caption of the source kind, the source's party, the party label, and the
    // names of parties 1 and 2 as the refusal message shows them.
    const struct
    {
        const char *link, *caption, *source, *party, *a, *b;
    } links[] = {
        {"purchase order to receipt", "订单", "甲供", "供货商", "甲供", "乙供"},
        {"purchase order to return", "订单", "甲供", "供货商", "甲供", "乙供"},
        {"receipt to invoice", "收货单", "甲供", "供货商", "甲供", "乙供"},
        {"return to invoice", "收货单", "甲供", "供货商", "甲供", "乙供"},
        {"receipt to payment", "收货单", "甲供", "供货商", "甲供", "乙供"},
        {"return to payment", "收货单", "甲供", "供货商", "甲供", "乙供"},
        {"sales order to sale", "销售订单", "甲客", "客户", "甲客", "乙客"},
        {"sale to invoice", "发货单", "甲客", "客户", "甲客", "乙客"},
        {"sales return to invoice", "发货单", "甲客", "客户", "甲客", "乙客"},
        {"sale to receipt", "销货单", "甲客", "客户", "甲客", "乙客"},
        {"sales return to receipt", "销货单", "甲客", "客户", "甲客", "乙客"},
    };
    for (const auto &l : links) {
        const QString link = QLatin1String(l.link);
        const QString lead = u"明细第 1 行引用的"_s + QString::fromUtf8(l.caption);
        const QString party = QString::fromUtf8(l.party);
        // Matching parties are stored and no party on either side is stored; differing parties, or
        // a party on one side only, are refused.
        QTest::addRow("%s: same party", l.link) << link << 1 << 1 << QString();
        QTest::addRow("%s: another party", l.link)
            << link << 1 << 2
            << lead + u"%1的%2为%3,本单的%2为%4"_s.arg(u"%code"_s, party, QString::fromUtf8(l.a),
                                                       QString::fromUtf8(l.b));
        QTest::addRow("%s: later without a party", l.link)
            << link << 1 << 0
            << lead + u"%1的%2为%3,本单的%2为(空)"_s.arg(u"%code"_s, party, QString::fromUtf8(l.a));
        QTest::addRow("%s: source without a party", l.link)
            << link << 0 << 1
            << lead + u"%1的%2为(空),本单的%2为%3"_s.arg(u"%code"_s, party, QString::fromUtf8(l.a));
        QTest::addRow("%s: neither with a party", l.link) << link << 0 << 0 << QString();
    }
    // Plans and applications carry no party, so a receipt for party 2 drawn on them is stored.
    QTest::newRow("plan and application to receipt: no party to follow")
        << u"plan and application to receipt"_s << 0 << 2 << QString();
}

// A later document of another party than its source is refused, naming the line, the
// source and both parties, and nothing of it is stored.
void TestPartyLinks::drawnFromAnotherParty()
{
    QFETCH(QString, link);
    QFETCH(int, source);
    QFETCH(int, later);
    QFETCH(QString, said);
    ZD_FRESH_SCHEMA_DB(t);
    addPartyRows(t.db());
    int before = 0;
    QString msg, code;
    // No second connection here, so the source keeps the party it was saved with.
    const bool ok = saveLater(link, source, later, msg, code, before);
    QCOMPARE(ok, said.isEmpty());
    // Counted against the same table that the helper counted just before the save.
    const int added = storedLater(t.db(), link) - before;
    if (ok) {
        QVERIFY2(msg.isEmpty(), qPrintable(msg));
        // A stored later document adds at least its own head row.
        QVERIFY(added >= 1);
        return;
    }
    // A refused save leaves the later kind's table exactly as it was before.
    QCOMPARE(added, 0);
    // The source's number is known only now, from the fixture saved inside saveLater.
    said.replace(u"%code"_s, code);
    QVERIFY2(msg.contains(said), qPrintable(msg + u" lacks "_s + said));
}

void TestPartyLinks::partyChangedMeanwhile_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("said");
    const struct
    {
        const char *link, *said;
    } links[] = {
        {"purchase order to receipt", "订单%code的供货商为乙供,本单的供货商为甲供"},
        {"receipt to invoice", "收货单%code的供货商为乙供,本单的供货商为甲供"},
        {"receipt to payment", "收货单%code的供货商为乙供,本单的供货商为甲供"},
        {"sales order to sale", "销售订单%code的客户为乙客,本单的客户为甲客"},
        {"sale to invoice", "发货单%code的客户为乙客,本单的客户为甲客"},
        {"sale to receipt", "销货单%code的客户为乙客,本单的客户为甲客"},
    };
    // The messages name the source's party as 乙 and this document's as 甲. The check reads the
    // source as the other connection left it, not as it was when the later document was built.
    for (const auto &l : links)
        QTest::newRow(l.link) << QString::fromLatin1(l.link)
                              << u"明细第 1 行引用的"_s + QString::fromUtf8(l.said);
}

// 甲 makes a later document of 甲's source; before he saves, 乙 changes the source's party on
// his connection (nothing stands on it yet): 甲's save is refused, nothing of it stored.
void TestPartyLinks::partyChangedMeanwhile()
{
    QFETCH(QString, link);
    QFETCH(QString, said);
    ZD_FRESH_SCHEMA_DB(t);
    addPartyRows(t.db());
    const auto other = t.secondConnection();
    int before = 0;
    QString msg, code;
    // Source and later document are both for party 1, so the refusal can only come from the
    // re-party that happens in between.
    QVERIFY(!saveLater(link, 1, 1, msg, code, before, other.get()));
    QCOMPARE(storedLater(t.db(), link), before);
    said.replace(u"%code"_s, code);
    QVERIFY2(msg.contains(said), qPrintable(msg + u" lacks "_s + said));
}

void TestPartyLinks::partyAndReadFieldsHeld_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("said"); // empty: stored

    // Each case gives the source link, the change made to the source, and the message prefix that
    // the later document's number completes.
    const struct
    {
        const char *link, *change, *said;
    } cases[] = {
        {"purchase order received", "party", "本单的供货商不能由甲供改为乙供,收货单"},
        {"purchase order received", "no party", "本单的供货商不能由甲供改为(空),收货单"},
        {"purchase order received", "ware", "的货品不能由W1 电阻改为W2 电容,收货单"},
        {"purchase order received", "note", ""},
        {"receipt checked", "party", "本单的供货商不能由甲供改为乙供,质检单"},
        {"receipt checked", "date", "本单的日期不能由2024-03-05改为2024-03-06,质检单"},
        {"receipt checked", "type", ""},
        {"receipt checked", "note", ""},
        {"receipt invoiced", "party", "本单的供货商不能由甲供改为乙供,发票单"},
        {"receipt invoiced", "type", "本单的类型不能由采购收货改为赠品收货,发票单"},
        {"receipt invoiced", "tax rate", "本单的税率不能由17改为13,发票单"},
        {"receipt invoiced", "date", ""},
        {"return invoiced", "party", "本单的供货商不能由甲供改为乙供,发票单"},
        {"return invoiced", "type", "本单的类型不能由采购退货改为采购收货,发票单"},
        {"receipt paid", "party", "本单的供货商不能由甲供改为乙供,付款单"},
        {"receipt paid", "type", ""}, // the settled amount's direction stands
        {"receipt paid", "date", "本单的日期不能由2024-03-05改为2024-03-06,付款单"},
        {"receipt paid", "clerk", "本单的采购员不能由张三改为李四,付款单"},
        {"receipt paid", "note", ""},
        {"return paid", "party", "本单的供货商不能由甲供改为乙供,付款单"},
        {"sales order delivered", "party", "本单的客户不能由甲客改为乙客,发货单"},
        {"sales order delivered", "ware", "的货品不能由W1 电阻改为W2 电容,发货单"},
        {"sales order delivered", "note", ""},
        {"sale invoiced", "party", "本单的客户不能由甲客改为乙客,发票单"},
        {"sale invoiced", "type", "本单的类型不能由销售发货改为样品发货,发票单"},
        {"sale invoiced", "note", ""},
        {"sales return invoiced", "party", "本单的客户不能由甲客改为乙客,发票单"},
        {"sale received", "party", "本单的客户不能由甲客改为乙客,收款单"},
        {"sale received", "no party", "本单的客户不能由甲客改为(空),收款单"},
        {"sale received", "type", ""},
        {"sale received", "date", "本单的日期不能由2024-05-04改为2024-05-05,收款单"},
        {"sale received", "clerk", "本单的业务员不能由张三改为李四,收款单"},
        {"sale received", "note", ""},
        {"sales return received", "party", "本单的客户不能由甲客改为乙客,收款单"},
        {"plan applied", "ware", "的货品不能由W1 电阻改为W2 电容,申请单"},
        {"plan ordered", "ware", "的货品不能由W1 电阻改为W2 电容,订单"},
        {"plan received", "ware", "的货品不能由W1 电阻改为W2 电容,收货单"},
        {"plan inquired", "ware", "的货品不能由W1 电阻改为W2 电容,询价单"},
        {"plan inquired", "note", ""},
        {"application ordered", "ware", "的货品不能由W1 电阻改为W2 电容,订单"},
        {"application received", "ware", "的货品不能由W1 电阻改为W2 电容,收货单"},
        {"application inquired", "ware", "的货品不能由W1 电阻改为W2 电容,询价单"},
    };
    for (const auto &c : cases)
        QTest::addRow("%s: %s", c.link, c.change)
            << QString::fromLatin1(c.link) << QString::fromLatin1(c.change)
            << QString::fromUtf8(c.said);
}

// 乙 saves a later document on his connection while 甲 has the source open; 甲's change of
// what the later document relies on is refused, naming it, and the source stays as stored.
void TestPartyLinks::partyAndReadFieldsHeld()
{
    QFETCH(QString, link);
    QFETCH(QString, change);
    QFETCH(QString, said);
    ZD_FRESH_SCHEMA_DB(t);
    addPartyRows(t.db());
    const auto other = t.secondConnection();
    QString msg, later;
    // Party 1 on both sides; the source is changed only after the other connection has stored the
    // later document.
    const bool ok = heldCase(link, change, msg, later, *other);
    QCOMPARE(ok, said.isEmpty());
    if (ok) {
        QVERIFY2(msg.isEmpty(), qPrintable(msg));
        return;
    }
    // The later document's number follows the prefix directly, right after the later kind's
    // caption.
    QVERIFY2(msg.contains(said + later), qPrintable(msg + u" lacks "_s + said + later));
}

void TestPartyLinks::settlingIdAndNumberNameOneDocument_data()
{
    QTest::addColumn<bool>("sales");
    QTest::addColumn<QString>("naming"); // id of the first, number of the second; or gone
    QTest::addColumn<QString>("said");
    for (const bool sales : {false, true}) {
        const char *kind = sales ? "receipt" : "payment";
        const QString caption = sales ? u"销货单"_s : u"收货单"_s;
        // A matching id and number, or a number with no id, are stored; an id of another document,
        // or of none, is refused.
        QTest::addRow("%s: both of one", kind) << sales << u"one"_s << QString();
        QTest::addRow("%s: two documents", kind)
            << sales << u"two"_s
            << u"明细第 1 行的%1号%code2与它引用的%1(%code1)不是同一张单据"_s.arg(caption);
        QTest::addRow("%s: an id of none", kind)
            << sales << u"gone"_s
            << u"明细第 1 行的%1号%code2与它引用的%1(已不存在)不是同一张单据"_s.arg(caption);
        QTest::addRow("%s: number alone", kind) << sales << u"number"_s << QString();
    }
}

// A settling line names its document by Id and number: both name one document.
void TestPartyLinks::settlingIdAndNumberNameOneDocument()
{
    QFETCH(bool, sales);
    QFETCH(QString, naming);
    QFETCH(QString, said);
    ZD_FRESH_SCHEMA_DB(t);
    addPartyRows(t.db());
    QString msg, code1, code2;
    bool ok = false;
    // "one" gives the second document's id, matching the number; "two" gives the first's; "gone"
    // gives 99, which the expected message treats as no document; "number" gives a null id.
    const auto idOf = [&naming](int first, int second) -> QVariant {
        if (naming == u"gone"_s)
            return 99;
        if (naming == u"number"_s)
            return QVariant();
        return naming == u"two"_s ? first : second;
    };
    if (sales) {
        // Two sales of the same client and amount. The receipt is built from b, so its line
        // carries b's number, and then only SaleId is overwritten.
        const RSale a = saved<TSaleBill>(sale(1)), b = saved<TSaleBill>(sale(1));
        code1 = a.Code;
        code2 = b.Code;
        RReceipt r = receiptOfSale(b, 1);
        r.Lines.first().SaleId = idOf(a.Id, b.Id);
        ok = TReceiptBill::Save(r, msg);
    } else {
        const RBuy a = saved<TBuyBill2>(buy(1)), b = saved<TBuyBill2>(buy(1));
        code1 = a.Code;
        code2 = b.Code;
        RPayment p = payOf(b, 1);
        p.Lines.first().BuyId = idOf(a.Id, b.Id);
        ok = TPaymentSet::Save(p, msg);
    }
    QCOMPARE(ok, said.isEmpty());
    if (ok)
        return;
    // Both placeholders are replaced, though only the two-documents message uses code1.
    said.replace(u"%code1"_s, code1).replace(u"%code2"_s, code2);
    QVERIFY2(msg.contains(said), qPrintable(msg + u" lacks "_s + said));
}

void TestPartyLinks::storedLinesKeptAndTold_data()
{
    QTest::addColumn<QString>("stored"); // what an earlier build stored against a rule
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("accepted");

    // Each stored kind is tried with a head note change (accepted), a line note change (refused)
    // and an added line (accepted).
    for (const char *stored :
         {"receipt netting a return", "payment netting a return", "receipt of another client",
          "payment of another supplier", "purchase receipt of another supplier",
          "sales invoice of another client"}) {
        QTest::addRow("%s: note", stored) << QString::fromLatin1(stored) << u"note"_s << true;
        QTest::addRow("%s: line note", stored)
            << QString::fromLatin1(stored) << u"line note"_s << false;
        QTest::addRow("%s: line added", stored)
            << QString::fromLatin1(stored) << u"line added"_s << true;
    }
    // Flipping the netting receipt's sign, or moving the receipt to a third client, changes what
    // the rule reads, so both are refused.
    QTest::newRow("receipt netting a return: direction turned")
        << u"receipt netting a return"_s << u"turned"_s << false;
    QTest::newRow("receipt of another client: client changed")
        << u"receipt of another client"_s << u"third party"_s << false;
}

// A document an earlier build stored with a line that a later rule refuses saves again while
// the save leaves that line (and what the rule reads of the head) as stored; the clerk is
// told of the line. A change of the line, or of what the rule reads, is refused.
void TestPartyLinks::storedLinesKeptAndTold()
{
    QFETCH(QString, stored);
    QFETCH(QString, change);
    QFETCH(bool, accepted);
    ZD_FRESH_SCHEMA_DB(t);
    addPartyRows(t.db());
    TDatabase &db = t.db();
    // Client 3 is the third party that the "third party" change moves the receipt to.
    db.ExecSQL(u"insert into client(Id, Name) values (3, '丙客')"_s);
    db.ExecSQL(u"insert into supplier(Id, Name) values (3, '丙供')"_s);
    QString msg;
    bool ok = false;
    // The line's finding, as the clerk reads it.
    QString told;
    // Each case: a document saved under today's rules, then turned by statement into what
    // an earlier build could store; `changed` saves it again as `change` says.
    const auto again = [&](auto doc, const auto &another) {
        using R = std::decay_t<decltype(doc)>;
        // Applies the change to the loaded copy and saves it through its store. msg then carries
        // both the save's outcome and the kept line's finding.
        if (change == u"note"_s)
            doc.Note = u"改"_s;
        else if (change == u"line note"_s)
            for (auto &l : doc.Lines)
                l.dlNote = u"改"_s;
        else if (change == u"line added"_s)
            doc.Lines << another;
        else if (change == u"turned"_s) {
            // Only kinds with a Sign field are turned; any other kind saves unchanged.
            if constexpr (requires { doc.Sign; })
                doc.Sign = -doc.Sign;
        } else if (change == u"third party"_s) {
            if constexpr (requires { doc.ClientId; })
                doc.ClientId = 3;
        }
        return TDocStore<R>::Save(doc, msg);
    };
    // Reads the document back by Id, so it holds what the statements wrote rather than the record
    // saved before them.
    const auto loaded = [](auto doc) {
        using R = std::decay_t<decltype(doc)>;
        R r;
        r.Id = doc.Id;
        if (!TDocStore<R>::Load(r))
            qFatal("fixture: load");
        return r;
    };
    if (stored == u"receipt netting a return"_s || stored == u"payment netting a return"_s) {
        const bool sales = stored.startsWith(u"receipt"_s);
        if (sales) {
            // A sale and a return for the same client, each settled by its own receipt.
            const RSale s = saved<TSaleBill>(sale(1)), r = saved<TSaleBill>(sale(1, 2));
            RReceipt rc = saved<TReceiptBill>(receiptOfSale(s, 1));
            RReceipt back = saved<TReceiptBill>(receiptOfSale(r, 1));
            // The return moved into the 收入 receipt as a line of -40.
            db.ExecSQL(
                u"update receiptdl set MastId=%1, dlPayFund=-40 where MastId=%2"_s.arg(rc.Id).arg(
                    back.Id));
            db.ExecSQL(u"delete from receipt where Id=%1"_s.arg(back.Id));
            told = u"明细第 2 行(销货单%1)的本次结算为-40"_s.arg(r.Code);
            // A settling line for a fresh sale to client 1, used only by the "line added" change.
            RReceiptdl more = receiptOfSale(saved<TSaleBill>(sale(1)), 1).Lines.first();
            ok = again(loaded(rc), more);
        } else {
            const RBuy b = saved<TBuyBill2>(buy(1)), r = saved<TBuyBill2>(buy(1, 2));
            RPayment pc = saved<TPaymentSet>(payOf(b, 1));
            RPayment back = saved<TPaymentSet>(payOf(r, 1));
            db.ExecSQL(
                u"update paymentdl set MastId=%1, dlPayFund=-40 where MastId=%2"_s.arg(pc.Id).arg(
                    back.Id));
            db.ExecSQL(u"delete from payment where Id=%1"_s.arg(back.Id));
            told = u"明细第 2 行(收货单%1)的本次结算为-40"_s.arg(r.Code);
            RPaymentdl more = payOf(saved<TBuyBill2>(buy(1)), 1).Lines.first();
            ok = again(loaded(pc), more);
        }
    } else if (stored == u"receipt of another client"_s) {
        const RSale s = saved<TSaleBill>(sale(1));
        const RReceipt r = saved<TReceiptBill>(receiptOfSale(s, 1));
        // Writing the party by statement skips the save and its rule, leaving a receipt for client
        // 2 that settles client 1's sale.
        db.ExecSQL(u"update receipt set ClientId=2 where Id=%1"_s.arg(r.Id));
        told = u"明细第 1 行引用的销货单%1的客户为甲客,本单的客户为乙客"_s.arg(s.Code);
        ok = again(loaded(r), receiptOfSale(saved<TSaleBill>(sale(2)), 2).Lines.first());
    } else if (stored == u"payment of another supplier"_s) {
        const RBuy b = saved<TBuyBill2>(buy(1));
        const RPayment p = saved<TPaymentSet>(payOf(b, 1));
        db.ExecSQL(u"update payment set SupplierId=2 where Id=%1"_s.arg(p.Id));
        told = u"明细第 1 行引用的收货单%1的供货商为甲供,本单的供货商为乙供"_s.arg(b.Code);
        ok = again(loaded(p), payOf(saved<TBuyBill2>(buy(2)), 2).Lines.first());
    } else if (stored == u"purchase receipt of another supplier"_s) {
        const RbuOrder o = saved<TOrderBill2>(buOrder(1));
        const RBuy b = saved<TBuyBill2>(buy(1, 1, o.Lines.first().dlId));
        db.ExecSQL(u"update buy set SupplierId=2 where Id=%1"_s.arg(b.Id));
        told = u"明细第 1 行引用的订单%1的供货商为甲供,本单的供货商为乙供"_s.arg(o.Code);
        // The added line is for ware 2, quantity 1, and draws on no order.
        ok = again(loaded(b), wared<RBuydl>(1, 2));
    } else {
        const RSale s = saved<TSaleBill>(sale(1));
        const RSlInv v = saved<TSlInvBill>(saleInvoice(s, 1));
        db.ExecSQL(u"update slinvfrm set ClientId=2 where Id=%1"_s.arg(v.Id));
        told = u"明细第 1 行引用的发货单%1的客户为甲客,本单的客户为乙客"_s.arg(s.Code);
        const RSale s2 = saved<TSaleBill>(sale(2));
        // Only SaledlId is set: the line draws on a sale to client 2, matching the rewritten head.
        RSlInvdl more;
        more.SaledlId = s2.Lines.first().dlId;
        ok = again(loaded(v), more);
    }
    // The third-party change makes the finding name client 3 as this document's client.
    if (change == u"third party"_s)
        told.replace(u"本单的客户为乙客"_s, u"本单的客户为丙客"_s);
    QCOMPARE(ok, accepted);
    // Whether the save is accepted or refused, the message names the kept line's finding.
    QVERIFY2(msg.contains(told), qPrintable(msg + u" lacks "_s + told));
    // An accepted save reports success first, with the finding after it.
    if (accepted)
        QVERIFY2(msg.startsWith(u"单据已保存."_s), qPrintable(msg));
}

QTEST_GUILESS_MAIN(TestPartyLinks)
#include "test_party_links.moc"
