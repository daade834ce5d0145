// The purchase order and inquiry stores, their line sets, the order list and tracking, the
// inquiry queries, and one chain plan → application → inquiry → order → receipt; on both
// engines.

#include "core/DisplaySettings.h"
#include "core/Variants.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderLineSets.h"
#include "purchasing/OrderQueries.h"
#include "purchasing/PlanBill2.h"
#include "purchasing/PurchaseKinds.h"
#include "purchasing/PurchaseLineSets.h"
#include "tests/purchasing/PurchaseFixture.h"

#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace purtest;

namespace {

// Sets the operator every row of this case runs as, through init. Orders and inquiries take their
// Billman from this login, and the inquiry check toggled later runs under this comma-framed rights
// list.
void loginBuyer()
{
    CurrentOperator().LoginId = u"amy"_s;
    CurrentOperator().Rights = u",1017,1055,1056,1058,1064,"_s;
}

// Runs the statements one after another on the given connection, in list order. Fixtures rely on
// that order, as where inquiry 2 is stored before inquiry 1.
void exec(TDatabase &db, const QStringList &statements)
{
    for (const QString &sql : statements)
        db.ExecSQL(sql);
}

// Fund is quantity times price with the discount left out. So orderLine(1, 3, 2.5, 0.9) carries
// 7.5, not 6.75. A null quantity or price reads as 0 here, which gives a Fund of 0.
RbuOrderdl orderLine(int ware, const QVariant &qty, const QVariant &price,
                     const QVariant &discount = 1.0)
{
    RbuOrderdl l;
    l.WareId = ware;
    l.Qty = qty;
    l.Price = price;
    l.Discount = discount;
    l.Fund = qty.toDouble() * price.toDouble();
    return l;
}

// An order of supplier 1, department 1, buyer 1, type 1 with the lines.
RbuOrder order(const RbuOrderdls &lines)
{
    // The header values are fixed so that loads and lists can be checked against them; supplier,
    // department, buyer and type 1 come from the master rows.
    RbuOrder o;
    o.BizDate = QDate(2024, 3, 2);
    o.DeptId = 1;
    o.SupplierId = 1;
    o.BuymanId = 1;
    o.TypeId = 1;
    o.TaxRate = 13;
    o.TimeLimit = QDate(2024, 4, 1);
    o.Paymethod = u"月结"_s;
    o.OldCode = u"U-9"_s;
    o.Note = u"订货"_s;
    o.Billman = CurrentOperator().LoginId;
    o.Lines = lines;
    // TotalFund is the sum of the line Funds as given. For example, lines of 2×10 and 5×3 give 20
    // + 15 = 35; a null Fund counts as 0.
    double total = 0;
    for (const auto &l : lines)
        total += l.Fund.toDouble();
    o.TotalFund = total;
    return o;
}

// Store is named at the call and R is deduced from the document. Save fills the document it is
// handed, so the returned copy carries its new Id, Code and line ids. A failed save calls qFatal,
// which ends the whole run rather than only the row.
template <class Store, class R> R saved(R doc)
{
    QString msg;
    if (!Store::Save(doc, msg))
        qFatal("fixture: %s", qPrintable(msg));
    return doc;
}

// Adds order type 1, which order() uses; its name is the TypeName a reload shows.
void addRows(TDatabase &db)
{
    addMasterRows(db);
    exec(db, {u"insert into buordertype(Id, Name) values (1, '常规')"_s});
}

// Order lines 11 to 15, each of 10 of ware 1, and receipts pointing at them.
void addTrackedOrder(TDatabase &db)
{
    exec(db,
         {u"insert into buorderfrm(Id, Code, SupplierId, DeptId, BizDate) values "
          "(1, 'OD1', 1, 1, '2024-03-01')"_s,
          u"insert into buorderfrm(Id, Code, SupplierId, DeptId, BizDate) values "
          "(2, 'OD2', 2, 1, '2024-03-02')"_s,
          u"insert into buorderfrmdl(dlId, MastId, WareId, Qty, Price, Discount) values "
          "(11, 1, 1, 10, 2, 1)"_s,
          u"insert into buorderfrmdl(dlId, MastId, WareId, Qty, Price, Discount) values "
          "(12, 1, 1, 10, 2, 1)"_s,
          u"insert into buorderfrmdl(dlId, MastId, WareId, Qty, Price, Discount) values "
          "(13, 1, 1, 10, 2, 1)"_s,
          u"insert into buorderfrmdl(dlId, MastId, WareId, Qty, Price, Discount) values "
          "(14, 1, 2, 10, 2, 1)"_s,
          u"insert into buorderfrmdl(dlId, MastId, WareId, Qty, Price) values (15, 2, 3, 1, 1)"_s,
          u"insert into buordercom(OrdlId) values (14)"_s,
          // 11: 4 in, 1 returned; 12: 10 in three rough parts; 13: nothing; 14: terminated.
          u"insert into buy(Id, Code, TypeId, BizDate) values (1, 'SH1', 1, '2024-03-05')"_s,
          u"insert into buy(Id, Code, TypeId, BizDate) values (2, 'SH2', 2, '2024-03-09')"_s,
          u"insert into buydl(dlId, MastId, WareId, Qty, OrdlId) values (1, 1, 1, 4, 11)"_s,
          u"insert into buydl(dlId, MastId, WareId, Qty, OrdlId) values (2, 2, 1, 1, 11)"_s,
          u"insert into buydl(dlId, MastId, WareId, Qty, OrdlId) values (3, 1, 1, 9.7, 12)"_s,
          u"insert into buydl(dlId, MastId, WareId, Qty, OrdlId) values (4, 1, 1, 0.2, 12)"_s,
          u"insert into buydl(dlId, MastId, WareId, Qty, OrdlId) values (5, 1, 1, 0.1, 12)"_s,
          u"insert into buydl(dlId, MastId, WareId, Qty, OrdlId) values (6, 1, 2, 3, 14)"_s});
}

// Shows a clear value as "Null" and any other as 17 significant digits. At 17 digits two different
// doubles never print alike, so a sum that misses 10 by a rounding residue would not compare equal
// to "10".
QString shown(const QVariant &v)
{
    return VarIsClear(v) ? u"Null"_s : QString::number(v.toDouble(), 'g', 17);
}

// Collects the field from every row, First to Eof, so the list keeps the set's row order; it
// leaves the set at Eof.
QList<int> column(TDataSet &set, const QString &field)
{
    QList<int> ids;
    for (set.First(); !set.Eof(); set.Next())
        ids << set.FieldByName(field)->AsInteger();
    return ids;
}

} // namespace

// Each test function runs once per engine row that initTestCase_data adds, each time against a
// fresh schema that ZD_FRESH_SCHEMA_DB makes.
class TestOrderStores : public QObject
{
    Q_OBJECT

private slots:
    // A global display setting, set once before any row runs.
    void initTestCase() { QtyFormat = u"0.00"_s; }
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Runs before every row of every test function, so a row never sees an operator left by
    // another.
    void init() { loginBuyer(); }

    void orderSavesAndLoads();
    void receiptsGuardOrder();
    void tracking_data();
    void tracking();
    void trackingTexts_data();
    void trackingTexts();
    void trackingOrder();
    void trackingSumsUnderCriteria_data();
    void trackingSumsUnderCriteria();
    void trackingFinished_data();
    void trackingFinished();
    void amounts();
    void orderList_data();
    void orderList();
    void generatedOrders();
    void inquirySavesAndLists();
    void inquiryDetails_data();
    void inquiryDetails();
    void chainKeepsLinks();
    void generationsLeaveStoppedLines_data();
    void generationsLeaveStoppedLines();
    void receiptFromTaxedOrder_data();
    void receiptFromTaxedOrder();
};

// Covers a full save and reload of a two-line order, with names looked up from its keys.
void TestOrderStores::orderSavesAndLoads()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    RbuOrderdl linked = orderLine(2, 5, 3, 0.8);
    linked.dlNote = u"急"_s;
    RbuOrder o = saved<TOrderBill2>(order({orderLine(1, 2, 10), linked}));
    // The number uses today's year and month, not the order's BizDate of March 2024. In a fresh
    // schema the first order takes sequence 0001.
    QCOMPARE(o.Code, u"OD"_s + QDate::currentDate().toString(u"yyMM"_s) + u"0001"_s);

    RbuOrder back;
    back.Id = o.Id;
    QVERIFY(TOrderBill2::Load(back));
    QCOMPARE(back.SupplierName, u"甲供"_s);
    QCOMPARE(back.DeptName, u"采购部"_s);
    QCOMPARE(back.BuymanName, u"张三"_s);
    QCOMPARE(back.TypeName, u"常规"_s);
    QCOMPARE(back.Paymethod, u"月结"_s);
    QCOMPARE(back.TaxRate, 13);
    QCOMPARE(back.TimeLimit, QVariant(QDate(2024, 4, 1)));
    QCOMPARE(back.Lines.size(), 2);
    QCOMPARE(back.Lines[1].Discount.toDouble(), 0.8);
    QCOMPARE(back.Lines[1].dlNote, u"急"_s);
    QCOMPARE(back.Lines[1].WareS02, u"电容"_s);
    // The lines were typed in directly, so no plan line is linked.
    QVERIFY(VarIsClear(back.Lines[0].PlandlId));
}

// A receipt line pointing at the first order line blocks the order's delete. The line set blocks
// only that row, and the second row may go.
void TestOrderStores::receiptsGuardOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    RbuOrder o = saved<TOrderBill2>(order({orderLine(1, 2, 10), orderLine(2, 1, 1)}));
    RBuy b = receipt({1});
    b.Lines[0].OrdlId = o.Lines[0].dlId;
    b = saved<TBuyBill2>(b);

    QString msg;
    QVERIFY(!TOrderBill2::CanDelete(o, msg));
    QCOMPARE(msg,
             u"收货单%1已经引用本订单明细,不允许删除,除非先删除相应的收货单记录."_s.arg(b.Code));

    TbuOrderdlSet lines;
    lines.SetAsDatas(o.Lines);
    QVERIFY(!lines.CanDeleteLine(msg));
    QVERIFY(msg.startsWith(u"收货单%1已引用此订单记录"_s.arg(b.Code)));
    lines.Next();
    QVERIFY(lines.CanDeleteLine(msg));

    // Unchecked by its maker, the order goes with its lines once the receipt is gone.
    QVERIFY(TBuyBill2::Delete(b, msg));
    // Once the receipt is deleted, nothing references the order, and its delete also removes both
    // lines.
    QVERIFY(TOrderBill2::CanDelete(o, msg));
    QVERIFY(TOrderBill2::Delete(o, msg));
    QCOMPARE(count(t.db(), u"select count(*) from buorderfrmdl"_s), 0);
}

void TestOrderStores::tracking_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("complete");
    QTest::addColumn<QString>("residual");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QVariant>("arrDate");
    QTest::newRow("a return subtracts")
        << 11 << u"3"_s << u"7"_s << QString() << QVariant(QDate(2024, 3, 9));
    QTest::newRow("parts summing exactly")
        << 12 << u"10"_s << u"Null"_s << u"√"_s << QVariant(QDate(2024, 3, 5));
    QTest::newRow("nothing arrived") << 13 << u"Null"_s << u"10"_s << QString() << Null();
    QTest::newRow("terminated") << 14 << u"3"_s << u"7"_s << u"中止"_s
                                << QVariant(QDate(2024, 3, 5));
}

// Reads the line row matching the data row out of the full tracking of the five fixture lines. It
// checks its figures, flag, arrival date and order code, and the progress reports.
void TestOrderStores::tracking()
{
    QFETCH(int, line);
    QFETCH(QString, complete);
    QFETCH(QString, residual);
    QFETCH(QString, flag);
    QFETCH(QVariant, arrDate);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    addTrackedOrder(t.db());
    TbuOrderProgress p;
    QList<QPair<int, int>> reports;
    // Records each (count, position) pair the tracker reports while it reads.
    p.OnProgress = [&reports](int count, int position) { reports << qMakePair(count, position); };
    p.Execute();
    QCOMPARE(p.RecordCount(), 5);
    // One report per row read.
    QCOMPARE(reports, (QList<QPair<int, int>>{{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}));
    bool found = false;
    // The for loop's Next runs once more after the match is found, before the condition stops it.
    // This leaves the cursor one row past the match, which Prior then undoes.
    for (p.First(); !p.Eof() && !found; p.Next())
        found = p.Fld("OrderdlId")->AsInteger() == line;
    QVERIFY(found);
    p.Prior();
    const RbuOrderProgress r = p.AsData();
    QCOMPARE(shown(r.OrderQty), u"10"_s);
    QCOMPARE(shown(r.CompleteQty), complete);
    QCOMPARE(shown(r.ResidualQty), residual);
    QCOMPARE(p.Fld("ComFlag")->AsString(), flag);
    QCOMPARE(p.Fld("ArrDate")->AsVariant().toDate(), arrDate.toDate());
    QCOMPARE(r.Code, u"OD1"_s);
}

void TestOrderStores::trackingFinished_data()
{
    QTest::addColumn<QVariant>("finished");
    QTest::addColumn<int>("supplier");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("every line") << QVariant() << 0 << QList<int>{11, 12, 13, 14, 15};
    QTest::newRow("open") << QVariant(1) << 0 << QList<int>{11, 13, 15};
    QTest::newRow("received") << QVariant(2) << 0 << QList<int>{12};
    QTest::newRow("terminated") << QVariant(3) << 0 << QList<int>{14};
    QTest::newRow("other value") << QVariant(7) << 0 << QList<int>{11, 12, 13, 14, 15};
    QTest::newRow("open of one supplier") << QVariant(1) << 2 << QList<int>{15};
}

// The criteria live in the tracker's Where record. They are edited, set and posted before Execute,
// which reads them.
void TestOrderStores::trackingFinished()
{
    QFETCH(QVariant, finished);
    QFETCH(int, supplier);
    QFETCH(QList<int>, lines);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    addTrackedOrder(t.db());
    TbuOrderProgress p;
    TbuOrderWhere &w = p.Where();
    w.Edit();
    // An invalid data value is stored as Null, which is the no-filter case.
    w.FinishedFld()->SetValue(finished.isValid() ? finished : Null());
    if (supplier > 0)
        w.SupplierIdFld()->SetAsInteger(supplier);
    w.Post();
    p.Execute();
    QCOMPARE(column(p, u"OrderdlId"_s), lines);
}

// Lines of one order and one ware each show the order's and the ware's texts.
void TestOrderStores::trackingTexts_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("ware");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QDate>("date");
    QTest::newRow("first line") << 11 << u"OD1"_s << u"甲供"_s << u"电阻"_s << u"电子"_s
                                << QDate(2024, 3, 1);
    QTest::newRow("same ware later") << 13 << u"OD1"_s << u"甲供"_s << u"电阻"_s << u"电子"_s
                                     << QDate(2024, 3, 1);
    QTest::newRow("other ware") << 14 << u"OD1"_s << u"甲供"_s << u"电容"_s << u"电子"_s
                                << QDate(2024, 3, 1);
    QTest::newRow("other order, ware without category")
        << 15 << u"OD2"_s << u"乙供"_s << u"螺丝"_s << QString() << QDate(2024, 3, 2);
}

// Walks the rows to the wanted line; reaching Eof means the line is missing from the tracking.
void TestOrderStores::trackingTexts()
{
    QFETCH(int, line);
    QFETCH(QString, code);
    QFETCH(QString, supplier);
    QFETCH(QString, ware);
    QFETCH(QString, category);
    QFETCH(QDate, date);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    addTrackedOrder(t.db());
    TbuOrderProgress p;
    p.Execute();
    p.First();
    while (!p.Eof() && p.Fld("OrderdlId")->AsInteger() != line)
        p.Next();
    QVERIFY(!p.Eof());
    QCOMPARE(p.Fld("Code")->AsString(), code);
    QCOMPARE(p.Fld("SupplierName")->AsString(), supplier);
    // Both orders are of department 1, so every row shows the same department name.
    QCOMPARE(p.Fld("DeptName")->AsString(), u"采购部"_s);
    QCOMPARE(p.Fld("WareS02")->AsString(), ware);
    QCOMPARE(p.Fld("CataName")->AsString(), category);
    QCOMPARE(p.Fld("BizDate")->AsDateTime().date(), date);
}

// Lines in order of their order's date, then of their number: an earlier order with
// lines of higher numbers comes first.
void TestOrderStores::trackingOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    addTrackedOrder(t.db());
    exec(t.db(), {u"insert into buorderfrm(Id, Code, SupplierId, BizDate) values "
                  "(3, 'OD3', 1, '2024-02-01')"_s,
                  u"insert into buorderfrmdl(dlId, MastId, WareId, Qty) values (31, 3, 1, 1)"_s,
                  u"insert into buorderfrmdl(dlId, MastId, WareId, Qty) values (30, 3, 2, 1)"_s});
    TbuOrderProgress p;
    p.Execute();
    QCOMPARE(column(p, u"OrderdlId"_s), (QList<int>{30, 31, 11, 12, 13, 14, 15}));
}

// A line's receipts are summed alike whichever criteria pick the line.
void TestOrderStores::trackingSumsUnderCriteria_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("supplier") << u"SupplierId"_s << QVariant(1) << QList<int>{11, 12, 13, 14};
    QTest::newRow("ware name") << u"WareS02"_s << QVariant(u"电阻"_s) << QList<int>{11, 12, 13};
    QTest::newRow("category") << u"CataCode"_s << QVariant(u"01"_s)
                              << QList<int>{11, 12, 13, 14};
    QTest::newRow("ware") << u"WareId"_s << QVariant(2) << QList<int>{14};
    QTest::newRow("open") << u"Finished"_s << QVariant(1) << QList<int>{11, 13, 15};
}

// Checks that filtering the tracking by any one criterion picks the expected lines without
// changing any picked line's figures.
void TestOrderStores::trackingSumsUnderCriteria()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QList<int>, lines);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    addTrackedOrder(t.db());
    auto figures = [](TbuOrderProgress &p) {
        QHash<int, QString> byLine;
        for (p.First(); !p.Eof(); p.Next())
            byLine.insert(p.Fld("OrderdlId")->AsInteger(),
                          QStringList{shown(p.Fld("CompleteQty")->AsVariant()),
                                      shown(p.Fld("ResidualQty")->AsVariant()),
                                      p.Fld("ArrDate")->AsString(), p.Fld("ComFlag")->AsString()}
                              .join(u'|'));
        return byLine;
    };
    TbuOrderProgress all;
    all.Execute();
    const QHash<int, QString> every = figures(all);
    TbuOrderProgress p;
    p.Where().Edit();
    p.Where().FieldByName(field)->SetValue(value);
    p.Where().Post();
    p.Execute();
    QCOMPARE(column(p, u"OrderdlId"_s), lines);
    const QHash<int, QString> picked = figures(p);
    for (int line : lines)
        QCOMPARE(picked.value(line), every.value(line));
}

// Traces amounts through the line set, the order store, the order list and the tracking, each
// treating the discount and null prices differently.
void TestOrderStores::amounts()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    // The line set makes the amount without the discount; the order total follows it.
    TbuOrderdlSet set;
    set.AddLine(orderLine(1, 3, 2.5, 0.9));
    QCOMPARE(set.FundFld()->AsFloat(), 7.5);
    // orderLine gives this line a Fund of 0, yet the set shows a null Fund for a zero quantity.
    // The set derives Fund itself instead of keeping the given one.
    RbuOrderdl noPrice = orderLine(2, 0, 4);
    set.AddLine(noPrice);
    QVERIFY(set.FundFld()->IsNull());
    set.Edit();
    set.QtyFld()->SetAsFloat(3);
    set.PriceFld()->SetValue(Null());
    set.Post();
    QVERIFY(set.FundFld()->IsNull());

    // The order's lines are 3×2.5 with a discount of 0.9, then 3 at a null price, then 4×1 with a
    // null discount. Saved with a false total of 99, the stored total is 7.5 + 4 = 11.5.
    RbuOrder o = order(set.AsDatas());
    o.Lines << orderLine(2, 4, 1, Null());
    o.TotalFund = 99.0; // the store derives it from the lines
    o = saved<TOrderBill2>(o);
    RbuOrder back;
    back.Id = o.Id;
    QVERIFY(TOrderBill2::Load(back));
    QCOMPARE(back.Lines[0].Fund.toDouble(), 7.5);
    QCOMPARE(back.TotalFund.toDouble(), 11.5);

    // The list applies the discount, an empty one as 1; the quantity counts every line.
    TbuOrderSet list;
    list.Query();
    QCOMPARE(list.RecordCount(), 1);
    QCOMPARE(list.FieldByName(u"Fund"_s)->AsFloat(), 6.75 + 4);
    QCOMPARE(list.FieldByName(u"Qty"_s)->AsFloat(), 10.0);
    QCOMPARE(list.FieldByName(u"DetailCount"_s)->AsInteger(), 3);

    TbuOrderProgress p;
    p.Execute();
    QList<double> funds;
    for (p.First(); !p.Eof(); p.Next())
        funds << p.Fld("Fund")->AsFloat();
    // In the tracking, the null-priced line's Fund reads 0 through AsFloat, and the discount
    // applies as in the list.
    QCOMPARE(funds, (QList<double>{6.75, 0, 4}));
}

// With no criteria, OD1 lists its 4 lines and OD2 its 1 line; line-less OD3 is not listed. A line
// criterion is applied before lines are grouped per order, so DetailCount counts only matching
// lines: 电容 leaves OD1 with 1, while category 01 covers all 4 of its lines.
void TestOrderStores::orderList_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<int>>("orders");
    QTest::addColumn<QList<int>>("lineCounts");
    QTest::newRow("no criteria") << QString() << QVariant() << QList<int>{1, 2} << QList<int>{4, 1};
    QTest::newRow("category before grouping")
        << u"CataCode"_s << QVariant(u"01"_s) << QList<int>{1} << QList<int>{4};
    QTest::newRow("ware name before grouping")
        << u"WareS02"_s << QVariant(u"电容"_s) << QList<int>{1} << QList<int>{1};
    QTest::newRow("ware code") << u"WareS01"_s << QVariant(u"W3"_s) << QList<int>{2}
                               << QList<int>{1};
    QTest::newRow("supplier") << u"SupplierId"_s << QVariant(2) << QList<int>{2} << QList<int>{1};
    QTest::newRow("user's number")
        << u"UserCode"_s << QVariant(u"x"_s) << QList<int>{} << QList<int>{};
}

// Checks the order list under each criterion and again after Reopen, which must read the same rows
// and counts.
void TestOrderStores::orderList()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QList<int>, orders);
    QFETCH(QList<int>, lineCounts);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    addTrackedOrder(t.db());
    // OD3 has a head but no lines, and no department or supplier.
    t.db().ExecSQL(u"insert into buorderfrm(Id, Code) values (3, 'OD3')"_s); // no lines
    // Two orders of one department, the second with a buyer.
    t.db().ExecSQL(u"update buorderfrm set BuymanId=(select min(Id) from employee) where Id=2"_s);
    TbuOrderSet list;
    TbuOrderWhere &w = list.Where();
    w.Edit();
    if (!field.isEmpty())
        w.FieldByName(field)->SetValue(value);
    w.Post();
    list.Query();
    QCOMPARE(column(list, u"Id"_s), orders);
    QCOMPARE(column(list, u"DetailCount"_s), lineCounts);
    list.Reopen();
    QCOMPARE(column(list, u"Id"_s), orders);
    QCOMPARE(column(list, u"DetailCount"_s), lineCounts);
    // Each row's names are those of its own head's keys.
    for (list.First(); !list.Eof(); list.Next()) {
        // The expected names come from left joins on the head's own keys, so a missing key must
        // show as an empty name. OD1, for example, has no buyer.
        QSqlQuery q = t.db().OpenQuery(
            u"select h.Name, p.Name, e.Name from buorderfrm m left join departments h on "
            "h.Id=m.DeptId left join supplier p on p.Id=m.SupplierId left join employee e on "
            "e.Id=m.BuymanId where m.Id=:Id"_s,
            {DBParam(u"Id"_s, list.FieldByName(u"Id"_s)->AsInteger())});
        QVERIFY(q.next());
        QCOMPARE(list.FieldByName(u"DeptName"_s)->AsString(), q.value(0).toString());
        QCOMPARE(list.FieldByName(u"SupplierName"_s)->AsString(), q.value(1).toString());
        QCOMPARE(list.FieldByName(u"BuymanName"_s)->AsString(), q.value(2).toString());
    }
}

// The order takes the inquiry's header and links but is new: Id 0, the current operator as
// Billman, and no check time. The inquiry's total of 30 is not copied, because the generated line
// carries no Fund.
void TestOrderStores::generatedOrders()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    RInquiry q;
    q.Id = 5;
    q.DeptId = 1;
    q.SupplierId = 2;
    q.BuymanId = 1;
    q.TaxRate = 17;
    q.TotalFund = 30.0;
    q.Note = u"询"_s;
    RInquirydl l;
    l.WareId = 1;
    l.Qty = 3;
    l.Price = 10;
    l.PlanCode = u"PL1"_s;
    l.PlandlId = 7;
    l.AppCode = u"AP1"_s;
    l.AppdlId = 8;
    q.Lines << l;
    RbuOrder o;
    TOrderBill2::MakeFromInquiry(q, o);
    QCOMPARE(o.Id, 0);
    QCOMPARE(o.SupplierId, QVariant(2));
    QCOMPARE(o.BuymanId, QVariant(1));
    QCOMPARE(o.DeptId, QVariant(1));
    QCOMPARE(o.TaxRate, 17);              // the prices hold at the inquiry's rate
    QCOMPARE(o.TotalFund, QVariant(0.0)); // its lines carry no amount yet
    QCOMPARE(o.Note, u"询"_s);
    QCOMPARE(o.Billman, u"amy"_s);
    QVERIFY(VarIsNull(o.CheckTime));
    QCOMPARE(o.Lines.size(), 1);
    QCOMPARE(o.Lines[0].Discount, QVariant(1.0));
    QCOMPARE(o.Lines[0].PlandlId, QVariant(7));
    QCOMPARE(o.Lines[0].AppdlId, QVariant(8));
    QCOMPARE(o.Lines[0].Price, QVariant(10));
}

// Three inquiries are dated 1, 10 and 11 March, each with one line whose ware id equals its
// supplier id.
void TestOrderStores::inquirySavesAndLists()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    auto inquiry = [](const QDate &date, int supplier) {
        RInquiry q;
        q.BizDate = date;
        q.DeptId = 1;
        q.SupplierId = supplier;
        q.BuymanId = 1;
        q.Note = u"比价"_s;
        q.Billman = CurrentOperator().LoginId;
        RInquirydl l;
        l.WareId = supplier;
        l.Qty = 2;
        l.Price = 4;
        l.Fund = 8;
        q.Lines << l;
        return saved<TInquiryBill2>(q);
    };
    const RInquiry a = inquiry({2024, 3, 1}, 1);
    const RInquiry b = inquiry({2024, 3, 10}, 2);
    inquiry({2024, 3, 11}, 1);
    QVERIFY(a.Code.startsWith(u"IQ"_s));
    RInquiry back;
    back.Id = b.Id;
    QVERIFY(TInquiryBill2::Load(back));
    QCOMPARE(back.SupplierName, u"乙供"_s);
    QCOMPARE(back.Lines.size(), 1);
    QCOMPARE(back.Lines[0].WareS01, u"W2"_s);

    // No stored captions: the keys themselves.
    t.db().ExecSQL(u"update keyvalue set Vstr='WareS01=货号' where KeyId=37"_s);
    TInquirySet list;
    QCOMPARE(list.FieldByName(u"BizDate"_s)->DisplayLabel(), u"InquiryDate"_s);
    QCOMPARE(list.FieldByName(u"OldCode"_s)->DisplayLabel(), u"InquiryBillCode"_s);
    RInquiryWhere w;
    w.BeginDate = QDate(2024, 3, 1);
    // The date range includes its end day, so the 10 March inquiry is listed and the 11 March one
    // is not.
    w.EndDate = QDate(2024, 3, 10);
    list.Query(w);
    QCOMPARE(column(list, u"Id"_s), (QList<int>{a.Id, b.Id}));
    w = {};
    w.WareS02 = u"电容"_s;
    list.Query(w);
    QCOMPARE(column(list, u"Id"_s), QList<int>{b.Id});

    // Checking takes the inquiry's right.
    RInquiry c = back;
    // ToggleCheck fills CheckTime, and only then does the Checks criterion list inquiry b.
    QVERIFY(TInquiryBill2::ToggleCheck(c));
    QVERIFY(!VarIsClear(c.CheckTime));
    w = {};
    w.Checks = true;
    list.Query(w);
    QCOMPARE(column(list, u"Id"_s), QList<int>{b.Id});
}

void TestOrderStores::inquiryDetails_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("lines"); // dlId of each row, in order
    QTest::newRow("all") << QString() << QVariant() << 4 << QList<int>{1, 2, 5, 3};
    QTest::newRow("supplier") << u"SupplierId"_s << QVariant(2) << 1 << QList<int>{3};
    QTest::newRow("note in head and line") << u"Notes"_s << QVariant(u"急"_s) << 1 << QList<int>{1};
    QTest::newRow("category") << u"WareCataCode"_s << QVariant(u"01"_s) << 3
                              << QList<int>{1, 5, 3};
    QTest::newRow("plan number") << u"PlanCode"_s << QVariant(u"PL"_s) << 0 << QList<int>{};
    QTest::newRow("plan number found") << u"PlanCode"_s << QVariant(u"JH"_s) << 1 << QList<int>{3};
    QTest::newRow("ware name") << u"WareS02"_s << QVariant(u"电容"_s) << 2 << QList<int>{5, 3};
    QTest::newRow("ware code, no such") << u"WareS01"_s << QVariant(u"W9"_s) << 0 << QList<int>{};
}

// Checks every field of every inquiry detail row, under each criterion, against one join of the
// line, head, ware and source documents.
void TestOrderStores::inquiryDetails()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, rows);
    QFETCH(QList<int>, lines);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    // Inquiry 1 (note 急件): line of ware 1 noted 急, line of ware 3, a line without a ware
    // (never shown), and a line of ware 2 stored last; inquiry 2: ware 2 noted 急 under a
    // plain note, made from plan JH1 and application SQ1. The inquiries are stored in the
    // other order of their Ids, and the lines of inquiry 1 around that of inquiry 2.
    exec(
        t.db(),
        {u"insert into buplanfrm(Id, Code) values (1, 'JH1')"_s,
         u"insert into buplanfrmdl(dlId, MastId, WareId, Qty) values (1, 1, 2, 5)"_s,
         u"insert into buappfrm(Id, Code) values (1, 'SQ1')"_s,
         u"insert into buappfrmdl(dlId, MastId, WareId, Qty, PlandlId) values (1, 1, 2, 5, 1)"_s,
         u"insert into buinquiryfrm(Id, Code, SupplierId, Note) values (2, 'IQ2', 2, '常规')"_s,
         u"insert into buinquiryfrm(Id, Code, OldCode, SupplierId, DeptId, BuymanId, BizDate, "
         "TimeLimit, Billman, BillTime, Note) values (1, 'IQ1', 'U-1', 1, 1, 1, '2024-03-01', "
         "'2024-03-20', 'amy', '2024-03-01 09:30:00', '急件')"_s,
         u"insert into buinquiryfrmdl(dlId, MastId, WareId, WareColor, Qty, Price, Fund, dlNote) "
         "values (1, 1, 1, '红', 1, 2.5, 2.5, '急')"_s,
         u"insert into buinquiryfrmdl(dlId, MastId, WareId, Qty) values (2, 1, 3, 1)"_s,
         u"insert into buinquiryfrmdl(dlId, MastId, WareId, Qty, dlNote, PlandlId, AppdlId) "
         "values (3, 2, 2, 1, '急', 1, 1)"_s,
         u"insert into buinquiryfrmdl(dlId, MastId, Qty) values (4, 1, 1)"_s,
         u"insert into buinquiryfrmdl(dlId, MastId, WareId, Qty) values (5, 1, 2, 2)"_s});
    TInquiryDetails d;
    TInquiryDetailWhere &w = d.Where();
    w.Edit();
    if (!field.isEmpty())
        w.FieldByName(field)->SetValue(value);
    d.Query();
    QCOMPARE(d.RecordCount(), rows);
    d.Reopen(); // the window's refresh reads the same way
    QCOMPARE(d.RecordCount(), rows);
    // Each row holds what its line, head, ware and source documents hold, as one join of
    // them reads it.
    QStringList ids{u"0"_s};
    for (int id : lines)
        ids << QString::number(id);
    QSqlQuery ref = t.db().OpenQuery(
        u"select m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, h.Name as DeptName, m.SupplierId, "
        "p.Name as SupplierName, m.BuymanId, e.Name as BuymanName, m.TimeLimit, m.Billman, "
        "m.BillTime, m.Checkman, m.CheckTime, m.Note, d.WareId, c.Code as CataCode, c.Name as "
        "CataName, %1, d.WareColor, d.WareSize, d.WareProp, d.Qty, d.Price, d.Fund, d.dlNote, "
        "pm.Code as PlanCode, am.Code as AppCode, d.PlandlId, d.AppdlId, d.dlId from "
        "buinquiryfrm m "
        "inner join buinquiryfrmdl d on m.Id=d.MastId inner join ware w on d.WareId=w.Id left "
        "join departments h on m.DeptId=h.Id left join employee e on m.BuymanId=e.Id left join "
        "supplier p on m.SupplierId=p.Id left join wareclass c on w.ClassId=c.Id left join "
        "buplanfrmdl pd on pd.dlId=d.PlandlId left join buplanfrm pm on pm.Id=pd.MastId left "
        "join buappfrmdl ad on ad.dlId=d.AppdlId left join buappfrm am on am.Id=ad.MastId where "
        "d.dlId in (%2) order by m.Id, d.dlId"_s.arg(WareTextsSql(), ids.join(u","_s)));
    int row = 0;
    while (ref.next()) {
        QVERIFY(row < d.RecordCount());
        for (const TField *f : d.Fields()) {
            const QVariant want = ref.value(f->FieldName());
            const QVariant got = d.ValueAt(row, f);
            // Type, value and nullness must all agree, so a null read as an empty string, or a
            // date read as text, fails.
            QVERIFY2(got.typeId() == want.typeId() && got == want && got.isNull() == want.isNull(),
                     qPrintable(u"row %1 %2: %3 against %4"_s.arg(row).arg(
                         f->FieldName(), got.toString(), want.toString())));
        }
        ++row;
    }
    QCOMPARE(row, rows);
    // Only one row matches here, and GetAsData reads the set's current row.
    if (field == u"Notes"_s) {
        RInquiryDetail r;
        d.GetAsData(r);
        QCOMPARE(r.Code, u"IQ1"_s);
        QCOMPARE(r.WareS01, u"W1"_s);
    }
}

// Links each generated document to its source: plan, then application, inquiry, order and receipt.
// Each one must keep the plan and application line ids.
void TestOrderStores::chainKeepsLinks()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    t.db().ExecSQL(u"insert into buplantype(Id, Name) values (1, '年度')"_s);
    RPlan plan;
    plan.BizDate = QDate(2024, 3, 1);
    plan.DeptId = 1;
    plan.TypeId = 1;
    plan.Billman = CurrentOperator().LoginId;
    RPlandl pl;
    pl.WareId = 1;
    pl.Qty = 10;
    plan.Lines << pl;
    plan = saved<TPlanBill2>(plan);
    const int plandl = plan.Lines[0].dlId;

    RApp app;
    TAppBill2::MakeFromPlan(plan, app);
    app.AppmanId = 1;
    app = saved<TAppBill2>(app);
    const int appdl = app.Lines[0].dlId;

    RInquiry inq;
    TInquiryBill2::MakeFromApp(app, inq);
    QCOMPARE(inq.Lines[0].PlandlId, QVariant(plandl));
    QCOMPARE(inq.Lines[0].AppdlId, QVariant(appdl));
    inq.SupplierId = 1;
    inq.BuymanId = 1;
    inq.Lines[0].Price = 3;
    inq = saved<TInquiryBill2>(inq);
    QVERIFY(TInquiryBill2::Load(inq));
    QCOMPARE(inq.Lines[0].PlanCode, plan.Code);
    QCOMPARE(inq.Lines[0].AppCode, app.Code);

    RbuOrder ord;
    TOrderBill2::MakeFromInquiry(inq, ord);
    ord.Lines[0].Qty = 6;
    ord = saved<TOrderBill2>(ord);
    QVERIFY(TOrderBill2::Load(ord));
    QCOMPARE(ord.Lines[0].PlandlId, QVariant(plandl));
    QCOMPARE(ord.Lines[0].AppdlId, QVariant(appdl));

    RBuy buy;
    TBuyBill2::MakeFromOrder(ord, buy);
    QCOMPARE(buy.SupplierId, QVariant(1));
    buy.BuymanId = 1;
    buy.Lines[0].Qty = 4;
    buy = saved<TBuyBill2>(buy);
    QVERIFY(TBuyBill2::Load(buy));
    QCOMPARE(buy.Lines[0].OrdlId, QVariant(ord.Lines[0].dlId));
    QCOMPARE(buy.Lines[0].PlandlId, QVariant(plandl));
    QCOMPARE(buy.Lines[0].AppdlId, QVariant(appdl));
    QCOMPARE(buy.Lines[0].OrderCode, ord.Code);

    // Every tracker counts the order and the receipt.
    TPlanProgress pp;
    pp.Execute();
    QCOMPARE(pp.RecordCount(), 1);
    QCOMPARE(pp.AsData().OrderQty.toDouble(), 6.0);
    QCOMPARE(pp.AsData().ArriveQty.toDouble(), 4.0);
    TAppProgress ap;
    ap.Execute();
    QCOMPARE(ap.AsData().OrderQty.toDouble(), 6.0);
    QCOMPARE(ap.AsData().ArriveQty.toDouble(), 4.0);
    TbuOrderProgress op;
    op.Execute();
    QCOMPARE(op.AsData().CompleteQty.toDouble(), 4.0);
    QCOMPARE(op.AsData().ResidualQty.toDouble(), 2.0);
}

namespace {

// A plan or an application (its header given) with lines of 4 × 5.00 of wares 1 and 2,
// stored.
template <class Store, class R> R withTwoLines(R doc)
{
    // Lines are 4 × 5.00 = 20 each, of wares 1 and 2; the line type comes from the document's own
    // Lines list.
    doc.BizDate = QDate(2024, 3, 1);
    doc.DeptId = 1;
    doc.Billman = CurrentOperator().LoginId;
    for (const int w : {1, 2}) {
        typename decltype(doc.Lines)::value_type l;
        l.WareId = w;
        l.Qty = 4.0;
        l.Price = 5.0;
        l.Fund = 20.0;
        doc.Lines << l;
    }
    return saved<Store>(doc);
}

// The source lines a document generated from `source` names, in its order.
template <class Made, class S, class R, class L>
QList<int> named(Made (*generate)(const S &, R &, TDatabase *), const S &source, QVariant L::*link)
{
    // Made, S and R are deduced from the generator's signature and L from the member pointer. Each
    // generated line's link field is read through the member pointer and turned into an id.
    R doc;
    generate(source, doc, nullptr);
    QList<int> ids;
    for (const L &l : doc.Lines)
        ids << VarToInt(l.*link);
    return ids;
}

} // namespace

// A generation leaves out the source lines stopped (中止), as the pickers' open lines do.
void TestOrderStores::generationsLeaveStoppedLines_data()
{
    // Eight generations run, one data row each.
    QTest::addColumn<QString>("generation");
    for (const char *g : {"application from plan", "inquiry from plan", "order from plan",
                          "receipt from plan", "inquiry from application", "order from application",
                          "receipt from application", "receipt from order"})
        QTest::newRow(g) << QString::fromLatin1(g);
}

// The second source line is marked stopped through its table's com row; the generated document
// must name only the first.
void TestOrderStores::generationsLeaveStoppedLines()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, generation);
    addRows(t.db());
    QList<int> source, made;
    if (generation.endsWith(u"from plan"_s)) {
        const RPlan p = withTwoLines<TPlanBill2>(RPlan());
        source = {p.Lines[0].dlId, p.Lines[1].dlId};
        t.db().ExecSQL(u"insert into buplancom(PlandlId) values (%1)"_s.arg(source[1]));
        if (generation.startsWith(u"application"_s))
            made = named(&TAppBill2::MakeFromPlan, p, &RAppdl::PlandlId);
        else if (generation.startsWith(u"inquiry"_s))
            made = named(&TInquiryBill2::MakeFromPlan, p, &RInquirydl::PlandlId);
        else if (generation.startsWith(u"order"_s))
            made = named(&TOrderBill2::MakeFromPlan, p, &RbuOrderdl::PlandlId);
        else
            made = named(&TBuyBill2::MakeFromPlan, p, &RBuydl::PlandlId);
    } else if (generation.endsWith(u"from application"_s)) {
        RApp app;
        app.AppmanId = 1;
        const RApp a = withTwoLines<TAppBill2>(app);
        source = {a.Lines[0].dlId, a.Lines[1].dlId};
        t.db().ExecSQL(u"insert into buappcom(AppdlId) values (%1)"_s.arg(source[1]));
        if (generation.startsWith(u"inquiry"_s))
            made = named(&TInquiryBill2::MakeFromApp, a, &RInquirydl::AppdlId);
        else if (generation.startsWith(u"order"_s))
            made = named(&TOrderBill2::MakeFromApp, a, &RbuOrderdl::AppdlId);
        else
            made = named(&TBuyBill2::MakeFromApp, a, &RBuydl::AppdlId);
    } else {
        const RbuOrder o = saved<TOrderBill2>(order({orderLine(1, 4, 5), orderLine(2, 4, 5)}));
        source = {o.Lines[0].dlId, o.Lines[1].dlId};
        t.db().ExecSQL(u"insert into buordercom(OrdlId) values (%1)"_s.arg(source[1]));
        made = named(&TBuyBill2::MakeFromOrder, o, &RBuydl::OrdlId);
        RBuy doc;
        // The order generation also reports how many lines it left out as stopped.
        QCOMPARE(TBuyBill2::MakeFromOrder(o, doc).stopped, 1);
    }
    QCOMPARE(made, QList<int>{source[0]});
}

// A receipt generated from an order carries the order's rate on every line, as a picked
// line takes the receipt's: its net figures read as after the save and a reload.
void TestOrderStores::receiptFromTaxedOrder_data()
{
    // The price includes tax: 117 at 17 % is 100 net, 11.3 at 13 % is 10 net, and at 0 % the price
    // stays 5.
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("netPrice");
    QTest::newRow("17 %") << 17 << 117.0 << 100.0;
    QTest::newRow("13 %") << 13 << 11.3 << 10.0;
    QTest::newRow("untaxed") << 0 << 5.0 << 5.0;
}

// The line's quantity is 1, so its net amount equals its net price.
void TestOrderStores::receiptFromTaxedOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, rate);
    QFETCH(double, price);
    QFETCH(double, netPrice);
    addRows(t.db());
    RbuOrder o = order({orderLine(1, 1, price)});
    o.TaxRate = rate;
    o = saved<TOrderBill2>(o);
    RBuy b;
    TBuyBill2::MakeFromOrder(o, b);
    QCOMPARE(b.TaxRate, rate);
    QCOMPARE(b.Lines.size(), 1);
    QCOMPARE(VarToInt(b.Lines[0].Tax), rate);
    // As the receipt window shows it new, and as it shows it reopened.
    auto shown = [](const RBuydls &lines) {
        TBuydlSet set;
        set.SetAsDatas(lines);
        return std::pair{set.PurePriceFld()->AsFloat(), set.PureFundFld()->AsFloat()};
    };
    QCOMPARE(shown(b.Lines), std::pair(netPrice, netPrice));
    b = saved<TBuyBill2>(b);
    RBuy back;
    back.Id = b.Id;
    QVERIFY(TBuyBill2::Load(back));
    // The reloaded figures must match those of the unsaved generated receipt.
    QCOMPARE(shown(back.Lines), shown(b.Lines));
}

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestOrderStores)
#include "test_order_stores.moc"
