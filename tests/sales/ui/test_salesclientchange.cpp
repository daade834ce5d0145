// A change of 客户 on the quotation, sales order and sale windows under the client's-last-
// quotation price rule: a new or copied bill's rule prices follow the client; a stored bill
// keeps its stored prices unless the clerk says otherwise, and its stored client brings them
// back. Prices and amounts are read back from the database.

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/Variants.h"
#include "sales/SalesQueries.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SalesBillFrms.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/Children.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedMessages.h"
#include "ui/TzdBillGrid.h"
#include "ui/lists/LookupCombo.h"

#include <QAction>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace sltest;
using zdtest::child;

namespace {

const QString kQuestion = u"客户已改变"_s;

void trigger(QWidget *w, const char *action)
{
    child<QAction>(w, QLatin1String(action))->trigger();
}

void quote(int client, int ware, double price, QDate day)
{
    RQuot q = slDoc<RQuot>({ware}, client, day);
    q.Lines[0].Price = price;
    QString msg;
    QVERIFY2(TQuotBill::Save(q, msg), qPrintable(msg));
}

TBillFrm *windowOf(const QString &kind)
{
    if (kind == u"quotation"_s)
        return new TQuotationBillFrm(nullptr);
    if (kind == u"order"_s)
        return new TOrderBillFrm(nullptr);
    return new TSaleBillFrm(nullptr);
}

bool addWare(TBillFrm *frm, int id)
{
    RWare w{};
    w.Id = id;
    w.Code = u"W%1"_s.arg(id);
    if (auto *o = qobject_cast<TOrderBillFrm *>(frm))
        return o->AddWareLine(w);
    if (auto *s = qobject_cast<TSaleBillFrm *>(frm))
        return s->AddWareLine(w);
    return static_cast<TQuotationBillFrm *>(frm)->AddWareLine(w);
}

QString tableOf(const QString &kind)
{
    return kind == u"quotation"_s ? u"slquotfrm"_s
           : kind == u"order"_s   ? u"slorderfrm"_s
                                  : u"sale"_s;
}

// Price and amount of each line of the kind's newest bill (of those `where` takes), in line
// order.
QList<double> storedLines(TDatabase &db, const QString &kind, const QString &where = u"1=1"_s)
{
    QSqlQuery q =
        db.OpenQuery(u"select Price, Fund from %1dl where MastId=(select max(Id) from %1 where %2) "
                     "order by dlId"_s.arg(tableOf(kind), where));
    QList<double> back;
    while (q.next())
        back << q.value(0).toDouble() << q.value(1).toDouble();
    return back;
}

// A bill of the kind stored as the window stores it: ware 1, 2 at `price` by the rule.
template <class Store> int storedBill(int client, double price, QDate day)
{
    auto b = slDoc<typename Store::Bill>({1}, client, day);
    if constexpr (requires { b.TypeId; })
        b.TypeId = 1;
    b.Lines[0].Price = price;
    b.Lines[0].Fund = 2 * price;
    b.Lines[0].Discount = 1.0;
    b.Lines[0].RulePrice = 1;
    QString msg;
    if (!Store::Save(b, msg))
        qWarning("%s", qPrintable(msg));
    return b.Id;
}

} // namespace

class TestSalesClientChange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { loginAs(u"amy"_s); }
    void cleanup()
    {
        zdtest::deleteWindows<TBillFrm>();
        OrderPriceRule = 0;
        SalePriceRule = 0;
    }

    void storedPricesStay_data();
    void storedPricesStay();
    void everyRoadShowsItsOwnBill_data();
    void everyRoadShowsItsOwnBill();
};

// 甲客 was quoted ware 1 at 6.50 when the bill was made; each line is of 2. The bill's lines:
// ware 1 priced by the rule (6.50 × 2 = 13.00), ware 2 typed at 3.00 (6.00) and, on a sale,
// ware 3 from 甲客's order at 10.00 (20.00). After the save 甲客 is quoted ware 1 anew at 7.00;
// 乙客 was never quoted ware 1 (its price empties: 0.00) unless `quoted2` says so. The
// quotation prices no line by rule: its typed 5.00 stays.
void TestSalesClientChange::storedPricesStay_data()
{
    QTest::addColumn<QString>("kind");
    // new: the client changed before the save; stored: on the bill opened again; copy: on a
    // copy of the stored bill (after the new quotation)
    QTest::addColumn<QString>("road");
    QTest::addColumn<QList<int>>("clients");   // chosen in turn
    QTest::addColumn<QList<int>>("answers");   // to the question, in turn: 1 是, 0 否
    QTest::addColumn<double>("quoted2");       // 乙客's quotation of ware 1, 0 none
    QTest::addColumn<QList<double>>("stored"); // price and amount of each line
    using L = QList<double>;
    using I = QList<int>;
    const I away{2}, back{2, 1};
    for (const QString &kind : {u"order"_s, u"sale"_s}) {
        const auto row = [&](const char *tag) {
            return &QTest::newRow(qPrintable(kind + u", "_s + QLatin1String(tag)));
        };
        // The ordered line keeps its order's price on every road (a sale to 乙客 may not
        // deliver 甲客's order: it has none).
        const auto lines = [&](double p1, bool ordered = false) {
            L l{p1, 2 * p1, 3, 6};
            if (ordered && kind == u"sale"_s)
                l << 10 << 20;
            return l;
        };
        *row("new, away") << kind << u"new"_s << away << I{} << 0.0 << lines(0);
        *row("new, away and back") << kind << u"new"_s << back << I{} << 0.0 << lines(7, true);
        *row("stored, yes") << kind << u"stored"_s << away << I{1} << 0.0 << lines(0);
        *row("stored, no") << kind << u"stored"_s << away << I{0} << 0.0 << lines(6.5);
        *row("stored, yes, back") << kind << u"stored"_s << back << I{1} << 0.0 << lines(6.5, true);
        *row("stored, no, back") << kind << u"stored"_s << back << I{0} << 0.0 << lines(6.5, true);
        // Nothing the rule gives differs: nothing to ask.
        *row("stored, same price") << kind << u"stored"_s << away << I{} << 6.5 << lines(6.5);
        *row("stored, yes, other price") << kind << u"stored"_s << away << I{1} << 9.0 << lines(9);
        *row("copy, away") << kind << u"copy"_s << away << I{} << 0.0 << lines(0);
        *row("copy, away and back") << kind << u"copy"_s << back << I{} << 0.0 << lines(7, true);
    }
    QTest::newRow("quotation, stored")
        << u"quotation"_s << u"stored"_s << back << I{} << 0.0 << L{5, 10, 3, 6};
}

void TestSalesClientChange::storedPricesStay()
{
    QFETCH(QString, kind);
    QFETCH(QString, road);
    QFETCH(QList<int>, clients);
    QFETCH(QList<int>, answers);
    QFETCH(double, quoted2);
    QFETCH(QList<double>, stored);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    quote(1, 1, 6.5, {2024, 3, 5});
    if (quoted2 > 0)
        quote(2, 1, quoted2, {2024, 3, 5});
    OrderPriceRule = SalePriceRule = 1;
    CurrentOperator().Rights += u"67,68,"_s; // typing prices
    zdtest::ScriptedMessages messages;
    // 甲客's order of ware 3: 10 at 10.00.
    ROrder order = slDoc<ROrder>({3}, 1, {2024, 3, 4});
    order.TypeId = 1;
    order.Lines[0].Qty = 10;
    order.Lines[0].Discount = 1.0;
    QString msg;
    QVERIFY2(TOrderBill::Save(order, msg), qPrintable(msg));

    TBillFrm *frm = windowOf(kind);
    frm->NewAction1Execute();
    child<TComboBox>(frm, u"lkpClient1"_s)->SelectClient(1);
    for (const char *c : {"lkpDept1", "lkpSaleman1"})
        child<TComboBox>(frm, QLatin1String(c))->setCurrentIndex(0);
    QVERIFY(addWare(frm, 1));
    QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"2"_s));
    if (kind == u"quotation"_s)
        QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Price"_s, u"5"_s));
    QVERIFY(addWare(frm, 2));
    QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"2"_s));
    QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Price"_s, u"3"_s));
    if (auto *sale = qobject_cast<TSaleBillFrm *>(frm); sale && clients.last() == 1) {
        TOrderWhere where;
        TOrderProgress progress;
        progress.Execute(where);
        QVERIFY(sale->AddOrderLine(progress.AsData()));
        QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"2"_s));
    }
    int id = 0; // of the stored bill opened again
    if (road != u"new"_s) {
        trigger(frm, "SaveAction1");
        QCOMPARE(frm->BillState(), int(bsBrowse));
        if (road == u"stored"_s)
            id = count(t.db(), u"select max(Id) from %1"_s.arg(tableOf(kind)));
        quote(1, 1, 7.0, {2024, 3, 7});
        if (road == u"copy"_s) {
            trigger(frm, "CopyAction1");
            QCOMPARE(frm->BillState(), int(bsNew));
        } else {
            // Opened again, as stored.
            delete frm;
            frm = windowOf(kind);
            QVERIFY(frm->LoadBill(id));
        }
    } else {
        quote(1, 1, 7.0, {2024, 3, 7});
    }
    for (int answer : answers)
        messages.expect(answer ? MsgAnswer::Yes : MsgAnswer::No);
    for (int client : clients)
        child<TComboBox>(frm, u"lkpClient1"_s)->SelectClient(client);
    const QStringList asked = messages.shown().filter(kQuestion);
    QCOMPARE(asked.size(), answers.size());
    QCOMPARE(messages.unscripted(), false);
    messages.clear();
    trigger(frm, "SaveAction1");
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.last()));
    QCOMPARE(frm->BillState(), int(bsBrowse));

    const QString which = id > 0 ? u"Id=%1"_s.arg(id) : u"1=1"_s;
    QCOMPARE(
        count(t.db(), u"select ClientId from %1 where Id=(select max(Id) from %1 where %2)"_s.arg(
                          tableOf(kind), which)),
        clients.last());
    QCOMPARE(storedLines(t.db(), kind, which), stored);
}

// What a window keeps between bills starts anew on every road to a bill. Bills 1 and 3 are
// 乙客's at 9.00 (quoted so), bill 2 甲客's at 6.50 (quoted so, and 7.00 since). Wherever
// the window came from, on bill 2 the clerk moves to 乙客, answers 否, and comes back to
// 甲客: the stored 6.50 × 2 = 13.00 is saved, after the one question. A bill new in the
// window follows its client without a word (7.00 now).
void TestSalesClientChange::everyRoadShowsItsOwnBill_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("questions");
    QTest::addColumn<double>("price");
    for (const QString &kind : {u"order"_s, u"sale"_s}) {
        const auto row = [&](const QString &road, int questions, double price) {
            QTest::addRow("%s, %s", qPrintable(kind), qPrintable(road))
                << kind << road << questions << price;
        };
        row(u"opened"_s, 1, 6.5);
        row(u"prior"_s, 1, 6.5);
        row(u"next"_s, 1, 6.5);
        row(u"cancelled"_s, 1, 6.5);
        row(u"saved"_s, 1, 6.5);
        row(u"deleted"_s, 1, 6.5);
        row(u"new"_s, 0, 7);
        row(u"copied"_s, 0, 7);
    }
}

void TestSalesClientChange::everyRoadShowsItsOwnBill()
{
    QFETCH(QString, kind);
    QFETCH(QString, road);
    QFETCH(int, questions);
    QFETCH(double, price);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    quote(1, 1, 6.5, {2024, 3, 5});
    quote(2, 1, 9.0, {2024, 3, 5});
    OrderPriceRule = SalePriceRule = 1;
    zdtest::ScriptedMessages messages;
    const bool order = kind == u"order"_s;
    const auto stored = [&](int client, double p) {
        return order ? storedBill<TOrderBill>(client, p, {2024, 3, 6})
                     : storedBill<TSaleBill>(client, p, {2024, 3, 6});
    };
    TBillFrm *frm = windowOf(kind);
    auto *client = child<TComboBox>(frm, u"lkpClient1"_s);
    const auto gestures = [&] {
        if (questions)
            messages.expect(MsgAnswer::No);
        client->SelectClient(2);
        client->SelectClient(1);
    };
    int bill = 0;
    if (road == u"saved"_s) {
        stored(2, 9);
        frm->NewAction1Execute();
        client->SelectClient(1);
        for (const char *c : {"lkpDept1", "lkpSaleman1"})
            child<TComboBox>(frm, QLatin1String(c))->setCurrentIndex(0);
        QVERIFY(addWare(frm, 1));
        QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"2"_s));
        trigger(frm, "SaveAction1");
        QCOMPARE(frm->BillState(), int(bsBrowse));
        stored(2, 9);
    } else {
        const int first = stored(2, 9);
        bill = stored(1, 6.5);
        const int third = stored(2, 9);
        if (road == u"opened"_s || road == u"new"_s || road == u"copied"_s)
            QVERIFY(frm->LoadBill(bill));
        else if (road == u"prior"_s)
            QVERIFY(frm->LoadBill(third));
        else if (road == u"next"_s || road == u"cancelled"_s)
            QVERIFY(frm->LoadBill(first));
        else
            QVERIFY(frm->LoadBill(third));
    }
    quote(1, 1, 7.0, {2024, 3, 7});
    if (road == u"prior"_s) {
        trigger(frm, "PriorAction1");
    } else if (road == u"next"_s) {
        trigger(frm, "NextAction1");
    } else if (road == u"cancelled"_s) {
        // 乙客's bill moved to 甲客 (its price to 7.00), then the change cancelled.
        messages.expect(MsgAnswer::Yes);
        client->SelectClient(1);
        messages.expect(MsgAnswer::Ok);
        trigger(frm, "CancelAction1");
        QCOMPARE(frm->BillState(), int(bsBrowse));
        trigger(frm, "NextAction1");
    } else if (road == u"deleted"_s) {
        messages.expect(MsgAnswer::Ok);
        trigger(frm, "DropAction1");
        QCOMPARE(frm->BillState(), int(bsClosed));
        QVERIFY(frm->LoadBill(bill));
    } else if (road == u"new"_s || road == u"copied"_s) {
        trigger(frm, road == u"new"_s ? "NewAction1" : "CopyAction1");
        QCOMPARE(frm->BillState(), int(bsNew));
        if (road == u"new"_s) {
            client->SelectClient(1);
            for (const char *c : {"lkpDept1", "lkpSaleman1"})
                child<TComboBox>(frm, QLatin1String(c))->setCurrentIndex(0);
            QVERIFY(addWare(frm, 1));
            QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"2"_s));
        }
    }
    if (road != u"new"_s && road != u"copied"_s) {
        QCOMPARE(frm->BillState(), int(bsBrowse));
        QCOMPARE(client->currentText(), u"甲客"_s); // bill 2
    }
    messages.clear();
    gestures();
    QCOMPARE(messages.shown().filter(kQuestion).size(), questions);
    QCOMPARE(messages.unscripted(), false);
    trigger(frm, "SaveAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));
    // The bill shown is 甲客's newest.
    QCOMPARE(storedLines(t.db(), kind, u"ClientId=1"_s), (QList<double>{price, 2 * price}));
}

QTEST_MAIN(TestSalesClientChange)
#include "test_salesclientchange.moc"
