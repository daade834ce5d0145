/*
 * Checks the grid rules that work on plain lists, with no widget: turning columns into layout text
 * and applying text back, building a sort order from clicks on column titles, and choosing where
 * Enter moves from a cell. Layout cases start from columns that are all visible at width 64 and
 * compare a flattened A:True64 string, so each case shows exactly which columns the text reordered
 * or changed.
 */
#include "ui/GridRules.h"

#include <QtTest>

namespace {

// Every column starts visible at width 64, the values an applied text leaves where it says
// nothing.
QList<TLayoutColumn> cols(const QStringList &names)
{
    QList<TLayoutColumn> c;
    for (const QString &n : names)
        c.append({n, true, 64});
    return c;
}

// "A:True64,B:False80" for easy comparison.
QString describe(const QList<TLayoutColumn> &c)
{
    QStringList out;
    for (const TLayoutColumn &x : c)
        out << x.fieldName + QLatin1Char(':') +
                   (x.visible ? QStringLiteral("True") : QStringLiteral("False")) +
                   QString::number(x.width);
    return out.join(QLatin1Char(','));
}

} // namespace

class TestGridRules : public QObject
{
    Q_OBJECT

private slots:
    void layoutText();
    void applyLayout_data();
    void applyLayout();
    void layoutRoundTrip();
    void sortClicks_data();
    void sortClicks();
    void enterWalk_data();
    void enterWalk();
};

void TestGridRules::layoutText()
{
    // Names compare without regard to case; the merged line keeps the first spelling, Code, with
    // code's False30, and lines are joined by CRLF.
    QList<TLayoutColumn> c{{"Code", true, 120}, {"Note", false, 64}, {"code", false, 30}};
    // The field shown twice: one line at the first place with the last column's values.
    QCOMPARE(LayoutTextOf(c), QStringLiteral("Code=False30\r\nNote=False64"));
    QCOMPARE(LayoutTextOf({}), QString());
}

void TestGridRules::applyLayout_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QStringList abc{"A", "B", "C"};
    QTest::newRow("empty text") << abc << ""
                                << "A:True64,B:True64,C:True64";
    QTest::newRow("hidden with width") << QStringList{"Code", "Name"} << "Code=False80"
                                       << "Code:False80,Name:True64";
    // Any flag other than the exact word True hides the column, yet its width is still read.
    QTest::newRow("no word hides") << QStringList{"Code"} << "Code=120"
                                   << "Code:False120";
    QTest::newRow("case of True matters") << QStringList{"Code"} << "Code=true90"
                                          << "Code:False90";
    QTest::newRow("names ignore case") << QStringList{"code"} << "CODE=True77"
                                       << "code:True77";
    QTest::newRow("order") << abc << "C=True10\r\nA=True20\r\nB=True30"
                           << "C:True10,A:True20,B:True30";
    QTest::newRow("new field in between")
        << QStringList{"A", "B", "D", "C"} << "A=True1\r\nB=True2\r\nC=True3"
        << "A:True1,B:True2,C:True3,D:True64";
    // When a line names a field the grid lacks, here C, no column moves; D keeps its place though
    // its line's flag and width still apply.
    QTest::newRow("field gone: no move at all")
        << QStringList{"A", "B", "D"} << "A=True1\r\nB=True2\r\nC=True3\r\nD=False4"
        << "A:True1,B:True2,D:False4";
    // X holds position 0 though no column matches, so C's line, the second, moves C to index 1: A,
    // B, C becomes A, C, B.
    QTest::newRow("unknown line counts as position") << abc << "X=True1\r\nC=True2"
                                                     << "A:True64,C:True2,B:True64";
    // Truex is no valid width, so reading stops at B's line: A is applied, B and C keep their
    // defaults.
    QTest::newRow("bad width stops") << abc << "A=False5\r\nB=Truex\r\nC=False7"
                                     << "A:False5,B:True64,C:True64";
    // Bare LF separators work and the trailing empty line is ignored.
    QTest::newRow("lf only and trailing end") << abc << "B=True9\nA=True8\n"
                                              << "B:True9,A:True8,C:True64";
}

void TestGridRules::applyLayout()
{
    QFETCH(QStringList, columns);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QList<TLayoutColumn> c = cols(columns);
    ApplyLayoutTo(c, text);
    QCOMPARE(describe(c), expected);
}

void TestGridRules::layoutRoundTrip()
{
    QList<TLayoutColumn> saved{{"Id", false, 40}, {"Name", true, 150}, {"Code", true, 90}};
    QList<TLayoutColumn> fresh = cols({"Code", "Name", "Id"});
    ApplyLayoutTo(fresh, LayoutTextOf(saved));
    QCOMPARE(describe(fresh), describe(saved));
}

void TestGridRules::sortClicks_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("sort");
    QTest::newRow("one") << QStringList{"Code"} << "Code";
    QTest::newRow("code once, name twice")
        << QStringList{"Code", "Name", "Name"} << "Code, Name DESC";
    QTest::newRow("third click removes") << QStringList{"Code", "Name", "Name", "Name"} << "Code";
    QTest::newRow("all removed") << QStringList{"Code", "Code", "Code"} << "";
    // Code is marked, marked DESC, removed, then marked again ascending; a re-added mark goes
    // after Name instead of back to its old place.
    QTest::newRow("re-marked goes last")
        << QStringList{"Code", "Name", "Code", "Code", "Code"} << "Name, Code";
}

void TestGridRules::sortClicks()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, sort);
    QList<TSortMark> marks;
    // ClickSortTitle returns a new list, so each result is fed into the next click.
    for (const QString &c : clicks)
        marks = ClickSortTitle(marks, c);
    QCOMPARE(SortTextOf(marks), sort);
}

void TestGridRules::enterWalk_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("target");
    // Columns 0..5; editable: 2 and 4 (1 is hidden, 3 and 5 read-only, 0 read-only).
    QTest::newRow("to next editable") << 2 << 1 << int(TEnterStep::NextColumn) << 4;
    QTest::newRow("from read-only") << 0 << 1 << int(TEnterStep::NextColumn) << 2;
    QTest::newRow("last editable, last row") << 4 << 3 << int(TEnterStep::NewRow) << 4;
    QTest::newRow("last editable, other row") << 4 << 2 << int(TEnterStep::NextRow) << 2;
    QTest::newRow("past the end, other row") << 5 << 1 << int(TEnterStep::NextRow) << 2;
}

void TestGridRules::enterWalk()
{
    QFETCH(int, column);
    QFETCH(int, recNo);
    QFETCH(int, kind);
    QFETCH(int, target);
    const QList<TWalkColumn> c{{true, true}, {false, false}, {true, false},
                               {true, true}, {true, false},  {true, true}};
    // Record numbers count from 1 up to the three rows given; from column 4, the last editable,
    // row 3 asks for a new row, while row 2 moves to the next row's first editable column, 2.
    const TEnterStep step = EnterStep(c, column, recNo, 3);
    QCOMPARE(int(step.kind), kind);
    QCOMPARE(step.column, target);

    // No editable column at all: the next row starts at column 0.
    const QList<TWalkColumn> none{{true, true}, {true, true}};
    const TEnterStep s2 = EnterStep(none, 1, 1, 3);
    QCOMPARE(int(s2.kind), int(TEnterStep::NextRow));
    QCOMPARE(s2.column, 0);
}

QTEST_GUILESS_MAIN(TestGridRules)
#include "test_gridrules.moc"
