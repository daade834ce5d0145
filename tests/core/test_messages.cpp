/*
 * Tests the message helpers: the amount-in-capitals text, the framing of the texts that boxes
 * show, and how box answers map to return values. The messages are shown and answered through
 * ScriptedMessages, which queues answers with expect() and records what each box showed. The last
 * test checks that boxes are refused while a database transaction is open.
 */
#include "core/Database.h"
#include "core/MessageGuard.h"
#include "core/Messages.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QtTest>

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void amountInCapitals_data();
    void amountInCapitals();
    void boxesKeepTheirFraming();
    void answers();
    void dateAndRepeat();
    void noBoxInsideATransaction();
};

void TestMessages::amountInCapitals_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    // The worked results.
    QTest::newRow("1234.50") << 1234.50 << "壹仟贰佰叁拾肆元伍角";
    QTest::newRow("100") << 100.0 << "壹佰元整";
    QTest::newRow("1.05") << 1.05 << "壹元零伍分";
    QTest::newRow("0.05") << 0.05 << "伍分";
    QTest::newRow("10005.30") << 10005.30 << "壹万零伍元叁角";
    QTest::newRow("120000.07") << 120000.07 << "壹拾贰万元零柒分";
    QTest::newRow("100000000") << 100000000.0 << "壹亿元整";
    QTest::newRow("0") << 0.0 << "";
    // Halves of a fen go to the even neighbour.
    QTest::newRow("0.125") << 0.125 << "壹角贰分";
    QTest::newRow("0.375") << 0.375 << "叁角捌分";
    // 0.005 is half a fen and rounds to 0, which gives the same empty text as zero.
    QTest::newRow("0.005") << 0.005 << "";
    // A group of zeros between two digits leaves one 零, a whole empty group too.
    QTest::newRow("100003000") << 100003000.0 << "壹亿零叁仟元整";
    QTest::newRow("100030000") << 100030000.0 << "壹亿零叁万元整";
    QTest::newRow("100100000") << 100100000.0 << "壹亿零壹拾万元整";
    QTest::newRow("1010000000") << 1010000000.0 << "壹拾亿壹仟万元整";
    QTest::newRow("10000001") << 10000001.0 << "壹仟万零壹元整";
    QTest::newRow("101010101.01") << 101010101.01 << "壹亿零壹佰零壹万零壹佰零壹元零壹分";
    QTest::newRow("1000.01") << 1000.01 << "壹仟元零壹分";
    QTest::newRow("10.50") << 10.50 << "壹拾元伍角";
    QTest::newRow("1000300000000") << 1000300000000.0 << "壹万零叁亿元整";
    QTest::newRow("1000030000000") << 1000030000000.0 << "壹万亿零叁仟万元整";
    QTest::newRow("1000000003000") << 1000000003000.0 << "壹万亿零叁仟元整";
    // Past 15 digits in fen the 万亿 group goes on; past 2^53 fen nothing is exact.
    QTest::newRow("1e13") << 1e13 << "壹拾万亿元整";
    QTest::newRow("12345678901234.56")
        << 12345678901234.56 << "壹拾贰万叁仟肆佰伍拾陆亿柒仟捌佰玖拾万壹仟贰佰叁拾肆元伍角陆分";
    QTest::newRow("9e13") << 9e13 << "玖拾万亿元整";
    // 1e14 yuan is 1e16 fen, which is above 2^53 (about 9.007e15) and gives empty text. 9e13 yuan
    // is 9e15 fen and stays just below that bound.
    QTest::newRow("1e14") << 1e14 << "";
    // Negative amounts.
    QTest::newRow("-12.50") << -12.50 << "负壹拾贰元伍角";
    // -0.004 rounds to 0 fen, so no negative sign is shown.
    QTest::newRow("-0.004") << -0.004 << "";
}

void TestMessages::amountInCapitals()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(AmountInCapitals(amount), expected);
}

void TestMessages::boxesKeepTheirFraming()
{
    zdtest::ScriptedMessages messages;
    ShowInfo(QStringLiteral("已保存"));
    // Answers are used in the order they are queued. ShowInfo needed none.
    messages.expect(MsgAnswer::Ok);
    ConfirmDelete(QString());
    messages.expect(MsgAnswer::Ok);
    ConfirmDelete(QStringLiteral("仓库A"));
    messages.expect(MsgAnswer::Yes);
    ConfirmYesNo(QStringLiteral("继续吗?"));
    QVERIFY(CheckDataSetActive(true));
    // With false and the second argument set, a box is shown and the result is false. With true,
    // nothing is shown.
    QVERIFY(!CheckDataSetActive(false, true));
    QCOMPARE(messages.shown(), QStringList({
                                   QStringLiteral("\r\n已保存\t"),
                                   QStringLiteral("\r您确定要删除 当前记录 吗?\t\t"),
                                   QStringLiteral("\r您确定要删除 仓库A 吗?\t\t"),
                                   QStringLiteral("\r继续吗?"),
                                   QStringLiteral("\r\n\r\n系统提示：请先打开数据集再操作.\t"),
                               }));
    // DisplayText turns both \r\n and a lone \r into \n and leaves tabs alone.
    QCOMPARE(DisplayText(QStringLiteral("\r\na\rb\t")), QStringLiteral("\na\nb\t"));
}

void TestMessages::answers()
{
    zdtest::ScriptedMessages messages;
    messages.expect(MsgAnswer::Ok);
    messages.expect(MsgAnswer::Cancel);
    messages.expect(MsgAnswer::Yes);
    messages.expect(MsgAnswer::No);
    // Ok and Yes map to true, Cancel and No to false. A pending count of 0 means every queued
    // answer was used.
    QVERIFY(ConfirmDelete(QString()));
    QVERIFY(!ConfirmDelete(QString()));
    QVERIFY(ConfirmYesNo(QString()));
    QVERIFY(!ConfirmYesNo(QString()));
    QCOMPARE(messages.pending(), 0);
}

void TestMessages::dateAndRepeat()
{
    QCOMPARE(DateText(QDate(2012, 3, 5)), QStringLiteral("2012-03-05"));
    QCOMPARE(TodayText(), DateText(QDate::currentDate()));
    QCOMPARE(RepeatChar(QLatin1Char('-'), 3), QStringLiteral("---"));
    // A negative count gives an empty string.
    QCOMPARE(RepeatChar(QLatin1Char('-'), -1), QString());
}

// Nobody else can save while the box waits for a click: it is refused and answered as
// cancelled, also inside a nested transaction; once the transaction ends boxes show.
void TestMessages::noBoxInsideATransaction()
{
    zdtest::TestDb t(QStringLiteral("sqlite"));
    zdtest::ScriptedMessages boxes;
    QStringList refused;
    // The hook collects the text of each refused box. The previous hook is put back afterwards so
    // that other code is not affected.
    const RefusedMessageHook old =
        SetRefusedMessageHook([&](const MsgRequest &r) { refused << r.text; });
    {
        Transaction tx(t.db());
        ShowInfo(QStringLiteral("一"));
        Transaction inner(t.db());
        QVERIFY(!ConfirmDelete(QStringLiteral("二")));
        // ShowInfo and both confirmations are refused, so 3 texts are collected and no box is
        // shown. The confirmations return false, as if cancelled.
        QVERIFY(!ConfirmYesNo(QStringLiteral("三")));
    }
    SetRefusedMessageHook(old);
    QCOMPARE(refused.size(), 3);
    QCOMPARE(boxes.count(), 0);
    // Both transactions have closed at the end of the scope, so this box is shown.
    ShowInfo(QStringLiteral("四"));
    QCOMPARE(boxes.count(), 1);
}

QTEST_GUILESS_MAIN(TestMessages)
#include "test_messages.moc"
