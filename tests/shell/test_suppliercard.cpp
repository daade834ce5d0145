/*
 * Qt Test suite for the supplier card, run once for each engine row that initTestCase_data adds;
 * each test builds its own database with ZD_FRESH_SCHEMA_DB before touching the card. Tests press
 * the card's buttons by calling its click slots. They answer the modal dialogs those slots open
 * through ModalDriver callbacks and script message-box answers with ScriptedMessages. The static
 * FileChooser, DocumentOpener and help-opener hooks are replaced with lambdas and put back, so no
 * dialog or outside program starts. The operator login and AppKeyValue2 settings are shared state,
 * set in init or a test and undone in cleanup.
 */
#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/SettingsKeys.h"
#include "core/masterdata/MasterTable.h"
#include "core/masterdata/SupplierDocsSet.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/WareSet.h"
#include "purchasing/SuppwareSet.h"
#include "shell/admin/SupplierEditorFrm.h"
#include "tests/shell/ModalDriver.h"
#include "tests/support/DesktopStacking.h"
#include "tests/support/GridColumns.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/XInput.h"
#include "ui/FormBase.h"
#include "ui/TzdEdit.h"
#include "ui/lists/Grids.h"
#include "ui/lists/Lists.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

namespace {

// Searches every descendant of w by object name, so it also reaches buttons laid out inside a
// dialog opened by ModalDriver.
void click(QWidget *w, const char *name)
{
    w->findChild<QPushButton *>(QLatin1String(name))->click();
}

// The card's text fields are TzdEdit, found by object name the same way as the buttons.
TzdEdit *edit(QWidget *w, const char *name)
{
    return w->findChild<TzdEdit *>(QLatin1String(name));
}

// Lets a test check which card actions a state allows, such as btnSave1 off in Browse and
// btnNewSupplier1 off in New.
bool enabled(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QLatin1String(name))->isEnabled();
}

// A file of the bytes under the name in the folder; its path.
QString writtenFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // The path is returned even when the file cannot be opened for writing.
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// Bytes that begin and end as a PDF, so code that judges a file by its content treats it as one;
// longDocumentName relies on this for a name that lost its extension.
const QByteArray kPdf("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n");

// The name the card's document dialog proposes for the file chosen in it; 确定 stores it.
QString addedDocument(TSupplierEditorFrm &frm, const QString &source)
{
    // Button1 in the document dialog calls FileChooser, so this makes it pick source without a
    // file dialog; the hook is static and is cleared after the dialog closes so later tests start
    // without it.
    TSupDocsEditorFrm::FileChooser() = [source](QWidget *) { return source; };
    QString named;
    {
        // Button1 picks the file, Edit1 then holds the proposed name, and Button2 stores the
        // document; the name must be read between the two clicks.
        ModalDriver driver([&named](QDialog *d, int) {
            click(d, "Button1");
            named = d->findChild<QLineEdit *>(u"Edit1"_s)->text();
            click(d, "Button2");
        });
        // The inner block ends the driver right after the modal dialog returns, before the chooser
        // is cleared.
        frm.btnDocAdd1Click();
    }
    TSupDocsEditorFrm::FileChooser() = {};
    return named;
}

int storedSupplier(const QString &name)
{
    // Save fills s.Id, which is returned so a test can Load the supplier back by it.
    RSupplier s = EmptySupplier();
    s.Name = name;
    s.Tel = u"111"_s;
    TSupplierSet::Save(s);
    return s.Id;
}

} // namespace

class TestSupplierCard : public QObject
{
    Q_OBJECT

private slots:
    // Every test runs once per engine row; priceTypedAtOnce reads the row's engine value through
    // QFETCH_GLOBAL.
    void initTestCase_data() { addEngineRows(); }
    // Documents added in a test record this login, which documents checks as "sa" in HandmanFld.
    void init() { CurrentOperator().LoginId = u"sa"_s; }
    void cleanup()
    {
        // Undoes init's login and any setting a test wrote, such as PickerAutoHide in
        // priceTypedAtOnce, so the next test starts from defaults.
        ResetCurrentOperator();
        ResetAppKeyValue2();
    }

    // New: one tab; saved: three tabs and the name as caption; edited and cancelled: the
    // stored values again; cancelled while never stored: closed.
    void states()
    {
        ZD_FRESH_SCHEMA_DB(t);
        ScriptedMessages msgs;
        TSupplierEditorFrm frm;
        // The card stores through OnSave; here it goes straight to TSupplierSet::Save.
        frm.OnSave = [](RSupplier &r) { return TSupplierSet::Save(r); };
        frm.SetSupplier(EmptySupplier());
        QCOMPARE(frm.State(), int(TSupplierEditorFrm::New));
        QCOMPARE(frm.TabControl1()->count(), 1);
        QCOMPARE(frm.windowTitle(), u"新建供应商"_s);
        QVERIFY(enabled(&frm, "btnSave1"));
        QVERIFY(!enabled(&frm, "btnNewSupplier1"));

        // With an empty name, saving shows the name prompt, answered Ok, and nothing is stored.
        msgs.expect(MsgAnswer::Ok);
        frm.btnSave1Click();
        QCOMPARE(msgs.last(), u"\r\n请输入单位名称.\t\t"_s);

        edit(&frm, "edtName1")->setText(u"东方五金"_s);
        edit(&frm, "edtTel1")->setText(u"123"_s);
        // Typing into any field moves the card from New to Changed.
        QCOMPARE(frm.State(), int(TSupplierEditorFrm::Changed));
        // A stored supplier gets an Id, the other two tabs appear, giving three, and the caption
        // becomes its name.
        frm.btnSave1Click();
        QVERIFY(frm.SupplierId() > 0);
        QCOMPARE(frm.State(), int(TSupplierEditorFrm::Browse));
        QCOMPARE(frm.TabControl1()->count(), 3);
        QCOMPARE(frm.TabControl1()->tabText(2), u"供货"_s);
        QCOMPARE(frm.windowTitle(), u"东方五金"_s);
        QVERIFY(!enabled(&frm, "btnSave1"));

        // Editing a stored supplier keeps all three tabs; Cancel reloads the stored 123 and
        // returns to Browse.
        edit(&frm, "edtTel1")->setText(u"999"_s);
        QCOMPARE(frm.State(), int(TSupplierEditorFrm::Changed));
        QCOMPARE(frm.TabControl1()->count(), 3);
        frm.btnCancel1Click();
        QCOMPARE(edit(&frm, "edtTel1")->text(), u"123"_s);
        QCOMPARE(frm.State(), int(TSupplierEditorFrm::Browse));

        // A card that was never stored has nothing to reload, so Cancel closes it with mrCancel.
        TSupplierEditorFrm fresh;
        fresh.SetSupplier(EmptySupplier());
        fresh.btnCancel1Click();
        QCOMPARE(fresh.ModalResult(), int(TModalWindow::mrCancel));

        // Deleting asks, then the list's delete closes the card.
        int deleted = 0;
        // OnDelete gets the supplier Id and returns true; only then does the card close with mrOk.
        frm.OnDelete = [&deleted](int id) {
            deleted = id;
            return true;
        };
        msgs.expect(MsgAnswer::Ok);
        frm.btnDelSupplier1Click();
        QCOMPARE(msgs.last(), u"\r\n确定要删除' 东方五金 '吗?\t"_s);
        QCOMPARE(deleted, frm.SupplierId());
        QCOMPARE(frm.ModalResult(), int(TModalWindow::mrOk));
    }

    // A document is added from a chosen file and opened from a private folder under its
    // plain name, whatever folders the stored name holds.
    void documents()
    {
        ZD_FRESH_SCHEMA_DB(t);
        const int id = storedSupplier(u"甲"_s);
        QTemporaryDir dir;
        const QString source = writtenFile(dir, u"合同.doc"_s, "contract");
        // Both hooks are static: the chooser returns the written file, and the opener records
        // paths instead of opening them.
        TSupDocsEditorFrm::FileChooser() = [source](QWidget *) { return source; };
        QStringList opened;
        TSupplierEditorFrm::DocumentOpener() = [&opened](const QString &p) { opened << p; };

        TSupplierEditorFrm frm;
        RSupplier s;
        QVERIFY(TSupplierSet::Load(id, s));
        frm.SetSupplier(s);
        {
            ModalDriver driver([](QDialog *d, int) {
                // For a new document the choose button is enabled; it is pressed, then Button2
                // stores the record.
                QVERIFY(d->findChild<QPushButton *>(u"Button1"_s)->isEnabled());
                click(d, "Button1");
                click(d, "Button2");
            });
            frm.btnDocAdd1Click();
            // Exactly one modal dialog, SupDocsEditorFrm, came up for the add.
            QCOMPARE(driver.names(), QStringList{u"SupDocsEditorFrm"_s});
        }
        QCOMPARE(frm.Docs()->RecordCount(), 1);
        QCOMPARE(frm.Docs()->DocNameFld()->AsString(), u"合同.doc"_s);
        QCOMPARE(frm.Docs()->HandmanFld()->AsString(), u"sa"_s);

        // A stored document's file cannot be replaced.
        {
            // Starts true so the check fails if the dialog never opened and the callback never
            // ran.
            bool chooseEnabled = true;
            ModalDriver driver([&chooseEnabled](QDialog *d, int) {
                chooseEnabled = d->findChild<QPushButton *>(u"Button1"_s)->isEnabled();
                d->reject();
            });
            frm.btnDocEdit1Click();
            QVERIFY(!chooseEnabled);
        }

        // A stored name holding parent-folder parts and backslashes, saved directly so the card's
        // own naming is bypassed.
        RSupplierDoc evil;
        evil.SupplierId = id;
        evil.DocName = u"..\\..\\autorun.bat"_s;
        evil.DocFrom = source;
        QVERIFY(TSupplierDocsSet::Save(evil));
        // Setting the supplier again reads its documents back, so the directly saved row appears
        // as a second record.
        frm.SetSupplier(s);
        // btnDocOpen1Click opens the current record, so moving through the set opens each document
        // in turn.
        for (frm.Docs()->First(); !frm.Docs()->Eof(); frm.Docs()->Next())
            frm.btnDocOpen1Click();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(QFileInfo(opened.at(0)).fileName(), u"合同.doc"_s);
        QCOMPARE(QFileInfo(opened.at(1)).fileName(), u"autorun.bat"_s);
        // Both files land in one folder outside the application's folder, and only the last part
        // of the stored name is kept.
        QCOMPARE(QFileInfo(opened.at(0)).absolutePath(), QFileInfo(opened.at(1)).absolutePath());
        QVERIFY(!opened.at(0).startsWith(QCoreApplication::applicationDirPath()));
        // The opened file holds the bytes of the chosen source, so the stored content is what gets
        // written out.
        QFile written(opened.at(1));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("contract"));
        TSupDocsEditorFrm::FileChooser() = {};
    }

    // What a clerk types into the card stops at the width the table keeps.
    void editWidths_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("width");
        QTest::newRow("zip") << u"edtZip1"_s << 6;
        QTest::newRow("look-up code") << u"edtLookId1"_s << 20;
        QTest::newRow("name") << u"edtName1"_s << 50;
        QTest::newRow("credit rating") << u"cmbCredits1"_s << 30;
    }
    void editWidths()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QFETCH(QString, control);
        QFETCH(int, width);
        TSupplierEditorFrm frm;
        frm.SetSupplier(EmptySupplier());
        QLineEdit *e = nullptr;
        // For an editable combo box the limit sits on its line edit; other controls are line edits
        // themselves.
        if (auto *combo = frm.findChild<QComboBox *>(control))
            e = combo->lineEdit();
        else
            e = frm.findChild<QLineEdit *>(control);
        QVERIFY(e);
        // Types ten characters past the limit, for example 16 for the zip field, of which 6 must
        // stay.
        QTest::keyClicks(e, QString(width + 10, u'7'));
        QCOMPARE(e->text(), QString(width, u'7'));
    }

    // A file whose name is longer than the document table keeps is stored under a name cut
    // before its extension, and opens by its type; a name stored cut before this (its
    // extension lost) opens by what the file is.
    void longDocumentName()
    {
        ZD_FRESH_SCHEMA_DB(t);
        const int id = storedSupplier(u"丙"_s);
        QTemporaryDir dir;
        // 14 repeats of four characters plus "_scan.pdf" is 56 + 9 = 65 characters, above the 50
        // the table keeps.
        const QString longName = u"供货合同"_s.repeated(14) + u"_scan.pdf"_s;
        const QString source = writtenFile(dir, longName, kPdf);
        QStringList opened;
        TSupplierEditorFrm::DocumentOpener() = [&opened](const QString &p) { opened << p; };
        TSupplierEditorFrm frm;
        RSupplier s;
        QVERIFY(TSupplierSet::Load(id, s));
        frm.SetSupplier(s);
        const QString named = addedDocument(frm, source);
        // The stem is cut to 46 characters, 11 repeats plus two, so with ".pdf" the name is
        // exactly 50.
        QCOMPARE(named, u"供货合同"_s.repeated(11) + u"供货.pdf"_s);
        QCOMPARE(frm.Docs()->DocNameFld()->AsString(), named);
        frm.btnDocOpen1Click();

        RSupplierDoc cut;
        cut.SupplierId = id;
        // 50 characters cut from the front hold 12 repeats plus two characters and no extension,
        // as a name cut before this rule was stored.
        cut.DocName = longName.left(50);
        cut.DocFrom = source;
        QVERIFY(TSupplierDocsSet::Save(cut));
        frm.SetSupplier(s);
        // The directly saved row is the last one and is opened second.
        frm.Docs()->Last();
        frm.btnDocOpen1Click();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(QFileInfo(opened.at(0)).fileName(), named);
        // The lost extension comes back as ".pdf" because kPdf content marks the file as a PDF.
        QCOMPARE(QFileInfo(opened.at(1)).fileName(), longName.left(50) + u".pdf"_s);
    }

    // A name longer than the document table keeps, pasted into 文档名称, keeps its first
    // characters (as many as fit beside what the field held) and is stored so.
    void pastedLongDocumentName_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("stored");
        // 15 repeats of four characters is 60 characters, ten more than the table keeps.
        const QString name = u"供货合同"_s.repeated(15);
        QTest::newRow("into the empty field") << QString() << 0 << name << name.left(50);
        // With "合同.pdf" (6 characters) held and the cursor after 合同, 50 − 6 = 44 pasted characters
        // fit between stem and extension.
        QTest::newRow("before the extension")
            << u"合同.pdf"_s << 2 << name << u"合同"_s + name.left(44) + u".pdf"_s;
        // A single character outside the basic plane, two UTF-16 units long; 50 are kept from 60,
        // so the limit counts characters, not units.
        const QString extB = u"𠀀"_s;
        QTest::newRow("characters outside the basic plane")
            << QString() << 0 << extB.repeated(60) << extB.repeated(50);
    }
    void pastedLongDocumentName()
    {
        QFETCH(QString, held);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(QString, stored);
        ZD_FRESH_SCHEMA_DB(t);
        const int id = storedSupplier(u"己"_s);
        QTemporaryDir dir;
        const QString source = writtenFile(dir, u"合同.pdf"_s, kPdf);
        TSupDocsEditorFrm::FileChooser() = [source](QWidget *) { return source; };
        TSupplierEditorFrm frm;
        RSupplier s;
        QVERIFY(TSupplierSet::Load(id, s));
        frm.SetSupplier(s);
        QString shown;
        {
            ModalDriver driver([&](QDialog *d, int) {
                click(d, "Button1");
                auto *name = d->findChild<QLineEdit *>(u"Edit1"_s);
                name->setText(held);
                name->setCursorPosition(cursor);
                // The clipboard is filled before Ctrl+V so the line edit's own paste handling
                // runs, not setText.
                QApplication::clipboard()->setText(pasted);
                QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
                // The field is read before Button2 so both what is shown and what is stored are
                // checked.
                shown = name->text();
                click(d, "Button2");
            });
            frm.btnDocAdd1Click();
        }
        TSupDocsEditorFrm::FileChooser() = {};
        QCOMPARE(shown, stored);
        QCOMPARE(frm.Docs()->RecordCount(), 1);
        QCOMPARE(frm.Docs()->DocNameFld()->AsString(), stored);
    }

    // A file named in characters outside the basic plane (emoji, rare CJK) counts each of
    // them once, as the document table does: it keeps its name whole, or cut before its
    // extension, and opens by it.
    void documentNameOfWideCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("named");
        const QString emoji = u"📄"_s, extB = u"𠀀"_s;
        // 30 emoji plus ".pdf" is 34 characters and 64 UTF-16 units; it is kept whole.
        QTest::newRow("emoji") << emoji.repeated(30) + u".pdf"_s << emoji.repeated(30) + u".pdf"_s;
        QTest::newRow("CJK extension B")
            << u"合同"_s + extB.repeated(40) + u".pdf"_s << u"合同"_s + extB.repeated(40) + u".pdf"_s;
        QTest::newRow("longer than the table keeps")
            << extB.repeated(60) + u".pdf"_s << extB.repeated(46) + u".pdf"_s;
    }
    void documentNameOfWideCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QString, named);
        ZD_FRESH_SCHEMA_DB(t);
        const int id = storedSupplier(u"戊"_s);
        QTemporaryDir dir;
        QStringList opened;
        TSupplierEditorFrm::DocumentOpener() = [&opened](const QString &p) { opened << p; };
        TSupplierEditorFrm frm;
        RSupplier s;
        QVERIFY(TSupplierSet::Load(id, s));
        frm.SetSupplier(s);
        QCOMPARE(addedDocument(frm, writtenFile(dir, name, kPdf)), named);
        // The supplier is set again so the name compared is the one read back from the table.
        frm.SetSupplier(s);
        QCOMPARE(frm.Docs()->RecordCount(), 1);
        QCOMPARE(frm.Docs()->DocNameFld()->AsString(), named);
        frm.btnDocOpen1Click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QFileInfo(opened.at(0)).fileName(), named);
    }

    // F1 in the card's two dialogs opens their pages.
    void dialogsHaveHelp()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QStringList pages;
        // SetHelpOpener returns the previous opener, restored at the end; meanwhile each requested
        // page's file name is recorded.
        const HelpOpener old = SetHelpOpener([&](const QUrl &u) { pages << u.fileName(); });
        const auto pressF1 = [](QDialog *d, int) {
            // The dialog is made active before F1 so the key reaches it; Edit1 is just a child to
            // receive it, and reject closes the dialog.
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            QTest::keyClick(d->findChild<QLineEdit *>(u"Edit1"_s), Qt::Key_F1);
            d->reject();
        };
        TSupplierEditorFrm frm;
        {
            ModalDriver driver(pressF1);
            TSupDocsEditorFrm::Execute(&frm, RSupplierDoc{}, {});
        }
        {
            ModalDriver driver(pressF1);
            TSuppwareEditFrm::Execute(RSuppware{}, {});
        }
        SetHelpOpener(old);
        // The order follows the two Execute calls: the document dialog first, then the
        // supplied-ware dialog.
        QCOMPARE(pages, (QStringList{u"SupDocsEditor.htm"_s, u"SuppwareEdit.htm"_s}));
    }

    // The card's ware picker shows no keys and no user fields the company never named.
    // Through the X server, as a clerk works: a ware double-clicked (or clicked and Enter) in
    // the card's picker, its price typed at once and Enter; each price is stored with its
    // ware, also with the pane hiding after each pick.
    void priceTypedAtOnce_data()
    {
        // Skipping here, before any column is added, skips every row of the test when X input
        // gestures cannot run.
        if (const QString missing = xInputMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QTest::addColumn<bool>("autoHide");
        QTest::newRow("pane stays") << false;
        QTest::newRow("auto-hide") << true;
    }
    void priceTypedAtOnce()
    {
        QFETCH(bool, autoHide);
        {
            QFETCH_GLOBAL(QString, engine);
            if (engine == u"pg"_s)
                QSKIP("the gestures run on the file engine");
        }
        ZD_FRESH_SCHEMA_DB(t);
        const int id = storedSupplier(u"乙"_s);
        const QStringList names{u"螺丝"_s, u"电阻"_s, u"垫圈"_s};
        for (int i = 0; i < names.size(); ++i) {
            RWare w = EmptyWare();
            w.Code = u"W%1"_s.arg(i + 1);
            w.Name = names.at(i);
            QVERIFY(TWareSet::Save(w));
        }
        // Written to settings before the card is made; cleanup resets it.
        AppKeyValue2().SetBool(SettingsKey::PickerAutoHide, autoHide);
        ScriptedMessages msgs;
        // The picks' double clicks hold however slow the machine; the single clicks go to
        // other rows.
        const zdtest::LongDoubleClick longDoubleClick;
        TSupplierEditorFrm frm;
        RSupplier s;
        QVERIFY(TSupplierSet::Load(id, s));
        frm.SetSupplier(s);
        frm.show();
        QVERIFY(activate(&frm));
        frm.TabControl1()->setCurrentIndex(2);
        const QStringList prices{u"12.5"_s, u"7"_s, u"0.25"_s};
        QStringList expected;
        for (int i = 0; i < prices.size(); ++i) {
            // The pane is opened when it is absent or hidden: with auto-hide on that happens
            // before each pick, otherwise only before the first.
            if (!frm.Picker() || !frm.Picker()->isVisible())
                QVERIFY(xClick(frm.findChild<QPushButton *>(u"btnAddSuppware1"_s)));
            QTRY_VERIFY_WITH_TIMEOUT(frm.Picker() && frm.Picker()->isVisible(), 60000);
            TDBGrid *grid = frm.Picker()->DBGrid1();
            // The long timeouts let a slow machine fill the three ware rows and settle the window,
            // as xStill requires, before any click.
            QTRY_VERIFY_WITH_TIMEOUT(grid->model()->rowCount() == names.size(), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(xStill(&frm), 60000);
            QModelIndex at;
            // Uses the first visible column, since the picker hides its key columns and a hidden
            // cell has no area to click.
            for (int c = 0; c < grid->model()->columnCount() && !at.isValid(); ++c)
                if (!grid->isColumnHidden(c))
                    at = grid->model()->index(i, c);
            const QPoint cell = grid->visualRect(at).center();
            // The ware of the row clicked, as the picker lists it.
            TDataSet *wares = grid->DataSet();
            // SetRecNo counts from 1, so row i is record i + 1; the code comes from the picker's
            // own data set because its order may differ from the insert order.
            wares->SetRecNo(i + 1);
            const QString code = wares->FieldByName(u"Code"_s)->AsString();
            // Rows 0 and 2 are picked by double click, row 1 by a single click and Return.
            if (i % 2 == 0) {
                QVERIFY(xClick(grid->viewport(), cell, 2));
            } else {
                QVERIFY(xClick(grid->viewport(), cell));
                QVERIFY(xKey(u"Return"_s));
            }
            // The price is typed straight after the pick with no wait, so the keys reach the field
            // that has focus at that moment.
            QVERIFY(xType(prices.at(i)));
            QVERIFY(xKey(u"Return"_s));
            // Both sides format the double with the same default, so "7" becomes "7" and "0.25"
            // stays "0.25".
            expected << u"%1 %2"_s.arg(code).arg(prices.at(i).toDouble());
            // Waits for this pick's row to be stored before the next pick begins.
            QTRY_COMPARE_WITH_TIMEOUT(ScalarValue(u"select count(*) from suppwares"_s).toInt(),
                                      i + 1, 60000);
        }
        QStringList stored;
        QSqlQuery q = AppDatabase().OpenQuery(
            u"select w.Code, s.Price from suppwares s join ware w on w.Id = s.WareId "
            "where s.SupplierId = %1 order by w.Code"_s.arg(id));
        while (q.next())
            stored << q.value(0).toString() + u' ' + QString::number(q.value(1).toDouble());
        // The query orders by code; sorting expected lines works because codes W1 to W3 differ in
        // one digit that leads each line.
        expected.sort();
        QCOMPARE(stored, expected);
        // Any message box the test did not script fails it, and every message shown is printed.
        QVERIFY2(!msgs.unscripted(), qPrintable(msgs.shown().join(u'|')));
    }

    void pickerShowsNamedColumns()
    {
        ZD_FRESH_SCHEMA_DB(t);
        const int id = storedSupplier(u"丁"_s);
        TSupplierEditorFrm frm;
        RSupplier s;
        QVERIFY(TSupplierSet::Load(id, s));
        frm.SetSupplier(s);
        // The picker can be opened without the card being shown; column titles come from its grid.
        frm.btnAddSuppware1Click();
        const QStringList shown = ShownColumnTitles(frm.Picker()->DBGrid1());
        QVERIFY(shown.contains(LblWareS02));
        // The key column stays hidden, and no shown title is a placeholder caption.
        QVERIFY2(!shown.contains(u"ID"_s), qPrintable(shown.join(u',')));
        for (const QString &title : shown)
            QVERIFY2(!IsPlaceholderCaption(title), qPrintable(title));
        frm.Picker()->hide();
    }

    // A ware picked in the card's picker pane becomes a supplied-ware row with its price,
    // typed next in the card's price row; Enter stores it and "自动隐藏" hides the pane.
    void suppliedWares()
    {
        ZD_FRESH_SCHEMA_DB(t);
        const int id = storedSupplier(u"乙"_s);
        RWare w = EmptyWare();
        w.Code = u"W1"_s;
        w.Name = u"螺丝"_s;
        QVERIFY(TWareSet::Save(w));
        ScriptedMessages msgs;
        TSupplierEditorFrm frm;
        RSupplier s;
        QVERIFY(TSupplierSet::Load(id, s));
        frm.SetSupplier(s);
        frm.show();
        frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        frm.TabControl1()->setCurrentIndex(2);
        frm.btnAddSuppware1Click();
        TSuppwarePickFrm *picker = frm.Picker();
        // A pane of the card under its pages.
        QVERIFY(picker->isVisible());
        // The picker is a pane inside the card's window, not a window of its own.
        QVERIFY(!picker->isWindow());
        QCOMPARE(picker->window(), static_cast<QWidget *>(&frm));
        QCOMPARE(picker->WareList()->Rows().RecordCount(), 1);
        // Checking this box makes the pane hide once the price is stored, which is checked after
        // Return.
        picker->CheckBox2()->setChecked(true);
        // Counting top-level widgets before the pick shows that picking opens no dialog.
        const int windows = int(QApplication::topLevelWidgets().size());
        picker->PickCurrent();
        // No window comes up: the card's price row shows the ware and takes the keys.
        QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
        QCOMPARE(frm.findChild<QLabel *>(u"lblWareS01"_s)->text(), u"W1"_s);
        QCOMPARE(frm.findChild<QLabel *>(u"lblWareS02"_s)->text(), u"螺丝"_s);
        auto *price = edit(&frm, "edtPrice1");
        // After the pick, focus is already in the price field, so typing needs no click.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(price));
        QTest::keyClicks(price, u"12.5"_s);
        QTest::keyClick(price, Qt::Key_Return);
        QVERIFY(!picker->isVisible());
        TSuppwareSet *rows = frm.Suppwares();
        QCOMPARE(rows->RecordCount(), 1);
        QCOMPARE(rows->PriceFld()->AsFloat(), 12.5);
        // Only the price was typed, so the tax price stays null, not zero.
        QVERIFY(rows->TaxPriceFld()->AsVariant().isNull());

        msgs.expect(MsgAnswer::Ok);
        // The delete asks first; answered Ok, the row leaves both the card's set and the table.
        frm.btnDelSuppware1Click();
        QCOMPARE(msgs.last(), u"\r\n确定要删除此供货信息吗?\t"_s);
        QCOMPARE(rows->RecordCount(), 0);
        QCOMPARE(ScalarValue(u"select count(*) from suppwares"_s).toInt(), 0);
    }
};

QTEST_MAIN(TestSupplierCard)
#include "test_suppliercard.moc"
