// The receipt and quality-check stores on both engines: save, load, step, check, uncheck
// and delete, with the refusals a second program causes.

#include "core/Errors.h"
#include "core/Variants.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace purtest;

class TestPurchaseStores : public QObject
{
    Q_OBJECT

private slots:
    // Every test runs once per engine row, and each starts logged in as the user who makes the
    // receipts.
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { loginAs(u"amy"_s); }

    void receiptSavesAndLoads();
    void resaveKeepsLineIds();
    void lineOfAnotherReceiptIsNotTaken();
    void refusedSave_data();
    void refusedSave();
    void canDelete_data();
    void canDelete();
    void refusedCheck_data();
    void refusedCheck();
    void uncheckClearsTheChecker_data();
    void uncheckClearsTheChecker();
    void stepsAndEmptyTable();
    void checkFromReceipt();
    void checkOutlivesItsReceiptLine();
};

void TestPurchaseStores::receiptSavesAndLoads()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    t.db().ExecSQL(u"insert into buorderfrm(Id, Code, SupplierId) values (4, 'OD24030001', 1)"_s);
    t.db().ExecSQL(u"insert into buorderfrmdl(dlId, MastId, WareId, Qty) values (40, 4, 1, 2)"_s);
    RBuy doc = receipt({1, 2});
    doc.Lines[0].OrdlId = 40;
    doc.Lines[1].WareColor = u"红"_s;
    QString msg;
    // Save fills Id, Code and the line dlIds in place; on a fresh table they start at 1.
    QVERIFY(TBuyBill2::Save(doc, msg));
    QCOMPARE(doc.Id, 1);
    // The code is AR, the current year and month as yyMM, then a four-digit sequence, 0001 for the
    // first receipt.
    QCOMPARE(doc.Code, u"AR"_s + QDate::currentDate().toString(u"yyMM"_s) + u"0001"_s);
    QCOMPARE(doc.Lines.at(1).dlId, 2);

    RBuy back;
    back.Id = 1;
    // Load reads by Id and fills the names of supplier, department, buyer and type from the master
    // rows.
    QVERIFY(TBuyBill2::Load(back));
    QCOMPARE(back.OldCode, u"S-1"_s);
    QCOMPARE(back.BizDate, QVariant(QDate(2024, 3, 5)));
    QCOMPARE(back.SupplierName, u"甲供"_s);
    QCOMPARE(back.DeptName, u"采购部"_s);
    QCOMPARE(back.BuymanName, u"张三"_s);
    QCOMPARE(back.TypeName, u"采购收货"_s);
    QCOMPARE(back.TaxRate, 17);
    QCOMPARE(back.TotalFund.toDouble(), 60.0);
    QCOMPARE(back.Note, u"到货"_s);
    QCOMPARE(back.Lines.size(), 2);
    const RBuydl &l = back.Lines.at(0);
    QCOMPARE(l.WareS01, u"W1"_s);
    QCOMPARE(l.WareS02, u"电阻"_s);
    QCOMPARE(l.WareS04, u"1K"_s);
    QCOMPARE(l.WareS12, u"个"_s);
    QCOMPARE(l.OrdlId, QVariant(40));
    QCOMPARE(l.OrderCode, u"OD24030001"_s);
    // The second line has no order line, so its OrdlId stays null.
    QVERIFY(VarIsNull(back.Lines.at(1).OrdlId));
    QCOMPARE(back.Lines.at(1).WareColor, u"红"_s);
    // Every line shows the receipt's rate, whatever the line column holds.
    QCOMPARE(l.Tax.toInt(), 17);
    // Both lines keep a null Tax column in the table, so the 17 read above comes from the receipt.
    QCOMPARE(count(t.db(), u"select count(*) from buydl where Tax is null"_s), 2);
}

void TestPurchaseStores::resaveKeepsLineIds()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    RBuy doc = savedReceipt({1, 2});
    // A check line names the first receipt line by BuydlId, so that line must survive the resave.
    t.db().ExecSQL(u"insert into buqualifrm(Id, Code) values (1, 'QA1')"_s);
    t.db().ExecSQL(u"insert into buqualifrmdl(dlId, MastId, BuydlId) values (1, 1, %1)"_s.arg(
        doc.Lines.at(0).dlId));
    const int first = doc.Lines.at(0).dlId;
    doc.Lines[0].WareColor = u"蓝"_s;
    // A third line is added and the document saved twice; the second save must neither duplicate
    // it nor renumber the others.
    doc.Lines << buyLine(3, 1.0, 1.0);
    QString msg;
    QVERIFY2(TBuyBill2::Save(doc, msg), qPrintable(msg));
    QVERIFY2(TBuyBill2::Save(doc, msg), qPrintable(msg));
    QCOMPARE(doc.Lines.at(0).dlId, first);
    QCOMPARE(count(t.db(), u"select count(*) from buydl"_s), 3);
    // max(dlId) of 3 shows that resaving spends no new line ids.
    QCOMPARE(count(t.db(), u"select max(dlId) from buydl"_s), 3);
    // The check line still names a stored line.
    RQua check;
    check.Id = 1;
    QVERIFY(TQuaBill2::Load(check));
    // The check reads the colour through the receipt line, so the new value shows the line was
    // updated in place.
    QCOMPARE(check.Lines.at(0).WareColor, u"蓝"_s);
}

void TestPurchaseStores::lineOfAnotherReceiptIsNotTaken()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const RBuy a = savedReceipt({1});
    RBuy b = savedReceipt({2});
    b.Lines[0].dlId = a.Lines.at(0).dlId; // a stale window's line id
    b.OldCode = u"改"_s;
    // Save must refuse the foreign line id with the insert-failed message and keep none of the
    // document's changes.
    QString msg;
    QVERIFY(!TBuyBill2::Save(b, msg));
    QCOMPARE(msg, DocMsg::InsertFailed);
    // count returns the first column of the first row, here the MastId, which must still be a's
    // Id.
    QCOMPARE(count(t.db(), u"select MastId from buydl where WareId=1"_s), a.Id);
    // The header change made in the same save did not persist either.
    QCOMPARE(count(t.db(), u"select count(*) from buy where OldCode='改'"_s), 0);
}

void TestPurchaseStores::refusedSave_data()
{
    QTest::addColumn<QString>("other");    // what the second program does first
    QTest::addColumn<QString>("expected"); // start of the message
    QTest::newRow("checked") << u"check"_s << u"单据已经被用户bob在"_s;
    QTest::newRow("deleted") << u"delete"_s << DocMsg::BillDeleted;
    QTest::newRow("not maker") << u"none"_s << DocMsg::NotMakerUpdate.arg(u"bob"_s, u"amy"_s);
}

void TestPurchaseStores::refusedSave()
{
    QFETCH(QString, other);
    QFETCH(QString, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    RBuy doc = savedReceipt({1, 2});
    // second is another connection, standing for the second program in the step below.
    auto second = t.secondConnection();
    // Deleting happens under the same login; checking and the not-maker case run as the other
    // user.
    loginAs(other == u"delete"_s ? u"amy"_s : u"bob"_s);
    RBuy theirs = doc;
    QString msg;
    if (other == u"check"_s)
        QVERIFY(TBuyBill2::ToggleCheck(theirs, second.get()));
    else if (other == u"delete"_s)
        QVERIFY(TBuyBill2::Delete(theirs, msg, second.get()));
    // In the none case the other user stays logged in, so the save below comes from someone who
    // did not make the receipt.
    if (other != u"none"_s)
        loginAs(u"amy"_s);
    doc.Note = u"晚了"_s;
    QVERIFY(!TBuyBill2::Save(doc, msg));
    // Only the start of the message is compared; the checked message goes on with details.
    QVERIFY2(msg.startsWith(expected), qPrintable(msg));
    // The refused save wrote nothing.
    QCOMPARE(count(t.db(), u"select count(*) from buy where Note='晚了'"_s), 0);
}

void TestPurchaseStores::canDelete_data()
{
    QTest::addColumn<QStringList>("referrers");
    QTest::addColumn<QString>("expected");
    // One message per referrer, each ending in CR LF: invoices and checks refer to the receipt's
    // lines, payments to the receipt itself.
    const QString inv = u"发票单IV1已经引用本单明细,不允许删除,除非先删除相应的发票记录.\r\n"_s;
    const QString qua = u"质检单QA1已经引用本单明细,不允许删除,除非先删除相应的质检记录.\r\n"_s;
    const QString pay = u"付款单FK1已经引用本单,不允许删除,除非先删除相应的付款记录.\r\n"_s;
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("invoice") << QStringList{u"inv"_s} << inv;
    QTest::newRow("check before invoice") << QStringList{u"inv"_s, u"qua"_s} << qua + inv;
    QTest::newRow("payment by number") << QStringList{u"pay"_s} << pay;
    // Messages come check first, then invoice, then payment, although the rows are inserted
    // invoice, check, payment.
    QTest::newRow("all three") << QStringList{u"pay"_s, u"inv"_s, u"qua"_s} << qua + inv + pay;
    // Each has to go before the receipt can: two of a kind are both named.
    const auto both = [](QString text, const QString &one) {
        return text.replace(one, one + u", "_s + QString(one).replace(u'1', u'2'));
    };
    QTest::newRow("two of each") << QStringList{u"pay"_s, u"inv"_s, u"qua"_s, u"two"_s}
                                 << both(qua, u"QA1"_s) + both(inv, u"IV1"_s) + both(pay, u"FK1"_s);
}

void TestPurchaseStores::canDelete()
{
    QFETCH(QStringList, referrers);
    QFETCH(QString, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    const RBuy doc = savedReceipt({1, 2});
    // Invoice and check point at the second line; the payment points at the receipt by its Code.
    const int line = doc.Lines.at(1).dlId;
    TDatabase &db = t.db();
    if (referrers.contains(u"inv"_s)) {
        db.ExecSQL(u"insert into buinvfrm(Id, Code) values (1, 'IV1')"_s);
        db.ExecSQL(u"insert into buinvfrmdl(dlId, MastId, BuydlId) values (1, 1, %1)"_s.arg(line));
    }
    if (referrers.contains(u"qua"_s)) {
        db.ExecSQL(u"insert into buqualifrm(Id, Code) values (1, 'QA1')"_s);
        db.ExecSQL(
            u"insert into buqualifrmdl(dlId, MastId, BuydlId) values (1, 1, %1)"_s.arg(line));
    }
    if (referrers.contains(u"pay"_s)) {
        db.ExecSQL(u"insert into payment(Id, Code, Sign) values (1, 'FK1', 1)"_s);
        db.ExecSQL(
            u"insert into paymentdl(dlId, MastId, BuyCode) values (1, 1, '%1')"_s.arg(doc.Code));
    }
    if (referrers.contains(u"two"_s)) {
        // A second invoice and check, on the other line, and a second payment.
        const int first = doc.Lines.at(0).dlId;
        db.ExecSQL(u"insert into buinvfrm(Id, Code) values (2, 'IV2')"_s);
        db.ExecSQL(u"insert into buinvfrmdl(dlId, MastId, BuydlId) values (2, 2, %1)"_s.arg(first));
        db.ExecSQL(u"insert into buqualifrm(Id, Code) values (2, 'QA2')"_s);
        db.ExecSQL(
            u"insert into buqualifrmdl(dlId, MastId, BuydlId) values (2, 2, %1)"_s.arg(first));
        db.ExecSQL(u"insert into payment(Id, Code, Sign) values (2, 'FK2', 1)"_s);
        db.ExecSQL(
            u"insert into paymentdl(dlId, MastId, BuyCode) values (2, 2, '%1')"_s.arg(doc.Code));
    }
    QString msg;
    // CanDelete returns true exactly when msg stays empty.
    QCOMPARE(TBuyBill2::CanDelete(doc, msg), expected.isEmpty());
    QCOMPARE(msg, expected);
}

void TestPurchaseStores::refusedCheck_data()
{
    QTest::addColumn<bool>("unchecking");
    QTest::addColumn<QString>("other"); // what the second program did meanwhile
    QTest::addColumn<QString>("told");
    QTest::newRow("check: checked meanwhile") << false << u"check"_s << u"单据已经被用户bob在"_s;
    QTest::newRow("check: deleted") << false << u"delete"_s << DocMsg::BillDeleted;
    QTest::newRow("uncheck: unchecked meanwhile") << true << u"uncheck"_s << DocMsg::NotChecked;
}

void TestPurchaseStores::refusedCheck()
{
    QFETCH(bool, unchecking);
    QFETCH(QString, other);
    QFETCH(QString, told);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // Collects the messages the store shows, so the refusal text can be read with last().
    zdtest::ScriptedMessages messages;
    RBuy doc = savedReceipt({1});
    // For an uncheck the receipt is checked first, so the refused toggle below is an uncheck.
    if (unchecking)
        QVERIFY(TBuyBill2::ToggleCheck(doc));
    auto second = t.secondConnection();
    RBuy theirs = doc;
    QString msg;
    if (other == u"check"_s) {
        loginAs(u"bob"_s);
        // The other user checks it through the second connection.
        QVERIFY(TBuyBill2::ToggleCheck(theirs, second.get()));
    } else if (other == u"delete"_s) {
        QVERIFY(TBuyBill2::Delete(theirs, msg, second.get()));
    } else {
        // The remaining case unchecks the receipt on the second connection before this side tries
        // to.
        QVERIFY(TBuyBill2::ToggleCheck(theirs, second.get()));
    }
    loginAs(u"amy"_s);
    const RBuy before = doc;
    // doc still carries the state from before the other program acted, so its toggle is refused.
    QVERIFY(!TBuyBill2::ToggleCheck(doc));
    QVERIFY2(messages.last().contains(told), qPrintable(messages.last()));
    // A refused toggle leaves the in-memory checker as it was.
    QCOMPARE(doc.Checkman, before.Checkman);
}

void TestPurchaseStores::uncheckClearsTheChecker_data()
{
    // kind 1 picks the receipt and 8 the quality check, each stored in its own table.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("checkmanNull");
    QTest::newRow("receipt") << 1 << false;
    QTest::newRow("quality check") << 8 << true;
}

void TestPurchaseStores::uncheckClearsTheChecker()
{
    QFETCH(int, kind);
    QFETCH(bool, checkmanNull);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    RBuy buy = savedReceipt({1});
    RQua q;
    // The check is made from the receipt and saved, so both documents exist whichever kind is
    // toggled.
    TQuaBill2::MakeFromBuy(buy, q);
    QString msg;
    QVERIFY(TQuaBill2::Save(q, msg));
    const QString table = kind == 1 ? u"buy"_s : u"buqualifrm"_s;
    auto toggle = [&] {
        return kind == 1 ? TBuyBill2::ToggleCheck(buy) : TQuaBill2::ToggleCheck(q);
    };
    QVERIFY(toggle());
    // Checking records the logged-in user and a time.
    QCOMPARE(count(t.db(), u"select count(*) from %1 where Checkman='amy' and CheckTime is not "
                           "null"_s.arg(table)),
             1);
    // The second toggle unchecks; both documents' checker fields are empty afterwards, the
    // untoggled one having never been set.
    QVERIFY(toggle());
    QVERIFY(buy.Checkman.isEmpty() && q.Checkman.isEmpty());
    QVERIFY(VarIsNull(kind == 1 ? buy.CheckTime : q.CheckTime));
    QCOMPARE(count(t.db(), u"select count(*) from %1 where CheckTime is null"_s.arg(table)), 1);
    // After unchecking, the check table holds a null checker while the receipt table keeps a
    // non-null value.
    QCOMPARE(count(t.db(), u"select count(*) from %1 where Checkman is null"_s.arg(table)),
             checkmanNull ? 1 : 0);
    // Without the right the operation stops before any statement.
    CurrentOperator().Rights = u",1,"_s;
    QVERIFY_THROWS_EXCEPTION(EAbort, toggle());
}

void TestPurchaseStores::stepsAndEmptyTable()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    int last = -1;
    // On an empty table LastId returns false and sets the id to 0, overwriting the -1.
    QVERIFY(!TBuyBill2::LastId(last));
    QCOMPARE(last, 0);
    QVERIFY(!TQuaBill2::LastId(last));
    RBuy a = savedReceipt({1});
    savedReceipt({2});
    RBuy c = savedReceipt({3});
    // The third receipt's code ends with sequence 0003.
    QVERIFY(c.Code.endsWith(u"0003"_s));
    QVERIFY(TBuyBill2::LastId(last));
    QCOMPARE(last, 3);
    QCOMPARE(TBuyBill2::NextId(a), 2);
    // PriorId of the first receipt is 0: none comes before it.
    QCOMPARE(TBuyBill2::PriorId(a), 0);
    QCOMPARE(TBuyBill2::PriorId(c), 2);
    QString msg;
    // Deleting c removes its lines with it.
    QVERIFY(TBuyBill2::Delete(c, msg));
    QCOMPARE(count(t.db(), u"select count(*) from buydl where MastId=3"_s), 0);
    // The last number is free again.
    RBuy d = savedReceipt({3});
    QCOMPARE(d.Id, 3);
}

void TestPurchaseStores::checkFromReceipt()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    t.db().ExecSQL(u"insert into buplanfrm(Id, Code) values (2, 'PL1')"_s);
    t.db().ExecSQL(u"insert into buplanfrmdl(dlId, MastId, WareId) values (20, 2, 3)"_s);
    RBuy doc = receipt({1, 2, 3});
    doc.Lines[2].PlandlId = 20;
    QString msg;
    QVERIFY(TBuyBill2::Save(doc, msg));
    // Reloading fills the names and codes that MakeFromBuy copies.
    QVERIFY(TBuyBill2::Load(doc));

    RQua none;
    none.Notes = u"原样"_s;
    RBuy empty = doc;
    empty.Lines.clear();
    // A receipt with no lines leaves the target check untouched, as its Notes show.
    TQuaBill2::MakeFromBuy(empty, none);
    QCOMPARE(none.Notes, u"原样"_s);

    RQua q;
    TQuaBill2::MakeFromBuy(doc, q);
    // A generated check is new (Id 0), takes handler 1, the receipt's note and the logged-in user
    // as maker.
    QCOMPARE(q.Id, 0);
    QCOMPARE(q.HandmanId, QVariant(1));
    QCOMPARE(q.TotalFund.toDouble(), 120.0); // the receipt lines' amounts
    QCOMPARE(q.Notes, u"到货"_s);
    QCOMPARE(q.Billman, u"amy"_s);
    QCOMPARE(q.Lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const RQuadl &l = q.Lines.at(i);
        QCOMPARE(l.BuydlId, doc.Lines.at(i).dlId);
        QCOMPARE(l.Qty, doc.Lines.at(i).Qty);
        QCOMPARE(l.Fund, doc.Lines.at(i).Fund);
        // Generated lines carry rate 0 and a null unqualified quantity.
        QCOMPARE(l.Tax.toInt(), 0);
        QVERIFY(VarIsNull(l.UnQty));
        QCOMPARE(l.SupplierName, u"甲供"_s);
        QCOMPARE(l.BuyDate, QVariant(QDate(2024, 3, 5)));
    }
    QCOMPARE(q.Lines.at(2).PlanCode, u"PL1"_s);
    QCOMPARE(q.Lines.at(1).WareS02, u"电容"_s);

    q.Lines[1].UnQty = 1.0;
    q.Lines[1].Quatxt = u"破损"_s;
    q.TotalFund = 60.0; // the store derives it again
    QVERIFY(TQuaBill2::Save(q, msg));
    // Save recomputes the total from the lines, replacing the 60 set above.
    QCOMPARE(q.TotalFund.toDouble(), 120.0);
    // The generated lines show no rate, as a reopened check and a picked line show none.
    RQua reopened;
    reopened.Id = q.Id;
    QVERIFY(TQuaBill2::Load(reopened));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(VarIsClear(q.Lines.at(i).Tax));
        QCOMPARE(VarIsClear(reopened.Lines.at(i).Tax), VarIsClear(q.Lines.at(i).Tax));
        QCOMPARE(VarIsClear(reopened.Lines.at(i).PurePrice), VarIsClear(q.Lines.at(i).PurePrice));
    }
    // The receipt's lines are checked now: a second check of them is refused, and a
    // new generation leaves them out.
    RQua again;
    // MakeFromBuy skips receipt lines already named by a check, so nothing is left.
    TQuaBill2::MakeFromBuy(doc, again);
    QVERIFY(again.Lines.isEmpty());
    // A copy of q as a new document, with every id cleared, must be refused at its first line,
    // naming q.
    again = q;
    again.Id = 0;
    again.Code.clear();
    for (RQuadl &l : again.Lines)
        l.dlId = 0;
    QVERIFY(!TQuaBill2::Save(again, msg));
    QVERIFY2(msg.startsWith(u"明细第 1 行的收货记录已被质检单%1引用."_s.arg(q.Code)),
             qPrintable(msg));
    // The refused save leaves the new document without an Id.
    QCOMPARE(again.Id, 0);
    QVERIFY(q.Code.startsWith(u"QA"_s));
    RQua back;
    back.Id = q.Id;
    QVERIFY(TQuaBill2::Load(back));
    QCOMPARE(back.HandmanName, u"张三"_s);
    QCOMPARE(back.Lines.size(), 3);
    QCOMPARE(back.Lines.at(1).Quatxt, u"破损"_s);
    QCOMPARE(back.Lines.at(1).UnQty.toDouble(), 1.0);
    QCOMPARE(back.Lines.at(2).PlanCode, u"PL1"_s);
    // The supplier comes from the receipt line.
    QCOMPARE(back.Lines.at(0).SupplierId, 1);
    QVERIFY(VarIsClear(back.Lines.at(0).Tax));
}

void TestPurchaseStores::checkOutlivesItsReceiptLine()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // A return: the check shows the receipt line as stored, without the sign.
    RBuy doc = savedReceipt({1, 2}, 2);
    RQua q;
    TQuaBill2::MakeFromBuy(doc, q);
    QString msg;
    QVERIFY(TQuaBill2::Save(q, msg));
    RQua back;
    back.Id = q.Id;
    QVERIFY(TQuaBill2::Load(back));
    // The second line shows quantity 4 and amount 40 as stored, though the receipt is a return.
    QCOMPARE(back.Lines.at(1).Qty.toDouble(), 4.0);
    QCOMPARE(back.Lines.at(1).Fund.toDouble(), 40.0);

    // The receipt line is deleted directly in the table, leaving the check line pointing at
    // nothing.
    t.db().ExecSQL(u"delete from buydl where dlId=%1"_s.arg(doc.Lines.at(0).dlId));
    // Load still returns both check lines; the orphan keeps its BuydlId but has no ware, supplier
    // or quantity.
    QVERIFY(TQuaBill2::Load(back));
    QCOMPARE(back.Lines.size(), 2);
    const RQuadl &gone = back.Lines.at(0);
    QCOMPARE(gone.BuydlId, doc.Lines.at(0).dlId);
    QCOMPARE(gone.WareId, 0);
    QVERIFY(gone.WareS01.isEmpty());
    QVERIFY(gone.SupplierName.isEmpty());
    QVERIFY(VarIsNull(gone.Qty));
    // Saving it again with that line is refused; without it, it goes.
    QVERIFY(!TQuaBill2::Save(back, msg));
    QCOMPARE(msg, u"明细第 1 行引用的收货单明细已经不存在.\r\n"_s);
    back.Lines.removeFirst();
    QVERIFY2(TQuaBill2::Save(back, msg), qPrintable(msg));
    // Saving without that line deletes its row from the check line table.
    QCOMPARE(count(t.db(), u"select count(*) from buqualifrmdl where BuydlId=%1"_s.arg(
                               doc.Lines.at(0).dlId)),
             0);
}

QTEST_MAIN(TestPurchaseStores)
#include "test_purchase_stores.moc"
