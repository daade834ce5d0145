// Speed of the data grid, each figure beside a baseline measured in the same run:
//   quick filter while typing over 50,000 rows x 12 text columns (per keystroke; baseline:
//   a bare loop that tests every text of every row for the typed text),
//   footer sums kept up to date while 20,000 rows are appended (baseline: the same appends
//   with no grid bound),
//   applying a stored layout of 60 columns (baseline: building the 60 columns alone).
#include "BenchSupport.h"
#include "core/ClientDataSet.h"
#include "core/GridLayoutStore.h"
#include "core/Variants.h"
#include "tests/support/TestDb.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdDBGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

namespace {

using namespace zdbench;

// Columns are named S00, S01 and so on, padded to two digits the same way as the layout lines in
// benchLayout, so those lines name existing columns.
class TTextSet : public TZdClientDataSet
{
public:
    explicit TTextSet(int columns)
    {
        for (int c = 0; c < columns; ++c)
            AddFieldDef<TWideStringField>(QStringLiteral("S%1").arg(c, 2, 10, QLatin1Char('0')),
                                          QStringLiteral("文本%1").arg(c), TFieldType::WideString,
                                          true, 30);
        CreateDataSet();
    }
};

// The three field pointers let the appends set values and the grid register footer sums without a
// lookup by name.
class TLineSet : public TZdClientDataSet
{
public:
    TLineSet()
    {
        CodeFld = AddFieldDef<TWideStringField>(QStringLiteral("Code"), QStringLiteral("货号"),
                                                TFieldType::WideString, true, 20);
        QtyFld = AddFieldDef<TFloatField>(QStringLiteral("Qty"), QStringLiteral("数量"),
                                          TFieldType::Float, true);
        FundFld = AddFieldDef<TFloatField>(QStringLiteral("Fund"), QStringLiteral("金额"),
                                           TFieldType::Float, true);
        CreateDataSet();
    }
    TField *CodeFld, *QtyFld, *FundFld;
};

// Each text is a family character, a given character, a number from 0 to 99999 and a letter from A
// to Z, for example 王伟4127K. The fixed seed repeats the data on every run, and all appends run
// under one TBatchGuard.
void fillTexts(TTextSet &set, int rows)
{
    const QString family = QStringLiteral("张王李赵陈刘杨黄吴周徐孙马朱胡郭何高林罗");
    const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂");
    QRandomGenerator rng(20120305);
    TBatchGuard batch(set);
    for (int r = 0; r < rows; ++r) {
        set.Append();
        for (int c = 0; c < set.FieldCount(); ++c) {
            QString s;
            s += family.at(rng.bounded(int(family.size())));
            s += given.at(rng.bounded(int(given.size())));
            s += QString::number(rng.bounded(100000));
            s += QLatin1Char('A' + char(rng.bounded(26)));
            set.Field(c)->SetAsString(s);
        }
        set.Post();
    }
}

void benchFilter()
{
    const int rows = 50000;
    TTextSet set(12);
    fillTexts(set, rows);
    TzdDBGrid grid;
    grid.SetDataSet(&set);
    grid.resize(1000, 600);
    // The grid is shown and events are drained before timing, so the first keystroke does not pay
    // for the first layout and paint.
    grid.show();
    QApplication::processEvents();

    // Typing "王伟1" letter by letter, then erasing it again.
    const QStringList typed{QStringLiteral("王"),   QStringLiteral("王伟"), QStringLiteral("王伟1"),
                            QStringLiteral("王伟"), QStringLiteral("王"),   QString()};
    double worst = 0, total = 0, baseWorst = 0, baseTotal = 0;
    for (const QString &text : typed) {
        QElapsedTimer t;
        t.start();
        // Each keystroke is timed together with the events it causes, giving the worst and the
        // mean.
        grid.FilterByText(text);
        QApplication::processEvents();
        const double d = msSince(t);
        worst = qMax(worst, d);
        total += d;

        // Baseline: the least a filter must do, every text of every row tested once.
        QElapsedTimer b;
        b.start();
        int hits = 0;
        // The baseline turns filtering off on the set and reads every row. The grid's filter is
        // then re-applied untimed so the next keystroke starts from the state the user would see.
        set.SetFiltered(false);
        QList<const TField *> fields;
        for (const TField *f : set.Fields())
            fields << f;
        for (int r = 0; r < set.RecordCount(); ++r)
            for (const TField *f : fields)
                if (text.isEmpty() ||
                    set.ValueAt(r, f).toString().contains(text, Qt::CaseInsensitive)) {
                    ++hits;
                    break;
                }
        const double bd = msSince(b);
        baseWorst = qMax(baseWorst, bd);
        baseTotal += bd;
        grid.FilterByText(text); // back to the grid's state for the next keystroke
        QApplication::processEvents();
        Q_UNUSED(hits);
    }
    std::printf("quick filter, 50,000 rows x 12 text columns, %d keystrokes:\n", int(typed.size()));
    printBeside("  worst keystroke (target < 50 ms)", worst, baseWorst);
    printBeside("  mean keystroke", total / typed.size(), baseTotal / typed.size());
}

void benchFooter()
{
    const int rows = 20000;
    // Qty is r%7+1, from 1 to 7, and Fund is 2.5 times Qty. Over 20,000 rows Qty sums to 79997, so
    // the Fund footer should read 199992.5 once it is current.
    auto append = [&](TLineSet &set) {
        for (int r = 0; r < rows; ++r) {
            set.Append();
            set.CodeFld->SetAsString(QStringLiteral("W%1").arg(r));
            set.QtyFld->SetAsFloat(r % 7 + 1);
            set.FundFld->SetAsFloat((r % 7 + 1) * 2.5);
            set.Post();
        }
    };
    TLineSet bare;
    QElapsedTimer b;
    b.start();
    // The baseline is the same 20,000 appends into a set with no grid bound.
    append(bare);
    const double base = msSince(b);

    TLineSet set;
    TzdBillGrid grid;
    grid.SetDataSet(&set);
    grid.SetFooterSum(set.QtyFld);
    grid.SetFooterSum(set.FundFld);
    grid.resize(800, 500);
    grid.show();
    QApplication::processEvents();
    int announced = 0;
    // The connection is made after the grid is shown, so announced counts only the SumListChanged
    // signals raised by the appends and the events drained after them.
    QObject::connect(&grid, &TzdDBGrid::SumListChanged, [&] { ++announced; });
    QElapsedTimer t;
    t.start();
    append(set);
    // The footer value is read before processEvents, while the drain that follows is still inside
    // the timed span.
    const double fund = grid.FooterValue(QStringLiteral("Fund"));
    QApplication::processEvents();
    const double d = msSince(t);
    std::printf("footer sums while appending 20,000 rows (sum %.1f, %d announcement(s)):\n", fund,
                announced);
    printBeside("  appends with the grid and its sums (target < 100 ms)", d, base);
}

void benchLayout()
{
    const int columns = 60;
    TTextSet set(columns);
    fillTexts(set, 200);
    // A stored layout: every column, reversed, every third hidden, widths varied.
    QStringList lines;
    // Columns are listed in reverse, each line as name=visible width. For example, c=59 gives
    // S59=True119, and c=0 gives S00=False60, because c%3 is 0 for every third column.
    for (int c = columns - 1; c >= 0; --c)
        lines << QStringLiteral("S%1=%2%3")
                     .arg(c, 2, 10, QLatin1Char('0'))
                     .arg(c % 3 ? QStringLiteral("True") : QStringLiteral("False"))
                     .arg(60 + c);
    const QString text = lines.join(QStringLiteral("\r\n"));
    TzdDBGrid grid;
    grid.SetDataSet(&set);
    grid.resize(1000, 600);
    grid.show();
    QApplication::processEvents();

    const int runs = 50;
    QElapsedTimer b;
    b.start();
    // BuildColumns alone, averaged over 50 runs, is the baseline for applying the layout.
    for (int i = 0; i < runs; ++i)
        grid.BuildColumns();
    QApplication::processEvents();
    const double base = msSince(b) / runs;

    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i)
        grid.ApplyLayoutText(text);
    QApplication::processEvents();
    const double d = msSince(t) / runs;

    zdtest::TestDb db(QStringLiteral("sqlite"));
    // The syscols table is created in the test database before Save writes the layout under key
    // 2128. LoadLayout then reads the same key.
    db.db().ExecSQL(QStringLiteral("create table syscols (F02 integer primary key, F06 text)"));
    TGridLayoutStore::Save(2128, text);
    QElapsedTimer l;
    l.start();
    for (int i = 0; i < runs; ++i)
        grid.LoadLayout(2128);
    // The load loop is averaged without a processEvents call, unlike the two loops before it.
    const double loaded = msSince(l) / runs;
    std::printf("stored layout of 60 columns (per application, %d runs):\n", runs);
    printBeside("  ApplyLayoutText", d, base);
    printBeside("  LoadLayout from syscols (SQLite)", loaded, base);
}

} // namespace

int main(int argc, char *argv[])
{
    // Offscreen is used only when no platform is set, so one given in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Arguments name the parts to run (filter, footer, layout); none: all of them.
    const QStringList parts = app.arguments().mid(1);
    auto wanted = [&](const char *part) {
        return parts.isEmpty() || parts.contains(QLatin1String(part));
    };
    if (wanted("filter"))
        benchFilter();
    if (wanted("footer"))
        benchFooter();
    if (wanted("layout"))
        benchLayout();
    return 0;
}
