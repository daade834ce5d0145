/*
 * Exercises the lookup widgets against a freshly built schema database: combo boxes filled from
 * master tables and from fixed value lists, the ware edit, the category and district trees with
 * their renumbering, move and save rules, and the ware grid's menu, delete, classify, add and edit
 * actions. Tests that touch the database start with ZD_FRESH_SCHEMA_DB, and the helpers below
 * insert the rows they need. The login is set to "sa" before each test and reset after it. Picker
 * windows and message boxes are answered by a WhenPicker or a ScriptedMessages object, which each
 * test creates before the call that opens the window.
 */
#include "core/DisplaySettings.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/masterdata/MasterTable.h"
#include "tests/support/GridColumns.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/ui/PickerDriver.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/Grids.h"
#include "ui/lists/Lists.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "ui/lists/Trees.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

namespace {

// Saves a warehouse that is the empty record with only the name set. QVERIFY in a void helper
// returns only from the helper, so the calling test carries on after a failed save.
void addHouse(const QString &name)
{
    RHouse h = EmptyHouse();
    h.Name = name;
    QVERIFY(THouseSet::Save(h));
}

void addDept(const QString &name)
{
    RDept d = EmptyDept();
    d.Name = name;
    QVERIFY(TDeptSet::Save(d));
}

// Category rows as stored: SlfId, PrtId, name.
void addCata(int slf, int prt, const QString &name)
{
    // Writes the row straight into the table with Id equal to SlfId and a code built from it, so
    // slf 2 gives code "2."; prt is the parent's SlfId, and the tests use 0 for a top row.
    AppDatabase().Execute(
        u"insert into wareclass(Id,Code,Name,SlfId,PrtId)values(:Id,:Code,:Name,:S,:P)"_s,
        {DBParam(u"Id"_s, slf), DBParam(u"Code"_s, u"%1."_s.arg(slf)), DBParam(u"Name"_s, name),
         DBParam(u"S"_s, slf), DBParam(u"P"_s, prt)});
}

// Only the node's direct children are listed, in order; grandchildren are not.
QStringList texts(QTreeWidgetItem *node)
{
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

// Returns the Id that w holds after a successful Save, or 0 when the save fails, so callers check
// for a value above 0.
int addWare(const QString &code)
{
    RWare w = EmptyWare();
    w.Code = code;
    w.Name = u"件"_s + code;
    if (!TWareSet::Save(w))
        return 0;
    return w.Id;
}

} // namespace

class TestLookups : public QObject
{
    Q_OBJECT

private slots:
    // As global data, these rows make QtTest run every test once for each row that addEngineRows
    // adds.
    void initTestCase_data() { addEngineRows(); }
    void init() { CurrentOperator().LoginId = u"sa"_s; }
    void cleanup() { ResetCurrentOperator(); }

    void fillWithAll();
    void nothingSelected();
    void setAppendsOnce();
    void keysClearAndTell_data();
    void keysClearAndTell();
    void valueCombos();
    void pickSelectsAndTells();
    void wareEditText();
    void warePickerShowsNamedColumns();
    void cataTree();
    void distTree();
    void renumber();
    void dragRules();
    void staleTreeRefused();
    void wareGridMenuAndDelete();
    void wareGridMoveNeedsRight();
    void wareGridRefusalEndsLoop();
    void wareGridActsOnClickedRows();
    void wareGridAddAndEditOpenTheDialog();
};

void TestLookups::fillWithAll()
{
    ZD_FRESH_SCHEMA_DB(t);
    // Empties the table so that the counts below see only the three warehouses added here.
    AppDatabase().Execute(u"delete from warehouse"_s);
    for (const QString &n : {u"一库"_s, u"二库"_s, u"三库"_s})
        addHouse(n);
    TComboBox c;
    c.FillHouses(true);
    // FillHouses(true) puts the "all" entry after the three warehouses, so 3 + 1 = 4 items, and
    // the first warehouse stays selected.
    QCOMPARE(c.count(), 4);
    QCOMPARE(c.itemText(3), u"(全部)"_s);
    QCOMPARE(c.currentIndex(), 0);
    RHouse h;
    c.setCurrentIndex(3);
    c.GetHouse(h);
    // The "all" entry reads back as Id -1.
    QCOMPARE(h.Id, -1);
    c.FillHouses(false);
    QCOMPARE(c.count(), 3);
    // Refilling without the "all" entry leaves no current item.
    QCOMPARE(c.currentIndex(), -1);
}

// With nothing selected, each getter overwrites the record's Id only, and the value depends on the
// kind: 0 for departments and categories, -1 for clients.
void TestLookups::nothingSelected()
{
    ZD_FRESH_SCHEMA_DB(t);
    TComboBox c;
    RDept d;
    d.Id = 5;
    d.Name = u"留"_s;
    c.FillDepts();
    c.GetDept(d);
    QCOMPARE(d.Id, 0);
    QCOMPARE(d.Name, u"留"_s); // only the Id is written
    RClient cl;
    cl.Id = 5;
    c.FillClients();
    c.GetClient(cl);
    QCOMPARE(cl.Id, -1);
    RWareCata w;
    c.FillWareCatas();
    c.GetWareCata(w);
    QCOMPARE(w.Id, 0);
    // The category Id read as a variant is null rather than 0.
    QVERIFY(c.GetWareCataId().isNull());
}

void TestLookups::setAppendsOnce()
{
    ZD_FRESH_SCHEMA_DB(t);
    addDept(u"销售部"_s);
    TComboBox c;
    c.FillDepts();
    QSignalSpy changes(&c, &TzdComboBox::Change);
    RDept other = EmptyDept();
    other.Id = 99;
    other.Name = u"外部"_s;
    // A department that is not in the list is appended, so one filled row becomes 2 items. Setting
    // it a second time finds that item and appends nothing.
    c.SetDept(other);
    QCOMPARE(c.count(), 2);
    c.SetDept(other);
    QCOMPARE(c.count(), 2);
    QCOMPARE(c.currentText(), u"外部"_s);
    // SetDept selects without emitting Change; only DeptPicked emits it, once.
    QCOMPARE(changes.count(), 0);
    QVERIFY(c.DeptPicked(other));
    QCOMPARE(changes.count(), 1);
    // Categories match by code, not by Id.
    addCata(1, 0, u"五金"_s);
    c.FillWareCatas();
    // Id 42 matches no row, but code "1." matches 五金. The stored name is shown and nothing is
    // appended.
    c.SetWareCata(RWareCata{42, u"1."_s, u"改名"_s, {}, u"改名"_s, 0, 0});
    QCOMPARE(c.count(), 1);
    QCOMPARE(c.currentText(), u"五金"_s);
}

void TestLookups::keysClearAndTell_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("indexAfter"); // -2: not looked at
    QTest::addColumn<bool>("oneCharGone");
    // In a drop-down list, Delete clears the selection to -1, and any other key leaves it at 0.
    QTest::newRow("delete in a drop-down list") << int(Qt::Key_Delete) << false << -1 << false;
    QTest::newRow("other key in a drop-down list") << int(Qt::Key_A) << false << 0 << false;
    // In a combo one types into, Delete is the edit's: one character goes.
    QTest::newRow("delete in an editable combo") << int(Qt::Key_Delete) << true << -2 << true;
    QTest::newRow("other key in an editable combo") << int(Qt::Key_A) << true << -2 << false;
}

// Whatever the key and whether or not the combo is editable, exactly one Change is emitted.
void TestLookups::keysClearAndTell()
{
    QFETCH(int, key);
    QFETCH(bool, editable);
    QFETCH(int, indexAfter);
    QFETCH(bool, oneCharGone);
    TComboBox c;
    c.setEditable(editable);
    c.FillSigns();
    c.setCurrentIndex(0);
    const QString text = c.currentText();
    // The cursor is put at the start, so Delete removes the first character, which is what
    // text.mid(1) checks.
    if (editable)
        c.lineEdit()->setCursorPosition(0);
    QSignalSpy changes(&c, &TzdComboBox::Change);
    QTest::keyClick(&c, Qt::Key(key));
    if (indexAfter != -2)
        QCOMPARE(c.currentIndex(), indexAfter);
    if (oneCharGone)
        QCOMPARE(c.currentText(), text.mid(1));
    QCOMPARE(changes.count(), 1);
}

// Needs no database: these lists are fixed values. Selecting Null clears the selection, and the
// getter then returns a null variant.
void TestLookups::valueCombos()
{
    TComboBox c;
    c.FillSigns();
    RSign s;
    c.GetSign(s);
    // Nothing is selected after filling, so the sign reads Id -1.
    QCOMPARE(s.Id, -1);
    c.SelectSign(-1);
    QCOMPARE(c.currentText(), u"减少"_s);
    c.FillCheckTypes();
    c.SelectCheckType(false);
    QCOMPARE(c.currentText(), u"未审"_s);
    c.SelectCheckType(Null());
    QCOMPARE(c.currentIndex(), -1);
    QVERIFY(c.GetCheckType().isNull());
    c.FillArvTypes();
    c.SelectArvType(3);
    QCOMPARE(c.currentText(), u"已中止"_s);
    QCOMPARE(c.GetArvType().toInt(), 3);
    c.SelectArvType(Null());
    QCOMPARE(c.currentIndex(), -1);
}

void TestLookups::pickSelectsAndTells()
{
    ZD_FRESH_SCHEMA_DB(t);
    addDept(u"销售部"_s);
    addDept(u"采购部"_s);
    TComboBox c;
    c.FillDepts();
    // The second department is selected so that the picker should open positioned on it.
    c.SelectDept(2);
    QSignalSpy changes(&c, &TzdComboBox::Change);
    int positionedOn = 0;
    {
        // Opened on the selected department; a pick of the first row selects it.
        WhenPicker driver([&](TPickerFrm *f) {
            // Records the Id under the grid when the picker opens, then moves to the first row and
            // confirms, which should pick 销售部.
            positionedOn = f->DBGrid1()->DataSet()->FindField(u"Id"_s)->AsInteger();
            f->DBGrid1()->DataSet()->First();
            f->OkClick();
        });
        c.PickDept();
        QVERIFY(driver.seen());
    }
    QCOMPARE(positionedOn, 2);
    QCOMPARE(c.currentText(), u"销售部"_s);
    QCOMPARE(changes.count(), 1);
    {
        // Button2 closes the picker without a pick, so the text and the Change count stay as they
        // were.
        WhenPicker driver(
            [](TPickerFrm *f) { f->findChild<QPushButton *>(u"Button2"_s)->click(); });
        c.PickDept();
    }
    QCOMPARE(c.currentText(), u"销售部"_s);
    QCOMPARE(changes.count(), 1);
}

void TestLookups::wareEditText()
{
    TEdit e;
    QSignalSpy changes(&e, &TEdit::Change);
    RWare w = EmptyWare();
    w.Id = 3;
    w.Name = u"螺丝"_s;
    w.Code = u"A1"_s;
    QVERIFY(e.WarePicked(w));
    // The text is the name, two spaces, the code and one trailing space.
    QCOMPARE(e.text(), u"螺丝  A1 "_s);
    QVERIFY(e.WarePicked(w));
    QCOMPARE(changes.count(), 2); // fired again for the same ware
    RWare held;
    e.GetWare(held);
    QCOMPARE(held.Id, 3);
    // Clear empties the text and the held ware, which then reads as Id 0 with an empty category
    // code.
    e.Clear();
    e.GetWare(held);
    QCOMPARE(held.Id, 0);
    QVERIFY(e.text().isEmpty());
    RWareCata c;
    e.GetWareCata(c);
    QVERIFY(c.Code.isEmpty());
}

// The ware picker shows no key and none of the user fields the company never named.
void TestLookups::warePickerShowsNamedColumns()
{
    ZD_FRESH_SCHEMA_DB(t);
    RWare w = EmptyWare();
    w.Code = u"A1"_s;
    w.Name = u"螺丝"_s;
    QVERIFY(TWareSet::Save(w));
    TEdit e;
    QStringList shown;
    {
        WhenPicker driver([&shown](TPickerFrm *f) { shown = ShownColumnTitles(f->DBGrid1()); });
        e.PickWare();
        QVERIFY(driver.seen());
    }
    QVERIFY(shown.contains(LblWareS01));
    QVERIFY(shown.contains(LblWareS02));
    // The key column must not be among the shown titles; on failure the message lists every shown
    // title.
    QVERIFY2(!shown.contains(u"ID"_s), qPrintable(shown.join(u',')));
    for (const QString &title : shown)
        QVERIFY2(!IsPlaceholderCaption(title), qPrintable(title));
}

void TestLookups::cataTree()
{
    ZD_FRESH_SCHEMA_DB(t);
    addCata(1, 0, u"A"_s);
    addCata(2, 1, u"A1"_s);
    addCata(3, 0, QString()); // not shown
    addCata(4, 3, u"孤"_s);   // parent not shown: under the load root
    addCata(5, 9, u"远"_s);   // parent missing
    TWarecataTree tree;
    tree.LoadTree();
    // LoadTree builds the grouped shape, so the tree is not in plain mode.
    QVERIFY(!tree.PlainMode());
    QTreeWidgetItem *all = tree.topLevelItem(0);
    QCOMPARE(all->text(0), u"全部"_s);
    // Stored rows go under 已分类. A row whose parent is hidden or missing also lands there, beside
    // A.
    QCOMPARE(texts(all), (QStringList{u"已分类"_s, u"未分类"_s}));
    QCOMPARE(texts(all->child(0)), (QStringList{u"A"_s, u"孤"_s, u"远"_s}));
    RWareCata r;
    tree.GetRecord(r);
    // The root is current after loading and reads back with the SysAll code.
    QCOMPARE(r.Code, SysAll);
    QVERIFY(tree.SelectCode(u"2."_s));
    QTreeWidgetItem *a1 = tree.currentItem();
    tree.GetNodeRecord(a1, r);
    // The path joins the names from the root down, with a backslash before and after each name.
    QCOMPARE(r.Path, u"\\全部\\已分类\\A\\A1\\"_s);
    // The root and its two children do not collapse.
    QVERIFY(!tree.CanCollapse(all));
    QVERIFY(!tree.CanCollapse(all->child(0)));
    QVERIFY(tree.CanCollapse(all->child(0)->child(0)));
    // Reload keeps the selection by code; unknown codes change nothing.
    tree.Reload();
    tree.GetRecord(r);
    QCOMPARE(r.Name, u"A1"_s);
    QVERIFY(!tree.SelectCode(u"nope"_s));
    tree.GetRecord(r);
    QCOMPARE(r.Name, u"A1"_s);
    // Plain shape: the stored rows at the top.
    tree.ClearNodes();
    tree.LoadNodes(nullptr);
    QVERIFY(tree.PlainMode());
    // Plain shape: A, 孤 and 远 sit at the top. The unnamed row stays hidden, and its child and the
    // orphan rise to the top.
    QCOMPARE(tree.topLevelItemCount(), 3);
    tree.setCurrentItem(nullptr);
    tree.GetRecord(r);
    // With no current item, the record reads Id -1.
    QCOMPARE(r.Id, -1);
    // The change event carries the path.
    QString path;
    tree.OnCataChange = [&](const RWareCata &c) { path = c.Path; };
    tree.setCurrentItem(tree.topLevelItem(0)->child(0));
    // In the plain shape the path has no 全部 or 已分类 part.
    QCOMPARE(path, u"\\A\\A1\\"_s);
}

void TestLookups::distTree()
{
    ZD_FRESH_SCHEMA_DB(t);
    AppDatabase().Execute(
        u"insert into districts(Id,Code,Name,SlfId,PrtId)values(1,'1.','',1,0)"_s);
    TDistTree tree;
    tree.LoadTree();
    QTreeWidgetItem *all = tree.topLevelItem(0);
    QCOMPARE(texts(all), (QStringList{QString(), u"未分类"_s})); // blank names are shown
    QVERIFY(!tree.CanCollapse(all));
    QVERIFY(tree.CanCollapse(all->child(0)));
    tree.setCurrentItem(all->child(0));
    QTreeWidgetItem *added = tree.AddNode();
    // A node added under the current one gets the default name 新的区域.
    QCOMPARE(added->text(0), u"新的区域"_s);
    QVERIFY(!tree.CanCollapse(added));

    // A tree going away with a selection tells nobody: its window's lists are gone by then.
    auto *doomed = new TDistTree;
    doomed->LoadTree();
    doomed->setCurrentItem(doomed->topLevelItem(0));
    int told = 0;
    QObject::connect(doomed, &QTreeWidget::currentItemChanged, [&told] { ++told; });
    // The count must stay 0 through the delete: no currentItemChanged may reach the connected
    // lambda while the tree is destroyed.
    delete doomed;
    QCOMPARE(told, 0);
}

// Builds A(A1, A2) and B(B1) in an empty tree. Renumber hands out numbers in depth-first order
// from one counter (A=1, A1=2, A2=3, B=4, B1=5), and each code is the parent's code plus its own
// number and a dot, so A2 under "1." becomes "1.3.".
void TestLookups::renumber()
{
    ZD_FRESH_SCHEMA_DB(t);
    TWarecataTree tree;
    tree.LoadNodes(nullptr);
    // AddNode adds under the current item, and setting nullptr as current adds at the top. Name
    // and text are both set because the record and the shown text are kept separately.
    auto add = [&](QTreeWidgetItem *under, const QString &name) {
        tree.setCurrentItem(under);
        QTreeWidgetItem *n = tree.AddNode();
        tree.NodeRecord(n)->Name = name;
        n->setText(0, name);
        return n;
    };
    QTreeWidgetItem *a = add(nullptr, u"A"_s);
    add(a, u"A1"_s);
    add(a, u"A2"_s);
    QTreeWidgetItem *b = add(nullptr, u"B"_s);
    add(b, u"B1"_s);
    RWareCatas rows;
    QVERIFY(tree.Renumber(rows));
    QStringList codes;
    QList<int> parents;
    for (const RWareCata &c : rows) {
        codes << c.Code;
        parents << c.PrtId;
    }
    QCOMPARE(codes, (QStringList{u"1."_s, u"1.2."_s, u"1.3."_s, u"4."_s, u"4.5."_s}));
    // PrtId holds the parent's number, or 0 at the top.
    QCOMPARE(parents, (QList<int>{0, 1, 1, 0, 4}));
    QVERIFY(tree.SaveTree());
    tree.ClearNodes();
    tree.LoadNodes(nullptr);
    QCOMPARE(texts(tree.topLevelItem(1)), QStringList{u"B1"_s});
    // After saving and reloading, B still holds B1, and the rows carry Ids from the database.
    QVERIFY(tree.NodeRecord(tree.topLevelItem(1))->Id > 0);

    // A blank third node: the first three are renumbered, it is selected, nothing is saved.
    ScriptedMessages msgs;
    msgs.expect(MsgAnswer::Ok);
    // topLevelItem(0)->child(1) is A2, the third node in numbering order.
    QTreeWidgetItem *third = tree.topLevelItem(0)->child(1);
    tree.NodeRecord(third)->Name = u" "_s;
    QVERIFY(!tree.SaveTree());
    QCOMPARE(tree.currentItem(), third);
    QCOMPARE(msgs.last(), u"\r\n分类名称不能是空白,必须填写.\t"_s);
}

// A node goes onto any node but itself, its parent and its own subtree; deleting takes the
// subtree.
void TestLookups::dragRules()
{
    ZD_FRESH_SCHEMA_DB(t);
    addCata(1, 0, u"A"_s);
    addCata(2, 1, u"A1"_s);
    addCata(3, 2, u"A11"_s);
    addCata(4, 0, u"B"_s);
    TWarecataTree tree;
    tree.LoadNodes(nullptr);
    QTreeWidgetItem *a = tree.topLevelItem(0);
    QTreeWidgetItem *a1 = a->child(0);
    QTreeWidgetItem *a11 = a1->child(0);
    QTreeWidgetItem *b = tree.topLevelItem(1);
    QVERIFY(!TOutlineView::CanDropOn(a1, a1));
    QVERIFY(!TOutlineView::CanDropOn(a1, a));      // already its child
    QVERIFY(!TOutlineView::CanDropOn(a, a11));     // into its own subtree
    QVERIFY(!TOutlineView::CanDropOn(a, nullptr)); // already at the top
    QVERIFY(TOutlineView::CanDropOn(a1, nullptr));
    QVERIFY(TOutlineView::CanDropOn(a11, a));

    int moved = 0;
    tree.OnNodeMoved = [&moved] { ++moved; };
    tree.MoveNode(a, a11); // refused: nothing happens
    QCOMPARE(moved, 0);
    // Moving A1 onto B takes A11 along and fires OnNodeMoved once.
    tree.MoveNode(a1, b);
    QCOMPARE(moved, 1);
    QCOMPARE(texts(b), QStringList{u"A1"_s});
    QCOMPARE(texts(b->child(0)), QStringList{u"A11"_s});
    QCOMPARE(a->childCount(), 0);

    // Deleting B also removes A1 and A11, so only A is left to renumber.
    tree.DeleteNode(b);
    QCOMPARE(tree.topLevelItemCount(), 1);
    RWareCatas rows;
    QVERIFY(tree.Renumber(rows));
    QCOMPARE(rows.size(), 1);
}

// Two users load the tree; the second save would delete the first user's new category.
void TestLookups::staleTreeRefused()
{
    ZD_FRESH_SCHEMA_DB(t);
    addCata(1, 0, u"A"_s);
    TWarecataTree mine;
    TWarecataTree theirs;
    mine.LoadNodes(nullptr);
    theirs.LoadNodes(nullptr);
    // theirs adds B at the top and saves first, which moves the stored stamp on.
    theirs.setCurrentItem(nullptr);
    theirs.SetNodeName(theirs.AddNode(), u"B"_s);
    QVERIFY(theirs.SaveTree());

    mine.SetNodeName(mine.topLevelItem(0), u"A2"_s);
    ScriptedMessages msgs;
    msgs.expect(MsgAnswer::Ok);
    // mine loaded before that save, so its whole save is refused: B stays and A2 is not written.
    QVERIFY(!mine.SaveTree());
    QCOMPARE(msgs.last(), u"\r\n分类已被其他用户修改, 请取消后重新打开再修改.\t"_s);
    QCOMPARE(ScalarValue(u"select count(*) from wareclass where Name='B'"_s).toInt(), 1);
    QCOMPARE(ScalarValue(u"select count(*) from wareclass where Name='A2'"_s).toInt(), 0);

    // The saver keeps its own stamp: a second save of its own passes.
    theirs.SetNodeName(theirs.topLevelItem(1), u"B2"_s);
    QVERIFY(theirs.SaveTree());
    mine.ClearNodes();
    // Reloading shows theirs' second save, B2.
    mine.LoadNodes(nullptr);
    QCOMPARE(mine.topLevelItem(1)->text(0), u"B2"_s);
}

void TestLookups::wareGridMenuAndDelete()
{
    ZD_FRESH_SCHEMA_DB(t);
    for (const QString &c : {u"A"_s, u"B"_s, u"C"_s, u"D"_s})
        QVERIFY(addWare(c) > 0);
    TWareGrid grid;
    QStringList menu;
    for (QAction *a : grid.PopupMenuZd()->actions())
        menu << (a->isSeparator() ? u"-"_s : a->text());
    // The first eight actions, compared as their texts with "-" for each separator.
    QCOMPARE(menu.mid(0, 8), (QStringList{u"添加"_s, u"-"_s, u"修改"_s, u"归类"_s, u"删除..."_s,
                                          u"-"_s, u"属性"_s, u"-"_s}));
    QCOMPARE(grid.Tag(), 2114);
    TWareSet *set = grid.WareSet();
    QCOMPARE(set->RecordCount(), 4);

    // Three selected rows: one question with the number 3, then row by row.
    ScriptedMessages msgs;
    grid.SetMultiSelect(true);
    // BookmarkAt(0..2) selects the first three of the four rows. One Ok answer covers the single
    // question.
    grid.SelectBookmarks({set->BookmarkAt(0), set->BookmarkAt(1), set->BookmarkAt(2)});
    msgs.expect(MsgAnswer::Ok);
    grid.ActionDeleteExecute();
    QCOMPARE(msgs.shown(), QStringList{u"\r\n确定要删除以下 3 行记录吗?\t"_s});
    // One of the four rows is left.
    QCOMPARE(set->RecordCount(), 1);

    // "归类" with no category clears it on the current row (no selection).
    grid.SelectBookmarks({});
    addCata(1, 0, u"五金"_s);
    AppDatabase().Execute(u"update ware set ClassId=1"_s);
    // Reopening makes the grid read the ClassId that SQL just set.
    grid.ReopenClick();
    QVERIFY(grid.CataPicked(RWareCata{}));
    RWare w;
    QVERIFY(TWareSet::Load(set->IdFld()->AsInteger(), w));
    // A cleared category may read back as null or as 0.
    QVERIFY(w.ClassId.isNull() || w.ClassId.toInt() == 0);

    // An empty grid asks nothing.
    msgs.clear();
    msgs.expect(MsgAnswer::Ok);
    // The last row is deleted after one Ok answer.
    grid.ActionDeleteExecute();
    QCOMPARE(set->RecordCount(), 0);
    msgs.clear();
    // With no rows left, no message is shown at all.
    grid.ActionDeleteExecute();
    QCOMPARE(msgs.count(), 0);
}

void TestLookups::wareGridMoveNeedsRight()
{
    ZD_FRESH_SCHEMA_DB(t);
    addWare(u"A"_s);
    TWareGrid grid;
    bool opened = false;
    // The hook stands in for the class picker and only records that it was reached.
    WareGridHooks().pickClass =
        [&](const QString &, const std::function<bool(const RWareCata &)> &) { opened = true; };
    CurrentOperator().LoginId = u"clerk"_s;
    CurrentOperator().Rights = QString();
    ScriptedMessages msgs;
    // With no rights, MoveClick throws EAbort before the picker hook runs.
    QVERIFY_THROWS_EXCEPTION(EAbort, grid.MoveClick());
    QVERIFY(!opened);
    CurrentOperator().Rights = u",1014,"_s;
    grid.MoveClick();
    QVERIFY(opened);
    // WareGridHooks is shared, so the hook is cleared to keep it from reaching later tests.
    WareGridHooks().pickClass = nullptr;
}

// The second of three selected wares is refused: the first stays deleted, the third is
// not tried.
void TestLookups::wareGridRefusalEndsLoop()
{
    ZD_FRESH_SCHEMA_DB(t);
    addWare(u"A"_s);
    const int used = addWare(u"B"_s);
    addWare(u"C"_s);
    RSupplier s = EmptySupplier();
    s.Name = u"甲"_s;
    QVERIFY(TSupplierSet::Save(s));
    // Linking B to a supplier makes the grid refuse to delete it.
    AppDatabase().Execute(u"insert into suppwares(Id,SupplierId,WareId)values(1,:S,:W)"_s,
                          {DBParam(u"S"_s, s.Id), DBParam(u"W"_s, used)});
    TWareGrid grid;
    TWareSet *set = grid.WareSet();
    grid.SetMultiSelect(true);
    grid.SelectBookmarks({set->BookmarkAt(0), set->BookmarkAt(1), set->BookmarkAt(2)});
    ScriptedMessages msgs;
    msgs.expect(MsgAnswer::Ok);
    QVERIFY_THROWS_EXCEPTION(EAbort, grid.ActionDeleteExecute());
    QVERIFY(msgs.last().contains(u"为了数据的完整性"_s));
    QStringList left;
    for (set->First(); !set->Eof(); set->Next())
        left << set->CodeFld()->AsString();
    // A was deleted before the refusal, and B and C remain.
    QCOMPARE(left, (QStringList{u"B"_s, u"C"_s}));
}

// Rows picked with Ctrl and the mouse are what "删除..." and "归类" act on.
void TestLookups::wareGridActsOnClickedRows()
{
    ZD_FRESH_SCHEMA_DB(t);
    for (const QString &c : {u"A"_s, u"B"_s, u"C"_s})
        QVERIFY(addWare(c) > 0);
    TWareGrid grid;
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const auto clickRow = [&grid](int row, Qt::KeyboardModifiers mods) {
        // Clicks the centre of the row's cell in column 1.
        const QRect r = grid.visualRect(grid.model()->index(row, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, r.center());
    };
    // A plain click selects row 0, and Ctrl adds row 2.
    clickRow(0, Qt::NoModifier);
    clickRow(2, Qt::ControlModifier);
    TWareSet *set = grid.WareSet();
    addCata(1, 0, u"五金"_s);
    RWareCata cata;
    cata.Id = 1;
    QVERIFY(grid.CataPicked(cata));
    QStringList moved;
    QSqlQuery q = AppDatabase().OpenQuery(u"select Code from ware where ClassId=1 order by Code"_s);
    while (q.next())
        moved << q.value(0).toString();
    // Only the clicked rows, A and C, took the category.
    QCOMPARE(moved, (QStringList{u"A"_s, u"C"_s}));

    ScriptedMessages msgs;
    msgs.expect(MsgAnswer::Ok);
    grid.ActionDeleteExecute();
    QCOMPARE(msgs.shown(), QStringList{u"\r\n确定要删除以下 2 行记录吗?\t"_s});
    QCOMPARE(set->RecordCount(), 1);
    QCOMPARE(set->CodeFld()->AsString(), u"B"_s);
}

// "添加" opens the warehouse-side ware dialog on a blank ware of the current row's category,
// "修改" on the current ware; what the dialog saves becomes the current row.
void TestLookups::wareGridAddAndEditOpenTheDialog()
{
    ZD_FRESH_SCHEMA_DB(t);
    addCata(1, 0, u"五金"_s);
    QVERIFY(addWare(u"A"_s) > 0);
    AppDatabase().Execute(u"update ware set ClassId=1"_s);
    TWareGrid grid;
    QStringList opened;
    // A stub editor replaces the WareCk dialog. It records "code/class", sets the code to N (or
    // the old code plus 2) and saves through the given save function.
    SetRecordEditor<RWare>(ListEditors::WareCk, [&](RWare &w, const TSaveRecord<RWare> &save,
                                                    const std::function<bool(int)> &) {
        opened << w.Code + u"/"_s + w.ClassId.toString();
        w.Code = w.Code.isEmpty() ? u"N"_s : w.Code + u"2"_s;
        w.Name = u"新件"_s;
        QVERIFY(save(w));
    });
    grid.ActionAddExecute();
    QCOMPARE(grid.WareSet()->CodeFld()->AsString(), u"N"_s);
    grid.ActionEditExecute();
    QCOMPARE(grid.WareSet()->CodeFld()->AsString(), u"N2"_s);
    // Add opened a blank ware with class 1 taken from the current row; Edit opened ware N.
    QCOMPARE(opened, (QStringList{u"/1"_s, u"N/1"_s}));
    QCOMPARE(grid.WareSet()->RecordCount(), 2);
    // Clears the stub so that the WareCk editor is no longer replaced after this test.
    SetRecordEditor<RWare>(ListEditors::WareCk, {});
}

QTEST_MAIN(TestLookups)
#include "test_lookups.moc"
