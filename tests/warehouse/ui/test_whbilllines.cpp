#include "core/DisplaySettings.h"
#include "core/KeyValue.h"
#include "core/Messages.h"
#include "tests/support/Children.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"
#include "tests/warehouse/ui/WindowFixture.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/lists/LookupCombo.h"
#include "warehouse/ui/WhBillFrms.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolBar>
#include <QtTest>

using namespace zdtest;
using namespace whtest;
using namespace Qt::StringLiterals;

// How a bill's lines are completed, through the window: whichever way the clerk posts a line,
// a counted line stores its count less its book and an amount follows quantity and price; a
// line's book and the prices its warehouse gave follow the header's warehouse and date.

namespace {

const QDate kLongAgo(2024, 1, 10);
const QDate kLater(2024, 2, 10);

// Ware `ware` taken into warehouse `house` on `date`.
void stockIn(int house, int ware, double qty, double price, const QDate &date)
{
    RPutin b = makeBill<RPutin>({ware}, house, date);
    b.Lines[0].Qty = qty;
    b.Lines[0].Price = price;
    b.Lines[0].Fund = qty * price;
    QString msg;
    QVERIFY2(TPutinBill2::Save(b, msg), qPrintable(msg));
}

RWare ware(TDatabase &db, int id)
{
    QSqlQuery q =
        db.OpenQuery(u"select Code, Name, InPrice, OutPrice, CostId from ware where Id=:Id"_s,
                     {DBParam(u"Id"_s, id)});
    q.next();
    RWare w{};
    w.Id = id;
    w.Code = q.value(0).toString();
    w.Name = q.value(1).toString();
    w.InPrice = q.value(2);
    w.OutPrice = q.value(3);
    w.CostId = q.value(4).toInt();
    return w;
}

// The line set and the pick event of the window, whatever its kind.
struct TBillUnderTest
{
    TBillFrm *frm = nullptr;
    TWhBilldlSet *lines = nullptr;
    std::function<bool(const RWare &)> pick;
};

template <class Frm> TBillUnderTest make()
{
    auto *frm = new Frm;
    return {frm, &frm->Lines(), [frm](const RWare &w) { return frm->AddWareLine(w); }};
}

// A new bill of the kind in warehouse 1 (the transfer into 2), its other choices made.
TBillUnderTest newBill(int kind)
{
    TBillUnderTest b = kind == 17   ? make<TPutinBillFrm>()
                       : kind == 18 ? make<TTakeoutBillFrm>()
                       : kind == 19 ? make<TMoveBillFrm>()
                                    : make<TRegulateBillFrm>();
    b.frm->NewAction1Execute();
    for (TComboBox *c : b.frm->findChildren<TComboBox *>())
        if (c->count() > 0)
            c->setCurrentIndex(0);
    child<TComboBox>(b.frm, u"lkpHouse1"_s)->SelectHouse(1);
    if (auto *in = b.frm->findChild<TComboBox *>(u"lkpHouse2"_s))
        in->SelectHouse(2);
    b.frm->setAttribute(Qt::WA_DeleteOnClose, false);
    return b;
}

int lastBillId(TDatabase &db, int kind);

QString lineTable(int kind)
{
    return kind == 17   ? u"putindl"_s
           : kind == 18 ? u"takeoutdl"_s
           : kind == 19 ? u"movedl"_s
                        : u"regulatedl"_s;
}

int lastBillId(TDatabase &db, int kind)
{
    QSqlQuery q = db.OpenQuery(u"select max(Id) from %1"_s.arg(lineTable(kind).chopped(2)));
    q.next();
    return q.value(0).toInt();
}

// The price source of every kind at once: the warehouse's average price.
struct TAveragePrices
{
    TAveragePrices()
    {
        for (int key : {2008, 2009, 2018, 2019})
            AppKeyValue2().SetInt(key, 2);
    }
    ~TAveragePrices()
    {
        for (int key : {2008, 2009, 2018, 2019})
            AppKeyValue2().SetInt(key, 0);
    }
};

void clickTool(TBillFrm *frm, const QString &action)
{
    auto *toolBar = child<QToolBar>(frm, u"ToolBar1"_s);
    QTest::mouseClick(toolBar->widgetForAction(child<QAction>(frm, action)), Qt::LeftButton);
}

void clickSave(TBillFrm *frm)
{
    clickTool(frm, u"SaveAction1"_s);
}

// Every kind's price source set to `rule` while it lives.
struct TPriceRules
{
    explicit TPriceRules(int rule)
    {
        for (int key : {2008, 2009, 2018, 2019})
            AppKeyValue2().SetInt(key, rule);
    }
    ~TPriceRules()
    {
        for (int key : {2008, 2009, 2018, 2019})
            AppKeyValue2().SetInt(key, 0);
    }
};

// The stock of ware 1 in warehouse 1, summed from the stored lines.
double stockOfWare1(TDatabase &db)
{
    QSqlQuery q = db.OpenQuery(
        u"select coalesce((select sum(d.Qty*m.SignId) from putindl d, putin m where "
        "d.MastId=m.Id and m.HouseId=1 and d.WareId=1), 0) - coalesce((select "
        "sum(d.Qty*m.SignId) from takeoutdl d, takeout m where d.MastId=m.Id and m.HouseId=1 "
        "and d.WareId=1), 0) + coalesce((select sum(d.Qty) from regulatedl d, regulate m "
        "where d.MastId=m.Id and m.HouseId=1 and d.WareId=1), 0) + coalesce((select "
        "sum(d.Qty) from movedl d, move m where d.MastId=m.Id and m.InId=1 and d.WareId=1), 0) "
        "- coalesce((select sum(d.Qty) from movedl d, move m where d.MastId=m.Id and m.OutId=1 "
        "and d.WareId=1), 0)"_s);
    q.next();
    return q.value(0).toDouble();
}

// The stored lines of a bill of the kind, in line order, as numbers.
QList<QList<double>> billLines(TDatabase &db, int kind, int id)
{
    const QString columns =
        kind == 20 ? u"BookQty, ReguQty, Qty, Price, Fund"_s : u"Qty, Price, Fund"_s;
    QSqlQuery q = db.OpenQuery(
        u"select %1 from %2 where MastId=:Id order by dlId"_s.arg(columns, lineTable(kind)),
        {DBParam(u"Id"_s, id)});
    QList<QList<double>> lines;
    while (q.next()) {
        QList<double> l;
        for (int i = 0; i < q.record().count(); ++i)
            l << q.value(i).toDouble();
        lines << l;
    }
    return lines;
}

} // namespace

class TestWhBillLines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init()
    {
        startWindowTest();
        AllowRepeatWares = false;
        NegativeStockPolicy = 0;
    }
    void cleanup() { deleteBillWindows(); }

    void everyPostCompletesTheLine_data();
    void everyPostCompletesTheLine();
    void headerMovesTheLines_data();
    void headerMovesTheLines();
    void roadsDeriveTheLines_data();
    void roadsDeriveTheLines();
};

// The clerk types the figure into the open cell editor of the first line and posts it by the
// next pick, 保存, Enter, a click in the header or closing the bill with 是. Warehouse 1 holds
// 40 of ware 1 at 3.00: a stocktake counting 45 stores a gain of 5 worth 15.00; the other
// kinds, taking the warehouse's average price, store 4 at 3.00 for 12.00.
void TestWhBillLines::everyPostCompletesTheLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("way");
    for (const auto &[kind, name] :
         {std::pair{17, "stock-in"}, {18, "stock-out"}, {19, "transfer"}, {20, "stocktake"}})
        for (const char *way : {"next pick", "save", "Enter", "click elsewhere", "close"})
            QTest::addRow("%s, %s", name, way) << kind << QString::fromLatin1(way);
}

void TestWhBillLines::everyPostCompletesTheLine()
{
    QFETCH(int, kind);
    QFETCH(QString, way);
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    stockIn(1, 1, 40, 3, kLongAgo);
    const TAveragePrices prices;
    ScriptedMessages msgs;
    TBillUnderTest b = newBill(kind);
    const bool counted = kind == 20;
    const QString entry = counted ? u"ReguQty"_s : u"Qty"_s;
    QVERIFY(b.pick(ware(t.db(), 1)));
    QLineEdit *editor = typeIntoCell(b.frm->Grid(), entry, counted ? u"45"_s : u"4"_s);
    QVERIFY(editor);
    if (way == u"next pick"_s) {
        QVERIFY(b.pick(ware(t.db(), 2)));
        // The picked line's quantity, so that the bill saves.
        if (!counted)
            QVERIFY(typeIntoCell(b.frm->Grid(), u"Qty"_s, u"1"_s));
        clickSave(b.frm);
    } else if (way == u"save"_s) {
        clickSave(b.frm);
    } else if (way == u"Enter"_s) {
        QTest::keyClick(editor, Qt::Key_Return);
        clickSave(b.frm);
    } else if (way == u"click elsewhere"_s) {
        QTest::mouseClick(child<QLineEdit>(b.frm, u"edtNote1"_s), Qt::LeftButton);
        clickSave(b.frm);
    } else {
        msgs.expect(MsgAnswer::Yes);
        QVERIFY(b.frm->close());
    }
    QCOMPARE(msgs.unscripted(), false);
    QCOMPARE(b.frm->BillState(), int(bsBrowse));
    const QString columns =
        counted ? u"BookQty, ReguQty, Qty, Price, Fund"_s : u"Qty, Price, Fund"_s;
    // Ware 1's line of the bill saved last (the stock came from an earlier one).
    const QString table = lineTable(kind);
    QSqlQuery q = t.db().OpenQuery(u"select %1 from %2 where WareId=1 and MastId=(select max(Id) "
                                   "from %3)"_s.arg(columns, table, table.chopped(2)));
    QVERIFY(q.next());
    QList<double> stored;
    for (int i = 0; i < q.record().count(); ++i)
        stored << q.value(i).toDouble();
    const QList<double> expected =
        counted ? QList<double>{40, 45, 5, 3, 15} : QList<double>{4, 3, 12};
    QCOMPARE(stored, expected);
    delete b.frm;
}

// A change of the header's warehouse or date reads the lines' book and the prices the
// warehouse gave afresh; a price the clerk typed stays. Warehouse 1 holds ware 1 at 40 for
// 3.00 from long ago and 20 more at 6.00 from later (60 at 4.00), warehouse 2 holds 10 at
// 5.00.
void TestWhBillLines::headerMovesTheLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("change");
    // the first line (book, count, gain or loss, price, amount; the others: quantity, price,
    // amount) after the change, and the second line's typed price with its amount
    QTest::addColumn<QList<double>>("first");
    QTest::addColumn<QList<double>>("second");
    QTest::newRow("stock-in, warehouse")
        << 17 << u"house"_s << QList<double>{2, 5, 10} << QList<double>{2, 7, 14};
    QTest::newRow("stock-out, warehouse")
        << 18 << u"house"_s << QList<double>{2, 5, 10} << QList<double>{2, 7, 14};
    QTest::newRow("transfer, warehouse")
        << 19 << u"house"_s << QList<double>{2, 5, 10} << QList<double>{2, 7, 14};
    QTest::newRow("stock-out, date")
        << 18 << u"date"_s << QList<double>{2, 4, 8} << QList<double>{2, 7, 14};
    QTest::newRow("stocktake, warehouse")
        << 20 << u"house"_s << QList<double>{10, 65, 55, 5, 275} << QList<double>{0, 7, 0};
    QTest::newRow("stocktake, date")
        << 20 << u"date"_s << QList<double>{40, 65, 25, 3, 75} << QList<double>{0, 7, 0};
    // Saved, then dated a day later: what the bill itself moved is no part of its book.
    QTest::newRow("stocktake stored, date")
        << 20 << u"stored"_s << QList<double>{60, 65, 5, 4, 20} << QList<double>{0, 7, 0};
}

void TestWhBillLines::headerMovesTheLines()
{
    QFETCH(int, kind);
    QFETCH(QString, change);
    QFETCH(QList<double>, first);
    QFETCH(QList<double>, second);
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    stockIn(1, 1, 40, 3, kLongAgo);
    stockIn(1, 1, 20, 6, kLater);
    stockIn(2, 1, 10, 5, kLongAgo);
    const TAveragePrices prices;
    ScriptedMessages msgs;
    TBillUnderTest b = newBill(kind);
    const bool counted = kind == 20;
    TWhBilldlSet &lines = *b.lines;
    QVERIFY(b.pick(ware(t.db(), 1)));
    QVERIFY(b.pick(ware(t.db(), 3)));
    lines.First();
    lines.Edit();
    lines.FieldByName(counted ? u"ReguQty"_s : u"Qty"_s)->SetValue(counted ? 65 : 2);
    lines.Post();
    // Warehouse 1 today: 60 at 4.00.
    QCOMPARE(lines.PriceFld()->AsFloat(), 4.0);
    lines.Last();
    lines.Edit();
    lines.PriceFld()->SetValue(7);
    if (!counted)
        lines.QtyFld()->SetValue(2);
    lines.Post();
    auto *date = child<TzdDateTimePicker>(b.frm, u"edtBizDate1"_s);
    if (change == u"stored"_s) {
        b.frm->SaveAction1Execute();
        QCOMPARE(b.frm->BillState(), int(bsBrowse));
        date->setDate(date->date().addDays(1));
    } else if (change == u"house"_s) {
        child<TComboBox>(b.frm, u"lkpHouse1"_s)->SelectHouse(2);
    } else {
        date->setDate(kLongAgo);
    }
    auto figures = [&] {
        QStringList fields{u"Qty"_s, u"Price"_s, u"Fund"_s};
        if (counted)
            fields = QStringList{u"BookQty"_s, u"ReguQty"_s} + fields;
        QList<double> f;
        for (const QString &name : fields)
            f << lines.FieldByName(name)->AsFloat();
        return f;
    };
    lines.First();
    QCOMPARE(figures(), first);
    lines.Last();
    QList<double> typed = figures().mid(counted ? 2 : 0);
    QCOMPARE(typed, second);
    QCOMPARE(b.frm->BillState(), int(change == u"stored"_s ? bsModified : bsNew));
    QCOMPARE(msgs.count(), 0);
    delete b.frm;
}

// A bill never stored derives its lines as a new bill does, and a stored bill moved to another
// warehouse takes the prices its rule gives there; a typed price stays. Warehouse 1 holds 40 of
// ware 1 at 3.00 from long ago, warehouse 2 holds 10 at 5.00.
// - copy: the source, saved today, takes 4 of ware 1 at the average 3.00 and 2 of ware 3 at a
//   typed 7.00; a later stock-in brings warehouse 1 to an average of 4.00 (72 at 288.00, or 88
//   at 352.00 after a stock-in), which the copy takes. A stocktake counting 45 (a gain of 5)
//   copied and saved with the count kept: its book is 45 now, so the copy gains nothing. Under
//   rules 1 and 3 the ware's out and in prices become 3.50 and 2.50 after the source is saved.
// - generate: a checked stock-in of 20 at 6.00 (warehouse 1: 60 at 4.00) makes a stock-out
//   priced by the stock-out's rule: 1 the ware's out price 2.50, 2 the average 4.00, 3 its in
//   price 1.50.
// - stored: the source opened again, moved to warehouse 2 and saved: 5.00 there.
void TestWhBillLines::roadsDeriveTheLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("rule");
    // ware 1's stored line (a stocktake: book, count, gain or loss, price, amount; the others:
    // quantity, price, amount), ware 3's typed one (none on a stocktake)
    QTest::addColumn<QList<double>>("first");
    QTest::addColumn<QList<double>>("second");
    QTest::addColumn<double>("stock"); // ware 1 in warehouse 1 afterwards
    using L = QList<double>;
    QTest::newRow("stocktake, copy") << 20 << u"copy"_s << 2 << L{45, 45, 0, 3, 0} << L{} << 45.0;
    QTest::newRow("stock-in, copy") << 17 << u"copy"_s << 2 << L{4, 4, 16} << L{2, 7, 14} << 92.0;
    QTest::newRow("stock-out, copy") << 18 << u"copy"_s << 2 << L{4, 4, 16} << L{2, 7, 14} << 68.0;
    QTest::newRow("transfer, copy") << 19 << u"copy"_s << 2 << L{4, 4, 16} << L{2, 7, 14} << 68.0;
    // Under rules 1 and 3 the ware's reference prices were changed after the source was saved.
    QTest::newRow("stock-out, copy, rule 1")
        << 18 << u"copy"_s << 1 << L{4, 3.5, 14} << L{2, 7, 14} << 68.0;
    QTest::newRow("stock-in, copy, rule 3")
        << 17 << u"copy"_s << 3 << L{4, 2.5, 10} << L{2, 7, 14} << 92.0;
    for (const auto &[rule, price] : {std::pair{1, 2.5}, {2, 4.0}, {3, 1.5}})
        QTest::addRow("stock-out from stock-in, rule %d", rule)
            << 18 << u"generate"_s << rule << L{20, price, 20 * price} << L{} << 40.0;
    // The stocktake's book price came from its warehouse: warehouse 2 books 10 at 5.00.
    QTest::newRow("stocktake stored, warehouse")
        << 20 << u"stored"_s << 2 << L{10, 45, 35, 5, 175} << L{} << 40.0;
    QTest::newRow("stock-in stored, warehouse")
        << 17 << u"stored"_s << 2 << L{4, 5, 20} << L{2, 7, 14} << 84.0;
    QTest::newRow("stock-out stored, warehouse")
        << 18 << u"stored"_s << 2 << L{4, 5, 20} << L{2, 7, 14} << 76.0;
    QTest::newRow("transfer stored, warehouse")
        << 19 << u"stored"_s << 2 << L{4, 5, 20} << L{2, 7, 14} << 80.0;
}

void TestWhBillLines::roadsDeriveTheLines()
{
    QFETCH(int, kind);
    QFETCH(QString, road);
    QFETCH(int, rule);
    QFETCH(QList<double>, first);
    QFETCH(QList<double>, second);
    QFETCH(double, stock);
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    stockIn(1, 1, 40, 3, kLongAgo);
    stockIn(2, 1, 10, 5, kLongAgo);
    const TPriceRules rules(rule);
    ScriptedMessages msgs;
    TBillFrm *saved = nullptr; // the window that saves the bill read back
    int source = 0;
    if (road == u"generate"_s) {
        stockIn(1, 1, 20, 6, kLater);
        auto *in = new TPutinBillFrm;
        QVERIFY(in->LoadBill(lastBillId(t.db(), 17)));
        clickTool(in, u"CheckAction1"_s);
        QCOMPARE(in->BillState(), int(bsChecked));
        child<QPushButton>(in, u"btnTakeout1"_s)->click();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *out = qobject_cast<TTakeoutBillFrm *>(w))
                saved = out;
        QVERIFY(saved);
        child<TComboBox>(saved, u"lkpType1"_s)->setCurrentIndex(0);
    } else {
        // The source, made as a clerk makes it.
        TBillUnderTest b = newBill(kind);
        QVERIFY(b.pick(ware(t.db(), 1)));
        if (kind == 20) {
            QVERIFY(typeIntoCell(b.frm->Grid(), u"ReguQty"_s, u"45"_s));
        } else {
            QVERIFY(typeIntoCell(b.frm->Grid(), u"Qty"_s, u"4"_s));
            QVERIFY(b.pick(ware(t.db(), 3)));
            QVERIFY(typeIntoCell(b.frm->Grid(), u"Qty"_s, u"2"_s));
            QVERIFY(typeIntoCell(b.frm->Grid(), u"Price"_s, u"7"_s));
        }
        clickSave(b.frm);
        QCOMPARE(b.frm->BillState(), int(bsBrowse));
        source = lastBillId(t.db(), kind);
        if (kind != 20)
            stockIn(1, 1, kind == 17 ? 44 : 36, 5, kLater);
        if (rule != 2)
            t.db().ExecSQL(u"update ware set InPrice=2.5, OutPrice=3.5 where Id=1"_s);
        if (road == u"copy"_s) {
            clickTool(b.frm, u"CopyAction1"_s);
            QCOMPARE(b.frm->BillState(), int(bsNew));
            saved = b.frm;
        } else {
            // Opened again from the store, the warehouse chosen anew.
            delete b.frm;
            TBillUnderTest again = kind == 17   ? make<TPutinBillFrm>()
                                   : kind == 18 ? make<TTakeoutBillFrm>()
                                   : kind == 19 ? make<TMoveBillFrm>()
                                                : make<TRegulateBillFrm>();
            QVERIFY(again.frm->LoadBill(source));
            child<TComboBox>(again.frm, u"lkpHouse1"_s)->SelectHouse(2);
            if (kind == 19)
                child<TComboBox>(again.frm, u"lkpHouse2"_s)->SelectHouse(1);
            saved = again.frm;
        }
    }
    clickSave(saved);
    QCOMPARE(msgs.unscripted(), false);
    QCOMPARE(saved->BillState(), int(bsBrowse));
    QList<QList<double>> expected{first};
    if (!second.isEmpty())
        expected << second;
    QCOMPARE(billLines(t.db(), kind, road == u"stored"_s ? source : lastBillId(t.db(), kind)),
             expected);
    QCOMPARE(stockOfWare1(t.db()), stock);
}

QTEST_MAIN(TestWhBillLines)
#include "test_whbilllines.moc"
