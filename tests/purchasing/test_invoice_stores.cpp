// The purchase invoice's store and list on both engines: lines read from the receipt lines
// they name, return lines signed, the refusal of a receipt line another invoice holds, and
// the list's criteria.

#include "core/Variants.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/InvBill2.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace purtest;

namespace {

void loginInvoicing(const QString &login)
{
    loginAs(login);
    // Set after loginAs, which writes its own rights list; called in the other order, the
    // invoicing rights would be overwritten.
    CurrentOperator().Rights = u",1017,1066,"_s;
}

// An unsaved invoice of supplier 1 naming the receipt lines.
RInv invoice(const QList<int> &receiptLines, const QString &invNo = u"N-1"_s)
{
    // Lines carry only BuydlId; the store fills in ware, quantity, price and fund from those
    // receipt lines when the invoice loads. Billman is the current login, so the maker checks in
    // checkStepsAndRefusals see the operator who saved it.
    RInv v;
    v.InvCode = u"C-1"_s;
    v.InvNo = invNo;
    v.InvDate = QDate(2024, 3, 10);
    v.SupplierId = 1;
    v.HandmanId = 1;
    v.TotalFund = 0.0;
    v.Billman = CurrentOperator().LoginId;
    for (int id : receiptLines) {
        RInvdl l;
        l.BuydlId = id;
        v.Lines << l;
    }
    return v;
}

// Takes the record by value and returns it as Save filled it in (Id, Code, line ids); a refused
// save ends the whole run through qFatal rather than failing one test.
RInv saved(RInv v, TDatabase *db = nullptr)
{
    QString msg;
    if (!TbuInvBill2::Save(v, msg, {}, nullptr, db))
        qFatal("invoice fixture: %s", qPrintable(msg));
    return v;
}

// The receipt lines the invoice picker offers for supplier 1.
QList<int> pickable()
{
    // Supplier 1 and InvType 1 are posted into the criteria before Execute. The ids are then
    // sorted so the comparisons do not depend on the order of the query's rows.
    TBuyDetails d;
    d.Where().SupplierIdFld()->SetAsInteger(1);
    d.Where().InvTypeFld()->SetAsInteger(1);
    d.Where().Post();
    d.Execute();
    QList<int> ids;
    for (d.First(); !d.Eof(); d.Next())
        ids << d.FieldByName(u"dlId"_s)->AsInteger();
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class TestInvoiceStores : public QObject
{
    Q_OBJECT

private slots:
    // Global data: each test function runs once for each engine row.
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Runs before every test, so checkStepsAndRefusals switching to bob does not carry over to the
    // next test.
    void init() { loginInvoicing(u"amy"_s); }

    void savesAndLoadsReceiptLines();
    void returnLineKeepsItsTotal();
    void receiptLineOfAnotherInvoice_data();
    void receiptLineOfAnotherInvoice();
    void deleteFreesReceiptLines();
    void checkStepsAndRefusals();
    void list_data();
    void list();
};

void TestInvoiceStores::savesAndLoadsReceiptLines()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    t.db().ExecSQL(u"insert into buorderfrm(Id, Code, SupplierId) values (4, 'OD24030001', 1)"_s);
    t.db().ExecSQL(u"insert into buorderfrmdl(dlId, MastId, WareId, Qty) values (40, 4, 1, 2)"_s);
    RBuy r = receipt({1, 2});
    r.Lines[0].OrdlId = 40;
    r.Lines[1].WareColor = u"红"_s;
    QString msg;
    QVERIFY(TBuyBill2::Save(r, msg));
    RInv v = invoice({r.Lines.at(0).dlId, r.Lines.at(1).dlId});
    v.TotalFund = 98.5; // the store derives it from the receipt lines
    v.Note = u"三月"_s;
    v.Lines[1].dlNote = u"另开"_s;
    QVERIFY(TbuInvBill2::Save(v, msg));
    QCOMPARE(v.Id, 1);
    // The first invoice saved takes sequence 0001 after IV and the current year and month.
    QCOMPARE(v.Code, u"IV"_s + QDate::currentDate().toString(u"yyMM"_s) + u"0001"_s);
    QCOMPARE(v.Lines.at(1).dlId, 2);

    // The receipt line changes after the invoice was saved.
    t.db().ExecSQL(
        u"update buydl set Qty=7, Price=3, Fund=21 where dlId=%1"_s.arg(r.Lines.at(0).dlId));
    RInv back;
    back.Id = v.Id;
    QVERIFY(TbuInvBill2::Load(back));
    QCOMPARE(back.InvCode, u"C-1"_s);
    QCOMPARE(back.InvNo, u"N-1"_s);
    QCOMPARE(back.InvDate, QVariant(QDate(2024, 3, 10)));
    QCOMPARE(back.SupplierName, u"甲供"_s);
    QCOMPARE(back.HandmanName, u"张三"_s);
    QCOMPARE(back.TotalFund.toDouble(), 60.0);
    QCOMPARE(back.Note, u"三月"_s);
    QCOMPARE(back.Lines.size(), 2);
    const RInvdl &a = back.Lines.at(0);
    QCOMPARE(a.BuydlId, r.Lines.at(0).dlId);
    QCOMPARE(a.WareId, 1);
    QCOMPARE(a.WareS01, u"W1"_s);
    QCOMPARE(a.WareS12, u"个"_s);
    // 7, 3 and 21 come from the updated buydl row, so line figures are read from the receipt line
    // at load time, not kept with the invoice.
    QCOMPARE(a.Qty.toDouble(), 7.0);
    QCOMPARE(a.Price.toDouble(), 3.0);
    QCOMPARE(a.Fund.toDouble(), 21.0);
    QCOMPARE(a.OrderCode, u"OD24030001"_s);
    QVERIFY(VarIsClear(a.Tax));
    QCOMPARE(back.Lines.at(1).WareColor, u"红"_s);
    QCOMPARE(back.Lines.at(1).dlNote, u"另开"_s);
    QVERIFY(back.Lines.at(1).OrderCode.isEmpty());

    // A line whose receipt line is gone still loads, with nothing of it.
    t.db().ExecSQL(u"delete from buydl where dlId=%1"_s.arg(r.Lines.at(1).dlId));
    QVERIFY(TbuInvBill2::Load(back));
    QCOMPARE(back.Lines.size(), 2);
    // With its receipt line gone, the line loads with ware 0, an empty code and a null quantity.
    // Only the invoice's own note survives.
    QCOMPARE(back.Lines.at(1).WareId, 0);
    QVERIFY(back.Lines.at(1).WareS01.isEmpty());
    QVERIFY(VarIsNull(back.Lines.at(1).Qty));
    QCOMPARE(back.Lines.at(1).dlNote, u"另开"_s);
}

void TestInvoiceStores::returnLineKeepsItsTotal()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // The return's lines are ware 2 at 2 x 10 and ware 3 at 4 x 10. Its second line, 40, is picked
    // and loads as -4 and -40.
    const RBuy in = savedReceipt({1});         // 2 x 10
    const RBuy back = savedReceipt({2, 3}, 2); // a return: 2 x 10 and 4 x 10
    RInv v = invoice({in.Lines.at(0).dlId, back.Lines.at(1).dlId});
    v.TotalFund = 20.0 - 40.0; // as picked
    v = saved(v);
    RInv loaded;
    loaded.Id = v.Id;
    QVERIFY(TbuInvBill2::Load(loaded));
    QCOMPARE(loaded.Lines.at(0).Qty.toDouble(), 2.0);
    QCOMPARE(loaded.Lines.at(1).Qty.toDouble(), -4.0);
    QCOMPARE(loaded.Lines.at(1).Fund.toDouble(), -40.0);
    double total = 0;
    for (const RInvdl &l : loaded.Lines)
        total += l.Fund.toDouble();
    // 20 + (-40) = -20, the total as picked.
    QCOMPARE(total, v.TotalFund.toDouble());
}

void TestInvoiceStores::receiptLineOfAnotherInvoice_data()
{
    QTest::addColumn<QString>("first"); // what happens to the first invoice before the save
    QTest::addColumn<QString>("told");
    // %1 is replaced at the comparison by the holding invoice's Code.
    QTest::newRow("held by another") << u"kept"_s << u"明细第 2 行的收货记录已被发票单%1引用."_s;
    QTest::newRow("held by a checked one")
        << u"checked"_s << u"明细第 2 行的收货记录已被发票单%1引用."_s;
    QTest::newRow("the other deleted") << u"deleted"_s << QString();
    QTest::newRow("the other dropped the line") << u"line dropped"_s << QString();
}

void TestInvoiceStores::receiptLineOfAnotherInvoice()
{
    QFETCH(QString, first);
    QFETCH(QString, told);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const RBuy r = savedReceipt({1, 2, 3});
    const int a = r.Lines.at(0).dlId, b = r.Lines.at(1).dlId, c = r.Lines.at(2).dlId;
    // Two windows picked line b; the one on the second connection saved first.
    auto second = t.secondConnection();
    // Theirs holds b and c on the second connection before mine, which also holds b, is saved on
    // the default one.
    RInv theirs = saved(invoice({b, c}, u"N-1"_s), second.get());
    QString msg;
    if (first == u"checked"_s) {
        QVERIFY(TbuInvBill2::ToggleCheck(theirs, second.get()));
    } else if (first == u"deleted"_s) {
        QVERIFY(TbuInvBill2::Delete(theirs, msg, second.get()));
    } else if (first == u"line dropped"_s) {
        // Drops b, theirs' first line, so b is free again while theirs still exists.
        theirs.Lines.removeFirst();
        QVERIFY(TbuInvBill2::Save(theirs, msg, {}, nullptr, second.get()));
    }
    RInv mine = invoice({a, b}, u"N-2"_s);
    const bool ok = TbuInvBill2::Save(mine, msg);
    QCOMPARE(msg, told.isEmpty() ? QString() : told.arg(theirs.Code));
    QCOMPARE(ok, told.isEmpty());
    QCOMPARE(count(t.db(), u"select count(*) from buinvfrm where InvNo='N-2'"_s), ok ? 1 : 0);
    // b is held exactly once either way: by theirs when mine is refused, by mine when theirs no
    // longer holds it.
    QCOMPARE(count(t.db(), u"select count(*) from buinvfrmdl where BuydlId=%1"_s.arg(b)), 1);
    if (!ok) {
        // A refused save writes none of mine's lines, not even line a, which no one else held.
        QCOMPARE(count(t.db(), u"select count(*) from buinvfrmdl where BuydlId=%1"_s.arg(a)), 0);
        // The refused record is as it came: saved again without the taken line, it is new.
        QCOMPARE(mine.Id, 0);
        QVERIFY(mine.Code.isEmpty());
        for (const RInvdl &l : mine.Lines)
            QCOMPARE(l.dlId, 0);
        // Drops b and keeps a, so the second save has nothing held by another invoice.
        mine.Lines.removeLast();
        QVERIFY2(TbuInvBill2::Save(mine, msg), qPrintable(msg));
        QCOMPARE(count(t.db(), u"select count(*) from buinvfrmdl where MastId=%1"_s.arg(mine.Id)),
                 1);
    }
    // Saving an invoice again does not find its own lines.
    if (ok)
        QVERIFY(TbuInvBill2::Save(mine, msg));
}

void TestInvoiceStores::deleteFreesReceiptLines()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const RBuy r = savedReceipt({1, 2});
    const int a = r.Lines.at(0).dlId, b = r.Lines.at(1).dlId;
    QCOMPARE(pickable(), (QList<int>{a, b}));
    RInv v = saved(invoice({a}));
    QCOMPARE(pickable(), QList<int>{b});
    // Checking does not free it.
    QVERIFY(TbuInvBill2::ToggleCheck(v));
    QCOMPARE(pickable(), QList<int>{b});
    QVERIFY(TbuInvBill2::ToggleCheck(v));
    QString msg;
    QVERIFY(TbuInvBill2::Delete(v, msg));
    QCOMPARE(pickable(), (QList<int>{a, b}));
    QCOMPARE(count(t.db(), u"select count(*) from buinvfrmdl"_s), 0);
    // The receipt line keeps its quantity of 2 (2.0 x 1 for the first ware): deleting the invoice
    // frees the line without changing it.
    QCOMPARE(count(t.db(), u"select Qty from buydl where dlId=%1"_s.arg(a)), 2);
}

void TestInvoiceStores::checkStepsAndRefusals()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    const RBuy r = savedReceipt({1, 2, 3});
    int last = -1;
    // An empty invoice table gives no last id.
    QVERIFY(!TbuInvBill2::LastId(last));
    RInv a = saved(invoice({r.Lines.at(0).dlId}));
    saved(invoice({r.Lines.at(1).dlId}));
    RInv c = saved(invoice({r.Lines.at(2).dlId}));
    QVERIFY(TbuInvBill2::LastId(last));
    QCOMPARE(last, 3);
    // The next and prior ids follow Id order, 1, 2, 3, from either end.
    QCOMPARE(TbuInvBill2::NextId(a), 2);
    QCOMPARE(TbuInvBill2::PriorId(c), 2);

    QVERIFY(TbuInvBill2::ToggleCheck(a));
    QCOMPARE(a.Checkman, u"amy"_s);
    a.Note = u"晚了"_s;
    QString msg;
    // The change is refused once amy has checked the invoice, even though amy made it.
    QVERIFY(!TbuInvBill2::Save(a, msg));
    QVERIFY2(msg.startsWith(u"单据已经被用户amy在"_s), qPrintable(msg));
    QVERIFY(!TbuInvBill2::Delete(a, msg));
    QCOMPARE(msg, DocMsg::CheckedNoDelete.arg(u"amy"_s));

    loginInvoicing(u"bob"_s);
    // bob is not the checker, so unchecking is refused and reported through the message box.
    QVERIFY(!TbuInvBill2::ToggleCheck(a));
    QVERIFY(messages.last().contains(DocMsg::NotChecker));
    c.Note = u"别人的"_s;
    // c was made by amy, so bob can neither change nor delete it.
    QVERIFY(!TbuInvBill2::Save(c, msg));
    QCOMPARE(msg, DocMsg::NotMakerUpdate.arg(u"bob"_s, u"amy"_s));
    QVERIFY(!TbuInvBill2::Delete(c, msg));
    QCOMPARE(msg, DocMsg::NotMakerDelete.arg(u"bob"_s, u"amy"_s));
    // Neither refused note reached the store, and all three lines remain.
    QCOMPARE(count(t.db(), u"select count(*) from buinvfrm where Note is not null"_s), 0);
    QCOMPARE(count(t.db(), u"select count(*) from buinvfrmdl"_s), 3);
}

void TestInvoiceStores::list_data()
{
    QTest::addColumn<QVariant>("begin");
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<int>("supplier");
    QTest::addColumn<QString>("invNo");
    QTest::addColumn<QVariant>("checks");
    QTest::addColumn<QList<int>>("ids");
    // An invalid QVariant leaves that criterion unset.
    const QVariant none;
    // Invoices 1 (03-01, supplier 1, checked), 2 (03-10, supplier 2) and 3 (03-20, "5%").
    QTest::newRow("all") << none << none << 0 << QString() << none << QList<int>{1, 2, 3};
    QTest::newRow("end only, the day included")
        << none << QVariant(QDate(2024, 3, 10)) << 0 << QString() << none << QList<int>{1, 2};
    QTest::newRow("begin only, the day included")
        << QVariant(QDate(2024, 3, 10)) << none << 0 << QString() << none << QList<int>{2, 3};
    QTest::newRow("supplier") << none << none << 2 << QString() << none << QList<int>{2};
    QTest::newRow("unchecked, in Id order")
        << none << none << 0 << QString() << QVariant(false) << QList<int>{2, 3};
    QTest::newRow("checked") << none << none << 0 << QString() << QVariant(true) << QList<int>{1};
    QTest::newRow("number part") << none << none << 0 << u"N-"_s << none << QList<int>{1, 2};
    QTest::newRow("percent is a character")
        << none << none << 0 << u"5%"_s << none << QList<int>{3};
}

void TestInvoiceStores::list()
{
    QFETCH(QVariant, begin);
    QFETCH(QVariant, end);
    QFETCH(int, supplier);
    QFETCH(QString, invNo);
    QFETCH(QVariant, checks);
    QFETCH(QList<int>, ids);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const RBuy r = savedReceipt({1, 2, 3});
    RInv a = invoice({r.Lines.at(0).dlId}, u"N-1"_s);
    a.InvDate = QDate(2024, 3, 1);
    a = saved(a);
    QVERIFY(TbuInvBill2::ToggleCheck(a));
    // 乙供's invoice of 乙供's receipt.
    RBuy r2 = receipt({2});
    r2.SupplierId = 2;
    QString msg;
    QVERIFY2(TBuyBill2::Save(r2, msg), qPrintable(msg));
    RInv b = invoice({r2.Lines.at(0).dlId}, u"N-2"_s);
    b.SupplierId = 2;
    // A handman other than 1, so a Handman criterion of 1 below would drop invoice 2 if the list
    // used it.
    b.HandmanId = -1;
    saved(b);
    // Dated 03-20 so that the date rows can tell it from invoice 2, which keeps the fixture's
    // 03-10. Both date bounds include their own day.
    RInv c = invoice({r.Lines.at(2).dlId}, u"X5%"_s);
    c.InvDate = QDate(2024, 3, 20);
    saved(c);

    RInvWhere w;
    w.BeginDate = begin;
    w.EndDate = end;
    w.Supplier.Id = supplier;
    w.InvNo = invNo;
    w.Checks = checks;
    w.Handman.Id = 1; // not a criterion
    TbuInvSet list;
    list.Query(w);
    QList<int> got;
    for (list.First(); !list.Eof(); list.Next())
        got << list.FieldByName(u"Id"_s)->AsInteger();
    QCOMPARE(got, ids);
    list.First();
    // The name is read from the supplier record: 乙供 when invoice 2 is the only row, otherwise
    // invoice 1's 甲供.
    QCOMPARE(list.FieldByName(u"SupplierName"_s)->AsString(),
             ids.first() == 2 ? u"乙供"_s : u"甲供"_s);
}

QTEST_MAIN(TestInvoiceStores)
#include "test_invoice_stores.moc"
