// The quotation and sales order windows offscreen: from a quotation to a checked order,
// the price of a new order line, the rounding of a line, the price right and the
// deliveries that keep an order, answered by script.

#include "core/DisplaySettings.h"
#include "core/Errors.h"
#include "core/Field.h"
#include "core/KeyValue.h"
#include "core/SettingsKeys.h"
#include "core/Variants.h"
#include "sales/SalesQueries.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SalePricePickFrm.h"
#include "sales/ui/SalesBillFrms.h"
#include "sales/ui/SalesFinders.h"
#include "sales/ui/SalesPickers.h"
#include "sales/ui/SalesWindows.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/Children.h"
#include "tests/support/GridTyping.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"
#include "ui/Mall.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdEdit.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "ui/lists/PickerFrm.h"
#include "ui/lists/Trees.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace sltest;

namespace {

// Looks up a child by object name and returns it, or null. When the name is absent it writes a
// warning first, so a renamed control shows up by name in the test log.
template <class T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qWarning("no child %s", qPrintable(name));
    return c;
}

// Bill windows expose their commands as named QActions, such as "CheckAction1" or "SaveAction1".
// This runs one by its object name, as a menu or toolbar would.
void trigger(QWidget *w, const char *action)
{
    child<QAction>(w, QLatin1String(action))->trigger();
}

// Builds an in-memory ware record only; nothing is stored. For example, ware(2) gives Code "W2"
// and Name 电容, because every id other than 1 gets that name. A default salePrice leaves SalePrice1
// as an empty QVariant, so a pricing rule that reads the ware's sale price finds nothing.
RWare ware(int id, const QVariant &salePrice = {})
{
    RWare w{};
    w.Id = id;
    w.Code = u"W%1"_s.arg(id);
    w.Name = id == 1 ? u"电阻"_s : u"电容"_s;
    w.SalePrice1 = salePrice;
    return w;
}

// A new bill with client (by Id, 0 none), department and employee chosen and the given
// lines (ware, qty, price).
template <class Frm>
Frm *newBill(const QList<std::tuple<int, double, double>> &lines, int client = 1)
{
    // The window has no parent, so it is a top-level widget that cleanup deletes.
    auto *frm = new Frm(nullptr);
    // Puts the window into a new bill before the header and lines are filled.
    frm->NewAction1Execute();
    // Client 0 asks for no client, which the newLinePrice rows use to test pricing without one.
    child<TComboBox>(frm, u"lkpClient1"_s)->SelectClient(client);
    // Department and employee take the first item of their lists, enough to pass the header checks
    // on save.
    for (const char *c : {"lkpDept1", "lkpSaleman1"})
        child<TComboBox>(frm, QLatin1String(c))->setCurrentIndex(0);
    for (const auto &[w, q, p] : lines) {
        // Each ware is added through the window's own AddWareLine, so the window's pricing rules
        // run first. The quantity and price are then written over the line in one Edit/Post round.
        frm->AddWareLine(ware(w));
        // The fields set next belong to the current line, which the helper takes to be the line
        // just added.
        frm->Lines().Edit();
        frm->Lines().QtyFld()->SetAsFloat(q);
        frm->Lines().PriceFld()->SetAsFloat(p);
        frm->Lines().Post();
    }
    return frm;
}

// The same for the window named "quotation", "order" or "sale".
TBillFrm *newBillOf(const QString &window, const QList<std::tuple<int, double, double>> &lines)
{
    // Any name other than "quotation" or "order" falls through to the sale window.
    if (window == u"quotation"_s)
        return newBill<TQuotationBillFrm>(lines);
    if (window == u"order"_s)
        return newBill<TOrderBillFrm>(lines);
    return newBill<TSaleBillFrm>(lines);
}

// Returns the Id column of every row, in the list's order. An inactive list gives an empty list,
// which is how "nothing queried yet" is detected.
QList<int> listIds(TDataSet *list)
{
    QList<int> r;
    if (!list->Active())
        return r;
    // Remembers the current record and restores it after the walk. A finder's OK picks the current
    // row, so reading its ids must not move the cursor.
    const int at = list->RecNo();
    for (list->First(); !list->Eof(); list->Next())
        r << list->FieldByName(u"Id"_s)->AsInteger();
    list->SetRecNo(at);
    return r;
}

// Documents 1 to 3 of the kind: 1 client 1, wares 1 and 2, 3-05, limit 4-01, own number
// "K-1"; 2 client 2, ware 3, 3-06, own number "O'Brien", no type; 3 client 1, ware 1,
// 3-07, limit 5-01.
void saveThree(TDatabase &db, bool order)
{
    // Each entry is (wares, client, date), saved in turn, so the stored Ids are 1, 2 and 3 in this
    // order.
    const QList<std::tuple<QList<int>, int, QDate>> docs{
        {{1, 2}, 1, {2024, 3, 5}}, {{3}, 2, {2024, 3, 6}}, {{1}, 1, {2024, 3, 7}}};
    for (const auto &[wares, client, date] : docs)
        order ? void(savedOrder(wares, client, date)) : void(savedQuot(wares, client, date));
    const QString table = order ? u"slorderfrm"_s : u"slquotfrm"_s;
    // The doubled quote in the SQL literal stores O'Brien. This lets the own-number criterion be
    // tried with an apostrophe.
    db.ExecSQL(u"update %1 set OldCode='O''Brien' where Id=2"_s.arg(table));
    // Only documents 1 and 3 get a time limit; document 2 keeps none, so a limit criterion can
    // never match it.
    db.ExecSQL(u"update %1 set TimeLimit=:d where Id=1"_s.arg(table),
               {DBParam(u"d"_s, QDate(2024, 4, 1))});
    db.ExecSQL(u"update %1 set TimeLimit=:d where Id=3"_s.arg(table),
               {DBParam(u"d"_s, QDate(2024, 5, 1))});
    // Only orders have a type. Clearing document 2's type leaves 1 and 3 with the default one,
    // which the "order: type" row expects.
    if (order)
        db.ExecSQL(u"update slorderfrm set TypeId=null where Id=2"_s);
}

// Puts a value into a criteria control by its kind: a picked record, a typed text, a
// combo's item or a checked date.
void setCriterion(TBillFinderFrm *f, const QString &name, const QString &value)
{
    // QVERIFY2 returns from this void function on failure, so an unknown control name ends the
    // test row here.
    QObject *c = f->findChild<QObject *>(name);
    QVERIFY2(c, qPrintable(name));
    // A read-only TEdit is filled by a picker, not by typing, so the helper hands it a picked
    // record instead of text.
    if (auto *e = qobject_cast<TEdit *>(c); e && e->isReadOnly()) {
        if (name == u"edtClient1"_s) {
            // The client's Id comes from the value's digits; its Name is the same text, so the
            // edit shows something after the pick.
            RClient r{};
            r.Id = value.toInt();
            r.Name = value;
            e->ClientPicked(r);
        } else if (name == u"edtWare1"_s) {
            RWare r{};
            r.Id = value.toInt();
            e->WarePicked(r);
        } else {
            RWareCata r{};
            r.Code = value;
            e->WareCataPicked(r);
        }
    } else if (auto *t = qobject_cast<TzdEdit *>(c)) {
        t->setText(value);
    } else if (auto *combo = qobject_cast<TComboBox *>(c)) {
        // findText returns -1 for an absent text, which leaves the combo with no item chosen.
        combo->setCurrentIndex(combo->findText(value));
    } else if (auto *d = qobject_cast<TzdDateTimePicker *>(c)) {
        // The date picker is checked before its date is set, so the date takes part in the query.
        d->SetChecked(true);
        d->SetAsDate(QDate::fromString(value, Qt::ISODate));
    }
}

// Returns the last top-level widget of the class, or null when none is open. This finds a window
// that a button or Tmall opened on its own.
template <class Frm> Frm *topLevel()
{
    Frm *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<Frm *>(w))
            found = f;
    return found;
}

} // namespace

class TestSalesWindows : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs every test function once per global data row; addEngineRows supplies those rows.
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        // Each test starts as operator amy, whose name checkers are stored under (Checkman='amy').
        loginAs(u"amy"_s);
        // Openers are cleared and then registered again, so Tmall::HasBillOpener and the buttons
        // that open other windows find the sales windows in every test.
        Tmall::ClearOpeners();
        RegisterSalesWindows();
    }
    void cleanup()
    {
        // Windows left open by a test are deleted here, so topLevel in the next test cannot find
        // them.
        zdtest::deleteWindows<TBillFrm>();
        // The price rules and number formats are globals that tests change. They are put back so
        // one row's settings do not leak into the next.
        OrderPriceRule = 0;
        SalePriceRule = 0;
        QtyFormat = PriceFormat = DecimalFormat(DefaultDecimals);
    }

    void quotationToCheckedOrder();
    void orderNeedsItsRight();
    void newLinePrice_data();
    void newLinePrice();
    void clientMovesThePrices_data();
    void clientMovesThePrices();
    void typedPriceNeedsRight_data();
    void typedPriceNeedsRight();
    void lineIsRounded();
    void saveFindings_data();
    void saveFindings();
    void deliveredOrderStays();
    void saleProposesWhatIsOpen_data();
    void saleProposesWhatIsOpen();
    void warePickerFilters_data();
    void warePickerFilters();
    void warePickerAddsLines();
    void warePickerKeepsChoices();
    void finderCriteria_data();
    void finderCriteria();
    void finderDrivesPriorNext_data();
    void finderDrivesPriorNext();
    void doubleClickPicks_data();
    void doubleClickPicks();
    void unitPickThenQuantity_data();
    void unitPickThenQuantity();
};

void TestSalesWindows::quotationToCheckedOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    QVERIFY(Tmall::HasBillOpener(BillKindQuot) && Tmall::HasBillOpener(BillKindOrder));
    auto *quot = newBill<TQuotationBillFrm>({{1, 2, 10}, {2, 3, 5}});
    // The total is 2 × 10 + 3 × 5 = 35, formatted with two decimals. QTRY waits up to 60 seconds
    // for the window to recompute it.
    QTRY_COMPARE_WITH_TIMEOUT(child<TzdEdit>(quot, u"edtTotalFund1"_s)->text(), u"35.00"_s, 60000);
    quot->SaveAction1Execute();
    QCOMPARE(quot->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select TotalFund from slquotfrm"_s), 35);
    auto *button = child<QPushButton>(quot, u"btnOrder1"_s);
    QCOMPARE(button->text(), u"生成订单"_s);
    // The button that makes an order stays disabled until the quotation is checked.
    QVERIFY(!button->isEnabled());
    trigger(quot, "CheckAction1");
    QCOMPARE(quot->BillState(), int(bsChecked));
    // The click opens the order as a new top-level window rather than returning it, hence the
    // search with topLevel.
    button->click();

    auto *order = topLevel<TOrderBillFrm>();
    QVERIFY(order);
    // The order proposed from the quotation is new and unsaved, with both quotation lines at a
    // discount of 1.0.
    QCOMPARE(order->BillState(), int(bsNew));
    QCOMPARE(order->Lines().RecordCount(), 2);
    QCOMPARE(child<TComboBox>(order, u"lkpType1"_s)->currentText(), u"普通订单"_s);
    for (const ROrderdl &l : order->Lines().AsDatas())
        QCOMPARE(l.Discount.toDouble(), 1.0);
    // Nothing is written to slorderfrm until the proposed order is saved.
    QCOMPARE(count(t.db(), u"select count(*) from slorderfrm"_s), 0);
    order->SaveAction1Execute();
    QCOMPARE(order->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select count(*) from slorderfrmdl"_s), 2);
    QCOMPARE(count(t.db(), u"select ClientId from slorderfrm"_s), 1);
    QCOMPARE(count(t.db(), u"select TypeId from slorderfrm"_s), 1);
    trigger(order, "CheckAction1");
    QCOMPARE(order->BillState(), int(bsChecked));
    // The check stores the logged-in operator as Checkman.
    QCOMPARE(count(t.db(), u"select count(*) from slorderfrm where Checkman='amy'"_s), 1);
}

void TestSalesWindows::orderNeedsItsRight()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *quot = newBill<TQuotationBillFrm>({{1, 2, 10}});
    quot->SaveAction1Execute();
    trigger(quot, "CheckAction1");
    // Replacing the rights with a list of only 58 and 59 takes away the right the order button
    // needs. The click then aborts with EAbort and opens no order window.
    CurrentOperator().Rights = u",58,59,"_s;
    QVERIFY_THROWS_EXCEPTION(EAbort, quot->btnOrder1Click());
    QVERIFY(!topLevel<TOrderBillFrm>());
}

void TestSalesWindows::newLinePrice_data()
{
    // Rule 0 prices a new line from the ware's sale price (8.0 here). Rule 1 prices it from the
    // client's last quotation: 6.5 for client 1, empty for client 2 or no client. Rule 2 leaves it
    // empty.
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("client"); // 0 none
    QTest::addColumn<QVariant>("price");
    QTest::newRow("rule 0, no client") << 0 << 0 << QVariant(8.0);
    QTest::newRow("rule 0, client") << 0 << 1 << QVariant(8.0);
    QTest::newRow("rule 1, no client") << 1 << 0 << Null();
    QTest::newRow("rule 1, client quoted") << 1 << 1 << QVariant(6.5);
    QTest::newRow("rule 1, client never quoted") << 1 << 2 << Null();
    QTest::newRow("rule 2") << 2 << 1 << Null();
}

void TestSalesWindows::newLinePrice()
{
    QFETCH(int, rule);
    QFETCH(int, client);
    QFETCH(QVariant, price);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // One quotation for client 1, ware 1, is stored at 6.5 before the order window opens; this is
    // the price rule 1 can find.
    RQuot q = slDoc<RQuot>({1}, 1, {2024, 3, 5});
    q.Lines[0].Price = 6.5;
    QString msg;
    QVERIFY(TQuotBill::Save(q, msg));
    OrderPriceRule = rule;
    auto *frm = newBill<TOrderBillFrm>({}, client);
    if (client > 0)
        QCOMPARE(child<TComboBox>(frm, u"lkpClient1"_s)->currentText(),
                 client == 1 ? u"甲客"_s : u"乙客"_s);
    QVERIFY(frm->AddWareLine(ware(1, 8.0)));
    const ROrderdl l = frm->Lines().AsDatas().at(0);
    QCOMPARE(VarIsClear(l.Price), VarIsClear(price));
    QCOMPARE(l.Price.toDouble(), price.toDouble());
    QCOMPARE(l.Discount.toDouble(), 1.0);
    QCOMPARE(l.UnitRate, 1.0);
    // The amount follows at once once there is a quantity.
    frm->Lines().Edit();
    frm->Lines().QtyFld()->SetAsFloat(2);
    frm->Lines().Post();
    // The amount is quantity × price, for example 2 × 6.5 = 13. An empty price gives 0.
    QCOMPARE(frm->Lines().FundFld()->AsFloat(), 2 * price.toDouble());
}

// Under the client's-last-quotation rule the prices the rule gave follow the bill's client, on
// every road: the client typed on a new bill or on a stored one opened again (once the clerk
// says yes), and a copy whose client was quoted since. 甲客 was quoted ware 1 at 6.50, 乙客
// at 9.00; nobody ware 2, whose price the clerk types (3.00). Each line is of 2. The quotation
// prices no line: its typed prices stay whatever the client.
void TestSalesWindows::clientMovesThePrices_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("road");
    QTest::addColumn<QStringList>("typed1"); // typed in turn over ware 1's rule price
    // ware 1's stored price and amount, then ware 2's
    QTest::addColumn<QList<double>>("stored");
    using L = QList<double>;
    const QStringList none;
    // Each stored list is ware 1's price and amount, then ware 2's. For example, switching to 乙客
    // under rule 1 reprices ware 1 to 9 (amount 18), while the typed 3 for ware 2 stays (amount
    // 6).
    QTest::newRow("order, client typed") << u"order"_s << 1 << u"new"_s << none << L{9, 18, 3, 6};
    QTest::newRow("sale, client typed") << u"sale"_s << 1 << u"new"_s << none << L{9, 18, 3, 6};
    QTest::newRow("order stored, client typed")
        << u"order"_s << 1 << u"stored"_s << none << L{9, 18, 3, 6};
    QTest::newRow("sale stored, client typed")
        << u"sale"_s << 1 << u"stored"_s << none << L{9, 18, 3, 6};
    // The quotation's ware 1 price is typed as 5 at the start, so the client change leaves 5 and
    // 10.
    QTest::newRow("quotation, client typed")
        << u"quotation"_s << 1 << u"new"_s << none << L{5, 10, 3, 6};
    // The clerk changed the price and came back to the one 甲客 was quoted: typed, it stays.
    const QStringList backToQuote{u"7"_s, u"6.5"_s};
    QTest::newRow("order, quoted price typed")
        << u"order"_s << 1 << u"new"_s << backToQuote << L{6.5, 13, 3, 6};
    QTest::newRow("sale, quoted price typed")
        << u"sale"_s << 1 << u"new"_s << backToQuote << L{6.5, 13, 3, 6};
    // 甲客 was quoted ware 1 anew after the save: the stored 6.50 is still the rule's.
    QTest::newRow("order stored, quotation superseded")
        << u"order"_s << 1 << u"requoted"_s << none << L{9, 18, 3, 6};
    QTest::newRow("sale stored, quotation superseded")
        << u"sale"_s << 1 << u"requoted"_s << none << L{9, 18, 3, 6};
    // Copied after 甲客 was quoted ware 2 at 4.00 and the sale prices moved to 8.50 and 4.00:
    // the copy's empty price takes what the rule gives now, the rule's prices too.
    QTest::newRow("order, copy") << u"order"_s << 1 << u"copy"_s << none << L{6.5, 13, 4, 8};
    QTest::newRow("sale, copy") << u"sale"_s << 1 << u"copy"_s << none << L{6.5, 13, 4, 8};
    // Under rule 0 the copy reads today's sale prices: 8.5 × 2 = 17 for ware 1 and 4 × 2 = 8 for
    // ware 2.
    QTest::newRow("order, copy by sale price")
        << u"order"_s << 0 << u"copy"_s << none << L{8.5, 17, 4, 8};
    QTest::newRow("sale, copy by sale price")
        << u"sale"_s << 0 << u"copy"_s << none << L{8.5, 17, 4, 8};
    // A price the clerk typed (7) survives the copy even though the sale price moved to 8.5.
    QTest::newRow("sale, copy by sale price, typed")
        << u"sale"_s << 0 << u"copy"_s << QStringList{u"7"_s} << L{7, 14, 4, 8};
}

void TestSalesWindows::clientMovesThePrices()
{
    QFETCH(QString, window);
    QFETCH(int, rule);
    QFETCH(QString, road);
    QFETCH(QStringList, typed1);
    QFETCH(QList<double>, stored);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // Stores a one-line quotation of the ware for the client at the given price and day, failing
    // the row with the save's message if it is refused.
    auto quote = [](int client, int ware, double price, QDate day) {
        RQuot q = slDoc<RQuot>({ware}, client, day);
        q.Lines[0].Price = price;
        QString msg;
        QVERIFY2(TQuotBill::Save(q, msg), qPrintable(msg));
    };
    quote(1, 1, 6.5, {2024, 3, 5});
    quote(2, 1, 9.0, {2024, 3, 5});
    // Ware 1's stored sale price matches the 8.0 the pick carries, so rule 0 sees the same value
    // on the pick and on the copy.
    t.db().ExecSQL(u"update ware set SalePrice1=8 where Id=1"_s);
    OrderPriceRule = SalePriceRule = rule;
    // Rights 67 and 68 make the price cell typeable, as typedPriceNeedsRight shows for 67 on an
    // order.
    CurrentOperator().Rights += u"67,68,"_s; // typing prices
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = newBillOf(window, {});
    auto pick = [&](int w) {
        // Only ware 1 carries a sale price; ware 2 has none, so under every rule its price is
        // either typed or filled later by the copy.
        const RWare picked = ware(w, w == 1 ? QVariant(8.0) : QVariant());
        // AddWareLine is called through each concrete window class, since the helper is only given
        // the base TBillFrm.
        if (auto *o = qobject_cast<TOrderBillFrm *>(frm))
            return o->AddWareLine(picked);
        if (auto *s = qobject_cast<TSaleBillFrm *>(frm))
            return s->AddWareLine(picked);
        return static_cast<TQuotationBillFrm *>(frm)->AddWareLine(picked);
    };
    QVERIFY(pick(1));
    QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"2"_s));
    if (window == u"quotation"_s)
        QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Price"_s, u"5"_s));
    for (const QString &price : typed1) {
        QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Price"_s, price));
        // Typing into the quantity moves the editor off the price, so each typed price is
        // committed before the next one.
        QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"2"_s)); // leaves the price
    }
    QVERIFY(pick(2));
    QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"2"_s));
    // On the copy road ware 2's price is left empty, so the copy must fill it from the rule.
    if (road != u"copy"_s)
        QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Price"_s, u"3"_s));
    auto *client = child<TComboBox>(frm, u"lkpClient1"_s);
    if (road == u"new"_s) {
        client->SelectClient(2);
    } else {
        frm->SaveAction1Execute();
        QCOMPARE(frm->BillState(), int(bsBrowse));
        if (road == u"copy"_s) {
            quote(1, 2, 4.0, {2024, 3, 6});
            t.db().ExecSQL(u"update ware set SalePrice1=8.5 where Id=1"_s);
            t.db().ExecSQL(u"update ware set SalePrice1=4 where Id=2"_s);
            trigger(frm, "CopyAction1");
            QCOMPARE(frm->BillState(), int(bsNew));
        } else {
            if (road == u"requoted"_s)
                quote(1, 1, 7.0, {2024, 3, 7});
            // Opened again, as stored, then given to the other client.
            const QString table = window == u"order"_s ? u"slorderfrm"_s : u"sale"_s;
            const int id = count(t.db(), u"select max(Id) from %1"_s.arg(table));
            // The window is discarded and the bill loaded afresh, so only what was stored decides
            // which prices count as the rule's.
            delete frm;
            frm = window == u"order"_s ? static_cast<TBillFrm *>(new TOrderBillFrm(nullptr))
                                       : new TSaleBillFrm(nullptr);
            QVERIFY(frm->LoadBill(id));
            // Changing the client of a stored bill asks whether its prices should move. The
            // scripted Yes answers it, and pending() == 0 proves the question was asked.
            messages.expect(MsgAnswer::Yes); // the stored prices move
            child<TComboBox>(frm, u"lkpClient1"_s)->SelectClient(2);
            QCOMPARE(messages.pending(), 0);
        }
    }
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    // Any message the script did not expect would make unscripted() true.
    QCOMPARE(messages.unscripted(), false);
    const QString lineTable = window == u"order"_s       ? u"slorderfrmdl"_s
                              : window == u"quotation"_s ? u"slquotfrmdl"_s
                                                         : u"saledl"_s;
    // Lines of the newest bill in dlId order, that is ware 1 and then ware 2, matching the layout
    // of the stored column.
    QSqlQuery q = t.db().OpenQuery(
        u"select Price, Fund from %1 where MastId=(select max(MastId) from %1) order by dlId"_s.arg(
            lineTable));
    QList<double> back;
    while (q.next())
        back << q.value(0).toDouble() << q.value(1).toDouble();
    QCOMPARE(back, stored);
}

void TestSalesWindows::typedPriceNeedsRight_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("order");
    QTest::addColumn<bool>("typed");
    // An order's price cell is typeable only with right 67. A quotation's is typeable with neither
    // 67 nor 1054.
    QTest::newRow("order without 67") << u",1054,"_s << true << false;
    QTest::newRow("order with 67") << u",1054,67,"_s << true << true;
    QTest::newRow("quotation always") << u",59,"_s << false << true;
}

void TestSalesWindows::typedPriceNeedsRight()
{
    QFETCH(QString, rights);
    QFETCH(bool, order);
    QFETCH(bool, typed);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    CurrentOperator().Rights = rights;
    TBillFrm *frm = order ? static_cast<TBillFrm *>(newBill<TOrderBillFrm>({}))
                          : newBill<TQuotationBillFrm>({});
    TzdBillGrid *grid = frm->Grid();
    // Whatever the rights, the quantity is always editable and the amount always read-only.
    QCOMPARE(grid->Column(grid->FindColumn(u"Price"_s)).readOnly, !typed);
    QVERIFY(!grid->Column(grid->FindColumn(u"Qty"_s)).readOnly);
    QVERIFY(grid->Column(grid->FindColumn(u"Fund"_s)).readOnly);
}

void TestSalesWindows::lineIsRounded()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // Quantities keep four decimals and prices two, so 1.123456789 becomes 1.1235 and 2.005 is
    // expected as 2.01.
    QtyFormat = DecimalFormat(4);
    PriceFormat = DecimalFormat(2);
    auto *frm = newBill<TOrderBillFrm>({{1, 1.123456789, 2.005}});
    frm->Lines().Edit();
    // A discount of 0.5 makes the amount depend on all three rounded values.
    frm->Lines().DiscountFld()->SetAsFloat(0.5);
    frm->Lines().Post();
    QCOMPARE(frm->Lines().QtyFld()->AsFloat(), 1.1235);
    QCOMPARE(frm->Lines().PriceFld()->AsFloat(), 2.01);
    // From the rounded values: 1.1235 * 2.01 * 0.5 = 1.1291...
    QCOMPARE(frm->Lines().FundFld()->AsFloat(), 1.13);
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    ROrder back;
    // The bill is read back from the store by Id, to show that the rounded quantity, not the typed
    // one, was saved.
    back.Id = frm->HeldBill().Id;
    QVERIFY(TOrderBill::Load(back));
    QCOMPARE(back.Lines.at(0).Qty.toDouble(), 1.1235);
}

void TestSalesWindows::saveFindings_data()
{
    QTest::addColumn<bool>("order");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("told");
    QTest::newRow("quotation without header")
        << false << false << true << u"必须填写以下项目: 客户, 部门, 报价"_s;
    QTest::newRow("order without header")
        << true << false << true << u"必须填写以下项目: 客户, 部门, 经手人"_s;
    QTest::newRow("order without lines")
        << true << true << false << u"明细不能为空,至少需要添加一条记录"_s;
}

void TestSalesWindows::saveFindings()
{
    QFETCH(bool, order);
    QFETCH(bool, header);
    QFETCH(bool, lines);
    QFETCH(QString, told);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = order ? static_cast<TBillFrm *>(new TOrderBillFrm(nullptr))
                          : new TQuotationBillFrm(nullptr);
    // The header is filled only when asked, and at most one line is added, so each row leaves
    // exactly one thing missing.
    frm->NewAction1Execute();
    if (header)
        for (const char *c : {"lkpClient1", "lkpDept1", "lkpSaleman1"})
            child<TComboBox>(frm, QLatin1String(c))->setCurrentIndex(0);
    if (lines) {
        if (order)
            static_cast<TOrderBillFrm *>(frm)->AddWareLine(ware(1));
        else
            static_cast<TQuotationBillFrm *>(frm)->AddWareLine(ware(1));
    }
    frm->SaveAction1Execute();
    QVERIFY2(messages.last().contains(told), qPrintable(messages.last()));
    // A refused save keeps the bill new and writes no header row.
    QCOMPARE(frm->BillState(), int(bsNew));
    QCOMPARE(
        count(t.db(), u"select count(*) from %1"_s.arg(order ? u"slorderfrm"_s : u"slquotfrm"_s)),
        0);
}

void TestSalesWindows::deliveredOrderStays()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *frm = newBill<TOrderBillFrm>({{1, 2, 10}, {2, 3, 5}});
    frm->SaveAction1Execute();
    // The dlId of the second line (ware 2) is what the sale below refers to.
    const int delivered = frm->Lines().AsDatas().at(1).dlId;
    // Sale 7 delivers that order line, so the order line is now referenced by a sale.
    addSale(t.db(), 7, 1, {2024, 3, 6}, delivered, 1, 1);
    // The last line is the delivered one; deleting it is refused with a message naming sale XS7,
    // and both lines remain.
    frm->Lines().Last();
    frm->DetailsDeleteAction1Execute();
    QVERIFY(messages.last().contains(u"发货单XS7已引用此订单记录"_s));
    QCOMPARE(frm->Lines().RecordCount(), 2);
    // A second save from the same window keeps the delivered line's id.
    frm->Lines().First();
    // Changing the first line and saving again must update lines in place, not replace them.
    frm->Lines().Edit();
    frm->Lines().QtyFld()->SetAsFloat(4);
    frm->Lines().Post();
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    // The delivered line still has its dlId under the same order, so the sale's reference keeps
    // pointing at it.
    QCOMPARE(count(t.db(), u"select MastId from slorderfrmdl where dlId=%1"_s.arg(delivered)),
             frm->HeldBill().Id);
    // Dropping the whole order is refused too, with a message naming the referencing sale, and the
    // header row remains.
    trigger(frm, "DropAction1");
    QVERIFY(messages.last().contains(u"发货单XS7已经引用本订单明细"_s));
    QCOMPARE(count(t.db(), u"select count(*) from slorderfrm"_s), 1);
}

void TestSalesWindows::saleProposesWhatIsOpen_data()
{
    QTest::addColumn<QList<double>>("delivered"); // of the order's lines of 2 and 3
    QTest::addColumn<QList<int>>("stopped");      // the lines stopped (中止)
    QTest::addColumn<int>("lines");               // of the sale opened; 0: none opens
    QTest::addColumn<QString>("told");            // the order's state then
    // The order has lines of 2 and 3. A line counts as open unless it is delivered in full or
    // stopped. "stopped once delivered" stops a line that is already delivered, so the message
    // still reports everything delivered.
    QTest::newRow("none delivered") << QList<double>{0, 0} << QList<int>{} << 2 << QString();
    QTest::newRow("one line delivered") << QList<double>{2, 0} << QList<int>{} << 1 << QString();
    QTest::newRow("all delivered") << QList<double>{2, 3} << QList<int>{} << 0 << u"都已发货"_s;
    QTest::newRow("one stopped") << QList<double>{0, 0} << QList<int>{0} << 1 << QString();
    QTest::newRow("the rest stopped")
        << QList<double>{2, 0} << QList<int>{1} << 0 << u"都已发货或中止"_s;
    QTest::newRow("all stopped") << QList<double>{0, 0} << QList<int>{0, 1} << 0 << u"都已中止"_s;
    QTest::newRow("stopped once delivered")
        << QList<double>{2, 3} << QList<int>{0} << 0 << u"都已发货"_s;
}

// 生成发货 of a checked order opens a sale of what is still open; an order delivered in full
// or stopped opens no empty sale: the clerk is told which.
void TestSalesWindows::saleProposesWhatIsOpen()
{
    QFETCH(QList<double>, delivered);
    QFETCH(QList<int>, stopped);
    QFETCH(int, lines);
    QFETCH(QString, told);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *order = newBill<TOrderBillFrm>({{1, 2, 10}, {2, 3, 5}});
    order->SaveAction1Execute();
    const QList<ROrderdl> ordered = order->Lines().AsDatas();
    // Each delivered quantity becomes a sale (codes 7 and 8) against the matching order line.
    for (int i = 0; i < 2; ++i)
        if (delivered.at(i) > 0)
            addSale(t.db(), 7 + i, 1, {2024, 3, 6}, ordered.at(i).dlId, delivered.at(i), 1);
    // A row in slordercom marks an order line as stopped.
    for (const int i : stopped)
        t.db().ExecSQL(u"insert into slordercom(OrdlId) values (%1)"_s.arg(ordered.at(i).dlId));
    trigger(order, "CheckAction1");
    QCOMPARE(order->BillState(), int(bsChecked));
    child<QPushButton>(order, u"btnSale1"_s)->click();
    auto *sale = topLevel<TSaleBillFrm>();
    // When nothing is open no sale window appears, and the clerk is told, in the message built
    // from the order's code and the state text.
    if (lines == 0) {
        QVERIFY(!sale);
        QCOMPARE(messages.last(),
                 u"\r\n订单%1的明细%2,不再生成.\t"_s.arg(order->HeldBill().Code, told));
        return;
    }
    QVERIFY(sale);
    QCOMPARE(sale->Lines().RecordCount(), lines);
    // Opening a sale of the open lines shows no message.
    QCOMPARE(messages.count(), 0);
}

void TestSalesWindows::warePickerFilters_data()
{
    QTest::addColumn<QString>("text"); // found in any text column
    QTest::addColumn<QString>("cata"); // empty: no category chosen
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("nothing typed")
        << QString() << QString() << QStringList{u"W1"_s, u"W2"_s, u"W3"_s};
    QTest::newRow("look-up id, any case") << u"d"_s << QString() << QStringList{u"W1"_s, u"W2"_s};
    QTest::newRow("code") << u"w3"_s << QString() << QStringList{u"W3"_s};
    QTest::newRow("name inside") << u"容"_s << QString() << QStringList{u"W2"_s};
    QTest::newRow("part number") << u"10u"_s << QString() << QStringList{u"W2"_s};
    QTest::newRow("barcode") << u"69"_s << QString() << QStringList{u"W3"_s};
    QTest::newRow("category") << QString() << u"02."_s << QStringList{u"W3"_s};
    QTest::newRow("category and text") << u"电"_s << u"02."_s << QStringList{};
    QTest::newRow("without category") << QString() << u"sys-nulled"_s << QStringList{};
}

void TestSalesWindows::warePickerFilters()
{
    QFETCH(QString, text);
    QFETCH(QString, cata);
    QFETCH(QStringList, codes);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // Ware 3's barcode is set so that the text "69" matches only it.
    t.db().ExecSQL(u"update ware set Barcode='6901' where Id=3"_s);
    // Category codes as the tree writes them, a dot after each level.
    t.db().ExecSQL(u"update wareclass set Code=Code || '.'"_s);
    TWarePickerFrm picker(nullptr);
    // Sets the picker's filter button and verifies the result; the filtering below runs with it.
    QVERIFY(picker.btnFilter1());
    picker.edtValue1()->setText(text);
    if (!cata.isEmpty()) {
        QTreeWidgetItem *node = nullptr;
        // Every node of the category tree is made current in turn to read its record. The one
        // whose code equals the row's category is then selected. A row naming a code absent from
        // the tree fails at the QVERIFY.
        for (QTreeWidgetItemIterator it(picker.TreeView1()); *it; ++it) {
            RWareCata c;
            picker.TreeView1()->setCurrentItem(*it);
            picker.TreeView1()->GetRecord(c);
            if (c.Code == cata)
                node = *it;
        }
        QVERIFY(node);
        picker.TreeView1()->setCurrentItem(node);
    }
    QStringList shown;
    TWareList &wares = picker.Wares();
    // The codes of every ware the picker still lists, sorted, so the comparison ignores the list's
    // order.
    for (wares.First(); !wares.Eof(); wares.Next())
        shown << wares.CodeFld()->AsString();
    shown.sort();
    QCOMPARE(shown, codes);
}

void TestSalesWindows::warePickerAddsLines()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // Rule 0 prices a picked ware from its sale price, which is 7.5 for ware 2.
    OrderPriceRule = 0;
    t.db().ExecSQL(u"update ware set SalePrice1=7.5 where Id=2"_s);
    auto *frm = newBill<TOrderBillFrm>({});
    frm->show(); // the picker is a pane of its window
    trigger(frm, "DetailsAddAction1");
    TWarePickerFrm *picker = frm->WarePicker();
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(picker->window(), static_cast<QWidget *>(frm)); // a pane of the bill
    picker->edtValue1()->setText(u"电容"_s);
    // Two picks of the one row: the picker stays for further picks.
    child<QPushButton>(picker, u"Button1"_s)->click();
    // Return in the list picks the current row again, giving the second identical line.
    QTest::keyClick(picker->DBGrid1(), Qt::Key_Return);
    QVERIFY(picker->isVisible());
    QCOMPARE(frm->Lines().RecordCount(), 2);
    // The first line carries ware 2's code, part number and sale price.
    const ROrderdl l = frm->Lines().AsDatas().at(0);
    QCOMPARE(l.WareCode, u"W2"_s);
    QCOMPARE(l.WarePartNo, u"10uF"_s);
    QCOMPARE(l.Price.toDouble(), 7.5);
    // A character typed in the list starts a new search with it.
    QTest::keyClick(picker->DBGrid1(), 'x');
    QCOMPARE(picker->edtValue1()->text(), u"x"_s);
    // "x" matches no ware, so Return then adds nothing.
    QVERIFY(picker->Wares().IsEmpty());
    QTest::keyClick(picker->DBGrid1(), Qt::Key_Return);
    QCOMPARE(frm->Lines().RecordCount(), 2);
    // The same picker again; nothing is added to a checked order.
    frm->SaveAction1Execute();
    trigger(frm, "CheckAction1");
    QCOMPARE(frm->BillState(), int(bsChecked));
    trigger(frm, "DetailsAddAction1");
    // Asking for the picker again returns the same pane instance. Since the order is checked, its
    // pick adds no line.
    QCOMPARE(frm->WarePicker(), picker);
    picker->edtValue1()->clear();
    child<QPushButton>(picker, u"Button1"_s)->click();
    QCOMPARE(frm->Lines().RecordCount(), 2);
}

void TestSalesWindows::warePickerKeepsChoices()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    {
        TWarePickerFrm picker(nullptr);
        // The category tree is hidden by default; CheckBox3 shows it.
        QVERIFY(!picker.TreeView1()->isVisibleTo(&picker));
        child<QCheckBox>(&picker, u"CheckBox3"_s)->click();
        QVERIFY(picker.TreeView1()->isVisibleTo(&picker));
    }
    TKeyValue2 &kv = AppKeyValue2();
    // The choice is written to the application settings when the first picker closes, and a new
    // picker reads it back.
    QVERIFY(kv.GetBool(SettingsKey::CategoryTreeShown));
    TWarePickerFrm again(nullptr);
    QVERIFY(again.TreeView1()->isVisibleTo(&again));
    // Without a taker a pick closes the picker.
    again.ShowPicker();
    child<QPushButton>(&again, u"Button1"_s)->click();
    QVERIFY(!again.isVisible());
    // A pick with no bill taking the wares closes the picker with mrOk.
    QCOMPARE(again.ModalResult(), int(TModalWindow::mrOk));
}

void TestSalesWindows::finderCriteria_data()
{
    QTest::addColumn<bool>("order");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("ids");
    const QList<int> all{1, 2, 3};
    for (bool order : {false, true}) {
        const QString k = order ? u"order: "_s : u"quotation: "_s;
        // Starts a row whose name carries the kind's prefix and whose first column is the kind.
        // Every row in this loop exists once for quotations and once for orders.
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(k + QLatin1String(name))) << order;
        };
        row("nothing") << QString() << QString() << all;
        // The dates are 3-05, 3-06 and 3-07, so "from 3-06" keeps 2 and 3, and "to 3-05" keeps
        // only 1.
        row("from date") << u"dtpBeginDate1"_s << u"2024-03-06"_s << QList<int>{2, 3};
        row("to date") << u"dtpEndDate1"_s << u"2024-03-05"_s << QList<int>{1};
        row("client") << u"edtClient1"_s << u"2"_s << QList<int>{2};
        row("department") << u"lkpDept1"_s << u"销售部"_s << all;
        // "o'b" finds O'Brien despite the case and the apostrophe; "%" matches all three
        // documents.
        row("own number with a quote, other case")
            << (order ? u"edtUserCode1"_s : u"edtBillCode1"_s) << u"o'b"_s << QList<int>{2};
        row("own number wild card")
            << (order ? u"edtUserCode1"_s : u"edtBillCode1"_s) << u"%"_s << all;
        row("ware code") << u"edtWareCode1"_s << u"w3"_s << QList<int>{2};
        row("look-up id") << u"edtWareLookId1"_s << u"dr"_s << QList<int>{1};
        // Ware 1 (电阻) is on documents 1 and 3.
        row("ware name") << u"edtWareName1"_s << u"电阻"_s << QList<int>{1, 3};
    }
    QTest::newRow("quotation: number") << false << u"edtCode1"_s << u"0002"_s << QList<int>{2};
    QTest::newRow("order: salesman")
        << true << u"lkpSaleman1"_s << u"李四"_s << QList<int>{1, 2, 3};
    // Only document 1 holds ware 2.
    QTest::newRow("order: ware") << true << u"edtWare1"_s << u"2"_s << QList<int>{1};
    QTest::newRow("order: category") << true << u"edtWareCata1"_s << u"02"_s << QList<int>{2};
    // Only document 1's limit (4-01) falls on or before 4-15. Document 3's is 5-01, and document 2
    // has none.
    QTest::newRow("order: limit") << true << u"dtpTimeLimit1"_s << u"2024-04-15"_s << QList<int>{1};
    // Document 2's type was cleared by saveThree, so the type criterion keeps 1 and 3.
    QTest::newRow("order: type") << true << u"lkpType1"_s << u"普通订单"_s << QList<int>{1, 3};
}

void TestSalesWindows::finderCriteria()
{
    QFETCH(bool, order);
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QList<int>, ids);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    saveThree(t.db(), order);
    // Both finders are used through the base class, so the criteria helpers work on either.
    std::unique_ptr<TBillFinderFrm> f;
    if (order)
        f = std::make_unique<TOrderFinderFrm>();
    else
        f = std::make_unique<TQuotationFinderFrm>();
    // Nothing is listed before the first query.
    QVERIFY(listIds(f->List()).isEmpty());
    if (!control.isEmpty())
        setCriterion(f.get(), control, value);
    f->btnFind1Click();
    QCOMPARE(listIds(f->List()), ids);
    // 重置 empties the criteria; the rows stay until the next query.
    f->btnReset1Click();
    QCOMPARE(listIds(f->List()), ids);
    f->btnFind1Click();
    // After the reset, the next query has no criteria and lists all three documents.
    QCOMPARE(listIds(f->List()), (QList<int>{1, 2, 3}));
    QCOMPARE(messages.count(), 0);
}

void TestSalesWindows::finderDrivesPriorNext_data()
{
    QTest::addColumn<bool>("order");
    QTest::newRow("quotation") << false;
    QTest::newRow("order") << true;
}

void TestSalesWindows::finderDrivesPriorNext()
{
    QFETCH(bool, order);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    saveThree(t.db(), order);
    // Document 2 moves to client 1, so documents 1 to 3 all belong to client 1.
    t.db().ExecSQL(
        u"update %1 set ClientId=1 where Id=2"_s.arg(order ? u"slorderfrm"_s : u"slquotfrm"_s));
    savedQuot({1}, 2); // 4: another client
    // Orders get their own fourth document, for client 2, which the finder's client criterion
    // leaves out.
    if (order)
        savedOrder({1}, 2);
    const int kind = order ? BillKindOrder : BillKindQuot;
    // Opens document 1 through the registered opener, which shows a window of the kind.
    Tmall::OpenBill(kind, nullptr, 1);
    TBillFrm *frm =
        order ? static_cast<TBillFrm *>(topLevel<TOrderBillFrm>()) : topLevel<TQuotationBillFrm>();
    QVERIFY(frm);
    const auto held = [&] {
        return order ? static_cast<TOrderBillFrm *>(frm)->HeldBill().Id
                     : static_cast<TQuotationBillFrm *>(frm)->HeldBill().Id;
    };
    // Before any query the store's order.
    trigger(frm, "NextAction1");
    QCOMPARE(held(), 2);
    {
        // Runs when the modal finder appears. It filters to client 1, finds, moves to the second
        // row (document 2) and confirms, so the window shows document 2.
        zdtest::WhenModal<TBillFinderFrm> finder([](TBillFinderFrm *f) {
            setCriterion(f, u"edtClient1"_s, u"1"_s);
            f->btnFind1Click();
            f->List()->Next();
            f->btnOk1Click();
        });
        trigger(frm, "FindAction1");
        QVERIFY(finder.seen());
    }
    QCOMPARE(held(), 2);
    QList<int> walk;
    for (const char *a :
         {"NextAction1", "NextAction1", "PriorAction1", "PriorAction1", "PriorAction1"}) {
        trigger(frm, a);
        walk << held();
    }
    // Once a finder query has run, Prior and Next walk its rows 1 to 3 and stop at either end.
    // Document 4, of client 2, is never reached.
    QCOMPARE(walk, (QList<int>{3, 3, 2, 1, 1}));
    // The finder comes back with its criteria and rows.
    QList<int> again;
    QString client;
    {
        // The second finder only records its rows and client text and is left without confirming.
        zdtest::WhenModal<TBillFinderFrm> finder([&](TBillFinderFrm *f) {
            again = listIds(f->List());
            client = f->findChild<TEdit *>(u"edtClient1"_s)->text();
        });
        trigger(frm, "FindAction1");
        QVERIFY(finder.seen());
    }
    QCOMPARE(again, (QList<int>{1, 2, 3}));
    QVERIFY(!client.isEmpty());
    QCOMPARE(messages.count(), 0);
}

// A double click on a cell of a picker column runs its picker, as the "..." does; other
// cells pick nothing.
void TestSalesWindows::doubleClickPicks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("picks");
    for (const char *w : {"quotation", "order", "sale"}) {
        QTest::addRow("%s price", w) << QString::fromLatin1(w) << u"Price"_s << true;
        QTest::addRow("%s code", w) << QString::fromLatin1(w) << u"WareCode"_s << false;
    }
}

void TestSalesWindows::doubleClickPicks()
{
    QFETCH(QString, window);
    QFETCH(QString, column);
    QFETCH(bool, picks);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    const QList<std::tuple<int, double, double>> lines{{1, 2, 10}};
    TBillFrm *frm = newBillOf(window, lines);
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm));
    int shown = 0;
    // The hook counts each price picker shown and closes it with Cancel, so no modal dialog blocks
    // the test.
    TSlPricePickFrm::ShownHook() = [&](TSlPricePickFrm *dlg) {
        ++shown;
        dlg->CloseWith(TModalWindow::mrCancel);
    };
    TzdBillGrid *grid = frm->Grid();
    // The grid's column index is mapped to the model's logical column before asking for the cell.
    const int logical = grid->Column(grid->FindColumn(column)).logical;
    const QModelIndex cell = grid->model()->index(0, logical);
    grid->scrollTo(cell);
    const QRect r = grid->visualRect(cell);
    // Left in the cell, away from the "..." button.
    const QPoint at(r.left() + 4, r.center().y());
    // A first click makes the cell current; the double click then acts on it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    // The hook is cleared before comparing, so it does not outlive this row's captured counter.
    TSlPricePickFrm::ShownHook() = {};
    QCOMPARE(shown, picks ? 1 : 0);
}

// After a unit is picked from the line's "..." the digits typed next are the line's
// quantity.
void TestSalesWindows::unitPickThenQuantity_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::newRow("quotation") << u"quotation"_s << u"slquotfrmdl"_s;
    QTest::newRow("order") << u"order"_s << u"slorderfrmdl"_s;
    QTest::newRow("sale") << u"sale"_s << u"saledl"_s;
}

void TestSalesWindows::unitPickThenQuantity()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // Unit 1 (箱) has rate 12; the stored line must take that rate from the pick.
    t.db().ExecSQL(u"insert into unit(Id, Name, Rate) values (1, '箱', 12)"_s);
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = newBillOf(window, {{1, 2, 10}});
    frm->resize(600, 400); // the quantity lies beyond the ware's columns
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
    // Runs when the unit picker opens modally and confirms its current row.
    zdtest::WhenModal<TPickerFrm> pick([](TPickerFrm *p) { p->OkClick(); });
    TzdBillGrid *grid = frm->Grid();
    const int unit = grid->Column(grid->FindColumn(u"UnitName"_s)).logical;
    // Presses the "..." of the first line's unit cell, which opens the unit picker.
    grid->ClickEditButton(grid->model()->index(0, unit));
    QVERIFY(pick.seen());
    // The picker closed, the bill is in front again (also where the picker's activation
    // came only after the pick).
    QTRY_VERIFY_WITH_TIMEOUT(zdtest::entryReady(grid), 60000);
    QVERIFY(zdtest::currentCellShown(grid, u"Qty"_s));
    // The digits go to whatever has focus, which must be the quantity editor for the stored Qty to
    // be 5.
    QTest::keyClicks(QApplication::focusWidget(), u"5"_s);
    trigger(frm, "SaveAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select Qty from %1"_s.arg(table)), 5);
    QCOMPARE(count(t.db(), u"select UnitRate from %1"_s.arg(table)), 12);
}

// QTEST_MAIN creates the QApplication and runs every slot of the test object.
QTEST_MAIN(TestSalesWindows)
#include "test_saleswindows.moc"
