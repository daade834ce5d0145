/*
 * Tests the list windows of many record kinds through one table-driven path. `probe<List>()` wraps
 * each concrete list class in a `TKindProbe` of type-erased callbacks, and `probeOf` maps a row's
 * kind string to one, so `everyKind` and `missingRight` drive every kind through `IViewList`
 * alone. Each test builds a fresh schema database and runs as "sa" from `init`. `ScriptedMessages`
 * answers message boxes in the order they are expected. Record editors are replaced by scripted
 * lambdas through `SetRecordEditor` and cleared afterwards, because the registration is global and
 * would otherwise answer in a later test.
 */
#include "core/Errors.h"
#include "core/Operator.h"
#include "finance/ui/FinanceLists.h"
#include "purchasing/ui/PurchaseLists.h"
#include "sales/ui/SalesLists.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/ui/PickerDriver.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/Grids.h"
#include "ui/lists/Lists.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

namespace {

// What the table needs of one list kind, whatever its record type.
struct TKindProbe
{
    // Builds a new list of the kind, not yet refreshed, owned by the caller through the
    // `unique_ptr`.
    std::function<std::unique_ptr<IViewList>()> make;
    // The next editor opened sets the record's name and saves (nothing for kinds without one).
    std::function<void(const QString &name)> scriptEditor;
    // Points the list's `OnSelectRecord` at a string the caller owns, so that string must outlive
    // every select made on that list.
    std::function<void(IViewList &, QString *picked)> pickInto;
    std::function<void(const QString &name)> seed; // stored through the class Save
    std::function<QString(IViewList &)> currentName;
    // These three read the kind's declared right number, report group and picker layout;
    // `everyKind` compares them with the table columns.
    std::function<int(IViewList &)> right;
    std::function<int(IViewList &)> reportGroup;
    std::function<int(IViewList &)> layout;
    // True when the kind edits through the shared fnItem editor or names an editor of its own;
    // `everyKind` branches on this for Add and Edit.
    std::function<bool(IViewList &)> hasEditor;
    // Clears both the `R` and the `RFnItem` editors, since `scriptEditor` may have registered
    // either one.
    std::function<void()> clearEditors;
};

// Every lambda casts the `IViewList` back to `List`, so a probe may only be used on lists built by
// its own `make`.
template <class List> TKindProbe probe()
{
    using R = typename List::R;
    // Returns a reference into the list, valid only while that list lives.
    auto kindOf = [](IViewList &l) -> const TListKind<R> & {
        return static_cast<List &>(l).ListKind();
    };
    TKindProbe p;
    p.make = [] { return std::make_unique<List>(); };
    p.scriptEditor = [](const QString &name) {
        // A throwaway list is built only to read its kind; the editor it registers is global and
        // stays until `clearEditors`.
        List tmp;
        // fnItem kinds edit `RFnItem` records through `FnItemEditor`, not their own `R`; this
        // check comes first, so fnItem wins even if an editor name is also set.
        if (tmp.ListKind().fnItem)
            SetRecordEditor<RFnItem>(FnItemEditor,
                                     [name](RFnItem &r, const TSaveRecord<RFnItem> &save,
                                            const std::function<bool(int)> &) {
                                         r.Name = name;
                                         // Calling save is what stores the record and puts the row
                                         // into the list; an editor that skips it leaves Add and
                                         // Edit without effect.
                                         save(r);
                                     });
        else if (!tmp.ListKind().editor.isEmpty())
            SetRecordEditor<R>(tmp.EditorName(), [name](R &r, const TSaveRecord<R> &save,
                                                        const std::function<bool(int)> &) {
                r.Name = name;
                save(r);
            });
    };
    p.pickInto = [](IViewList &l, QString *picked) {
        // Returning true accepts the pick; `refusedSelectKeepsPickerOpen` covers a handler that
        // returns false.
        static_cast<List &>(l).OnSelectRecord = [picked](const R &r) {
            *picked = r.Name;
            return true;
        };
    };
    p.seed = [](const QString &name) {
        // Starts from the kind's blank record so that every field but `Name` takes the kind's
        // defaults. A `QVERIFY` inside the lambda returns only from the lambda, so a failed save
        // is recorded while the caller goes on.
        R r = List().ListKind().blank();
        r.Name = name;
        QVERIFY(List::Save(r));
    };
    p.currentName = [](IViewList &l) { return static_cast<List &>(l).AsData().Name; };
    p.right = [kindOf](IViewList &l) { return kindOf(l).right; };
    p.reportGroup = [kindOf](IViewList &l) { return kindOf(l).reportGroup; };
    p.layout = [kindOf](IViewList &l) { return kindOf(l).pickerLayout; };
    p.hasEditor = [kindOf](IViewList &l) {
        return kindOf(l).fnItem || !kindOf(l).editor.isEmpty();
    };
    p.clearEditors = [] {
        RecordEditors<R>().clear();
        RecordEditors<RFnItem>().clear();
    };
    return p;
}

TKindProbe probeOf(const QString &kind)
{
    // Static, so the probes are built once on the first call.
    static const QHash<QString, TKindProbe> probes = {
        {u"buPlanType"_s, probe<TbuPlanTypeList>()},
        {u"buOrderType"_s, probe<TbuOrderTypeList>()},
        {u"ShldoutItem"_s, probe<TShldoutItemList>()},
        {u"ShldinItem"_s, probe<TShldinItemList>()},
        {u"OutlayItem"_s, probe<TOutlayItemList>()},
        {u"Bank"_s, probe<TBankList>()},
        {u"Ware"_s, probe<TWareList>()},
        {u"Ware4Ck"_s, probe<TWareList4Ck>()},
        {u"Dept"_s, probe<TDeptList>()},
        {u"House"_s, probe<THouseList>()},
        {u"Employee"_s, probe<TEmployeeList>()},
        {u"Unit"_s, probe<TUnitList>()},
        {u"Client"_s, probe<TClientList>()},
        {u"slOrderType"_s, probe<TslOrderTypeList>()},
        {u"Supplier"_s, probe<TSupplierList>()},
    };
    // An unknown kind yields a default probe whose `std::function`s are empty; calling one throws
    // `std::bad_function_call`.
    return probes.value(kind);
}

} // namespace

class TestViewLists : public QObject
{
    Q_OBJECT

private slots:
    // Every test function runs once for each engine row that `addEngineRows` adds.
    void initTestCase_data() { addEngineRows(); }
    // `missingRight` overrides this login after `init` has run.
    void init() { CurrentOperator().LoginId = u"sa"_s; }
    void cleanup()
    {
        // The print hook captures `everyKind`'s locals by reference, so it is dropped before they
        // go out of scope.
        PrintDataSetsHook() = nullptr;
        ResetCurrentOperator();
    }

    void everyKind_data();
    void everyKind();
    // Reuses the full table; `missingRight` fetches only the kind and the right.
    void missingRight_data() { everyKind_data(); }
    void missingRight();
    void importWhereThereIsNone_data();
    void importWhereThereIsNone();
    void pickerMenuAndCancel();
    void pickerWithoutEditor();
    void refusedSelectKeepsPickerOpen();
    void wareDefaults();
    void supplierEditorDelete();
    void refusedDeleteKeepsRow();
};

void TestViewLists::everyKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("reportGroup");
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("editOnEmpty");   // Edit on an empty list opens the editor
    QTest::addColumn<QString>("deleteName"); // the name the delete question shows
    // For these rows the delete question must show the record's current name; the two ware kinds
    // instead show the 当前记录 text.
    const QString named = u"乙"_s;
    // Columns: kind, right, report group, picker layout, editOnEmpty, delete name.
    QTest::newRow("buPlanType") << u"buPlanType"_s << 1008 << 1070 << 1294 << true << named;
    QTest::newRow("buOrderType") << u"buOrderType"_s << 1008 << 1069 << 1292 << true << named;
    QTest::newRow("ShldoutItem") << u"ShldoutItem"_s << 1062 << 1060 << 1296 << true << named;
    QTest::newRow("ShldinItem") << u"ShldinItem"_s << 61 << 57 << 1296 << true << named;
    QTest::newRow("OutlayItem") << u"OutlayItem"_s << 61 << 57 << 1296 << true << named;
    QTest::newRow("Bank") << u"Bank"_s << 1052 << 1045 << 1293 << true << named;
    QTest::newRow("Ware") << u"Ware"_s << 1014 << 1027 << 1219 << true << u"当前记录"_s;
    QTest::newRow("Ware4Ck") << u"Ware4Ck"_s << 1014 << 1027 << 1219 << true << u"当前记录"_s;
    QTest::newRow("Dept") << u"Dept"_s << 1012 << 1030 << 1213 << false << named;
    QTest::newRow("House") << u"House"_s << 2013 << 2320 << 2201 << false << named;
    QTest::newRow("Employee") << u"Employee"_s << 1011 << 1029 << 1214 << false << named;
    QTest::newRow("Unit") << u"Unit"_s << 62 << 58 << 280 << false << named;
    QTest::newRow("Client") << u"Client"_s << 10 << 28 << 286 << false << named;
    QTest::newRow("slOrderType") << u"slOrderType"_s << 1008 << 64 << 289 << false << named;
    QTest::newRow("Supplier") << u"Supplier"_s << 1010 << 1028 << 1295 << false << named;
}

// Add, edit, print, pick and delete through the list interface only.
void TestViewLists::everyKind()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, kind);
    QFETCH(int, right);
    QFETCH(int, reportGroup);
    QFETCH(int, layout);
    QFETCH(bool, editOnEmpty);
    QFETCH(QString, deleteName);
    const TKindProbe p = probeOf(kind);
    // Clears any editor left registered by an earlier row, so that the empty-list Edit below sees
    // only the one scripted here.
    p.clearEditors();
    ScriptedMessages msgs;

    std::unique_ptr<IViewList> list = p.make();
    // Clear the kind's seeded rows so that the list starts empty.
    list->Refresh();
    QCOMPARE(p.right(*list), right);
    QCOMPARE(p.reportGroup(*list), reportGroup);
    QCOMPARE(p.layout(*list), layout);
    // Deletes at most five seeded rows, each confirmed with one Ok; a kind that seeds more than
    // five fails the empty check that follows.
    for (int i = 0; i < 5 && !list->Rows().IsEmpty(); ++i) {
        msgs.expect(MsgAnswer::Ok);
        list->Delete();
        list->Refresh();
    }
    QVERIFY(list->Rows().IsEmpty());
    // Drops the answered questions so that the count checks below start from zero.
    msgs.clear();

    // Empty: Delete asks nothing, Select hands nothing on, Edit adds only where it may.
    QString picked = u"-"_s;
    // The "-" sentinel stays only if no select reaches the handler.
    p.pickInto(*list, &picked);
    list->Delete();
    QCOMPARE(msgs.count(), 0);
    QVERIFY(!list->Select());
    QCOMPARE(picked, u"-"_s);
    p.scriptEditor(u"甲"_s);
    list->Edit();
    // Example: the Dept row has editOnEmpty false and expects 0 rows; the buPlanType row has
    // editOnEmpty true and an editor, so it expects 1.
    QCOMPARE(list->Rows().RecordCount(), editOnEmpty && p.hasEditor(*list) ? 1 : 0);
    list->Refresh();
    // Removes any row the Edit just added, so that Add starts from an empty list.
    if (!list->Rows().IsEmpty()) {
        msgs.expect(MsgAnswer::Ok);
        list->Delete();
    }
    QVERIFY(list->Rows().IsEmpty());

    // Add: the editor saves; the row shows without a reload and is stored.
    list->Add();
    // A kind without an editor gets its row through the class `Save`, and then a Refresh.
    if (!p.hasEditor(*list)) {
        QCOMPARE(list->Rows().RecordCount(), 0); // no editor: Add opens nothing
        p.seed(u"甲"_s);
        list->Refresh();
    }
    QCOMPARE(list->Rows().RecordCount(), 1);
    QCOMPARE(p.currentName(*list), u"甲"_s);

    // Edit renames the current row, in the set and in the table.
    p.scriptEditor(u"乙"_s);
    list->Edit();
    if (p.hasEditor(*list)) {
        QCOMPARE(list->Rows().RecordCount(), 1);
        QCOMPARE(p.currentName(*list), u"乙"_s);
        // A second list reading from the database shows that the rename was stored, not only
        // changed in the open set.
        std::unique_ptr<IViewList> again = p.make();
        again->Refresh();
        QCOMPARE(again->Rows().RecordCount(), 1);
        QCOMPARE(p.currentName(*again), u"乙"_s);
    } else {
        QCOMPARE(p.currentName(*list), u"甲"_s);
    }
    // This is 乙 for kinds with an editor and 甲 otherwise; the picker and delete checks compare
    // against it.
    const QString name = p.currentName(*list);

    // Print hands the open rows to the report group.
    QList<TDataSet *> printed;
    int group = 0;
    // Replaces real printing and records what Print passed on.
    PrintDataSetsHook() = [&](const QList<TDataSet *> &ds, int g) {
        printed = ds;
        group = g;
    };
    list->Print();
    // Exactly one dataset is expected: the list's own rows.
    QCOMPARE(printed, QList<TDataSet *>{&list->Rows()});
    QCOMPARE(group, reportGroup);

    // Pick through the picker: OK hands the current record to the caller.
    WhenPicker driver([](TPickerFrm *f) { f->findChild<QPushButton *>(u"Button1"_s)->click(); });
    TPickerFrm::Execute(list.get(), &list->Rows(), layout);
    QVERIFY(driver.seen());
    // `picked` is set by the `OnSelectRecord` handler that `pickInto` installed earlier.
    QCOMPARE(picked, name);

    // Delete: the question names the record (or the current row), OK removes it everywhere.
    msgs.expect(MsgAnswer::Cancel);
    list->Delete();
    QCOMPARE(list->Rows().RecordCount(), 1);
    // Example: the Ware row's deleteName 当前记录 starts with 当前, so that text is expected; any other
    // row expects the current name, such as 乙.
    QVERIFY(msgs.last().contains(deleteName.startsWith(u"当前") ? deleteName : name));
    msgs.expect(MsgAnswer::Ok);
    list->Delete();
    QCOMPARE(list->Rows().RecordCount(), 0);
    list->Refresh();
    QCOMPARE(list->Rows().RecordCount(), 0);
    // Zero pending means every scripted answer was consumed by a question.
    QCOMPARE(msgs.pending(), 0);
    p.clearEditors();
}

void TestViewLists::missingRight()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, kind);
    QFETCH(int, right);
    const TKindProbe p = probeOf(kind);
    // The clerk holds right 10002 only, which matches no row's right.
    CurrentOperator().LoginId = u"clerk"_s;
    CurrentOperator().Rights = u",10002,"_s;
    ScriptedMessages msgs;
    std::unique_ptr<IViewList> list = p.make();
    list->Refresh();
    QVERIFY_THROWS_EXCEPTION(EAbort, list->Add());
    QVERIFY_THROWS_EXCEPTION(EAbort, list->Edit());
    QVERIFY_THROWS_EXCEPTION(EAbort, list->Delete());
    // Add, Edit and Delete each show one message and throw `EAbort`, giving three messages; the
    // last one names the missing right.
    QCOMPARE(msgs.count(), 3);
    QVERIFY(msgs.last().contains(QString::number(right)));
}

void TestViewLists::importWhereThereIsNone_data()
{
    QTest::addColumn<QString>("kind");
    // Six kinds, each expected to refuse Import.
    for (const char *k : {"buPlanType", "Bank", "Dept", "House", "Unit", "slOrderType"})
        QTest::newRow(k) << QString::fromLatin1(k);
}

void TestViewLists::importWhereThereIsNone()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, kind);
    ScriptedMessages msgs;
    std::unique_ptr<IViewList> list = probeOf(kind).make();
    QVERIFY(!list->Import());
    // The exact text, including its leading CRLF and trailing tab.
    QCOMPARE(msgs.shown(), QStringList{u"\r\n不支持导入功能,请手工录入\t"_s});
}

void TestViewLists::pickerMenuAndCancel()
{
    ZD_FRESH_SCHEMA_DB(t);
    TDeptList list;
    RDept d = EmptyDept();
    d.Name = u"销售部"_s;
    QVERIFY(TDeptSet::Save(d));
    // With `Id` set back to 0, the second Save stores a second department; the filter checks below
    // rely on two rows.
    d.Id = 0;
    d.Name = u"采购部"_s;
    QVERIFY(TDeptSet::Save(d));
    list.Refresh();
    bool selected = false;
    // The assignment yields true, so the handler both records and accepts a pick; Escape must
    // never reach it.
    list.OnSelectRecord = [&](const RDept &) { return selected = true; };
    QStringList menu;
    int shownRows = -1;
    WhenPicker driver([&](TPickerFrm *f) {
        QCOMPARE(f->windowTitle(), u"选择"_s);
        for (QAction *a : f->DBGrid1()->PopupMenuZd()->actions())
            menu << (a->isSeparator() ? u"-"_s : a->text());
        // Filtering on every keystroke, and all rows again once cleared.
        f->edtValue1()->setText(u"采购"_s);
        // Example: with 采购 typed, only 采购部 of the two rows matches, so one row shows.
        shownRows = list.RecordCount();
        f->edtValue1()->clear();
        QCOMPARE(list.RecordCount(), 2);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // The Dept list serves both as the list and as its own dataset; 1213 is Dept's layout from the
    // table.
    TPickerFrm::Execute(&list, &list, 1213);
    QVERIFY(driver.seen());
    QVERIFY(!selected);
    QCOMPARE(shownRows, 1);
    // Separators appear as "-"; both the item order and the separators are checked.
    QCOMPARE(menu, (QStringList{u"添加"_s, u"修改"_s, u"-"_s, u"排序"_s, u"-"_s, u"列选择"_s,
                                u"保存表格样式"_s, u"-"_s, u"导出到Excel文档"_s,
                                u"导出到Html网页文件"_s, u"-"_s, u"删除"_s}));
}

// The sales order types have no editor: their picker offers no adding or changing.
void TestViewLists::pickerWithoutEditor()
{
    ZD_FRESH_SCHEMA_DB(t);
    QList<std::pair<QString, bool>> offered; // caption, enabled
    // slOrderType has no editor while Dept has one; both are shown with layout 289.
    for (const char *kind : {"slOrderType", "Dept"}) {
        std::unique_ptr<IViewList> list = probeOf(QLatin1String(kind)).make();
        list->Refresh();
        offered.clear();
        WhenPicker driver([&](TPickerFrm *f) {
            offered << std::pair{u"新添"_s, f->findChild<QPushButton *>(u"btnNew1"_s)->isEnabled()};
            for (QAction *a : f->DBGrid1()->PopupMenuZd()->actions())
                if (a->text() == u"添加"_s || a->text() == u"修改"_s)
                    offered << std::pair{a->text(), a->isEnabled()};
            QTest::keyClick(f, Qt::Key_Escape);
        });
        TPickerFrm::Execute(list.get(), &list->Rows(), 289);
        QVERIFY(driver.seen());
        // Only Dept may offer adding and changing.
        const bool editable = QLatin1String(kind) == "Dept"_L1;
        QCOMPARE(offered,
                 (QList<std::pair<QString, bool>>{
                     {u"新添"_s, editable}, {u"添加"_s, editable}, {u"修改"_s, editable}}));
    }
}

void TestViewLists::refusedSelectKeepsPickerOpen()
{
    ZD_FRESH_SCHEMA_DB(t);
    TBankList list;
    RBank b;
    b.Name = u"工行"_s;
    QVERIFY(TBankSet::Save(b));
    list.Refresh();
    int asked = 0;
    // Counts the calls and refuses each pick.
    list.OnSelectRecord = [&](const RBank &) {
        ++asked;
        return false;
    };
    bool stillOpen = false;
    WhenPicker driver([&](TPickerFrm *f) {
        // The visibility is read inside the callback, right after the refused OK.
        f->OkClick();
        stillOpen = f->isVisible();
    });
    TPickerFrm::Execute(&list, &list, 1293);
    QVERIFY(stillOpen);
    QCOMPARE(asked, 1);
}

void TestViewLists::wareDefaults()
{
    ZD_FRESH_SCHEMA_DB(t);
    TWareList list;
    list.Refresh();
    RWare opened;
    SetRecordEditor<RWare>(ListEditors::Ware, [&](RWare &w, const TSaveRecord<RWare> &save,
                                                  const std::function<bool(int)> &) {
        // Copies the record as the editor received it, before the rename, so that the defaults Add
        // filled in can be checked.
        opened = w;
        w.Name = u"螺丝"_s;
        w.Code = u"A1"_s;
        save(w);
    });
    // Never set: no category, which is stored as none.
    list.Add();
    // `DefaultCata` is still unset, so the ware has no category.
    QCOMPARE(opened.ClassId.toInt(), 0);
    RWare stored;
    // After Add, the current row is the new ware, and its id loads the stored record.
    QVERIFY(TWareSet::Load(list.IdFld()->AsInteger(), stored));
    // Either a null or a 0 category counts as none.
    QVERIFY(stored.ClassId.isNull() || stored.ClassId.toInt() == 0);
    // A category copied in before Add is the new ware's.
    AppDatabase().Execute(
        u"insert into wareclass(Id,Code,Name,SlfId,PrtId)values(7,'1.','五金',1,0)"_s);
    // The category matches the wareclass row just inserted with Id 7.
    list.DefaultCata = RWareCata{7, u"1."_s, u"五金"_s, {}, {}, 1, 0};
    list.Add();
    QCOMPARE(opened.ClassId.toInt(), 7);
    QCOMPARE(opened.CataName, u"五金"_s);
    QCOMPARE(opened.CataPath, u"五金"_s); // what the editor's 类别 shows
    QStringList search;
    list.EnumSearchFields([&](TField *f) { search << f->FieldName(); });
    // The order of the search fields is part of the check.
    QCOMPARE(search, (QStringList{u"LookId"_s, u"Code"_s, u"Name"_s, u"PartNo"_s, u"Barcode"_s}));
    // Drops the scripted editor so that it does not answer in later tests.
    RecordEditors<RWare>().clear();
}

void TestViewLists::supplierEditorDelete()
{
    ZD_FRESH_SCHEMA_DB(t);
    TSupplierList list;
    RSupplier s = EmptySupplier();
    s.Name = u"甲供应商"_s;
    s.Mobile = u"139"_s;
    QVERIFY(TSupplierSet::Save(s));
    list.Refresh();
    // Edit loads the full record (the mobile number is not among the list's columns).
    RSupplier opened;
    SetRecordEditor<RSupplier>(ListEditors::Supplier,
                               [&](RSupplier &r, const TSaveRecord<RSupplier> &,
                                   const std::function<bool(int)> &onDelete) {
                                   opened = r;
                                   QVERIFY(onDelete);
                                   // The list's delete callback is called with the record's id and
                                   // must report success.
                                   QVERIFY(onDelete(r.Id));
                               });
    list.Edit();
    QCOMPARE(opened.Mobile, u"139"_s);
    // The row leaves the open list without a Refresh.
    QCOMPARE(list.RecordCount(), 0);
    // A failing Load shows that the supplier is also gone from the database.
    QVERIFY(!TSupplierSet::Load(s.Id, opened));
    RecordEditors<RSupplier>().clear();
}

// A ware that a supplier's price list refers to: the integrity text, the row stays.
void TestViewLists::refusedDeleteKeepsRow()
{
    ZD_FRESH_SCHEMA_DB(t);
    RWare w = EmptyWare();
    w.Name = u"螺丝"_s;
    QVERIFY(TWareSet::Save(w));
    RSupplier s = EmptySupplier();
    s.Name = u"甲"_s;
    QVERIFY(TSupplierSet::Save(s));
    // A suppwares row referring to the ware makes deleting it break integrity.
    AppDatabase().Execute(u"insert into suppwares(Id,SupplierId,WareId)values(1,:S,:W)"_s,
                          {DBParam(u"S"_s, s.Id), DBParam(u"W"_s, w.Id)});
    TWareList list;
    list.Refresh();
    ScriptedMessages msgs;
    // One Ok answers the delete question; the second message is the integrity refusal, which takes
    // no scripted answer.
    msgs.expect(MsgAnswer::Ok);
    list.Delete();
    QCOMPARE(msgs.count(), 2);
    // Both sides go through `DisplayText`, so they are compared by the text as shown.
    QVERIFY(DisplayText(msgs.last()).contains(DisplayText(IntegrityText())));
    // The refused delete leaves the ware's row in the list.
    QCOMPARE(list.RecordCount(), 1);
}

// Expands to the `main` that runs every slot of `TestViewLists`.
QTEST_MAIN(TestViewLists)
#include "test_viewlists.moc"
