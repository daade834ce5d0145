/*
 * Tests the tree editor and the tree pickers for ware categories and districts, each against a
 * fresh schema database. Rows are inserted straight into the tables with addRow, then the windows
 * are driven through their public click handlers, and the results are read back with storedNames
 * or ScalarValue. Modal windows are handled from inside their own loops: whenShown polls the
 * top-level widgets on a timer, and ScriptedMessages answers message boxes from the answers queued
 * with expect. init registers the tree windows, and cleanup clears the operator, settings, openers
 * and pickers, so no test sees another's state.
 */
#include "core/Errors.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/masterdata/MasterTable.h"
#include "shell/WindowOpeners.h"
#include "shell/admin/TreeEditFrm.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "ui/Mall.h"
#include "ui/TzdEdit.h"
#include "ui/ModalWindow.h"
#include "ui/TzdMemo.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupEdit.h"
#include "ui/lists/Trees.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

namespace {

// A tree row as stored: SlfId (also its Id and code), PrtId, name.
void addRow(const QString &table, int slf, int prt, const QString &name)
{
    // Code is the SlfId followed by a dot, so slf 3 gives Id 3, Code "3." and SlfId 3; the tests
    // pass prt 0 for a root.
    AppDatabase().Execute(
        u"insert into %1(Id,Code,Name,SlfId,PrtId)values(:Id,:Code,:Name,:S,:P)"_s.arg(table),
        {DBParam(u"Id"_s, slf), DBParam(u"Code"_s, u"%1."_s.arg(slf)), DBParam(u"Name"_s, name),
         DBParam(u"S"_s, slf), DBParam(u"P"_s, prt)});
}

void addCata(int slf, int prt, const QString &name)
{
    addRow(u"wareclass"_s, slf, prt, name);
}

void addDistrict(int slf, int prt, const QString &name)
{
    addRow(u"districts"_s, slf, prt, name);
}

QStringList storedNames(const QString &table)
{
    QStringList out;
    // Ordering by SlfId makes the list follow insertion order here, because every test adds rows
    // with rising ids.
    QSqlQuery q = AppDatabase().OpenQuery(u"select Name from %1 order by SlfId"_s.arg(table));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Runs act on the visible window of that name once the modal loop runs.
void whenShown(const QString &name, std::function<void(QWidget *)> act)
{
    // The timer has no parent and lives on the heap because the caller is blocked inside the modal
    // loop; it polls every 5 ms and frees itself with deleteLater once the window turns up.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == name) {
                // Stopping before act runs means a handler that opens another modal window, as the
                // nested whenShown in pickers does, cannot be matched a second time by this timer.
                timer->stop();
                timer->deleteLater();
                act(w);
                return;
            }
    });
    timer->start(5);
}

void click(QWidget *w, const char *name)
{
    // click() emits the button's signals without any real input event.
    w->findChild<QPushButton *>(QLatin1String(name))->click();
}

} // namespace

class TestTreeEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init()
    {
        CurrentOperator().LoginId = u"sa"_s;
        // The tree windows are registered before each test; cleanup clears the openers again, so
        // the full set added by RegisterWindowOpeners in the last test does not carry over.
        RegisterTreeWindows();
    }
    void cleanup()
    {
        ResetCurrentOperator();
        ResetAppKeyValue2();
        Tmall::ClearOpeners();
        TreePickers() = {};
    }

    // Rename, note, add and delete a subtree; nothing is written until OK.
    void editAndSave()
    {
        ZD_FRESH_SCHEMA_DB(t);
        addCata(1, 0, u"A"_s);
        addCata(2, 1, u"A1"_s);
        addCata(3, 0, u"B"_s);
        ScriptedMessages msgs;
        {
            // The window lives in an inner scope, so it is gone before the stored rows are checked
            // after the block.
            TTreeEditFrm frm(WarecataEditKind());
            QVERIFY(!frm.Modified());
            QVERIFY(!frm.findChild<QWidget *>(u"pnlEdit1"_s)->isEnabled()); // nothing selected
            TOutlineView *tree = frm.TreeView1();
            tree->setCurrentItem(tree->topLevelItem(1));
            QCOMPARE(frm.findChild<TzdEdit *>(u"edtParent1"_s)->text(), u"\\B\\"_s);
            QVERIFY(!frm.Modified());
            frm.edtName1()->setText(u"B2"_s);
            frm.edtMemo1()->setPlainText(u"备注B"_s);
            QCOMPARE(tree->topLevelItem(1)->text(0), u"B2"_s);
            QVERIFY(frm.Modified());
            // Button1Click adds a child of the current node with the default name 新的分类, which is
            // then renamed B21.
            frm.Button1Click(); // a new node under B2
            QCOMPARE(frm.edtName1()->text(), u"新的分类"_s);
            frm.edtName1()->setText(u"B21"_s);

            msgs.expect(MsgAnswer::Ok);
            tree->setCurrentItem(tree->topLevelItem(0));
            // The scripted Ok confirms the deletion of A with its subtree, yet the table still
            // holds A, A1 and B, because nothing is written before Button2Click.
            frm.btnDelete1Click();
            QCOMPARE(msgs.last(), u"\r\n确定要删除 A 及其以下所有子项吗?"_s);
            QCOMPARE(storedNames(u"wareclass"_s), (QStringList{u"A"_s, u"A1"_s, u"B"_s}));

            frm.Button2Click();
            QCOMPARE(frm.ModalResult(), int(TModalWindow::mrOk));
        }
        QCOMPARE(storedNames(u"wareclass"_s), (QStringList{u"B2"_s, u"B21"_s}));
        QCOMPARE(ScalarValue(u"select Note from wareclass where Name='B2'"_s).toString(),
                 u"备注B"_s);
        // B had SlfId 3 when it was loaded, yet B21's stored PrtId is 1, so the ids are given out
        // again when the tree is saved.
        QCOMPARE(ScalarValue(u"select PrtId from wareclass where Name='B21'"_s).toInt(), 1);
    }

    // A blank name keeps the window open; the stale tree is refused; the last node is
    // selected again next time.
    // A name or note typed or pasted longer than the table keeps stops at its width, so the
    // whole tree saves.
    void widthsOfTheTable_data()
    {
        QTest::addColumn<bool>("districts");
        QTest::newRow("categories") << false;
        QTest::newRow("districts") << true;
    }
    void widthsOfTheTable()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QFETCH(bool, districts);
        const QString table = districts ? u"districts"_s : u"wareclass"_s;
        addRow(table, 1, 0, u"A"_s);
        TTreeEditFrm frm(districts ? DistrictEditKind() : WarecataEditKind());
        frm.Button1Click();
        frm.edtName1()->selectAll();
        // 40 typed characters leave 30 in the name, and in the memo 45 typed plus 10 pasted leave
        // 45 plus 5, so the memo stops at 50.
        QTest::keyClicks(frm.edtName1(), QString(40, u'n'));
        QCOMPARE(frm.edtName1()->text(), QString(30, u'n'));
        frm.edtMemo1()->setFocus();
        QTest::keyClicks(frm.edtMemo1(), QString(45, u'm'));
        frm.edtMemo1()->insertPlainText(QString(10, u'贴'));
        QCOMPARE(frm.edtMemo1()->toPlainText(), QString(45, u'm') + QString(5, u'贴'));
        frm.Button2Click();
        QCOMPARE(frm.ModalResult(), int(TModalWindow::mrOk));
        QCOMPARE(storedNames(table), (QStringList{u"A"_s, QString(30, u'n')}));
    }

    void refusalsAndLastNode()
    {
        ZD_FRESH_SCHEMA_DB(t);
        addDistrict(1, 0, u"华东"_s);
        addDistrict(2, 0, u"华南"_s);
        ScriptedMessages msgs;
        {
            TTreeEditFrm frm(DistrictEditKind());
            QCOMPARE(frm.windowTitle(), u"区域"_s);
            frm.TreeView1()->setCurrentItem(frm.TreeView1()->topLevelItem(1));
            // A single space counts as blank: the box is shown, ModalResult stays mrNone and the
            // edit stays pending.
            frm.edtName1()->setText(u" "_s);
            msgs.expect(MsgAnswer::Ok);
            frm.Button2Click();
            QCOMPARE(msgs.last(), u"\r\n区域名称不能是空白,必须填写.\t"_s);
            QCOMPARE(frm.ModalResult(), int(TModalWindow::mrNone));
            QVERIFY(frm.Modified());

            // The row inserted behind the open window makes its loaded tree stale, so the save is
            // refused and the rename never reaches the table.
            addDistrict(3, 0, u"华北"_s); // another user
            frm.edtName1()->setText(u"华南2"_s);
            msgs.expect(MsgAnswer::Ok);
            frm.Button2Click();
            QCOMPARE(msgs.last(), u"\r\n区域已被其他用户修改, 请取消后重新打开再修改.\t"_s);
            QCOMPARE(frm.ModalResult(), int(TModalWindow::mrNone));
            QCOMPARE(storedNames(u"districts"_s), (QStringList{u"华东"_s, u"华南"_s, u"华北"_s}));
        }
        // Once the window has closed, key 24 reads 2, and a fresh editor opens with 华南 selected
        // and unmodified.
        QCOMPARE(AppKeyValue2().GetInt(24), 2);
        TTreeEditFrm again(DistrictEditKind());
        QCOMPARE(again.TreeView1()->currentItem()->text(0), u"华南"_s);
        QVERIFY(!again.Modified());
    }

    void rightRefused()
    {
        ZD_FRESH_SCHEMA_DB(t);
        // With empty Rights, EditWareCatas shows one information box, which is answered
        // automatically, and then throws EAbort.
        CurrentOperator().LoginId = u"clerk"_s;
        CurrentOperator().Rights = QString();
        ScriptedMessages msgs;
        msgs.autoOkInformation(true);
        QVERIFY_THROWS_EXCEPTION(EAbort, Tmall::EditWareCatas());
        QCOMPARE(msgs.count(), 1);
    }

    // A leaf picks on a double click, a node with children does not; the district picker's
    // "设置..." opens the editor and shows the roots after it saved.
    void pickers()
    {
        ZD_FRESH_SCHEMA_DB(t);
        addCata(1, 0, u"A"_s);
        addCata(2, 1, u"A1"_s);
        addDistrict(1, 0, u"华东"_s);
        QString picked;
        // The handler is queued before PickWareCata starts the modal loop. A double click on A,
        // which has the child A1, leaves the picker open; a double click on the leaf A1 picks it.
        whenShown(u"WarecataPickerFrm"_s, [](QWidget *w) {
            auto *frm = static_cast<TTreePickerFrm *>(w);
            TOutlineView *tree = frm->TreeView1();
            QCOMPARE(tree->currentItem()->text(0), u"A"_s); // the current code
            frm->TreeView1DblClick(tree->currentItem());
            QVERIFY(frm->isVisible());
            tree->setCurrentItem(tree->currentItem()->child(0));
            frm->TreeView1DblClick(tree->currentItem());
        });
        TEdit edit;
        RWareCata a;
        a.Code = u"1."_s;
        edit.SetWareCata(a);
        // Code "1." makes A the current item when the picker opens.
        edit.PickWareCata();
        edit.GetWareCata(a);
        QCOMPARE(a.Name, u"A1"_s);
        QCOMPARE(edit.text(), u"\\全部\\已分类\\A\\A1\\"_s);

        // The picker's edtBtn1 opens the district editor modally. The inner handler renames 华东 and
        // presses OK, after which the picker shows 全部 as its first root; picking 全部 with Button1
        // gives the district Id -1.
        whenShown(u"DistPickerFrm"_s, [](QWidget *w) {
            auto *frm = static_cast<TTreePickerFrm *>(w);
            QCOMPARE(frm->TreeView1()->topLevelItem(0)->text(0), u"华东"_s);
            whenShown(u"DistrictEditFrm"_s, [](QWidget *editor) {
                auto *e = static_cast<TTreeEditFrm *>(editor);
                e->TreeView1()->setCurrentItem(e->TreeView1()->topLevelItem(0));
                e->edtName1()->setText(u"华东区"_s);
                click(editor, "Button2");
            });
            click(w, "edtBtn1");
            QTreeWidgetItem *all = frm->TreeView1()->topLevelItem(0);
            QCOMPARE(all->text(0), u"全部"_s);
            frm->TreeView1()->setCurrentItem(all);
            click(w, "Button1");
        });
        RDistrict d;
        edit.SetDistrict(d);
        edit.PickDistrict();
        edit.GetDistrict(d);
        QCOMPARE(d.Id, -1);
        QCOMPARE(storedNames(u"districts"_s), QStringList{u"华东区"_s});
    }

    // With every window of the program registered, the ware grid's 归类 opens the
    // class-ware dialog, not the category picker.
    void wareGridMoveOpensClassWareDialog()
    {
        ZD_FRESH_SCHEMA_DB(t);
        addCata(1, 0, u"A"_s);
        // Every window of the program is registered here, so MoveClick reaches the class-ware
        // dialog; WhenModal records the objectName of the modal window that opens.
        RegisterWindowOpeners();
        TWareGrid grid;
        QString opened;
        WhenModal<TModalWindow> watch([&](TModalWindow *w) { opened = w->objectName(); });
        grid.MoveClick();
        QCOMPARE(opened, u"ClassWareDlgFrm"_s);
    }
};

QTEST_MAIN(TestTreeEditors)
#include "test_treeeditors.moc"
