/*
 * Tests the import wizard TDataImportFrm and the record importers for wares, employees, clients
 * and suppliers. Each data row of initTestCase_data runs every test once more, and each test
 * builds a fresh schema database with ZD_FRESH_SCHEMA_DB. The helpers write CSV text whose header
 * uses the importer's display labels plus one column no field takes. makeWorkbook turns that text
 * into an xls or xlsx file, and storedRows reads back what reached the tables. runWizard drives
 * the form from file choice to preview, and Button6Click commits. init sets the operator's login
 * before each test, and cleanup resets the operator and the display settings after it.
 */
#include "core/DisplaySettings.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/exchange/Workbook.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/XInput.h"
#include "tests/ui/ImportDriver.h"
#include "ui/ListWheel.h"
#include "ui/lists/DataImportFrm.h"
#include "ui/lists/Importers.h"
#include "ui/lists/Lists.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

namespace {

using TValues = QList<QPair<QString, QString>>; // field name, text

// Quotes a cell only when it contains a comma, so "M8,长" stays one cell. Text without a comma is
// written as it is.
QString csvCell(const QString &v)
{
    return v.contains(u',') ? u'"' + v + u'"' : v;
}

// Header: the target labels of the fields plus a column no target takes; a blank row after
// the first (the spreadsheet program keeps no blank rows at the end).
QString sheetText(IRecordImport &import, const QList<TValues> &rows)
{
    // The header labels come from the fields named in the first row, so every row must list the
    // same fields in the same order. For partyRows the header is three labels plus 无关. The blank
    // row after row 0 is head.size()-1 commas, which is three commas and four empty cells.
    QStringList head;
    const TValues &first = rows.first();
    for (const auto &[name, value] : first)
        head << import.Rows().FindField(name)->DisplayLabel();
    head << u"无关"_s;
    QString text = head.join(u',') + u"\n"_s;
    for (int i = 0; i < rows.size(); ++i) {
        QStringList cells;
        for (const auto &[name, value] : rows.at(i))
            cells << csvCell(value);
        cells << u"x"_s;
        text += cells.join(u',') + u"\n"_s;
        if (i == 0)
            text += QString(head.size() - 1, u',') + u"\n"_s;
    }
    return text;
}

// Any kind other than ware, employee or client falls through to the supplier importer.
std::unique_ptr<IRecordImport> importOf(const QString &kind)
{
    if (kind == u"ware")
        return NewWareImport();
    if (kind == u"employee")
        return NewEmployeeImport();
    if (kind == u"client")
        return NewClientImport();
    return NewSupplierImport();
}

// The stored rows of the kind, field texts by name, in Id order.
QList<QStringList> storedRows(const QString &kind, const QStringList &names)
{
    // The lambda is generic so it works on every set type. It walks the set from First to Eof and
    // takes each named field's AsString. Wares are opened with Query and the other kinds with
    // OpenAll.
    auto read = [&](auto &set) {
        QList<QStringList> out;
        for (set.First(); !set.Eof(); set.Next()) {
            QStringList r;
            for (const QString &n : names)
                r << set.FindField(n)->AsString();
            out << r;
        }
        return out;
    };
    if (kind == u"ware") {
        TWareSet s;
        s.Query();
        return read(s);
    }
    if (kind == u"employee") {
        TEmployeeSet s;
        s.OpenAll();
        return read(s);
    }
    if (kind == u"client") {
        TClientSet s;
        s.OpenAll();
        return read(s);
    }
    TSupplierSet s;
    s.OpenAll();
    return read(s);
}

// Two clients or suppliers, one without a postcode.
QList<TValues> partyRows()
{
    return {{{u"LookId"_s, u"ZS"_s}, {u"Name"_s, u"甲公司"_s}, {u"Zip"_s, u"100000"_s}},
            {{u"LookId"_s, u"YS"_s}, {u"Name"_s, u"乙公司"_s}, {u"Zip"_s, QString()}}};
}

// Through the wizard: file, first sheet, preset mapping, preview, commit.
} // namespace

class TestDataImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init() { CurrentOperator().LoginId = u"sa"_s; }
    void cleanup()
    {
        ResetCurrentOperator();
        ResetDisplaySettings();
    }

    void roundTrip_data();
    void roundTrip();
    void refusedRowKeepsNone();
    void missingFile();
    void deleteAndBack();
    void convertErrorThenNextReadsOnce();
    void clientListImport_data();
    void clientListImport();
    void wareCategoryByName_data();
    void wareCategoryByName();
    void wheelScrollsMapping_data();
    void wheelScrollsMapping();
};

// Every kind runs once with xls and once with xlsx. The ware rows include a part number with a
// comma, an empty part number and a numeric F01, so quoting, empty cells and numeric cells are all
// exercised.
void TestDataImport::roundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QList<TValues>>("rows");
    const QList<TValues> wares = {{{u"Code"_s, u"A-01"_s},
                                   {u"Name"_s, u"螺丝"_s},
                                   {u"PartNo"_s, u"M8,长"_s},
                                   {u"Unit"_s, u"个"_s},
                                   {u"F01"_s, u"12.5"_s}},
                                  {{u"Code"_s, u"B-02"_s},
                                   {u"Name"_s, u"垫圈"_s},
                                   {u"PartNo"_s, QString()},
                                   {u"Unit"_s, u"包"_s},
                                   {u"F01"_s, u"3"_s}}};
    const QList<TValues> employees = {
        {{u"Name"_s, u"张三"_s}, {u"Sex"_s, u"男"_s}, {u"Tel"_s, u"139"_s}},
        {{u"Name"_s, u"李四"_s}, {u"Sex"_s, u"女"_s}, {u"Tel"_s, QString()}}};
    const QList<TValues> parties = partyRows();
    for (const QString &suffix : {u"xls"_s, u"xlsx"_s}) {
        const QByteArray s = suffix.toLatin1();
        QTest::newRow("ware-" + s) << u"ware"_s << suffix << wares;
        QTest::newRow("employee-" + s) << u"employee"_s << suffix << employees;
        QTest::newRow("client-" + s) << u"client"_s << suffix << parties;
        QTest::newRow("supplier-" + s) << u"supplier"_s << suffix << parties;
    }
}

void TestDataImport::roundTrip()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, kind);
    QFETCH(QString, suffix);
    QFETCH(QList<TValues>, rows);
    // A user field is imported once the company has named it.
    LblWareF01 = u"单价"_s;
    std::unique_ptr<IRecordImport> import = importOf(kind);
    const QString path = makeWorkbook(sheetText(*import, rows), suffix);
    QVERIFY(!path.isEmpty());
    // Cells keep their type: numbers stay numbers.
    const QList<TSheet> sheets = ReadWorkbook(path);
    // The blank row after the first data row is kept by ReadWorkbook, so the sheet has one row
    // more than the data.
    QCOMPARE(sheets.first().rows.size(), rows.size() + 1);
    QStringList names;
    for (const auto &[name, value] : rows.first())
        names << name;
    if (kind == u"ware")
        QCOMPARE(sheets.first().rows.first().at(names.indexOf(u"F01"_s)).typeId(),
                 QMetaType::Double);
    // Rows stored before the import are read first, so the final comparison accepts whatever the
    // fresh schema already holds.
    const QList<QStringList> before = storedRows(kind, names);

    ScriptedMessages msgs;
    TDataImportFrm frm;
    frm.SetImport(import.get());
    QVERIFY(runWizard(frm, path));
    // The column nobody maps stays blank; the labels found their columns.
    QCOMPARE(import->Rows().RecordCount(), rows.size());
    for (int i = 0; i < frm.ValueListEditor1()->rowCount(); ++i) {
        const QString label = frm.ValueListEditor1()->item(i, 0)->text();
        // A mapping row is matched exactly when its label is one of the sheet's header captions.
        // The extra 无关 column is never chosen as a source.
        const bool listed = sheets.first().columns.contains(label);
        QCOMPARE(frm.SourceOf(i), listed ? label : QString());
    }
    frm.Button6Click();
    QCOMPARE(msgs.last(), u"\r\n恭喜,数据导入成功.\t\t"_s);
    QCOMPARE(frm.ModalResult(), int(TDataImportFrm::mrOk));

    QList<QStringList> expected = before;
    for (const TValues &r : rows) {
        QStringList texts;
        for (const auto &[name, value] : r)
            texts << value;
        expected << texts;
    }
    QList<QStringList> stored = storedRows(kind, names);
    // Not every kind's statement orders its rows.
    std::sort(stored.begin(), stored.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(stored, expected);
}

// The unique index makes the third row, a second 甲, fail. The message names row 3, the wizard
// stays on the preview page (index 3), and neither of the first two rows is kept, so the commit is
// all-or-nothing.
void TestDataImport::refusedRowKeepsNone()
{
    ZD_FRESH_SCHEMA_DB(t);
    AppDatabase().Execute(u"create unique index test_client_name on client(Name)"_s);
    std::unique_ptr<IRecordImport> import = NewClientImport();
    const QList<TValues> rows = {
        {{u"Name"_s, u"甲"_s}}, {{u"Name"_s, u"乙"_s}}, {{u"Name"_s, u"甲"_s}}};
    const QString path = makeWorkbook(sheetText(*import, rows), u"xlsx"_s);
    QVERIFY(!path.isEmpty());
    ScriptedMessages msgs;
    TDataImportFrm frm;
    frm.SetImport(import.get());
    QVERIFY(runWizard(frm, path));
    frm.Button6Click();
    QVERIFY2(msgs.last().contains(u"第 3 行"_s), qPrintable(msgs.last()));
    QCOMPARE(frm.Pages()->currentIndex(), 3);
    QVERIFY(storedRows(u"client"_s, {u"Name"_s}).isEmpty());
}

// Button3Click checks the file before leaving page 0. A missing path shows exactly one message,
// and the form stays on that page.
void TestDataImport::missingFile()
{
    ScriptedMessages msgs;
    TDataImportFrm frm;
    frm.edtExcelFile1()->setText(u"/nonexistent/a.xls"_s);
    frm.Button3Click();
    QCOMPARE(msgs.shown(), QStringList{u"\r\n源文件/nonexistent/a.xls不存在,请检查."_s});
    QCOMPARE(frm.Pages()->currentIndex(), 0);
}

// First() makes 张三 the current row. N2Click deletes it once Ok is answered. Button11Click goes
// back to the mapping page and empties the preview. Button9Click rebuilds it from the sheet with
// both rows. Deleting the first row again before committing stores only 李四.
void TestDataImport::deleteAndBack()
{
    ZD_FRESH_SCHEMA_DB(t);
    std::unique_ptr<IRecordImport> import = NewEmployeeImport();
    const QList<TValues> rows = {{{u"Name"_s, u"张三"_s}}, {{u"Name"_s, u"李四"_s}}};
    const QString path = makeWorkbook(sheetText(*import, rows), u"xlsx"_s);
    QVERIFY(!path.isEmpty());
    ScriptedMessages msgs;
    TDataImportFrm frm;
    frm.SetImport(import.get());
    QVERIFY(runWizard(frm, path));
    // Deleted preview rows stay out of the import.
    import->Rows().First();
    msgs.expect(MsgAnswer::Ok);
    frm.N2Click();
    QCOMPARE(import->Rows().RecordCount(), 1);
    // Back to the mapping and forward again rebuilds the preview from the sheet.
    frm.Button11Click();
    QCOMPARE(frm.Pages()->currentIndex(), 2);
    QCOMPARE(import->Rows().RecordCount(), 0);
    frm.Button9Click();
    QCOMPARE(import->Rows().RecordCount(), 2);
    import->Rows().First();
    msgs.expect(MsgAnswer::Ok);
    frm.N2Click();
    frm.Button6Click();
    const QList<QStringList> stored = storedRows(u"employee"_s, {u"Name"_s});
    QCOMPARE(stored, QList<QStringList>{QStringList{u"李四"_s}});
}

// A cell that does not convert ends the preview; mapping that column away and going on
// again reads every row once.
void TestDataImport::convertErrorThenNextReadsOnce()
{
    ZD_FRESH_SCHEMA_DB(t);
    LblWareF01 = u"单价"_s;
    std::unique_ptr<IRecordImport> import = NewWareImport();
    const QList<TValues> rows = {
        {{u"Code"_s, u"A-01"_s}, {u"Name"_s, u"螺丝"_s}, {u"F01"_s, u"1.5"_s}},
        {{u"Code"_s, u"A-02"_s}, {u"Name"_s, u"螺母"_s}, {u"F01"_s, u"十二"_s}}};
    const QString path = makeWorkbook(sheetText(*import, rows), u"xlsx"_s);
    QVERIFY(!path.isEmpty());
    ScriptedMessages msgs;
    TDataImportFrm frm;
    frm.SetImport(import.get());
    // 十二 cannot become the numeric F01, so building the preview throws EDatabaseError out of
    // runWizard. The form is left on the mapping page, where the F01 row is still found by its
    // label.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, runWizard(frm, path));
    int f01 = -1;
    for (int i = 0; i < frm.ValueListEditor1()->rowCount(); ++i)
        if (frm.ValueListEditor1()->item(i, 0)->text() == LblWareF01)
            f01 = i;
    QVERIFY(f01 >= 0);
    frm.SetSourceOf(f01, QString());
    // Clearing F01's source and going on again gives exactly 2 rows, not 3 or 4. Rows read before
    // the failure are not carried over.
    frm.Button9Click();
    QCOMPARE(import->Rows().RecordCount(), 2);
    frm.Button6Click();
    const QList<QStringList> stored = storedRows(u"ware"_s, {u"Code"_s});
    QCOMPARE(stored, (QList<QStringList>{{u"A-01"_s}, {u"A-02"_s}}));
}

// The client list's import takes tax number, legal person and district (by name) besides
// the generic client fields; a district that does not exist refuses the rows.
void TestDataImport::clientListImport_data()
{
    QTest::addColumn<QString>("district");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("storedDistrict"); // the client's DistrictId as text
    QTest::newRow("known district") << u"华东"_s << true << u"7"_s;
    QTest::newRow("no district") << QString() << true << QString();
    QTest::newRow("unknown district") << u"华西"_s << false << QString();
}

// The client list importer is checked against the generic one first. The three extra fields are
// absent from NewClientImport and are the last three fields of NewClientListImport.
void TestDataImport::clientListImport()
{
    QFETCH(QString, district);
    QFETCH(bool, saved);
    QFETCH(QString, storedDistrict);
    ZD_FRESH_SCHEMA_DB(t);
    AppDatabase().Execute(u"insert into districts(Id, Code, Name) values (7, '1.', '华东')"_s);
    QStringList generic;
    for (const TField *f : NewClientImport()->Fields())
        generic << f->FieldName();
    for (const char *name : {"TaxId", "Lawman", "DistName"})
        QVERIFY(!generic.contains(QLatin1String(name)));

    std::unique_ptr<IRecordImport> import = NewClientListImport();
    QStringList names;
    for (const TField *f : import->Fields())
        names << f->FieldName();
    QCOMPARE(names.mid(names.size() - 3), (QStringList{u"TaxId"_s, u"Lawman"_s, u"DistName"_s}));
    TDataSet &rows = import->Rows();
    // The row is appended straight to the import's data set, with no workbook or wizard, and
    // Commit is called directly. Commit returns false when it refuses, and fills failure with the
    // row number and the district name it could not find.
    rows.Append();
    rows.FieldByName(u"Name"_s)->SetAsString(u"甲公司"_s);
    rows.FieldByName(u"TaxId"_s)->SetAsString(u"91110000X"_s);
    rows.FieldByName(u"Lawman"_s)->SetAsString(u"王五"_s);
    rows.FieldByName(u"DistName"_s)->SetAsString(district);
    rows.Post();
    QString failure;
    QCOMPARE(import->Commit(failure), saved);
    const QList<QStringList> stored =
        storedRows(u"client"_s, {u"Name"_s, u"TaxId"_s, u"Lawman"_s, u"DistId"_s});
    if (!saved) {
        QVERIFY2(failure.contains(u"第 1 行"_s) && failure.contains(u"华西"_s), qPrintable(failure));
        QVERIFY(stored.isEmpty());
        return;
    }
    QCOMPARE(stored, (QList<QStringList>{{u"甲公司"_s, u"91110000X"_s, u"王五"_s, storedDistrict}}));
}

// The ware workbook names the category as the clerk knows it: its name, code or path; a name
// two categories share refuses the row and shows both paths.
void TestDataImport::wareCategoryByName_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("stored"); // ClassId as text; empty: refused
    QTest::addColumn<QStringList>("reason");
    QTest::newRow("name") << u"五金"_s << u"1"_s << QStringList();
    QTest::newRow("code") << u"1.2."_s << u"2"_s << QStringList();
    QTest::newRow("path") << u"工具\\螺丝"_s << u"4"_s << QStringList();
    QTest::newRow("path from the root") << u"\\五金\\螺丝\\"_s << u"2"_s << QStringList();
    QTest::newRow("none") << QString() << QString() << QStringList();
    QTest::newRow("shared name") << u"螺丝"_s << QString()
                                 << QStringList{u"五金\\螺丝"_s, u"工具\\螺丝"_s, u"路径"_s};
    QTest::newRow("unknown") << u"木材"_s << QString() << QStringList{u"找不到类别\"木材\""_s};
    // "/" belongs to a name; only a backslash separates the names of a path.
    QTest::newRow("name with slash") << u"螺丝/螺母"_s << u"5"_s << QStringList();
    QTest::newRow("path with slash") << u"五金\\螺丝/螺母"_s << u"5"_s << QStringList();
    QTest::newRow("slash is no separator")
        << u"五金/螺丝"_s << QString() << QStringList{u"找不到类别\"五金/螺丝\""_s};
}

// The categories form two trees: 五金 (1) holds 螺丝 (2) and 螺丝/螺母 (5), and 工具 (3) holds another 螺丝
// (4). A name, a code or a backslash path resolves to one Id. Extra backslashes at either end are
// accepted. An empty cell saves the ware with no category. A name two categories share is refused,
// and the message lists both paths.
void TestDataImport::wareCategoryByName()
{
    QFETCH(QString, category);
    QFETCH(QString, stored);
    QFETCH(QStringList, reason);
    ZD_FRESH_SCHEMA_DB(t);
    // Clearing wares and categories leaves Ids 1 to 5 below as the only categories, so each row
    // resolves against a known tree.
    AppDatabase().ExecSQL(u"delete from ware"_s);
    AppDatabase().ExecSQL(u"delete from wareclass"_s);
    AppDatabase().Execute(u"insert into wareclass(Id, Code, Name, SlfId, PrtId) values "
                          "(1, '1.', '五金', 1, 0), (2, '1.2.', '螺丝', 2, 1), "
                          "(3, '3.', '工具', 3, 0), (4, '3.4.', '螺丝', 4, 3), "
                          "(5, '1.5.', '螺丝/螺母', 5, 1)"_s);
    std::unique_ptr<IRecordImport> import = NewWareImport();
    QCOMPARE(import->Rows().FindField(u"CataName"_s)->DisplayLabel(), u"类别"_s);
    const QList<TValues> rows = {
        {{u"Code"_s, u"A-01"_s}, {u"Name"_s, u"螺钉"_s}, {u"CataName"_s, category}}};
    const QString path = makeWorkbook(sheetText(*import, rows), u"xlsx"_s);
    // makeWorkbook returns an empty path when it cannot build the workbook, and the test is then
    // skipped rather than failed.
    if (path.isEmpty())
        QSKIP("LibreOffice is not installed");
    ScriptedMessages msgs;
    TDataImportFrm frm;
    frm.SetImport(import.get());
    QVERIFY(runWizard(frm, path));
    // The mapping offers only fields with a caption a clerk reads.
    for (int i = 0; i < frm.ValueListEditor1()->rowCount(); ++i)
        QVERIFY2(!IsPlaceholderCaption(frm.ValueListEditor1()->item(i, 0)->text()),
                 qPrintable(frm.ValueListEditor1()->item(i, 0)->text()));
    frm.Button6Click();
    const QList<QStringList> wares = storedRows(u"ware"_s, {u"Code"_s});
    const QVariant classValue =
        AppDatabase().FirstValue(u"select ClassId from ware where Code='A-01'"_s, {});
    // A null ClassId becomes empty text, so the "none" row compares equal to its empty stored
    // value.
    const QString classId = classValue.isNull() ? QString() : classValue.toString();
    const bool saved = reason.isEmpty();
    QCOMPARE(wares.size(), saved ? 1 : 0);
    if (saved) {
        QCOMPARE(classId, stored);
        // A workbook names no costing method: the ware has the one it is costed by.
        QCOMPARE(AppDatabase().FirstValue(u"select CostId from ware"_s, {}).toString(), u"0"_s);
        return;
    }
    QVERIFY2(msgs.last().contains(u"第 1 行"_s), qPrintable(msgs.last()));
    for (const QString &words : reason)
        QVERIFY2(msgs.last().contains(words), qPrintable(msgs.last()));
}

// The wheel over a source combo of the mapping scrolls the list, one notch down from the
// top or up from the bottom, and no source changes: a combo changes only when the clerk
// opens it or types into it.
void TestDataImport::wheelScrollsMapping_data()
{
    QTest::addColumn<bool>("down");
    QTest::newRow("down from the top") << true;
    QTest::newRow("up from the bottom") << false;
}

// Needs real X input. xWheel moves a true wheel notch over the combo, and the handler installed by
// InstallListWheel decides what scrolls. Supplier fields must outnumber the rows that fit, or
// there is nothing to scroll, which the check on maximum reports.
void TestDataImport::wheelScrollsMapping()
{
    QFETCH(bool, down);
    if (const QString missing = xInputMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    // As the program's application object does.
    InstallListWheel();
    ZD_FRESH_SCHEMA_DB(t);
    std::unique_ptr<IRecordImport> import = NewSupplierImport();
    const QString path = makeWorkbook(sheetText(*import, partyRows()), u"xlsx"_s);
    ScriptedMessages msgs;
    TDataImportFrm frm;
    frm.SetImport(import.get());
    frm.edtExcelFile1()->setText(path);
    frm.Button3Click();
    frm.NxtBtn1Click();
    QCOMPARE(frm.Pages()->currentIndex(), 2);
    frm.show();
    frm.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    // Waits up to a minute for xStill on the shown form before the wheel is sent.
    QTRY_VERIFY_WITH_TIMEOUT(xStill(&frm), 60000);
    QTableWidget *list = frm.ValueListEditor1();
    QScrollBar *bar = list->verticalScrollBar();
    QVERIFY2(bar->maximum() > 0, "the mapping fits its list: nothing to scroll");
    // Starting at the top for down and at the bottom for up leaves the bar only one way to move,
    // so any change shows the direction the wheel went.
    const int start = down ? bar->minimum() : bar->maximum();
    bar->setValue(start);
    QStringList before;
    for (int i = 0; i < list->rowCount(); ++i)
        before << frm.SourceOf(i);
    // The combo under the pointer: the row in the middle of the list.
    const int row = list->rowAt(list->viewport()->height() / 2);
    // The cell widget in column 1 is the source combo that the pointer is over, and it receives
    // the wheel. The sources are read before and after, so any change to them is caught.
    QWidget *combo = list->cellWidget(row, 1);
    QVERIFY(combo);
    QVERIFY(xWheel(combo, down));
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() != start, 60000);
    QCOMPARE(down, bar->value() > start);
    QStringList after;
    for (int i = 0; i < list->rowCount(); ++i)
        after << frm.SourceOf(i);
    QCOMPARE(after, before);
}

QTEST_MAIN(TestDataImport)
#include "test_dataimport.moc"
