// A bill window shows one record after another, keeping its picker pane and what follows its
// header. Whatever it showed before, the same gestures offer, propose and store in it what
// they do in a window opened fresh on the same record.

#include "core/AppSettings.h"
#include "core/DataSet.h"
#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/SettingsKeys.h"
#include "purchasing/ui/PurchasePickers.h"
#include "tests/shell/PickerKinds.h"
#include "tests/support/Children.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XInput.h"
#include "ui/TzdDBGrid.h"
#include "warehouse/ui/StockNotEnoughDlgFrm.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolBar>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace shelltest;
using zdtest::child;

namespace {

// What a window showed before the record the gestures are made on.
enum class TRoad {
    OpenedNew, // opened on a stored bill, its pane searched, then 新建
    SavedNew,  // a bill picked, searched, 保存, then 新建
    Copy,      // opened on a stored bill, its pane searched, then 复制
    Find,      // on another stored bill, searched, 查找 to the bill, then 复制 (新建 without)
    Prior      // the same through 上一单
};

void trigger(TBillFrm *frm, const char *action)
{
    child<QAction>(frm, QLatin1String(action))->trigger();
}

// The window in front, the keys in it.
void bringUp(TBillFrm *frm)
{
    frm->show();
    frm->raise();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
}

// The picker shown on the kind's page, without the X server (what the window showed before).
TLinePickerFrm *paneOn(TBillFrm *frm, const TPickerKind &kind)
{
    if (!zdtest::shownPicker(frm))
        frm->DetailsAddAction1Execute();
    TLinePickerFrm *picker = zdtest::shownPicker(frm);
    if (picker && !kind.source.isEmpty())
        child<QRadioButton>(picker, kind.source)->click();
    return picker;
}

// Row `row` (from 1) of the kind's page picked, `figure` typed into the line's entry cell.
void pick(TBillFrm *frm, const TPickerKind &kind, int row, const QString &figure)
{
    TLinePickerFrm *picker = paneOn(frm, kind);
    QVERIFY(picker);
    TDataSet *rows = picker->Grid()->DataSet();
    QVERIFY(rows->Active() && rows->RecordCount() >= row);
    rows->SetRecNo(row);
    const int lines = frm->LineData()->RecordCount();
    picker->PickCurrent();
    QCOMPARE(frm->LineData()->RecordCount(), lines + 1);
    QTRY_VERIFY_WITH_TIMEOUT(openEditor(frm->Grid()), kWait);
    openEditor(frm->Grid())->setText(figure);
}

// The pane's search narrowed to one row.
void search(TBillFrm *frm, const TPickerKind &kind)
{
    TLinePickerFrm *picker = paneOn(frm, kind);
    QVERIFY(picker);
    picker->edtValue1()->clear();
    zdtest::typeText(picker->edtValue1(), kind.found.last());
    QCOMPARE(picker->Grid()->DataSet()->RecordCount(), 1);
}

void save(TBillFrm *frm)
{
    trigger(frm, "SaveAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));
}

// The bill the last stored line belongs to.
int lastBill(TDatabase &db, const TPickerKind &kind)
{
    return zdtest::queryInt(
        db, u"select MastId from %1 where dlId = (select max(dlId) from %1)"_s.arg(kind.lineTable));
}

QString codeOf(TDatabase &db, const TPickerKind &kind, int id)
{
    QSqlQuery q =
        db.OpenQuery(u"select Code from %1 where Id = %2"_s.arg(kind.lineTable.chopped(2)).arg(id));
    return q.next() ? q.value(0).toString() : QString();
}

// Every column of the lines stored after line `after` but their own and their bill's Ids.
QStringList storedRows(TDatabase &db, const QString &table, int after)
{
    QStringList stored;
    QSqlQuery q =
        db.OpenQuery(u"select * from %1 where dlId > %2 order by dlId"_s.arg(table).arg(after));
    while (q.next()) {
        QStringList cells;
        const QSqlRecord r = q.record();
        for (int c = 0; c < r.count(); ++c) {
            const QString name = r.fieldName(c);
            if (name.compare(u"dlId"_s, Qt::CaseInsensitive) != 0 &&
                name.compare(u"MastId"_s, Qt::CaseInsensitive) != 0)
                cells << name.toLower() + u'=' + q.value(c).toString();
        }
        stored << cells.join(u',');
    }
    return stored;
}

// What the gestures met: the rows the pane offered, the picked line as proposed and the
// lines stored.
struct TMet
{
    QStringList offered, proposed, stored;
};

// Through the X server: 增加明细, the kind's page, a double click on the last row offered,
// 5 typed into the line's entry cell, 保存 on the tool bar.
void gestures(TDatabase &db, TBillFrm *frm, const TPickerKind &kind, TMet &met)
{
    bringUp(frm);
    if (QTest::currentTestFailed())
        return;
    TLinePickerFrm *picker = xOpenPicker(frm, kind);
    if (!picker)
        return;
    TzdDBGrid *grid = picker->Grid();
    TDataSet *rows = grid->DataSet();
    QTRY_VERIFY_WITH_TIMEOUT(rows->Active() && !rows->IsEmpty(), kWait);
    for (rows->First(); !rows->Eof(); rows->Next())
        met.offered << rowKey(rows, kind.lineKey).toString();
    rows->First();
    QModelIndex at;
    for (int c = 0; c < grid->model()->columnCount() && !at.isValid(); ++c)
        if (!grid->isColumnHidden(c))
            at = grid->model()->index(int(met.offered.size()) - 1, c);
    grid->scrollTo(at);
    const int lines = frm->LineData()->RecordCount();
    const int before = lastLine(db, kind);
    QVERIFY(zdtest::xClick(grid->viewport(), grid->visualRect(at).center(), 2));
    QTRY_VERIFY_WITH_TIMEOUT(frm->LineData()->RecordCount() == lines + 1 && openEditor(frm->Grid()),
                             kWait);
    TDataSet *line = frm->LineData();
    for (const TField *f : line->Fields())
        if (f->FieldName() != u"dlId"_s)
            met.proposed << f->FieldName() + u'=' + f->AsVariant().toString();
    QVERIFY(zdtest::xType(u"5"_s));
    QTRY_VERIFY_WITH_TIMEOUT(openEditor(frm->Grid()) && openEditor(frm->Grid())->text() == u"5"_s,
                             kWait);
    auto *toolBar = child<QToolBar>(frm, u"ToolBar1"_s);
    QVERIFY(zdtest::xClick(toolBar->widgetForAction(child<QAction>(frm, u"SaveAction1"_s))));
    QTRY_COMPARE_WITH_TIMEOUT(frm->BillState(), int(bsBrowse), kWait);
    met.stored = storedRows(db, kind.lineTable, before);
}

// In a kind's finder: 查询, the list on bill `id`, 打开; closed when the list lacks it.
void openFound(TModalWindow *finder, int id)
{
    for (QPushButton *b : finder->findChildren<QPushButton *>())
        if (b->text() == u"查询"_s)
            b->click();
    TDataSet *list = child<TzdDBGrid>(finder, u"DBGrid1"_s)->DataSet();
    for (list->First(); !list->Eof(); list->Next())
        if (list->FieldByName(u"Id"_s)->AsInteger() == id) {
            child<QPushButton>(finder, u"btnOk1"_s)->click();
            return;
        }
    finder->close();
}

// What follows the road: 复制 where the kind copies, else 新建 with the header chosen.
void copyOrNew(TBillFrm *frm)
{
    if (frm->Kind().copy) {
        trigger(frm, "CopyAction1");
    } else {
        trigger(frm, "NewAction1");
        chooseHeader(frm);
    }
}

} // namespace

Q_DECLARE_METATYPE(TRoad)

class TestBillRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { startAsSa(); }
    void cleanup() { zdtest::deleteWindows<TBillFrm>(); }

    void asFreshAfterEveryRoad_data();
    void asFreshAfterEveryRoad();
    void receiptPlanPageFollowsTheBill_data();
    void receiptPlanPageFollowsTheBill();
};

void TestBillRoads::asFreshAfterEveryRoad_data()
{
    if (const QString missing = zdtest::xInputMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QTest::addColumn<TPickerKind>("kind");
    QTest::addColumn<TRoad>("road");
    const QList<std::pair<const char *, TRoad>> roads{{"opened, new", TRoad::OpenedNew},
                                                      {"saved, new", TRoad::SavedNew},
                                                      {"copy", TRoad::Copy},
                                                      {"find", TRoad::Find},
                                                      {"prior", TRoad::Prior}};
    for (const TPickerKind &k : pickerKinds())
        for (const auto &[tag, road] : roads)
            QTest::addRow("%s: %s", k.tag, tag) << k << road;
}

// A window goes a road to a bill that takes lines, its pane searched on the record before;
// a fresh window opens on the same record. Both meet the same gestures: the rows offered,
// the line the pick proposes and the lines stored are the same. The fresh window's bill is
// deleted again before the kept window's gestures, so both meet the same database.
void TestBillRoads::asFreshAfterEveryRoad()
{
    QFETCH(TPickerKind, kind);
    QFETCH(TRoad, road);
    {
        // The gestures on one engine keep the run short.
        QFETCH_GLOBAL(QString, engine);
        if (engine == u"pg"_s)
            QSKIP("the gestures run on the file engine");
    }
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db(), 4);
    zdtest::ScriptedMessages messages;
    zdtest::WhenModal<TStockNotEnoughDlgFrm> shortage([](TStockNotEnoughDlgFrm *) {});
    // Each pick leaves the pane shown, as the gestures find it.
    AppKeyValue2().SetBool(SettingsKey::PickerAutoHide, false);

    TBillFrm *kept = kind.make();
    bringUp(kept);
    QVERIFY(!QTest::currentTestFailed());
    pick(kept, kind, 1, u"7"_s);
    if (road == TRoad::SavedNew)
        search(kept, kind);
    save(kept);
    const int shown = lastBill(t.db(), kind);
    if (road == TRoad::Find || road == TRoad::Prior) {
        trigger(kept, "NewAction1");
        chooseHeader(kept);
        pick(kept, kind, 2, u"8"_s);
        save(kept);
    }
    if (road == TRoad::OpenedNew) {
        delete kept;
        kept = kind.make();
        bringUp(kept);
        QVERIFY(kept->LoadBill(shown));
    }
    if (road == TRoad::Copy && !kept->Kind().copy)
        QSKIP("the kind offers no 复制");
    if (road != TRoad::SavedNew)
        search(kept, kind);
    QVERIFY(!QTest::currentTestFailed());
    switch (road) {
    case TRoad::OpenedNew:
    case TRoad::SavedNew:
        trigger(kept, "NewAction1");
        chooseHeader(kept);
        break;
    case TRoad::Copy:
        trigger(kept, "CopyAction1");
        break;
    case TRoad::Find: {
        zdtest::WhenModal<TModalWindow> finder([shown](TModalWindow *f) { openFound(f, shown); });
        trigger(kept, "FindAction1");
        QVERIFY(finder.seen());
        QCOMPARE(kept->findChild<QLabel *>(u"txtCode1"_s)->text(), codeOf(t.db(), kind, shown));
        copyOrNew(kept);
        break;
    }
    case TRoad::Prior:
        trigger(kept, "PriorAction1");
        QCOMPARE(kept->findChild<QLabel *>(u"txtCode1"_s)->text(), codeOf(t.db(), kind, shown));
        copyOrNew(kept);
        break;
    }

    TBillFrm *fresh = kind.make();
    if (road == TRoad::Copy || road == TRoad::Find || road == TRoad::Prior) {
        QVERIFY(fresh->LoadBill(shown));
        if (road == TRoad::Copy)
            trigger(fresh, "CopyAction1");
        else
            copyOrNew(fresh);
    }
    TMet asFresh, asKept;
    gestures(t.db(), fresh, kind, asFresh);
    QVERIFY(!QTest::currentTestFailed());
    messages.expect(MsgAnswer::Ok);
    trigger(fresh, "DropAction1");
    QCOMPARE(fresh->BillState(), int(bsClosed));
    delete fresh;

    gestures(t.db(), kept, kind, asKept);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(asKept.offered, asFresh.offered);
    QCOMPARE(asKept.proposed, asFresh.proposed);
    QCOMPARE(asKept.stored, asFresh.stored);
    QVERIFY2(!messages.unscripted(), qPrintable(messages.shown().join(u'|')));
}

void TestBillRoads::receiptPlanPageFollowsTheBill_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("from"); // the receipt shown first
    QTest::addColumn<int>("to");   // the receipt the road leads to, 0: a new one
    QTest::addColumn<int>("dept"); // of the bill at the road's end
    QTest::newRow("prior") << u"prior"_s << 2 << 1 << 1;
    QTest::newRow("next") << u"next"_s << 1 << 2 << 2;
    QTest::newRow("new with another department") << u"new"_s << 2 << 0 << 1;
    QTest::newRow("find") << u"find"_s << 2 << 1 << 1;
    QTest::newRow("department changed") << u"header"_s << 2 << 2 << 1;
}

// Receipt 1 is 采购部's, receipt 2 质检部's; each department has a checked plan of one line,
// 采购部 of ware 1, 质检部 of ware 2. A window showing one receipt's 计划到货 goes the road
// to the other department's bill: its page offers that department's plan line, as a window
// opened on that bill does.
void TestBillRoads::receiptPlanPageFollowsTheBill()
{
    QFETCH(QString, road);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, dept);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db(), 2);
    for (const QString &sql :
         {u"insert into departments(Id, Name) values (2, '质检部')"_s,
          u"update buy set DeptId = 2 where Id = 2"_s,
          u"insert into buplanfrm(Id, Code, DeptId, BizDate, Checkman, CheckTime) values "
          "(1, 'PL1', 1, '2024-03-01', 'sa', '2024-03-01 09:00:00')"_s,
          u"insert into buplanfrm(Id, Code, DeptId, BizDate, Checkman, CheckTime) values "
          "(2, 'PL2', 2, '2024-03-01', 'sa', '2024-03-01 09:00:00')"_s,
          u"insert into buplanfrmdl(dlId, MastId, WareId, Qty, Price) values (11, 1, 1, 10, 2)"_s,
          u"insert into buplanfrmdl(dlId, MastId, WareId, Qty, Price) values (21, 2, 2, 10, 2)"_s})
        t.db().ExecSQL(sql);
    zdtest::ScriptedMessages messages;
    // The wares of the plan lines the receipt's picker offers on 计划到货, the pane shown.
    const auto offered = [](TBuyBillFrm *frm) {
        if (!frm->Picker() || !frm->Picker()->isVisible())
            frm->DetailsAddAction1Execute();
        child<QRadioButton>(frm->Picker(), u"RadioButton2"_s)->click();
        QStringList wares;
        TDataSet *rows = frm->Picker()->PlanPage1().Grid()->DataSet();
        for (rows->First(); !rows->Eof(); rows->Next())
            wares << rows->FieldByName(u"WareId"_s)->AsVariant().toString();
        return wares;
    };
    const auto chooseDept = [dept](TBillFrm *frm) {
        child<TComboBox>(frm, u"lkpDept1"_s)->SelectDept(dept);
    };

    auto *kept = new TBuyBillFrm(nullptr);
    kept->show();
    QVERIFY(kept->LoadBill(from));
    QCOMPARE(offered(kept), QStringList{QString::number(from)});
    if (road == u"prior"_s) {
        kept->PriorAction1Execute();
    } else if (road == u"next"_s) {
        kept->NextAction1Execute();
    } else if (road == u"new"_s) {
        kept->NewAction1Execute();
        zdtest::chooseEveryHeaderChoice(kept);
        chooseDept(kept);
    } else if (road == u"find"_s) {
        zdtest::WhenModal<TModalWindow> finder([to](TModalWindow *f) { openFound(f, to); });
        kept->FindAction1Execute();
        QVERIFY(finder.seen());
    } else {
        chooseDept(kept);
    }
    if (to > 0)
        QCOMPARE(kept->findChild<QLabel *>(u"txtCode1"_s)->text(), u"B%1"_s.arg(to));

    auto *fresh = new TBuyBillFrm(nullptr);
    fresh->show();
    if (to > 0) {
        QVERIFY(fresh->LoadBill(to));
    } else {
        fresh->NewAction1Execute();
        zdtest::chooseEveryHeaderChoice(fresh);
    }
    if (road == u"new"_s || road == u"header"_s)
        chooseDept(fresh);
    const QStringList asFresh = offered(fresh);
    QCOMPARE(asFresh, QStringList{QString::number(dept)});
    QCOMPARE(offered(kept), asFresh);
    QVERIFY2(!messages.unscripted(), qPrintable(messages.shown().join(u'|')));
}

QTEST_MAIN(TestBillRoads)
#include "test_billroads.moc"
