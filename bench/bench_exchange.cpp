// Speed of the lists and the exchange of rows against bare loops over the same rows in the
// same run: the quick filter of a grid over 50,000 wares while typing, the client combo's
// fill from 20,000 clients, the export of 100,000 rows x 20 columns to CSV and .xlsx, and
// the import of 5,000 wares from an .xlsx (preview, commit). SQLite.
#include "BenchSupport.h"
#include "core/ClientDataSet.h"
#include "core/exchange/DataExport.h"
#include "core/exchange/Workbook.h"
#include "tests/support/TestDb.h"
#include "ui/TzdDBGrid.h"
#include "ui/lists/Importers.h"
#include "ui/lists/LookupCombo.h"

#include <QApplication>
#include <QBuffer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using namespace zdbench;
using namespace Qt::StringLiterals;

// An in-memory set of wide-string columns C0, C1 and so on, labelled 列0, 列1 and so on, each of
// width 40. CreateDataSet runs in the constructor so fill can append at once.
class TWideRows : public TZdClientDataSet
{
public:
    explicit TWideRows(int columns)
    {
        for (int c = 0; c < columns; ++c)
            AddFieldDef(TFieldType::WideString, u"C%1"_s.arg(c), u"列%1"_s.arg(c), true, 40);
        CreateDataSet();
    }
    // Column 1 holds 螺丝r号,M1, which carries the text the quick filter types and a comma. Every
    // other column holds W r-c, for example W12-3 for row 12, column 3. Each row is posted before
    // the next Append.
    void fill(int rows)
    {
        const QList<TField *> fs = Fields();
        for (int r = 0; r < rows; ++r) {
            Append();
            for (int c = 0; c < fs.size(); ++c)
                fs.at(c)->SetAsString(c == 1 ? u"螺丝%1号,M%2"_s.arg(r).arg(c)
                                             : u"W%1-%2"_s.arg(r).arg(c));
            Post();
        }
    }
};

void quickFilter()
{
    // 50,000 rows of 6 columns, bound to the grid before any timing.
    TWideRows rows(6);
    rows.fill(50000);
    TzdDBGrid grid;
    grid.SetDataSet(&rows);
    // Typing "螺丝12": one filter per keystroke, then cleared.
    const QStringList typed = {u"螺"_s, u"螺丝"_s, u"螺丝1"_s, u"螺丝12"_s, QString()};
    // All five keystrokes, including the final clear, are timed together, best of 3, so the
    // per-keystroke target is compared against a total.
    const double ms = best(3, [&] {
        return timeMs([&] {
            for (const QString &t : typed)
                grid.FilterByText(t);
        });
    });
    const QList<TField *> fs = rows.Fields();
    const double bare = best(3, [&] {
        return timeMs([&] {
            // For each text, the baseline counts the rows in which any column contains it,
            // ignoring case. It stops at the first hit per row. An empty text matches in the first
            // column, so every row counts.
            for (const QString &t : typed) {
                int hits = 0;
                for (int r = 0; r < rows.RecordCount(); ++r)
                    for (TField *f : fs)
                        if (rows.ValueAt(r, f).toString().contains(t, Qt::CaseInsensitive)) {
                            ++hits;
                            break;
                        }
                Q_UNUSED(hits);
            }
        });
    });
    printTableRow("quick filter, 5 keystrokes", 50000, ms, bare, "each keystroke < 100 ms");
}

void fillClients()
{
    // The 20,000 clients are inserted with bound parameters inside one transaction before either
    // timing.
    zdtest::TestDb t(u"sqlite"_s, zdtest::TestDb::WithSchema);
    TDatabase &db = t.db();
    db.BeginTrans();
    for (int i = 1; i <= 20000; ++i)
        db.Execute(u"insert into client(Id,Name,LookId,Tel)values(:Id,:Name,:L,:T)"_s,
                   {DBParam(u"Id"_s, i), DBParam(u"Name"_s, u"客户%1"_s.arg(i)),
                    DBParam(u"L"_s, u"KH%1"_s.arg(i)), DBParam(u"T"_s, u"010-%1"_s.arg(i))});
    db.CommitTrans();
    TComboBox combo;
    const double ms = best(3, [&] { return timeMs([&] { combo.FillClients(); }); });
    int n = 0;
    const double bare = best(3, [&] {
        return timeMs([&] {
            // The baseline reads every value of ClientKind().openAll. The n it returns is printed
            // as the row count of the combo fill.
            QSqlQuery q = db.OpenQuery(ClientKind().openAll);
            n = readEveryValue(q);
        });
    });
    printTableRow("client combo fill", n, ms, bare, "< 150 ms");
}

void exports()
{
    // 100,000 rows of 20 columns. Each export column takes its header from the field's
    // DisplayLabel.
    TWideRows rows(20);
    rows.fill(100000);
    TExportColumns cols;
    for (TField *f : rows.Fields())
        cols.append({f->DisplayLabel(), f});
    // QTemporaryDir removes its directory and the exported files when it leaves scope.
    QTemporaryDir dir;
    const double csv = best(2, [&] {
        return timeMs(
            [&] { ExportToFile(dir.filePath(u"a.csv"_s), TExportFormat::Csv, cols, rows); });
    });
    // Bare: the same texts joined and written as UTF-8, nothing quoted or converted.
    const double bare = best(2, [&] {
        return timeMs([&] {
            QFile f(dir.filePath(u"b.csv"_s));
            f.open(QIODevice::WriteOnly);
            for (int r = 0; r < rows.RecordCount(); ++r) {
                QString line;
                for (const TExportColumn &c : cols)
                    line += rows.DisplayTextAt(r, c.field) + u',';
                f.write(line.toUtf8() + "\r\n");
            }
        });
    });
    printTableRow("export CSV, 20 columns", 100000, csv, bare, "< 3000 ms");
    // The xlsx export runs once and is set beside the CSV baseline, not an xlsx one.
    const double xlsx =
        best(1, [&] { return timeMs([&] { WriteXlsx(dir.filePath(u"a.xlsx"_s), cols, rows); }); });
    printTableRow("export xlsx (constant memory), 20 columns", 100000, xlsx, bare, "< 8000 ms");
}

void importWares()
{
    zdtest::TestDb t(u"sqlite"_s, zdtest::TestDb::WithSchema);
    std::unique_ptr<IRecordImport> import = NewWareImport();
    // The text targets, each from a sheet column of its own label.
    QList<TField *> targets;
    // Only the non-numeric fields of the import become targets. The sheet gets one text column per
    // target, headed by that target's label.
    for (TField *f : import->Fields())
        if (!f->IsNumeric())
            targets << f;
    TWideRows sheetRows(int(targets.size()));
    sheetRows.fill(5000);
    TExportColumns cols;
    for (int i = 0; i < targets.size(); ++i)
        cols.append({targets.at(i)->DisplayLabel(), sheetRows.Fields().at(i)});
    QTemporaryDir dir;
    const QString path = dir.filePath(u"w.xlsx"_s);
    WriteXlsx(path, cols, sheetRows);

    const double preview = timeMs([&] {
        // Only the first sheet is read, so the workbook must hold at least one. cells.value(c)
        // yields an empty QVariant for a row shorter than the targets.
        const TSheet sheet = ReadWorkbook(path).first();
        TDataSet &rows = import->Rows();
        // Appends and posts run under one TBatchGuard over the import's rows, and they are timed
        // together with reading the workbook.
        TBatchGuard quiet(rows);
        for (const QVariantList &cells : sheet.rows) {
            rows.Append();
            for (int c = 0; c < targets.size(); ++c)
                targets.at(c)->SetAsVariant(cells.value(c));
            rows.Post();
        }
    });
    QString failure;
    // The failure text is not printed, and the row count is not checked after Commit.
    const double commit = timeMs([&] { import->Commit(failure); });
    // Bare: the same rows inserted with one prepared statement in one transaction.
    zdtest::TestDb bareDb(u"sqlite"_s, zdtest::TestDb::WithSchema);
    const double bare = timeMs([&] {
        bareDb.db().BeginTrans();
        for (int i = 1; i <= 5000; ++i)
            bareDb.db().Execute(u"insert into ware(Id,Code,Name,PartNo)values(:Id,:C,:N,:P)"_s,
                                {DBParam(u"Id"_s, i), DBParam(u"C"_s, u"W%1"_s.arg(i)),
                                 DBParam(u"N"_s, u"N%1"_s.arg(i)),
                                 DBParam(u"P"_s, u"P%1"_s.arg(i))});
        bareDb.db().CommitTrans();
    });
    printTableRow("import wares, read + preview", 5000, preview, bare, "< 2000 ms");
    printTableRow("import wares, commit", 5000, commit, bare, "< 5000 ms");
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is forced to offscreen before QApplication is built, so the widgets run without
    // a display even when one is set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Lists and exchange benchmark (best of several runs beside bare loops)\n");
    printTableHeader();
    quickFilter();
    fillClients();
    exports();
    importWares();
    return 0;
}
