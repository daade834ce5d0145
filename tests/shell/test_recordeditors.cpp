/*
 * Drives the record-editor dialogs that the master-data lists open, answering each modal dialog
 * from a ModalDriver callback and then checking the messages shown, the focus and the rows the
 * list holds. makeList turns a kind name from a data row into a fresh list, and fill sets a
 * dialog's controls from "name=value" entries before the callback accepts or rejects it. The tests
 * cover required-field messages and focus, which caption stands beside which ware column, the
 * category a ware grid's add starts in, edits capped at the column width, and a save refused
 * twice. initTestCase installs the record editors once before any test runs.
 */
#include "core/DisplaySettings.h"
#include "core/Operator.h"
#include "core/masterdata/WareSet.h"
#include "shell/admin/RecordEditorFrm.h"
#include "tests/shell/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "ui/lists/Grids.h"
#include "ui/lists/Lists.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

namespace {

// Only these eight keys are valid kinds.
std::unique_ptr<IViewList> makeList(const QString &kind)
{
    static const QHash<QString, std::function<std::unique_ptr<IViewList>()>> lists = {
        {u"Bank"_s, [] { return std::make_unique<TBankList>(); }},
        {u"Dept"_s, [] { return std::make_unique<TDeptList>(); }},
        {u"House"_s, [] { return std::make_unique<THouseList>(); }},
        {u"Unit"_s, [] { return std::make_unique<TUnitList>(); }},
        {u"Ware"_s, [] { return std::make_unique<TWareList>(); }},
        {u"WareCk"_s, [] { return std::make_unique<TWareList4Ck>(); }},
        {u"Client"_s, [] { return std::make_unique<TClientList>(); }},
        {u"Employee"_s, [] { return std::make_unique<TEmployeeList>(); }},
    };
    // An unknown kind yields an empty std::function, and calling it throws std::bad_function_call.
    return lists.value(kind)();
}

// "control=text" entries; "#n" selects the n-th item of a combo.
void fill(QDialog *dialog, const QStringList &entries)
{
    for (const QString &e : entries) {
        // Before the first '=' is the control name; after it is everything else, so "edtName1= "
        // sets a single blank.
        const QString name = e.section(u'=', 0, 0);
        const QString value = e.section(u'=', 1);
        QWidget *w = dialog->findChild<QWidget *>(name);
        // QVERIFY here returns from fill only, with the test marked failed.
        QVERIFY2(w, qPrintable(name));
        // "#1" selects the item at index 1; any other value becomes the combo's edit text. Widgets
        // that are no combo, line edit or plain-text edit are left unchanged.
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (value.startsWith(u'#'))
                combo->setCurrentIndex(value.mid(1).toInt());
            else
                combo->setEditText(value);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setText(value);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            memo->setPlainText(value);
        }
    }
}

} // namespace

class TestRecordEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void initTestCase() { InstallRecordEditors(); }
    void init() { CurrentOperator().LoginId = u"sa"_s; }
    void cleanup() { ResetCurrentOperator(); }

    // Each kind's first missing required field is told and keeps the dialog open with the
    // focus there; once filled, OK stores the record through the list.
    void requiredFields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("first"); // typed before the first OK
        QTest::addColumn<QString>("missing");   // the control that gets the focus
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("second"); // typed before the second OK
        QTest::addColumn<QString>("name");       // the stored name
        // The message shared by the rows whose missing field is the name.
        const QString nameEmpty = u"\r\n名称不能为空\t"_s;
        QTest::newRow("FnItem") << u"Bank"_s << u"FnItemEditorFrm"_s << QStringList{}
                                << u"edtName1"_s << nameEmpty << QStringList{u"edtName1=工行"_s}
                                << u"工行"_s;
        // Blanks count as a name where the text is tested untrimmed.
        QTest::newRow("Dept") << u"Dept"_s << u"DeptEditorFrm"_s << QStringList{u"edtTel1=1"_s}
                              << u"edtName1"_s << nameEmpty << QStringList{u"edtName1= "_s}
                              << u" "_s;
        QTest::newRow("House") << u"House"_s << u"HouseEditorFrm"_s << QStringList{}
                               << u"edtName1"_s << nameEmpty << QStringList{u"edtName1=东库"_s}
                               << u"东库"_s;
        QTest::newRow("Unit") << u"Unit"_s << u"UnitEditorFrm"_s << QStringList{} << u"edtName1"_s
                              << u"单位名称必须填写\t"_s
                              << QStringList{u"edtName1=箱"_s, u"edtRate1=12"_s} << u"箱"_s;
        QTest::newRow("Client") << u"Client"_s << u"ClientEditorFrm"_s << QStringList{}
                                << u"edtName1"_s << nameEmpty << QStringList{u"edtName1=甲公司"_s}
                                << u"甲公司"_s;
        QTest::newRow("Employee") << u"Employee"_s << u"EmployeeEditorFrm"_s << QStringList{}
                                  << u"edtName1"_s << nameEmpty
                                  << QStringList{u"edtName1=张三"_s, u"cmbSex1=#1"_s} << u"张三"_s;
        // The code is tested first and trimmed; a look-up code may stay empty.
        QTest::newRow("buWare code")
            << u"Ware"_s << u"buWareEditorFrm"_s << QStringList{u"edtS02=  "_s, u"edtS03=螺丝"_s}
            << u"edtS02"_s << u"\r\n请填写%1.\t\t"_s.arg(LblWareS01) << QStringList{u"edtS02=A1"_s}
            << u"螺丝"_s;
        QTest::newRow("buWare name")
            << u"Ware"_s << u"buWareEditorFrm"_s << QStringList{u"edtS02=A1"_s, u"edtS03= "_s}
            << u"edtS03"_s << u"\r\n请填写%1.\t\t"_s.arg(LblWareS02)
            << QStringList{u"edtS03=螺母"_s} << u"螺母"_s;
        // The two WareCk rows each leave one of name or cost unset to show which control takes the
        // focus.
        QTest::newRow("WareCk name")
            << u"WareCk"_s << u"WareEditCkFrm"_s << QStringList{u"cmbCost1=#0"_s}
            << u"cmbWareName1"_s << LblWareS02 + u"必须填写\t"_s
            << QStringList{u"cmbWareName1=垫圈"_s} << u"垫圈"_s;
        QTest::newRow("WareCk cost")
            << u"WareCk"_s << u"WareEditCkFrm"_s << QStringList{u"cmbWareName1=垫圈"_s}
            << u"cmbCost1"_s << u"必须选择一种成本核算法.\t"_s << QStringList{u"cmbCost1=#0"_s}
            << u"垫圈"_s;
    }
    void requiredFields()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QFETCH(QString, kind);
        QFETCH(QString, dialog);
        QFETCH(QStringList, first);
        QFETCH(QString, missing);
        QFETCH(QString, message);
        QFETCH(QStringList, second);
        QFETCH(QString, name);
        ScriptedMessages msgs;
        std::unique_ptr<IViewList> list = makeList(kind);
        list->Refresh();
        // The row count before adding; the test expects exactly one more afterwards.
        const int before = list->Rows().RecordCount();
        QString focused;
        bool stayedOpen = false;
        // First showing: fill and accept with a field missing. Second showing: record whether the
        // dialog is visible and which control has the focus, then complete the input and accept
        // again.
        ModalDriver driver([&](QDialog *d, int call) {
            if (call == 1) {
                fill(d, first);
                d->accept();
            } else if (call == 2) {
                stayedOpen = d->isVisible();
                focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
                fill(d, second);
                d->accept();
            }
        });
        list->Add();
        // driver.names() must hold only this row's dialog name.
        QCOMPARE(driver.names(), QStringList{dialog});
        QVERIFY(stayedOpen);
        QCOMPARE(focused, missing);
        QCOMPARE(msgs.shown(), QStringList{message});
        list->Refresh();
        QCOMPARE(list->Rows().RecordCount(), before + 1);
        // Locate by the stored name, which for Dept is a single blank.
        QVERIFY(list->Rows().Locate(u"Name"_s, name));
    }

    // Each caption of the purchasing-side ware dialog stands beside the column it names.
    void wareCaptionsNameTheirColumns()
    {
        ZD_FRESH_SCHEMA_DB(t);
        ScriptedMessages msgs;
        TWareList list;
        // Each caption label's buddy gets the text, so a caption with no buddy types nothing and
        // the checks below fail.
        ModalDriver driver([&](QDialog *d, int) {
            for (auto [caption, text] : {std::pair{LblWareS01, u"A-100"_s},
                                         std::pair{LblWareS03, u"LS"_s},
                                         std::pair{LblWareS02, u"M6 screw"_s}}) {
                for (QLabel *l : d->findChildren<QLabel *>())
                    if (l->text() == caption && l->buddy())
                        QTest::keyClicks(l->buddy(), text);
            }
            d->findChild<QPushButton *>(u"OkBtn1"_s)->click();
        }, 3);
        list.Add();
        QCOMPARE(msgs.shown(), QStringList());
        list.Refresh();
        // Code, LookId and Name must hold what was typed beside LblWareS01, LblWareS03 and
        // LblWareS02.
        QVERIFY(list.Rows().Locate(u"Code"_s, u"A-100"_s));
        QCOMPARE(list.Rows().FieldByName(u"LookId"_s)->AsString(), u"LS"_s);
        QCOMPARE(list.Rows().FieldByName(u"Name"_s)->AsString(), u"M6 screw"_s);
    }

    // 添加 in the warehouse pickers' ware grid opens the warehouse-side dialog, its category
    // that of the current row.
    void wareGridAddsInTheCurrentCategory()
    {
        ZD_FRESH_SCHEMA_DB(t);
        // Both tables are emptied so the one inserted class, Id 5, is the only category.
        AppDatabase().ExecSQL(u"delete from ware"_s);
        AppDatabase().ExecSQL(u"delete from wareclass"_s);
        AppDatabase().Execute(u"insert into wareclass(Id, Code, Name, SlfId, PrtId) values "
                              "(5, '1.', '五金', 1, 0)"_s);
        RWare w = EmptyWare();
        w.Code = u"A1"_s;
        w.Name = u"螺丝"_s;
        w.ClassId = 5;
        QVERIFY(TWareSet::Save(w));
        ScriptedMessages msgs;
        TWareGrid grid;
        QString category;
        ModalDriver driver([&](QDialog *d, int) {
            // The category is read and the dialog rejected, so nothing is stored.
            category = d->findChild<QComboBox *>(u"edtClassName1"_s)->currentText();
            d->reject();
        });
        grid.ActionAddExecute();
        QCOMPARE(driver.names(), QStringList{u"WareEditCkFrm"_s});
        QCOMPARE(category, u"五金"_s);
    }

    // Typing past a column's width stops at it: the save is never refused for length.
    void editsStopAtTheColumnWidth_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("width");
        QTest::newRow("department name") << u"Dept"_s << u"edtName1"_s << 20;
        QTest::newRow("warehouse phone") << u"House"_s << u"edtTel1"_s << 50;
        QTest::newRow("employee name") << u"Employee"_s << u"edtName1"_s << 30;
        QTest::newRow("client zip") << u"Client"_s << u"edtZip1"_s << 6;
        QTest::newRow("ware part number") << u"Ware"_s << u"edtS04"_s << 200;
        QTest::newRow("ware code, warehouse side") << u"WareCk"_s << u"edtCode1"_s << 30;
    }
    void editsStopAtTheColumnWidth()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QFETCH(QString, kind);
        QFETCH(QString, edit);
        QFETCH(int, width);
        ScriptedMessages msgs;
        std::unique_ptr<IViewList> list = makeList(kind);
        list->Refresh();
        QString typed, note;
        ModalDriver driver([&](QDialog *d, int) {
            auto *e = d->findChild<QLineEdit *>(edit);
            QVERIFY2(e, qPrintable(edit));
            // Five characters past the width, e.g. 25 sevens for width 20; the edit must keep
            // exactly 20.
            QTest::keyClicks(e, QString(width + 5, u'7'));
            typed = e->text();
            // Only the purchasing-side ware dialog is expected to have a note; for the others note
            // stays empty.
            if (auto *l = d->findChild<QLabel *>(u"lblNote1"_s))
                note = l->text();
            d->reject();
        });
        list->Add();
        QCOMPARE(typed.size(), width);
        // The purchasing-side ware dialog says where its captions are set.
        QCOMPARE(note, kind == u"Ware"_s ? u"标签可以在文件菜单下选项中设置!"_s : QString());
    }

    // A save that the list refuses keeps the dialog open with the input; fields the
    // dialog does not show reach the save unchanged.
    void refusedSaveAndPassThrough()
    {
        ScriptedMessages msgs;
        RClient client;
        client.Id = 7;
        client.Name = u"甲"_s;
        client.TaxId = u"T-1"_s;
        client.Lawman = u"王"_s;
        QList<RClient> saved;
        int calls = 0;
        // The save below always refuses, so each accepted showing leads to a further one; the
        // third is rejected, leaving calls at 3 and two saves recorded.
        ModalDriver driver([&](QDialog *d, int call) {
            calls = call;
            fill(d, {u"edtName1=乙"_s});
            if (call <= 2)
                d->accept();
            else
                d->reject();
        });
        // The Client editor is called with the record, a save function that records its argument
        // and returns false, and an empty third argument.
        RecordEditors<RClient>().value(ListEditors::Client)(client,
                                                            [&](RClient &r) {
                                                                saved << r;
                                                                return false;
                                                            },
                                                            {});
        QCOMPARE(calls, 3);
        QCOMPARE(saved.size(), 2);
        // Id, TaxId and Lawman, which the dialog does not show, reach the save unchanged while the
        // name typed, 乙, replaces 甲.
        QCOMPARE(saved.first().Id, 7);
        QCOMPARE(saved.first().Name, u"乙"_s);
        QCOMPARE(saved.first().TaxId, u"T-1"_s);
        QCOMPARE(saved.first().Lawman, u"王"_s);
        // The caller's record keeps 甲 because every save was refused.
        QCOMPARE(client.Name, u"甲"_s); // nothing stored
        QCOMPARE(msgs.count(), 0);
    }
};

QTEST_MAIN(TestRecordEditors)
#include "test_recordeditors.moc"
