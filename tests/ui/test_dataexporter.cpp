/*
 * Tests the export wizard TDataExporterFrm and the grid's export commands, using lines built by
 * the shared grid fixture. ScriptedMessages records every message shown and answers it with the
 * reply queued by expect. ExportDesktop holds replaceable hooks for opening a file and asking for
 * a save name. The tests set these hooks to lambdas and read back which path would have been
 * opened. The wizard's first page picks and orders columns, its second page picks format and file,
 * and CloseQuery runs the checks before anything is written.
 */
#include "core/Errors.h"
#include "core/exchange/Workbook.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/ui/GridFixture.h"
#include "ui/GridHooks.h"
#include "ui/TzdDBGrid.h"
#include "ui/lists/DataExporterFrm.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

namespace {

QStringList items(QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// The index counts every QRadioButton child, in findChildren order. Index 3 is the format whose
// extension is csv, as pagesAndChecks shows.
void chooseFormat(TDataExporterFrm &frm, int index)
{
    frm.findChildren<QRadioButton *>().at(index)->click();
}

} // namespace

class TestDataExporter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs cleanup after every test function. The hooks capture locals of the finished
    // test by reference, so they are reset before those locals are gone.
    void cleanup()
    {
        ExportDesktop() = {};
        SetGridRightCheck({});
    }
    void pickAndOrder();
    void pagesAndChecks();
    void writesChosenColumns();
    void gridExports();
};

// ListBox1 holds the available captions and ListBox2 the chosen ones. Moving row 5 (备注, the last
// one) selects row 4. Moving row 0 (编号) leaves row 0 selected, which is now 品名. SelectedFields
// joins the chosen captions with newlines in list order.
void TestDataExporter::pickAndOrder()
{
    TGridLines lines;
    fillLines(lines);
    TDataExporterFrm frm(&lines);
    QCOMPARE(frm.windowTitle(), u"导出..."_s);
    // Every captioned field; not the key Id, captioned with its own name.
    QCOMPARE(items(frm.ListBox1()), (QStringList{u"编号"_s, u"品名"_s, u"数量|订单"_s,
                                                 u"数量|已到"_s, u"金额"_s, u"备注"_s}));
    auto *add = frm.findChild<QPushButton *>(u"AddBtn1"_s);
    QVERIFY(!add->isEnabled());
    QVERIFY(!frm.PriBtn1()->isEnabled());
    // The last item moves; the selection goes to the one before it.
    frm.ListBox1()->setCurrentRow(5);
    frm.AddBtn1Click();
    QCOMPARE(frm.ListBox1()->currentRow(), 4);
    frm.ListBox1()->setCurrentRow(0);
    frm.AddBtn1Click();
    QCOMPARE(frm.ListBox1()->currentItem()->text(), u"品名"_s);
    QCOMPARE(frm.SelectedFields(), u"备注\n编号"_s);
    frm.ListBox2()->setCurrentRow(1);
    frm.upBtn1Click();
    QCOMPARE(items(frm.ListBox2()), (QStringList{u"编号"_s, u"备注"_s}));
    frm.upBtn1Click(); // not beyond the top
    QCOMPARE(frm.ListBox2()->currentRow(), 0);
    // Known captions are appended after those already chosen. The unknown 没有 and the empty
    // trailing line are dropped, which gives 编号, 备注, 金额.
    frm.SetSelectedFields(u"金额\n没有\n"_s);
    QCOMPARE(frm.SelectedFields(), u"编号\n备注\n金额"_s);
    frm.ListBox2()->setCurrentRow(0);
    frm.RemoveBtn1Click();
    QCOMPARE(frm.SelectedFields(), u"备注\n金额"_s);
}

// CloseQuery checks, in order: at least one column, a format, a file name that is not blank
// (spaces count as blank), and whether to overwrite an existing file. Each failed check shows its
// message and returns false. On the last page the Next button is captioned as the confirm button.
void TestDataExporter::pagesAndChecks()
{
    TGridLines lines;
    fillLines(lines);
    TDataExporterFrm frm(&lines);
    ScriptedMessages msgs;
    frm.NxtBtn1Click();
    QCOMPARE(frm.Page(), 1);
    QCOMPARE(frm.NxtBtn1()->text(), u"确定(&N)"_s);
    // Each check in turn keeps the wizard open.
    QVERIFY(!frm.CloseQuery());
    QCOMPARE(msgs.last(), u"没有选择任何要导出的列,请返回上一步并选择."_s);
    frm.PriBtn1Click();
    QCOMPARE(frm.NxtBtn1()->text(), u"下一步(&N)"_s);
    QVERIFY(!frm.PriBtn1()->isEnabled());
    frm.SetSelectedFields(u"编号"_s);
    frm.NxtBtn1Click();
    QCOMPARE(frm.SelectedFields(), u"编号"_s); // kept across pages
    QVERIFY(!frm.CloseQuery());
    QCOMPARE(msgs.last(), u"必须指定要导出的格式."_s);
    frm.edtFileName1()->setText(u"  "_s);
    chooseFormat(frm, 3);
    QVERIFY(!frm.CloseQuery());
    QCOMPARE(msgs.last(), u"必须指定要导出的文件位置."_s);
    // A new format changes the typed name's extension.
    frm.edtFileName1()->setText(u"/tmp/out.txt"_s);
    chooseFormat(frm, 3);
    QCOMPARE(frm.edtFileName1()->text(), u"/tmp/out.csv"_s);
    QCOMPARE(frm.DefaultExt(), u"csv"_s);
    QTemporaryDir dir;
    const QString existing = dir.filePath(u"x.csv"_s);
    // Creates an empty file, so the existence check sees the name as taken.
    QFile(existing).open(QIODevice::WriteOnly);
    frm.edtFileName1()->setText(existing);
    msgs.expect(MsgAnswer::No);
    QVERIFY(!frm.CloseQuery());
    QCOMPARE(msgs.last(), u"\r\n该文件已经存在,是否继续执行并覆盖文件?"_s);
    msgs.expect(MsgAnswer::Yes);
    QVERIFY(frm.CloseQuery());
}

// The one line's code contains a comma. The file comes out GBK-encoded, with columns in the chosen
// order. The code with the comma is quoted, and each line ends with a comma and CRLF. Answering Ok
// passes the written path to the open hook.
void TestDataExporter::writesChosenColumns()
{
    TGridLines lines;
    lines.add(1, u"A,1"_s, u"螺丝"_s, 3, 30);
    TDataExporterFrm frm(&lines);
    ScriptedMessages msgs;
    QString opened;
    ExportDesktop().open = [&](const QString &p) { opened = p; };
    QTemporaryDir dir;
    frm.SetSelectedFields(u"品名\n编号"_s);
    frm.NxtBtn1Click();
    chooseFormat(frm, 3);
    frm.edtFileName1()->setText(dir.filePath(u"out.csv"_s));
    msgs.expect(MsgAnswer::Ok);
    frm.NxtBtn1Click();
    QCOMPARE(msgs.last(), u"\r\n数据导出成功,共 1条记录,是否现在就打开?    "_s);
    QCOMPARE(opened, dir.filePath(u"out.csv"_s));
    QFile f(opened);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringDecoder gbk("GBK");
    QCOMPARE(QString(gbk.decode(f.readAll())), u"品名,编号,\r\n螺丝,\"A,1\",\r\n"_s);
}

// SaveToExcelClick first checks right 10004 through the right-check hook. When the hook returns
// false, it throws EAbort before any save dialog is shown. Once allowed, it asks for a name
// through the hook with an xlsx filter and writes the workbook, and Ok opens it.
void TestDataExporter::gridExports()
{
    InstallGridExports();
    TGridLines lines;
    fillLines(lines);
    TzdDBGrid grid;
    grid.SetDataSet(&lines);
    grid.SetColumnVisible(grid.FindColumn(u"Qty"_s), false);
    QList<int> asked;
    bool allow = false;
    SetGridRightCheck([&](int right) {
        asked << right;
        return allow;
    });
    QString opened;
    ExportDesktop().open = [&](const QString &p) { opened = p; };
    QTemporaryDir dir;
    QStringList askedFor; // the file type each save dialog offered
    ExportDesktop().saveFileName = [&](QWidget *, const QString &filter, const QString &suffix) {
        askedFor << filter;
        return dir.filePath(u"g."_s + suffix);
    };
    ScriptedMessages msgs;
    // Without right 10004 nothing is written.
    QVERIFY_THROWS_EXCEPTION(EAbort, grid.SaveToExcelClick());
    QCOMPARE(asked, QList<int>{10004});
    QVERIFY(askedFor.isEmpty());
    allow = true;
    // The user names the workbook, then is offered to open it.
    msgs.expect(MsgAnswer::Ok);
    grid.SaveToExcelClick();
    QCOMPARE(askedFor.size(), 1);
    QVERIFY(askedFor.first().contains(u"*.xlsx"_s));
    QCOMPARE(msgs.last(), u"\r\n导出成功,是否现在就打开?    "_s);
    QCOMPARE(opened, dir.filePath(u"g.xlsx"_s));
    // Hidden columns take no place; amounts are numbers, not text.
    const TSheet sheet = ReadWorkbook(opened).first();
    // A grouped caption heads its column in two rows, as the grid shows it.
    QCOMPARE(sheet.columns,
             (QStringList{u"编号"_s, u"品名"_s, u"数量"_s, u"金额"_s, u"备注"_s}));
    // The first sheet row holds the second caption row, here 已到 under 数量, so the rows number one
    // more than the records. The amount cell is stored as a double.
    QCOMPARE(sheet.rows.size(), lines.RecordCount() + 1);
    QCOMPARE(sheet.rows.at(0).at(2).toString(), u"已到"_s);
    QCOMPARE(sheet.rows.at(1).at(3).typeId(), QMetaType::Double);
    QCOMPARE(sheet.rows.at(1).at(3).toDouble(), lines.ValueAt(0, lines.FieldByName(u"Fund"_s)).toDouble());

    msgs.expect(MsgAnswer::Cancel);
    opened.clear();
    grid.SaveToHtmlClick();
    QCOMPARE(msgs.last(), u"\r\n导出成功,是否现在就打开?    "_s);
    QVERIFY(opened.isEmpty());
    QFile f(dir.filePath(u"g.html"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // With Cancel nothing is opened, but the HTML file is still written. The apostrophe in O'Brien
    // appears unchanged inside a nowrap cell.
    QVERIFY(f.readAll().contains("<td nowrap>O'Brien"));
}

QTEST_MAIN(TestDataExporter)
#include "test_dataexporter.moc"
