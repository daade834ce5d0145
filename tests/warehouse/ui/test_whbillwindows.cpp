#include "core/AppSettings.h"
#include "core/DisplaySettings.h"
#include "core/Errors.h"
#include "core/Field.h"
#include "core/KeyValue.h"
#include "core/Messages.h"
#include "tests/support/Children.h"
#include "tests/support/GridTyping.h"
#include "tests/support/PickThenType.h"
#include "tests/support/WhenModal.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"
#include "tests/warehouse/ui/WindowFixture.h"
#include "ui/Mall.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/Grids.h"
#include "ui/lists/PickerFrm.h"
#include "warehouse/ui/WarehouseWindows.h"
#include "warehouse/ui/StockNotEnoughDlgFrm.h"
#include "warehouse/ui/WhBillFrms.h"
#include "warehouse/ui/WhPickers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

using namespace zdtest;
using namespace whtest;
using namespace Qt::StringLiterals;

namespace {

void choose(QWidget *w, const char *combo, int row)
{
    child<TComboBox>(w, QLatin1String(combo))->setCurrentIndex(row);
}

// An information box as the user sees it framed.
QString info(const QString &text)
{
    return u"\r\n"_s + text + u"\t"_s;
}

RWare ware(int id)
{
    RWare w{};
    w.Id = id;
    w.Code = u"W%1"_s.arg(id);
    w.Name = u"货%1"_s.arg(id);
    w.InPrice = 1.5;
    w.OutPrice = 2.5;
    return w;
}

// A new stock-in bill with every required choice made and the given lines (ware, qty).
TPutinBillFrm *newPutin(const QList<std::pair<int, QVariant>> &lines)
{
    auto *frm = new TPutinBillFrm;
    frm->NewAction1Execute();
    for (const char *c :
         {"lkpType1", "lkpSign1", "lkpHouse1", "lkpHandman1", "lkpSupplier1", "lkpDept1"})
        choose(frm, c, 0);
    for (const auto &[w, q] : lines) {
        frm->AddWareLine(ware(w));
        frm->Lines().Edit();
        frm->Lines().QtyFld()->SetValue(q);
        frm->Lines().PriceFld()->SetValue(2.0);
        frm->Lines().Post();
    }
    return frm;
}

// A new bill of the kind with every header choice made (the transfer between two
// warehouses), without lines.
TBillFrm *newBill(int kind)
{
    TBillFrm *frm = nullptr;
    switch (kind) {
    case 17: frm = new TPutinBillFrm; break;
    case 18: frm = new TTakeoutBillFrm; break;
    case 19: frm = new TMoveBillFrm; break;
    default: frm = new TRegulateBillFrm; break;
    }
    frm->NewAction1Execute();
    for (TComboBox *c : frm->findChildren<TComboBox *>())
        if (c->count() > 0)
            c->setCurrentIndex(c->objectName() == u"lkpHouse2"_s ? 1 : 0);
    return frm;
}

// A new bill of the kind with every header choice made (the transfer between two
// warehouses) and one line of ware 1.
TBillFrm *newBillWithLine(int kind)
{
    TBillFrm *frm = newBill(kind);
    switch (kind) {
    case 17: static_cast<TPutinBillFrm *>(frm)->AddWareLine(ware(1)); break;
    case 18: static_cast<TTakeoutBillFrm *>(frm)->AddWareLine(ware(1)); break;
    case 19: static_cast<TMoveBillFrm *>(frm)->AddWareLine(ware(1)); break;
    default: static_cast<TRegulateBillFrm *>(frm)->AddWareLine(ware(1)); break;
    }
    return frm;
}

} // namespace

class TestWhBillWindows : public QObject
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

    void emptyDatabaseOpensNewBill_data();
    void emptyDatabaseOpensNewBill();
    void saveFindings_data();
    void saveFindings();
    void saveShowsStoredBill();
    void copyOfCheckedBill();
    void generateTakeout();
    void checkedBillTakesNoLines();
    void closeQuery_data();
    void closeQuery();
    void typedCellsAreSaved_data();
    void typedCellsAreSaved();
    void pickedLineTakesTypedQuantity_data();
    void pickedLineTakesTypedQuantity();
    void typingDisablesCheckAndPrint_data();
    void typingDisablesCheckAndPrint();
    void secondWindowRefused();
    void amountRule();
    void stocktakeNeedsItsRight();
    void transferAsksOutFirst();
    void partyPickerFillsTheField_data();
    void partyPickerFillsTheField();
    void shortageShowsTheWare_data();
    void shortageShowsTheWare();
};

// Each kind opens through the facade; with no bill yet it starts a new one, without a box.
void TestWhBillWindows::emptyDatabaseOpensNewBill_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("stock-in") << 17 << u"入库单 - 新建"_s;
    QTest::newRow("stock-out") << 18 << u"出库单 - 新建"_s;
    QTest::newRow("transfer") << 19 << u"调拨单 - 新建"_s;
    QTest::newRow("stocktake") << 20 << u"盘点单 - 新建"_s;
}

void TestWhBillWindows::emptyDatabaseOpensNewBill()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, kind);
    QFETCH(QString, caption);
    ScriptedMessages msgs;
    Tmall::OpenBill(kind, nullptr, 0);
    QCOMPARE(msgs.count(), 0);
    TBillFrm *frm = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<TBillFrm *>(w))
            frm = b;
    QVERIFY(frm);
    QCOMPARE(frm->windowTitle(), caption);
    QCOMPARE(frm->BillState(), int(bsNew));
    QVERIFY(actionEnabled(frm, "SaveAction1"));
}

void TestWhBillWindows::saveFindings_data()
{
    QTest::addColumn<QVariantList>("wares");
    QTest::addColumn<QVariantList>("qtys");
    QTest::addColumn<QString>("message");
    QTest::newRow("no lines") << QVariantList{} << QVariantList{}
                              << u"\r\n明细不能为空,至少需要添加一条记录"_s;
    QTest::newRow("zero and empty quantity")
        << QVariantList{1, 2} << QVariantList{0, QVariant()}
        << u"\r\n明细第 1 行数量必须大于0\r\n明细第 2 行数量必须大于0"_s;
    QTest::newRow("repeated ware")
        << QVariantList{1, 1} << QVariantList{1, 2} << u"\r\n明细第 1 行与第 2 行的记录重复"_s;
}

void TestWhBillWindows::saveFindings()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    QFETCH(QVariantList, wares);
    QFETCH(QVariantList, qtys);
    QFETCH(QString, message);
    QList<std::pair<int, QVariant>> lines;
    for (int i = 0; i < wares.size(); ++i)
        lines << std::pair{wares.at(i).toInt(), qtys.at(i)};
    ScriptedMessages msgs;
    TPutinBillFrm *frm = newPutin(lines);
    frm->SaveAction1Execute();
    QCOMPARE(msgs.last(), info(message));
    QCOMPARE(frm->BillState(), int(bsNew));
    QCOMPARE(count(t.db(), u"select count(*) from putin"_s), 0);
}

// A save shows the stored bill: its number and line ids, so saving again updates the
// lines; a cleared department is stored as none.
void TestWhBillWindows::saveShowsStoredBill()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    ScriptedMessages msgs;
    TPutinBillFrm *frm = newPutin({{1, 3}, {2, 4}});
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QVERIFY(!child<QLabel>(frm, u"txtCode1"_s)->text().isEmpty());
    QCOMPARE(child<QLabel>(frm, u"txtCode1"_s)->text(), frm->HeldBill().Code);
    QCOMPARE(frm->Lines().FieldByName(u"Fund"_s)->AsFloat(), 6.0);

    child<TComboBox>(frm, u"lkpDept1"_s)->setCurrentIndex(-1);
    QCOMPARE(frm->BillState(), int(bsModified));
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select count(*) from putindl"_s), 2);
    QVERIFY(scalar(t.db(), u"select DeptId from putin"_s).isNull());
    QVERIFY(msgs.count() == 0);
}

// Copy of a checked bill is new; its save gives an unchecked bill with its own number.
void TestWhBillWindows::copyOfCheckedBill()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    ScriptedMessages msgs;
    TPutinBillFrm *frm = newPutin({{1, 3}});
    frm->SaveAction1Execute();
    frm->CheckAction1Execute();
    QCOMPARE(frm->BillState(), int(bsChecked));
    const QString first = frm->HeldBill().Code;
    QVERIFY(actionEnabled(frm, "UnchkAction1"));
    QVERIFY(!actionEnabled(frm, "DetailsAddAction1"));
    frm->CopyAction1Execute();
    QCOMPARE(frm->BillState(), int(bsNew));
    QVERIFY(child<QLabel>(frm, u"txtCheckman1"_s)->text().isEmpty());
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QVERIFY(frm->HeldBill().Code != first);
    QVERIFY(frm->HeldBill().CheckTime.isNull() || !frm->HeldBill().CheckTime.isValid());
    QCOMPARE(count(t.db(), u"select count(*) from putin where CheckTime is null"_s), 1);
}

// 生成出库 on a checked bill opens an unsaved stock-out bill; closing it asks to save.
void TestWhBillWindows::generateTakeout()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    ScriptedMessages msgs;
    TPutinBillFrm *frm = newPutin({{1, 3}});
    QVERIFY(!child<QPushButton>(frm, u"btnTakeout1"_s)->isEnabled());
    frm->SaveAction1Execute();
    frm->CheckAction1Execute();
    QVERIFY(child<QPushButton>(frm, u"btnTakeout1"_s)->isEnabled());
    child<QPushButton>(frm, u"btnTakeout1"_s)->click();
    TTakeoutBillFrm *out = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *o = qobject_cast<TTakeoutBillFrm *>(w))
            out = o;
    QVERIFY(out);
    // Beside the stock-in bill, wherever the mouse is.
    QCOMPARE(out->pos(), frm->pos() + QPoint(30, 30));
    QCOMPARE(out->BillState(), int(bsNew));
    QCOMPARE(out->Lines().RecordCount(), 1);
    msgs.expect(MsgAnswer::Cancel);
    out->setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(!out->close());
    QCOMPARE(msgs.last(), u"\r\n单据已修改,是否保存?\t\t"_s);
    QCOMPARE(count(t.db(), u"select count(*) from takeout"_s), 0);
}

// A pick that reaches a checked bill anyway adds nothing and says why.
void TestWhBillWindows::checkedBillTakesNoLines()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    ScriptedMessages msgs;
    TPutinBillFrm *frm = newPutin({{1, 3}});
    frm->SaveAction1Execute();
    QVERIFY(child<QPushButton>(frm, u"btnAddLine1"_s)->isEnabled());
    frm->CheckAction1Execute();
    QVERIFY(!frm->AddWareLine(ware(2)));
    QCOMPARE(msgs.last(), u"\r\n该单据已审核,不能增加明细.\t"_s);
    QCOMPARE(frm->Lines().RecordCount(), 1);
    // The line buttons look as they act: grey.
    QVERIFY(!child<QPushButton>(frm, u"btnAddLine1"_s)->isEnabled());
    QVERIFY(!child<QPushButton>(frm, u"btnDelLine1"_s)->isEnabled());
    // And so do the grid menu's items.
    int greyed = 0;
    for (QAction *a : frm->Grid()->PopupMenuZd()->actions())
        if (a->text() == u"增加明细"_s || a->text() == u"删除该行"_s)
            greyed += a->isEnabled() ? 0 : 1;
    QCOMPARE(greyed, 2);
}

// The close question comes only when the clerk typed something not yet stored: not for a
// new bill never touched, nor after a save or a 取消. Yes runs the save, whose refusal keeps
// the window open.
void TestWhBillWindows::closeQuery_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("asks");
    QTest::newRow("new, untouched") << u"new"_s << false;
    QTest::newRow("new, note typed") << u"typed"_s << true;
    QTest::newRow("saved") << u"saved"_s << false;
    QTest::newRow("saved, typed, cancelled") << u"cancelled"_s << false;
    QTest::newRow("saved, typed") << u"modified"_s << true;
}

void TestWhBillWindows::closeQuery()
{
    QFETCH(QString, road);
    QFETCH(bool, asks);
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    ScriptedMessages msgs;
    TPutinBillFrm *frm = nullptr;
    if (road == u"new"_s || road == u"typed"_s) {
        frm = new TPutinBillFrm;
        frm->NewAction1Execute();
    } else {
        frm = newPutin({{1, 3}});
        frm->SaveAction1Execute();
        QCOMPARE(frm->BillState(), int(bsBrowse));
    }
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm));
    if (road != u"new"_s && road != u"saved"_s)
        QTest::keyClicks(child<QLineEdit>(frm, u"edtNote1"_s), u"x"_s);
    if (road == u"cancelled"_s) {
        msgs.expect(MsgAnswer::Ok);
        frm->CancelAction1Execute();
        QCOMPARE(frm->BillState(), int(bsBrowse));
    }
    QCoreApplication::processEvents();
    const int before = int(msgs.shown().size());
    if (!asks) {
        QVERIFY(frm->close());
        QCOMPARE(msgs.shown().size(), before);
        delete frm;
        return;
    }
    msgs.expect(MsgAnswer::Yes);
    if (road == u"typed"_s) {
        QVERIFY(!frm->close());
        QCOMPARE(msgs.shown().at(before), u"\r\n单据已修改,是否保存?\t\t"_s);
        QCOMPARE(msgs.last(), info(u"\r\n必须填写以下项目: 类型, 供方, 仓库, 经手"_s));
        msgs.expect(MsgAnswer::No);
    }
    QVERIFY(frm->close());
    QCOMPARE(msgs.shown().at(before), u"\r\n单据已修改,是否保存?\t\t"_s);
    delete frm;
}

// Quantity and price typed into cell editors that are still open when 保存 (or the close
// question's 是) is pressed are what the stored line holds.
void TestWhBillWindows::typedCellsAreSaved_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("qtyField");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("byClose");
    QTest::newRow("stock-in") << 17 << u"Qty"_s << u"putindl"_s << false;
    QTest::newRow("stock-out") << 18 << u"Qty"_s << u"takeoutdl"_s << false;
    QTest::newRow("transfer") << 19 << u"Qty"_s << u"movedl"_s << false;
    QTest::newRow("stocktake") << 20 << u"ReguQty"_s << u"regulatedl"_s << false;
    QTest::newRow("stock-in closed with 是") << 17 << u"Qty"_s << u"putindl"_s << true;
}

void TestWhBillWindows::typedCellsAreSaved()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    QFETCH(int, kind);
    QFETCH(QString, qtyField);
    QFETCH(QString, table);
    QFETCH(bool, byClose);
    ScriptedMessages msgs;
    WhenModal<TStockNotEnoughDlgFrm> shortage([](TStockNotEnoughDlgFrm *) {});
    TBillFrm *frm = newBillWithLine(kind);
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(typeIntoCell(frm->Grid(), u"Price"_s, u"2.5"_s));
    QVERIFY(typeIntoCell(frm->Grid(), qtyField, u"3"_s));
    if (byClose) {
        msgs.expect(MsgAnswer::Yes);
        QVERIFY(frm->close());
    } else
        child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(msgs.unscripted(), false);
    QCOMPARE(scalar(t.db(), u"select %1 from %2"_s.arg(qtyField, table)).toDouble(), 3.0);
    QCOMPARE(scalar(t.db(), u"select Price from %1"_s.arg(table)).toDouble(), 2.5);
    delete frm;
}

// The clerk clicks 增加明细, picks a ware with Enter in the picker, which hides itself (自动
// 隐藏) or is closed, and types the quantity straight away: the digits land in the
// quantity cell of the new line, which shows, and stay there after 保存.
void TestWhBillWindows::pickedLineTakesTypedQuantity_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("qtyField");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("autoHide");
    QTest::newRow("stock-in, picker hides") << 17 << u"Qty"_s << u"putindl"_s << true;
    QTest::newRow("stock-in, picker closed") << 17 << u"Qty"_s << u"putindl"_s << false;
    QTest::newRow("stock-out") << 18 << u"Qty"_s << u"takeoutdl"_s << true;
    QTest::newRow("transfer") << 19 << u"Qty"_s << u"movedl"_s << false;
    QTest::newRow("stocktake") << 20 << u"ReguQty"_s << u"regulatedl"_s << true;
}

void TestWhBillWindows::pickedLineTakesTypedQuantity()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    QFETCH(int, kind);
    QFETCH(QString, qtyField);
    QFETCH(QString, table);
    QFETCH(bool, autoHide);
    ScriptedMessages msgs;
    WhenModal<TStockNotEnoughDlgFrm> shortage([](TStockNotEnoughDlgFrm *) {});
    TBillFrm *frm = newBill(kind);
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    TPickRoad road;
    road.entryField = qtyField;
    road.autoHide = autoHide;
    pickThenTypeAndSave(frm, road);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(msgs.unscripted(), false);
    QCOMPARE(scalar(t.db(), u"select %1 from %2"_s.arg(qtyField, table)).toDouble(), 7.0);
    delete frm;
}

// Typing into a stored bill makes it modified before 审核 or 打印 run: neither acts on
// the stored bill behind the typed value, and 保存 then stores what was typed.
void TestWhBillWindows::typingDisablesCheckAndPrint_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("审核") << u"CheckAction1"_s;
    QTest::newRow("打印") << u"PrintAction1"_s;
    QTest::newRow("下一张") << u"NextAction1"_s;
}

void TestWhBillWindows::typingDisablesCheckAndPrint()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    QFETCH(QString, action);
    ScriptedMessages msgs;
    TPutinBillFrm *frm = newPutin({{1, 1}});
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QVERIFY(typeIntoCell(frm->Grid(), u"Qty"_s, u"3"_s));
    child<QAction>(frm, action)->trigger();
    QCOMPARE(frm->BillState(), int(bsModified));
    QCOMPARE(scalar(t.db(), u"select CheckTime from putin"_s).toString(), QString());
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(scalar(t.db(), u"select Qty from putindl"_s).toDouble(), 3.0);
    QCOMPARE(msgs.count(), 0);
}

// Two windows on one bill: the second save after the first checked it is refused with
// the store's message and the stored bill stays the first one's.
void TestWhBillWindows::secondWindowRefused()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    ScriptedMessages msgs;
    TPutinBillFrm *a = newPutin({{1, 3}});
    a->SaveAction1Execute();
    auto *b = new TPutinBillFrm;
    QVERIFY(b->LoadBill(a->HeldBill().Id));
    child<TzdEdit>(a, u"edtNote1"_s)->setText(u"甲"_s);
    a->SaveAction1Execute();
    a->CheckAction1Execute();
    child<TzdEdit>(b, u"edtNote1"_s)->setText(u"乙"_s);
    b->SaveAction1Execute();
    QVERIFY(msgs.last().startsWith(
        u"\r\n对不起,保存操作失败,返回的提示如下:\r\n\r\n单据已经被用户sa在"_s));
    QCOMPARE(b->BillState(), int(bsModified));
    QCOMPARE(scalar(t.db(), u"select Note from putin"_s).toString(), u"甲"_s);
}

// Under rule 4 the amount is typed and the price follows; a quantity 0 clears the price.
void TestWhBillWindows::amountRule()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    AppKeyValue2().SetInt(2008, 4);
    ScriptedMessages msgs;
    auto *frm = new TPutinBillFrm;
    frm->NewAction1Execute();
    choose(frm, "lkpHouse1", 0);
    TzdBillGrid *grid = frm->Grid();
    QVERIFY(grid->Column(grid->FindColumn(u"Price"_s)).readOnly);
    QVERIFY(!grid->Column(grid->FindColumn(u"Fund"_s)).readOnly);
    frm->AddWareLine(ware(1));
    frm->Lines().Edit();
    frm->Lines().QtyFld()->SetValue(4);
    frm->Lines().FundFld()->SetValue(10);
    frm->Lines().Post();
    QCOMPARE(frm->Lines().PriceFld()->AsFloat(), 2.5);
    frm->Lines().Edit();
    frm->Lines().QtyFld()->SetValue(0);
    frm->Lines().Post();
    QVERIFY(frm->Lines().PriceFld()->IsNull());
    AppKeyValue2().SetInt(2008, 0);
}

// Stocktake bills open with the stocktake right only.
void TestWhBillWindows::stocktakeNeedsItsRight()
{
    ZD_FRESH_SCHEMA_DB(t);
    loginAs(u"clerk"_s, false);
    ScriptedMessages msgs;
    QVERIFY_THROWS_EXCEPTION(EAbort, Tmall::OpenBill(20, nullptr, 0));
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TBillFrm *>(w));
    QCOMPARE(msgs.count(), 1);
}

void TestWhBillWindows::transferAsksOutFirst()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    ScriptedMessages msgs;
    auto *frm = new TMoveBillFrm;
    frm->NewAction1Execute();
    frm->DetailsAddAction1Execute();
    QCOMPARE(msgs.last(), info(u"请先选择调出仓库."_s));
    choose(frm, "lkpHouse1", 0);
    frm->DetailsAddAction1Execute();
    QCOMPARE(msgs.last(), info(u"请先选择调入仓库."_s));
}

// The "..." beside 供方 (stock-in) and 客户 (stock-out) picks from the whole list; the
// pick shows in the field and is what the save stores.
void TestWhBillWindows::partyPickerFillsTheField_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("stored");
    QTest::newRow("stock-in supplier")
        << 17 << u"lkpSupplier1"_s << u"insert into supplier(Id, Name) values (2, '供货商丙')"_s
        << u"select SupplierId from putin"_s;
    QTest::newRow("stock-out client")
        << 18 << u"lkpClient1"_s << u"insert into client(Id, Name) values (2, '客户丙')"_s
        << u"select ClientId from takeout"_s;
}

void TestWhBillWindows::partyPickerFillsTheField()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    QFETCH(int, kind);
    QFETCH(QString, combo);
    QFETCH(QString, insert);
    QFETCH(QString, stored);
    t.db().ExecSQL(insert);
    ScriptedMessages msgs;
    WhenModal<TStockNotEnoughDlgFrm> shortage([](TStockNotEnoughDlgFrm *) {});
    TBillFrm *frm = newBillWithLine(kind);
    QVERIFY(typeIntoCell(frm->Grid(), u"Qty"_s, u"1"_s));
    auto *party = child<TComboBox>(frm, combo);
    party->setCurrentIndex(party->findText(u"丙"_s, Qt::MatchContains) == 0 ? 1 : 0);
    QVERIFY(!party->currentText().contains(u"丙"_s));
    {
        WhenModal<TPickerFrm> picker([](TPickerFrm *f) {
            QVERIFY(f->DBGrid1()->DataSet()->Locate(u"Id"_s, 2));
            f->OkClick();
        });
        child<QPushButton>(frm, u"btnCorp1"_s)->click();
        QVERIFY(picker.seen());
    }
    QVERIFY(party->currentText().contains(u"丙"_s));
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(scalar(t.db(), stored).toInt(), 2);
}

// The shortage window after a save that leaves stock below zero names each short ware with
// its unit, whether the line was picked through the picker or read with a stored bill.
void TestWhBillWindows::shortageShowsTheWare_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("stored"); // the line saved once, the bill read again and saved
    QTest::newRow("stock-out picked") << 18 << false;
    QTest::newRow("stock-out stored") << 18 << true;
    QTest::newRow("transfer picked") << 19 << false;
}

void TestWhBillWindows::shortageShowsTheWare()
{
    QFETCH(int, kind);
    QFETCH(bool, stored);
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    NegativeStockPolicy = 1;
    ScriptedMessages msgs;
    msgs.autoOkInformation(true);
    QStringList shown;
    WhenModal<TStockNotEnoughDlgFrm> shortage([&shown](TStockNotEnoughDlgFrm *d) {
        TzdDBGrid *g = d->DBGrid1();
        // Every column shows whole without scrolling, each value within its column.
        QTRY_VERIFY_WITH_TIMEOUT(d->isVisible() && g->viewport()->width() > 0, 60000);
        QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
        const QFontMetrics m = g->fontMetrics();
        for (int i = 0; i < g->ColumnCount(); ++i) {
            const int c = g->Column(i).logical;
            if (c < 0 || g->isColumnHidden(c))
                continue;
            const QString text = g->model()->index(0, c).data().toString();
            QVERIFY2(m.horizontalAdvance(text) + 4 <= g->horizontalHeader()->sectionSize(c),
                     qPrintable(text));
        }
        for (const QString &field : {u"WareCode"_s, u"WareUnit"_s, u"StockQty"_s}) {
            const int column = g->Column(g->FindColumn(field)).logical;
            QVERIFY(!g->isColumnHidden(column));
            shown << g->model()->data(g->model()->index(0, column)).toString();
        }
        d->CloseWith(TModalWindow::mrOk);
    });
    TBillFrm *frm = newBill(kind);
    TPickRoad road;
    road.typed = u"3"_s;
    if (stored) {
        NegativeStockPolicy = 0;
        pickThenTypeAndSave(frm, road);
        if (QTest::currentTestFailed())
            return;
        NegativeStockPolicy = 1;
        const int id = scalar(t.db(), u"select max(Id) from takeout"_s).toInt();
        frm->close();
        Tmall::OpenBill(kind, nullptr, id);
        frm = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<TBillFrm *>(w); b && b->isVisible())
                frm = b;
        QVERIFY(frm);
        QVERIFY(typeIntoCell(frm->Grid(), u"Qty"_s, u"4"_s));
        child<QAction>(frm, u"SaveAction1"_s)->trigger();
    } else {
        pickThenTypeAndSave(frm, road);
    }
    QCOMPARE(shown.size(), 3);
    QVERIFY(shown.at(0).startsWith(u'W'));
    QCOMPARE(shown.at(1), u"个"_s);
    QCOMPARE(shown.at(2), stored ? u"-4"_s : u"-3"_s);
}

QTEST_MAIN(TestWhBillWindows)
#include "test_whbillwindows.moc"
