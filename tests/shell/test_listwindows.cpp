/*
 * Qt Test cases that drive the program's list windows against a fresh schema database: the ware
 * list's category tree, search box, move panel and add action; column visibility in the ware,
 * client and supplier lists; the grid's settings menu; client import through its wizard; and the
 * in/out type editor. Each test builds its window, then calls its slots, actions or widgets
 * directly. It checks the rows shown, the messages caught by ScriptedMessages, or what the record
 * sets read back. Hooks such as record editors and the print hook are set inside a test and
 * cleared before its checks, so none outlives it.
 */
#include "core/DataSet.h"
#include "core/Errors.h"
#include "core/Field.h"
#include "core/Operator.h"
#include "core/exchange/RecordImport.h"
#include "core/masterdata/TreeSets.h"
#include "core/masterdata/WareSet.h"
#include "shell/admin/InfoListFrm.h"
#include "shell/admin/IotypeListFrm.h"
#include "core/DisplaySettings.h"
#include "core/Uncaptioned.h"
#include "tests/support/GridColumns.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/ui/ImportDriver.h"
#include "ui/lists/DataImportFrm.h"
#include "ui/lists/Grids.h"
#include "ui/lists/Importers.h"
#include "ui/lists/Lists.h"
#include "ui/lists/LookupEdit.h"
#include "ui/lists/Trees.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

namespace {

// Leaves Id unset; the tests read cs[i].Id only after TWareCataSet::SaveAll has stored the list.
RWareCata cata(const QString &code, const QString &name, int slf)
{
    RWareCata c;
    c.Code = code;
    c.Name = name;
    c.SlfId = slf;
    return c;
}

// Starts from EmptyWare so every other field keeps its default. A failing QVERIFY returns only
// from this helper, so the calling test goes on.
void addWare(const QString &name, const QString &code, const QVariant &classId)
{
    RWare w = EmptyWare();
    w.Name = name;
    w.Code = code;
    w.ClassId = classId;
    QVERIFY(TWareSet::Save(w));
}

// Walks the whole dataset and leaves its cursor at Eof. The names are sorted so comparisons do not
// depend on row order.
QStringList names(TDataSet &rows)
{
    QStringList out;
    for (rows.First(); !rows.Eof(); rows.Next())
        out << rows.FieldByName(u"Name"_s)->AsString();
    out.sort();
    return out;
}

} // namespace

class TestListWindows : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs every test once for each global row added here.
    void initTestCase_data() { addEngineRows(); }
    // Each test starts as "sa". clientImport switches the operator, and cleanup resets it.
    void init() { CurrentOperator().LoginId = u"sa"_s; }
    void cleanup() { ResetCurrentOperator(); }

    // The search replaces the category filter and a category replaces the search; the move
    // panel moves the wares of one category into another.
    void wareSearchAndMove()
    {
        ZD_FRESH_SCHEMA_DB(t);
        // Empties the ware table so only the three wares added below are counted.
        AppDatabase().ExecSQL(u"delete from ware"_s);
        RWareCatas cs{cata(u"1."_s, u"A"_s, 1), cata(u"2."_s, u"B"_s, 2)};
        QVERIFY(TWareCataSet::SaveAll(cs));
        addWare(u"螺丝"_s, u"S1"_s, cs[0].Id);
        addWare(u"螺母"_s, u"S2"_s, cs[1].Id);
        addWare(u"垫圈"_s, u"S3"_s, cs[1].Id);
        ScriptedMessages msgs;
        TWareListFrm frm(std::make_unique<TWareList>());
        TDataSet &rows = frm.List()->Rows();
        QCOMPARE(names(rows).size(), 3);

        // Picking category B narrows the list to its two wares.
        QVERIFY(frm.TreeView1()->SelectId(cs[1].Id));
        QCOMPARE(names(rows), (QStringList{u"垫圈"_s, u"螺母"_s}));
        // The search field is found by item data "Name". Typing "螺" then drops the category
        // filter: 螺丝 from A and 螺母 from B match, 垫圈 does not.
        frm.ComboBox1()->setCurrentIndex(frm.ComboBox1()->findData(u"Name"_s));
        frm.Edit1()->setText(u"螺"_s);
        QCOMPARE(names(rows), (QStringList{u"螺丝"_s, u"螺母"_s}));
        frm.Edit1()->setText(u"'"_s); // a quote is a character to find, not syntax
        QCOMPARE(names(rows), QStringList{});
        frm.Edit1()->clear();
        // With the search cleared, picking category A shows only its one ware.
        QVERIFY(frm.TreeView1()->SelectId(cs[0].Id));
        QCOMPARE(names(rows), QStringList{u"螺丝"_s});

        auto *pages = frm.findChild<QStackedWidget *>();
        // MoveClick switches the stacked pages to the move panel.
        frm.MoveClick();
        QCOMPARE(pages->currentWidget()->objectName(), u"pnlMove1"_s);
        // No ware is without a category: nothing moves and the panel stays.
        frm.edtNewCata1()->WareCataPicked(cs[0]);
        frm.Button3Click();
        QCOMPARE(msgs.last(), u"\r\n操作完成, 但没有任何记录被改变."_s);
        QCOMPARE(pages->currentWidget()->objectName(), u"pnlMove1"_s);
        // With the old category B and the new category A, B's two wares move, and the window
        // returns to the list page.
        frm.edtOldCata1()->WareCataPicked(cs[1]);
        frm.Button3Click();
        QCOMPARE(msgs.last(), u"\r\n操作成功, 总共移动 2 条记录."_s);
        QCOMPARE(pages->currentWidget()->objectName(), u"pnlList1"_s);
        QCOMPARE(names(rows).size(), 3);
    }

    // 添加 starts the new ware in the category chosen in the tree; under the tree's own
    // roots in none.
    void wareAddTakesTheCategory()
    {
        ZD_FRESH_SCHEMA_DB(t);
        RWareCatas cs{cata(u"1."_s, u"五金"_s, 1)};
        QVERIFY(TWareCataSet::SaveAll(cs));
        QList<RWare> opened;
        // Stands in for the ware editor. It records the record it was given and saves nothing.
        SetRecordEditor<RWare>(ListEditors::Ware,
                               [&](RWare &w, const TSaveRecord<RWare> &,
                                   const std::function<bool(int)> &) { opened << w; });
        TWareListFrm frm(std::make_unique<TWareList>());
        QAction *add = frm.findChild<QAction *>(u"Action1"_s);
        QVERIFY(frm.TreeView1()->SelectId(cs[0].Id));
        add->trigger();
        // The first top-level item is the tree's own root. Adding there gives no positive ClassId
        // and an empty CataPath.
        frm.TreeView1()->setCurrentItem(frm.TreeView1()->topLevelItem(0)); // 全部
        add->trigger();
        // Cleared before the comparisons, so a failing QCOMPARE cannot leave the hook installed.
        RecordEditors<RWare>().clear();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0].ClassId.toInt(), cs[0].Id);
        QCOMPARE(opened[0].CataPath, u"五金"_s);
        QVERIFY(opened[1].ClassId.toInt() <= 0);
        QCOMPARE(opened[1].CataPath, QString());
    }

    // The lists show no key and no user field the company never named, in the grid and in
    // the search's field list, even where a layout stored before shows them; a field named
    // shows.
    void listsShowNamedColumns_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("wares") << u"wares"_s;
        QTest::newRow("clients") << u"clients"_s;
        QTest::newRow("suppliers") << u"suppliers"_s;
    }
    void listsShowNamedColumns()
    {
        QFETCH(QString, list);
        ZD_FRESH_SCHEMA_DB(t);
        // The old label is kept to be restored. Naming the user field makes its column one that
        // should show.
        const QString colour = LblWareS08;
        LblWareS08 = u"颜色"_s;
        // Builds the same kind of window twice: once to store a layout, once to read it.
        const auto window = [&list]() -> std::unique_ptr<TInfoListFrm> {
            if (list == u"wares"_s)
                return std::make_unique<TWareListFrm>(std::make_unique<TWareList>());
            if (list == u"clients"_s)
                return std::make_unique<TClientListFrm>();
            return std::make_unique<TSupplierListFrm>();
        };
        {
            // A layout saved while every column showed.
            std::unique_ptr<TInfoListFrm> frm = window();
            TDBGrid *grid = frm->DBGrid1();
            // Every column, keys and unnamed fields included, is made visible and saved under the
            // grid's Tag, like a layout stored earlier.
            for (int i = 0; i < grid->ColumnCount(); ++i)
                grid->SetColumnVisible(i, true);
            QVERIFY(grid->SaveLayout(grid->Tag()));
        }
        std::unique_ptr<TInfoListFrm> frm = window();
        // Restored only after the second window is built, so both windows saw the name.
        LblWareS08 = colour;
        QStringList shown = ShownColumnTitles(frm->DBGrid1());
        // Gathers the search combo's items as well, because the same rule holds there.
        for (int i = 0; i < frm->ComboBox1()->count(); ++i)
            shown << frm->ComboBox1()->itemText(i);
        QVERIFY(shown.contains(u"助查码"_s));
        QVERIFY2(!shown.contains(u"ID"_s), qPrintable(shown.join(u',')));
        for (const QString &title : shown)
            QVERIFY2(!IsPlaceholderCaption(title), qPrintable(title));
        if (list == u"wares"_s)
            QCOMPARE(shown.count(u"颜色"_s), 2);
    }

    // A ware added in the window shows at once as stored: its costing method, its category,
    // the row selected; a list printed before 刷新 holds them.
    void wareAddShowsTheStoredRow()
    {
        ZD_FRESH_SCHEMA_DB(t);
        RWareCatas cs{cata(u"1."_s, u"五金"_s, 1)};
        QVERIFY(TWareCataSet::SaveAll(cs));
        addWare(u"螺母"_s, u"S0"_s, cs[0].Id);
        SetRecordEditor<RWare>(ListEditors::Ware, [&](RWare &w, const TSaveRecord<RWare> &save,
                                                      const std::function<bool(int)> &) {
            w.Code = u"S1"_s;
            w.Name = u"螺丝"_s;
            w.CostId = 2; // chosen in the editor by its name
            QVERIFY(save(w));
        });
        QList<TDataSet *> printed;
        // Captures the datasets that would be printed instead of printing them.
        PrintDataSetsHook() = [&](const QList<TDataSet *> &ds, int) { printed = ds; };
        TWareListFrm frm(std::make_unique<TWareList>());
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QVERIFY(frm.TreeView1()->SelectId(cs[0].Id));
        frm.findChild<QAction *>(u"Action1"_s)->trigger();
        RecordEditors<RWare>().clear();
        TDBGrid *grid = frm.DBGrid1();
        const auto shownCell = [grid](const QString &field) {
            // Maps the field to its grid column, then to that column's logical index in the
            // current row.
            return grid->currentIndex().siblingAtColumn(grid->Column(grid->FindColumn(field)).logical)
                .data()
                .toString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownCell(u"Name"_s), u"螺丝"_s,
                                  60000); // the grid follows the row a turn later
        // CostId 2 must show as its method name without a refresh.
        QCOMPARE(shownCell(u"CostName"_s), u"先进先出法"_s);
        QCOMPARE(shownCell(u"CataName"_s), u"五金"_s);
        // Action6 prints. The printed dataset must already hold the new row with its cost name.
        frm.findChild<QAction *>(u"Action6"_s)->trigger();
        PrintDataSetsHook() = nullptr;
        QCOMPARE(printed.size(), 1);
        TDataSet &rows = *printed.first();
        QVERIFY(rows.Locate(u"Code"_s, u"S1"_s));
        QCOMPARE(rows.FieldByName(u"CostName"_s)->AsString(), u"先进先出法"_s);
    }

    // "设置" of the ware and supplier windows drops the column choice, the layout save and
    // the two exports, not the grid's whole menu.
    void settingsMenu()
    {
        ZD_FRESH_SCHEMA_DB(t);
        // Separators are written as "-" when the menu texts are gathered below.
        const QStringList expected{u"列选择"_s, u"保存表格样式"_s, u"-"_s, u"导出到Excel文档"_s,
                                   u"导出到Html网页文件"_s};
        TWareListFrm wares(std::make_unique<TWareList>());
        TSupplierListFrm suppliers;
        for (QWidget *frm : {static_cast<QWidget *>(&wares), static_cast<QWidget *>(&suppliers)}) {
            auto *menu = frm->findChild<QMenu *>(u"PopupMenu1"_s);
            QVERIFY(menu);
            QStringList texts;
            for (const QAction *a : menu->actions())
                texts << (a->isSeparator() ? u"-"_s : a->text());
            QCOMPARE(texts, expected);
        }
    }

    // Blank names are refused, surrounding blanks kept; 修改 on an empty list adds.
    // "导入" runs the client import and shows the imported clients in the window.
    void clientImport()
    {
        ZD_FRESH_SCHEMA_DB(t);
        std::unique_ptr<IRecordImport> import = NewClientImport();
        // Reads the import's own display labels, so the workbook's header row matches the fields
        // Name and Tel.
        const auto label = [&import](const QString &field) {
            return import->Rows().FindField(field)->DisplayLabel();
        };
        const QString path = makeWorkbook(
            u"%1,%2\n甲商行,111\n乙商行,222\n"_s.arg(label(u"Name"_s), label(u"Tel"_s)), u"xls"_s);
        QVERIFY(!path.isEmpty());
        ScriptedMessages msgs;
        // Information boxes are answered OK automatically, so the import can finish.
        msgs.autoOkInformation(true);
        TClientListFrm frm;
        QCOMPARE(frm.List()->Rows().RecordCount(), 0);
        // The wizard is modal and blocks the trigger call. A 5 ms timer looks for the visible
        // TDataImportFrm and stops itself before running the wizard, so it never runs twice.
        QTimer wizard;
        connect(&wizard, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<TDataImportFrm *>(w); d && d->isVisible()) {
                    wizard.stop();
                    QVERIFY(runWizard(*d, path));
                    d->Button6Click();
                }
        });
        wizard.start(5);
        frm.findChild<QAction *>(u"Action5"_s)->trigger();
        QCOMPARE(msgs.last(), u"\r\n恭喜,数据导入成功.\t\t"_s);
        QCOMPARE(names(frm.List()->Rows()), (QStringList{u"乙商行"_s, u"甲商行"_s}));

        // Without the right the wizard does not open.
        CurrentOperator().LoginId = u"li"_s;
        // Operator "li" with rights ",1," lacks the import right, so ImportClick aborts with
        // EAbort.
        CurrentOperator().Rights = u",1,"_s;
        QVERIFY_THROWS_EXCEPTION(EAbort, frm.ImportClick());
    }

    void inoutTypes()
    {
        ZD_FRESH_SCHEMA_DB(t);
        // Emptied so the list starts with no rows.
        AppDatabase().ExecSQL(u"delete from takeoutype"_s);
        ScriptedMessages msgs;
        TIotypeListFrm frm;
        frm.RadioButton2()->click();
        TDataSet *rows = frm.Grid()->DataSet();
        QVERIFY(rows->IsEmpty());
        // Starts adding a new type.
        frm.Action2Execute();
        QVERIFY(frm.Editing());
        // A name of blanks only is refused, and editing stays open.
        frm.edtTypeName1()->setText(u"   "_s);
        frm.btnOk1Click();
        QCOMPARE(msgs.last(), u"\r\n类型名称必须填写.\t\t"_s);
        QVERIFY(frm.Editing());
        // Surrounding spaces are stored as typed.
        frm.edtTypeName1()->setText(u" 领用 "_s);
        frm.btnOk1Click();
        QVERIFY(!frm.Editing());
        QCOMPARE(rows->RecordCount(), 1);
        TTakeoutTypeSet stored;
        stored.OpenAll();
        QCOMPARE(stored.AsData().Name, u" 领用 "_s);
        // A name typed beyond its column stops there and saves.
        frm.Action2Execute();
        // Ctrl+A selects the old text so the typed text replaces it. Of the 40 characters typed,
        // 30 are stored.
        QTest::keyClick(frm.edtTypeName1(), Qt::Key_A, Qt::ControlModifier);
        zdtest::typeText(frm.edtTypeName1(), QString(40, u'名'));
        frm.btnOk1Click();
        QVERIFY(!frm.Editing());
        stored.OpenAll();
        QCOMPARE(stored.AsData().Name, QString(30, u'名'));
        // Answers OK to the delete confirmation, so Action3 removes the only row.
        msgs.expect(MsgAnswer::Ok);
        frm.Action3Execute();
        stored.OpenAll();
        QVERIFY(stored.IsEmpty());
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestListWindows)
#include "test_listwindows.moc"
