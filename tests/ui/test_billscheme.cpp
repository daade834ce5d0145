/*
 * Tests the bill rules as plain functions, with no widget shown. It covers the actions and word of
 * each of the five states, the state shown for a record and after an edit, the required-field and
 * line messages, price completion under the price rules, stocktake lines, and whether a bill
 * window may close. Most tests are data-driven, one row per case, and the expected messages start
 * each item with CRLF.
 */
#include "ui/bill/BillScheme.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Three number patterns handed to the price functions. The rounded price row expects four decimals
// for the price and two for the amount, as the second and third patterns allow.
const TLineFormats kFormats{u"0.##"_s, u"0.00##"_s, u"0.00"_s};

// Pairs wares and quantities by index, so qtys must hold at least as many items as wares.
QList<TLineFacts> facts(const QVariantList &wares, const QVariantList &qtys)
{
    QList<TLineFacts> lines;
    for (int i = 0; i < wares.size(); ++i)
        lines << TLineFacts{wares.at(i), qtys.at(i)};
    return lines;
}

} // namespace

class TestBillScheme : public QObject
{
    Q_OBJECT

private slots:
    // The action table of the five states.
    void actions_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("word");
        // save, copy, drop, uncheck, navigate, lines, generate
        QTest::addColumn<QString>("flags");
        QTest::addRow("new") << 0 << u"新建"_s << u"1000010"_s;
        QTest::addRow("modified") << 1 << u"修改"_s << u"1000010"_s;
        QTest::addRow("browse") << 2 << u"浏览"_s << u"0110110"_s;
        QTest::addRow("closed") << 3 << u"关闭"_s << u"0000100"_s;
        QTest::addRow("checked") << 4 << u"审核"_s << u"0101101"_s;
    }
    void actions()
    {
        QFETCH(int, state);
        QFETCH(QString, word);
        QFETCH(QString, flags);
        const TBillActions a = BillActions(state);
        // Collected in the same order as the flag string, so a mismatch shows as two differing
        // strings.
        const bool got[] = {a.save, a.copy, a.drop, a.uncheck, a.navigate, a.lines, a.generate};
        QString text;
        for (bool b : got)
            text += b ? u'1' : u'0';
        QCOMPARE(text, flags);
        QCOMPARE(BillStateWord(state), word);
    }

    void transitions_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("afterChange");
        // Id 0 is an unsaved record, state 0 whatever checked says. Stored id 7 shows as 2 and
        // turns 1 on change, while a checked bill stays 4 after a change.
        QTest::addRow("unsaved record") << 0 << false << 0 << 0;
        QTest::addRow("unsaved copy of a checked bill") << 0 << true << 0 << 0;
        QTest::addRow("stored") << 7 << false << 2 << 1;
        QTest::addRow("checked") << 7 << true << 4 << 4;
    }
    void transitions()
    {
        QFETCH(int, id);
        QFETCH(bool, checked);
        QFETCH(int, shown);
        QFETCH(int, afterChange);
        QCOMPARE(ShownBillState(id, checked), shown);
        QCOMPARE(ChangedBillState(shown), afterChange);
    }

    void required()
    {
        // The bool marks a field as filled; the missing names are joined by ', ' in the order
        // given.
        const QList<TRequiredField> fields{
            {u"类型"_s, false}, {u"方向"_s, true}, {u"仓库"_s, false}};
        QCOMPARE(MissingFields(fields), u"类型, 仓库"_s);
        QCOMPARE(RequiredMessage(MissingFields(fields)), u"\r\n必须填写以下项目: 类型, 仓库"_s);
        QVERIFY(MissingFields({{u"类型"_s, true}}).isEmpty());
    }

    void lines_data()
    {
        QTest::addColumn<QVariantList>("wares");
        QTest::addColumn<QVariantList>("qtys");
        QTest::addColumn<bool>("checkQty");
        QTest::addColumn<bool>("allowRepeats");
        QTest::addColumn<QString>("expected");
        // Row numbers count from 1. Zero, null and negative quantities all fail, but only when
        // checkQty is set. Repeats are reported once per pair of lines, lower number first, unless
        // allowRepeats is set.
        QTest::addRow("no lines: nothing else") << QVariantList{} << QVariantList{} << true << false
                                                << u"\r\n明细不能为空,至少需要添加一条记录"_s;
        QTest::addRow("zero and empty quantities")
            << QVariantList{1, 2, 3} << QVariantList{0, QVariant(), 5} << true << false
            << u"\r\n明细第 1 行数量必须大于0\r\n明细第 2 行数量必须大于0"_s;
        QTest::addRow("negative quantity") << QVariantList{1} << QVariantList{-1} << true << false
                                           << u"\r\n明细第 1 行数量必须大于0"_s;
        QTest::addRow("quantities not checked")
            << QVariantList{1, 2} << QVariantList{0, QVariant()} << false << false << QString();
        QTest::addRow("a repeated pair twice")
            << QVariantList{4, 5, 4} << QVariantList{1, 1, 1} << true << false
            << u"\r\n明细第 1 行与第 3 行的记录重复"_s;
        QTest::addRow("one ware three times")
            << QVariantList{4, 4, 5, 4} << QVariantList{1, 1, 1, 1} << true << false
            << u"\r\n明细第 1 行与第 2 行的记录重复\r\n明细第 1 行与第 4 行的记录重复"
               "\r\n明细第 2 行与第 4 行的记录重复"_s;
        QTest::addRow("repeats allowed")
            << QVariantList{4, 4} << QVariantList{1, 1} << true << true << QString();
    }
    void lines()
    {
        QFETCH(QVariantList, wares);
        QFETCH(QVariantList, qtys);
        QFETCH(bool, checkQty);
        QFETCH(bool, allowRepeats);
        QFETCH(QString, expected);
        QCOMPARE(CheckLineFacts(facts(wares, qtys), checkQty, allowRepeats), expected);
    }
    // n equal lines make n(n-1)/2 pairs, which is 3 here.
    void threeEqualLinesGiveThree()
    {
        const QString msg = CheckLineFacts(facts({9, 9, 9}, {1, 1, 1}), true, false);
        QCOMPARE(msg.count(u"重复"_s), 3); // each pair once
    }

    // Line completion under each price rule.
    void prices_data()
    {
        // A typed price gives a fund of 3 × 2.5 = 7.5. Rule 1 takes the out price when none is
        // typed (2 × 1.25 = 2.5) but keeps a typed 9 (18). Rule 2 takes the average (4 × 0.5 = 2).
        // Rule 4 derives the price from a typed amount (10 / 4 = 2.5); at quantity 0 it leaves the
        // price empty and keeps the amount.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QVariant>("qty");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("fund");
        QTest::addColumn<QVariant>("outPrice");
        QTest::addColumn<QVariant>("average");
        QTest::addColumn<QVariant>("wantPrice");
        QTest::addColumn<QVariant>("wantFund");
        // none is an invalid QVariant. As an input it is an empty cell, and as wantPrice it means
        // the price must come out empty.
        const QVariant none;
        QTest::addRow("typed price") << 0 << QVariant(3) << QVariant(2.5) << none << none << none
                                     << QVariant(2.5) << QVariant(7.5);
        QTest::addRow("manual, no price")
            << 0 << QVariant(3) << none << none << none << none << none << QVariant(0.0);
        QTest::addRow("out reference") << 1 << QVariant(2) << none << none << QVariant(1.25) << none
                                       << QVariant(1.25) << QVariant(2.5);
        QTest::addRow("no reference reads 0")
            << 1 << QVariant(2) << none << none << none << none << QVariant(0.0) << QVariant(0.0);
        QTest::addRow("typed price kept")
            << 1 << QVariant(2) << QVariant(9) << none << QVariant(1.25) << none << QVariant(9.0)
            << QVariant(18.0);
        QTest::addRow("house average") << 2 << QVariant(4) << none << none << none << QVariant(0.5)
                                       << QVariant(0.5) << QVariant(2.0);
        QTest::addRow("amount typed") << 4 << QVariant(4) << none << QVariant(10) << none << none
                                      << QVariant(2.5) << QVariant(10);
        QTest::addRow("amount typed, quantity 0") << 4 << QVariant(0) << QVariant(3) << QVariant(10)
                                                  << none << none << none << QVariant(10);
        QTest::addRow("rounded price") << 0 << QVariant(1) << QVariant(1.123456) << none << none
                                       << none << QVariant(1.1235) << QVariant(1.12);
    }
    void prices()
    {
        QFETCH(int, rule);
        QFETCH(QVariant, qty);
        QFETCH(QVariant, price);
        QFETCH(QVariant, fund);
        QFETCH(QVariant, outPrice);
        QFETCH(QVariant, average);
        QFETCH(QVariant, wantPrice);
        QFETCH(QVariant, wantFund);
        // The average is passed as a function that returns the row's value.
        TLinePrice line{qty, price, fund, outPrice, QVariant(), [average] { return average; }};
        CompleteLinePrice(line, rule, kFormats);
        // Empty means invalid or null, so a null price matches a wantPrice of none.
        QCOMPARE(line.price.isValid() && !line.price.isNull(), wantPrice.isValid());
        if (wantPrice.isValid())
            QCOMPARE(line.price.toDouble(), wantPrice.toDouble());
        QCOMPARE(line.fund.toDouble(), wantFund.toDouble());
    }

    // Stocktake lines: gain or loss from the count, a positive price, and an amount that
    // follows the typed price under every rule.
    void countLines_data()
    {
        // Quantity is count minus book, with a missing count read as 0 (0 - 5 = -5). The price is
        // made positive (-3 gives 3), and the amount is quantity times price: -2 × 2.5 = -5 under
        // rule 4.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QVariant>("book");
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("wantPrice");
        QTest::addColumn<double>("wantFund");
        QTest::addRow("loss") << 0 << QVariant(10) << QVariant(7) << QVariant(2) << -3.0 << 2.0
                              << -6.0;
        QTest::addRow("gain") << 0 << QVariant(10) << QVariant(12) << QVariant(2) << 2.0 << 2.0
                              << 4.0;
        QTest::addRow("as booked")
            << 0 << QVariant(5) << QVariant(5) << QVariant(2) << 0.0 << 2.0 << 0.0;
        QTest::addRow("not counted yet")
            << 0 << QVariant(5) << QVariant() << QVariant(1) << -5.0 << 1.0 << -5.0;
        QTest::addRow("negative average price")
            << 0 << QVariant(0) << QVariant(2) << QVariant(-3) << 2.0 << 3.0 << 6.0;
        QTest::addRow("rule 4 keeps the value")
            << 4 << QVariant(10) << QVariant(8) << QVariant(2.5) << -2.0 << 2.5 << -5.0;
    }
    void countLines()
    {
        QFETCH(int, rule);
        QFETCH(QVariant, book);
        QFETCH(QVariant, count);
        QFETCH(QVariant, price);
        QFETCH(double, qty);
        QFETCH(double, wantPrice);
        QFETCH(double, wantFund);
        // Only the price is preset; quantity and amount come from CompleteCountLine.
        TLinePrice line;
        line.price = price;
        CompleteCountLine(line, book, count, rule, kFormats);
        QCOMPARE(line.qty.toDouble(), qty);
        QCOMPARE(line.price.toDouble(), wantPrice);
        QCOMPARE(line.fund.toDouble(), wantFund);
    }

    void closeQuery_data()
    {
        // With nothing to save the window closes whatever the answer. Save closes only when the
        // save function returns true, Discard closes, and Keep stays open.
        QTest::addColumn<bool>("saveEnabled");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("mayClose");
        QTest::addRow("nothing to save") << false << int(TCloseAnswer::Keep) << false << true;
        QTest::addRow("save succeeds") << true << int(TCloseAnswer::Save) << true << true;
        QTest::addRow("save refused") << true << int(TCloseAnswer::Save) << false << false;
        QTest::addRow("discard") << true << int(TCloseAnswer::Discard) << false << true;
        QTest::addRow("keep open") << true << int(TCloseAnswer::Keep) << false << false;
    }
    void closeQuery()
    {
        QFETCH(bool, saveEnabled);
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QFETCH(bool, mayClose);
        // The lambda returns the row's saved flag as the result of the save.
        QCOMPARE(BillMayClose(saveEnabled, TCloseAnswer(answer), [saved] { return saved; }),
                 mayClose);
    }
};

QTEST_GUILESS_MAIN(TestBillScheme)
#include "test_billscheme.moc"
