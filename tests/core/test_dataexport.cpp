/*
 * Checks the export writers (csv, text, Excel, html and xlsx) on a small two-column in-memory data
 * set. written renders an export into a memory buffer, so the output can be compared byte for byte
 * against inline text or golden files found through QFINDTESTDATA. Setting ZD_WRITE_GOLDEN
 * rewrites those golden files from the current output before comparing. xlsx output is read back
 * with ReadWorkbook and, when soffice is on the path, converted to CSV by LibreOffice to compare
 * the cells. Writing to a path in a directory that does not exist must raise EInOutError.
 */
#include "core/ClientDataSet.h"
#include "core/exchange/DataExport.h"
#include "core/exchange/Workbook.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A data set with two wide-string fields of size 40, created in the constructor so rows can be
// added at once.
class TTwoColumns : public TZdClientDataSet
{
public:
    TTwoColumns()
    {
        A = AddFieldDef(TFieldType::WideString, u"A"_s, u"A"_s, true, 40);
        B = AddFieldDef(TFieldType::WideString, u"B"_s, u"B"_s, true, 40);
        CreateDataSet();
    }
    // Appends one row, sets both fields and posts it, so every call leaves the set in browse
    // state.
    void add(const QString &a, const QString &b)
    {
        Append();
        A->SetAsString(a);
        B->SetAsString(b);
        Post();
    }
    // Each export column pairs a caption with a field; here the captions equal the field names.
    TExportColumns columns() const { return {{u"A"_s, A}, {u"B"_s, B}}; }
    TField *A, *B;
};

QByteArray written(TExportFormat format, const TTwoColumns &rows)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    // The export goes to a QBuffer, so no file is touched and the bytes are returned directly.
    WriteExport(buf, format, rows.columns(), rows);
    return buf.data();
}

// A missing golden file gives an empty array, so the later QCOMPARE fails and shows the difference
// instead of stopping with an error.
QByteArray golden(const QString &name)
{
    QFile f(QFINDTESTDATA(u"golden/"_s + name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Values that need care in each format: separators, quotes, line breaks, markup, Chinese.
void fillTricky(TTwoColumns &rows)
{
    rows.add(u"1"_s, u"2"_s);
    rows.add(u"a,b"_s, u"say \"hi\""_s);
    rows.add(u"line\r\nbreak"_s, u"tab\there"_s);
    rows.add(u"<b>&"_s, u"螺丝 M8"_s);
}

} // namespace

class TestDataExport : public QObject
{
    Q_OBJECT

private slots:
    void workedExample();
    void goldenFiles_data();
    void goldenFiles();
    void xlsxReadsBack();
    void xlsxGroupedCaptions();
    void xlsxReadsBackInCalc();
    void unwritableFile();
};

void TestDataExport::workedExample()
{
    TTwoColumns rows;
    rows.add(u"1"_s, u"2"_s);
    // Every line, the header included, ends with a separator before CRLF, which is why a trailing
    // comma or tab follows the last value.
    QCOMPARE(written(TExportFormat::Csv, rows), "A,B,\r\n1,2,\r\n"_ba);
    QCOMPARE(written(TExportFormat::Text, rows), "A\tB\t\r\n1\t2\t\r\n"_ba);
}

void TestDataExport::goldenFiles_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << int(TExportFormat::Csv) << u"export.csv"_s;
    QTest::newRow("txt") << int(TExportFormat::Text) << u"export.txt"_s;
    // The Excel format is expected to write the same bytes as the text format, which is why both
    // rows share one golden file.
    QTest::newRow("xls") << int(TExportFormat::Excel) << u"export.txt"_s;
    QTest::newRow("html") << int(TExportFormat::Html) << u"export.html"_s;
}

void TestDataExport::goldenFiles()
{
    QFETCH(int, format);
    QFETCH(QString, file);
    TTwoColumns rows;
    fillTricky(rows);
    const QByteArray out = written(TExportFormat(format), rows);
    // When the variable is set, the file is written next to the golden directory first, so the
    // comparison that follows passes by construction.
    if (qEnvironmentVariableIsSet("ZD_WRITE_GOLDEN")) {
        QFile f(QFileInfo(QFINDTESTDATA(u"golden"_s)).filePath() + u'/' + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(out);
    }
    QCOMPARE(out, golden(file));
}

void TestDataExport::xlsxReadsBack()
{
    TTwoColumns rows;
    fillTricky(rows);
    // The last row has an empty A, and its B "007" must read back as a string; read as a number it
    // would come back as 7.
    rows.add(QString(), u"007"_s); // text stays text
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.xlsx"_s);
    WriteXlsx(path, rows.columns(), rows);
    const QList<TSheet> sheets = ReadWorkbook(path);
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets.at(0).columns, (QStringList{u"A"_s, u"B"_s}));
    QCOMPARE(sheets.at(0).rows.size(), rows.RecordCount());
    for (int r = 0; r < rows.RecordCount(); ++r) {
        // Expected cells are the set's own display text for that row, not the raw values.
        QCOMPARE(sheets.at(0).rows.at(r).at(0).toString(), rows.DisplayTextAt(r, rows.A));
        QCOMPARE(sheets.at(0).rows.at(r).at(1).toString(), rows.DisplayTextAt(r, rows.B));
    }
    QCOMPARE(sheets.at(0).rows.last().at(1).typeId(), QMetaType::QString);
}

// Grouped captions head the sheet as the grid heads them: the group over its columns, the
// column names under it, no "|" in any cell.
void TestDataExport::xlsxGroupedCaptions()
{
    TTwoColumns rows;
    rows.add(u"1"_s, u"2"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"grouped.xlsx"_s);
    // The first two captions share the group "总仓" before the "|"; the third column reuses field A
    // under a plain caption.
    WriteXlsx(path, {{u"总仓|数量"_s, rows.A}, {u"总仓|金额"_s, rows.B}, {u"品名"_s, rows.A}},
              rows);
    const QList<TSheet> sheets = ReadWorkbook(path);
    QCOMPARE(sheets.size(), 1);
    const TSheet &s = sheets.at(0);
    // The group caption covers columns 0 and 1 and is read back at column 0. The captions after
    // the "|" form the first data row, so the real values start at row 1.
    QCOMPARE(s.columns.value(0), u"总仓"_s);
    QCOMPARE(s.columns.value(2), u"品名"_s);
    QCOMPARE(s.rows.size(), 2);
    QCOMPARE(s.rows.at(0).value(0).toString(), u"数量"_s);
    QCOMPARE(s.rows.at(0).value(1).toString(), u"金额"_s);
    QCOMPARE(s.rows.at(1).value(0).toString(), u"1"_s);
    QCOMPARE(s.rows.at(1).value(2).toString(), u"1"_s);
    for (const QString &c : s.columns)
        QVERIFY2(!c.contains(u'|'), qPrintable(c));
}

// The spreadsheet program itself reads the workbook with the same cells.
void TestDataExport::xlsxReadsBackInCalc()
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed");
    TTwoColumns rows;
    rows.add(u"1"_s, u"螺丝"_s);
    rows.add(u"a,b"_s, u"007"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.xlsx"_s);
    WriteXlsx(path, rows.columns(), rows);
    QProcess p;
    // A user profile inside the temporary directory keeps the conversion from touching the user's
    // own LibreOffice profile. The CSV is written to the same directory as out.csv.
    p.start(soffice,
            {u"-env:UserInstallation=file://"_s + dir.filePath(u"profile"_s), u"--headless"_s,
             u"--convert-to"_s, u"csv:Text - txt - csv (StarCalc):44,34,76"_s, u"--outdir"_s,
             dir.path(), path});
    // Its first start makes a profile: minutes on a busy machine.
    const bool finished = p.waitForFinished(480000);
    // On timeout the process is killed so it does not outlive the test, and its standard error
    // becomes the failure message.
    if (!finished)
        p.kill();
    QVERIFY2(finished, p.readAllStandardError().constData());
    QFile csv(dir.filePath(u"out.csv"_s));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // Line endings are normalised before comparing. The value with a comma must come back quoted,
    // and "007" must keep its leading zeros.
    QCOMPARE(QString::fromUtf8(csv.readAll()).replace(u"\r\n"_s, u"\n"_s),
             u"A,B\n1,螺丝\n\"a,b\",007\n"_s);
}

void TestDataExport::unwritableFile()
{
    TTwoColumns rows;
    rows.add(u"1"_s, u"2"_s);
    // Both the generic file export and the xlsx writer must throw EInOutError when the target
    // directory does not exist.
    QVERIFY_THROWS_EXCEPTION(EInOutError, ExportToFile(u"/nonexistent-dir/x.csv"_s,
                                                       TExportFormat::Csv, rows.columns(), rows));
    QVERIFY_THROWS_EXCEPTION(EInOutError,
                             WriteXlsx(u"/nonexistent-dir/x.xlsx"_s, rows.columns(), rows));
}

QTEST_GUILESS_MAIN(TestDataExport)
#include "test_dataexport.moc"
