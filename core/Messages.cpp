/*
 * Every message box goes through ShowMessage, which either hands the request to the installed
 * handler or, while the calling thread has an open transaction, passes it to the refusal hook and
 * answers it itself. Both the handler and the hook live in function-local statics, and setting
 * either to null restores its console default. The same file builds the framed texts of the common
 * boxes and turns amounts into capital numerals and dates into text.
 */
#include "core/Messages.h"
#include "core/MessageGuard.h"

#include "core/DataSet.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <cstdio>

namespace {

// Prints the box and picks the answer that commits to nothing: Ok for a lone OK button, otherwise
// No or Cancel. The return after the switch only catches a value outside the enum.
MsgAnswer defaultHandler(const MsgRequest &request)
{
    // No window system: print the box and take the default answer.
    std::fprintf(stderr, "[message] %s\n", qPrintable(DisplayText(request.text)));
    switch (request.buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::OkCancel: return MsgAnswer::Cancel;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
    }
    return MsgAnswer::Ok;
}

MessageHandler &handler()
{
    // Shared by every thread, unlike the transaction count.
    static MessageHandler h = defaultHandler;
    return h;
}

void warnRefused(const MsgRequest &request)
{
    std::fprintf(stderr, "[message refused: a transaction is open] %s\n",
                 qPrintable(DisplayText(request.text)));
}

RefusedMessageHook &refusedHook()
{
    static RefusedMessageHook h = warnRefused;
    return h;
}

} // namespace

int &OpenTransactionCount()
{
    // Counted per thread, so a transaction open on another thread never refuses this thread's
    // boxes.
    static thread_local int count = 0;
    return count;
}

RefusedMessageHook SetRefusedMessageHook(RefusedMessageHook h)
{
    RefusedMessageHook old = refusedHook();
    // A null hook falls back to warnRefused rather than storing an empty std::function, which
    // would throw std::bad_function_call when ShowMessage calls it.
    refusedHook() = h ? std::move(h) : RefusedMessageHook(warnRefused);
    return old;
}

MessageHandler SetMessageHandler(MessageHandler h)
{
    MessageHandler old = handler();
    handler() = h ? std::move(h) : MessageHandler(defaultHandler);
    return old;
}

MsgAnswer ShowMessage(const MsgRequest &request)
{
    if (OpenTransactionCount() > 0) {
        refusedHook()(request);
        // The same answers defaultHandler gives, so a refused box behaves like one closed without
        // a choice: Ok, No for YesNo, and Cancel for OkCancel and YesNoCancel.
        return request.buttons == MsgButtons::Ok      ? MsgAnswer::Ok
               : request.buttons == MsgButtons::YesNo ? MsgAnswer::No
                                                      : MsgAnswer::Cancel;
    }
    return handler()(request);
}

QString DisplayText(const QString &framed)
{
    QString s = framed;
    // Pairs are joined before lone carriage returns are replaced; in the other order "\r\n" would
    // become two line ends.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

void ShowInfo(const QString &text)
{
    ShowMessage({MsgKind::Information, MsgButtons::Ok, QStringLiteral("\r\n") + text + QStringLiteral("\t"), {}});
}

void ShowText(const QString &text)
{
    ShowMessage({MsgKind::Information, MsgButtons::Ok, text, {}});
}

bool ConfirmDelete(const QString &name)
{
    // An empty name asks about the current record.
    const QString what = name.isEmpty() ? QStringLiteral("当前记录") : name;
    const QString text = QStringLiteral("\r您确定要删除 %1 吗?\t\t").arg(what);
    // Only an explicit Ok confirms, so a refused box never deletes.
    return ShowMessage({MsgKind::Warning, MsgButtons::OkCancel, text, {}}) == MsgAnswer::Ok;
}

bool ConfirmYesNo(const QString &text)
{
    return ShowMessage({MsgKind::Question, MsgButtons::YesNo, QStringLiteral("\r") + text, {}}) ==
           MsgAnswer::Yes;
}

// The second parameter is ignored.
bool CheckDataSetActive(bool active, bool)
{
    if (!active)
        ShowInfo(QStringLiteral("\r\n系统提示：请先打开数据集再操作."));
    return active;
}

bool CheckDataSetActive(const TDataSet &dataSet, bool ignored)
{
    return CheckDataSetActive(dataSet.Active(), ignored);
}

namespace {

// Amounts past 15 digits in fen go on in the 万亿 group (拾万亿, 佰万亿).
const int kPositions = 17;
const QString kUnits = QStringLiteral("亿仟佰拾万仟佰拾亿仟佰拾万仟佰拾元角分");

} // namespace

QString AmountInCapitals(double amount)
{
    const bool negative = amount < 0;
    // The result is a whole number of fen in a double.
    const double fen = std::nearbyint(std::fabs(amount) * 100.0); // half to even
    // Past 2^53 fen a double no longer holds every fen exactly.
    if (!std::isfinite(fen) || fen > 9007199254740992.0)
        return QString();
    const qint64 n = static_cast<qint64>(fen);
    const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // Right-aligning to 17 places lines each digit up with the unit at the same index. For 1234.5,
    // n is 123450, 11 blanks come first, and the digits then get 仟佰拾元角分: 壹仟贰佰叁拾肆元伍角零分.
    const QString padded = QString::number(n).rightJustified(kPositions, QLatin1Char(' '));
    const QString units = kUnits.right(kPositions);

    QString s;
    for (int i = 0; i < kPositions; ++i) {
        const QChar c = padded.at(i);
        if (c == QLatin1Char(' '))
            continue;
        // Every character that is not a blank is a decimal digit, so digitValue gives 0 to 9.
        s += digits.at(c.digitValue());
        s += units.at(i);
    }

    // The steps run in order, and the later repeats clean up what earlier merges leave. For 100,
    // 壹佰零拾零元零角零分 becomes 壹佰零元零角零分 after the first two steps, and only the last 零元 step gives
    // 壹佰元零角零分.
    static const char16_t *const kSteps[][2] = {
        {u"零元", u"元"}, {u"零拾", u"零"}, {u"零佰", u"零"}, {u"零仟", u"零"},
        {u"零万", u"万"}, {u"零亿", u"亿"}, {u"亿万", u"亿"}, {u"零零零", u"零"},
        {u"零零", u"零"}, {u"零万", u"万"}, {u"零亿", u"亿"}, {u"亿万", u"亿"},
        {u"零元", u"元"},
    };
    // An empty 万 group between 亿 and a non-zero 仟 must keep its 零
    // (100,003,000 is 壹亿零叁仟元整); the plain 亿万 step would drop it.
    static const QRegularExpression yiWanDigit(QStringLiteral("亿万(?=[壹贰叁肆伍陆柒捌玖])"));
    // Likewise an empty 亿 group between 万亿 and a non-zero digit (1,000,030,000,000 is
    // 壹万亿零叁仟万元整), which the 零亿 step would drop.
    static const QRegularExpression wanYiDigit(QStringLiteral("万零亿(?=[壹贰叁肆伍陆柒捌玖])"));
    for (const auto &step : kSteps) {
        const QString from = QString::fromUtf16(step[0]);
        // Each guarded step runs its lookahead replacement just before the plain replacement of
        // the same text, so the digit-guarded cases are rewritten first.
        if (from == QStringLiteral("亿万"))
            s.replace(yiWanDigit, QStringLiteral("亿零"));
        else if (from == QStringLiteral("零亿"))
            s.replace(wanYiDigit, QStringLiteral("万亿零"));
        s.replace(from, QString::fromUtf16(step[1]));
    }

    // A zero 分 makes a zero 角 read 整 (壹佰元零角零分 gives 壹佰元整). A non-zero 分 keeps it as 零 (1.05 gives
    // 壹元零伍分).
    if (s.contains(QStringLiteral("零分")))
        s.replace(QStringLiteral("零角"), QStringLiteral("整"));
    else
        s.replace(QStringLiteral("零角"), QStringLiteral("零"));
    s.remove(QStringLiteral("零分"));
    // A zero amount leaves s empty after 零分 is removed, so a tiny negative such as -0.001 gives an
    // empty text, not a lone 负.
    if (negative && !s.isEmpty())
        s.prepend(QStringLiteral("负"));
    return s;
}

QString DateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // Zero-padded year, month and day joined by hyphens, for example 2024-03-05; an invalid date
    // gives an empty string.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString TodayText() { return DateText(QDate::currentDate()); }

// Zero or a negative count gives an empty string.
QString RepeatChar(QChar c, int count) { return count > 0 ? QString(count, c) : QString(); }

QVariant AllocInteger(int value) { return QVariant(value); }
QVariant AllocBoolean(bool value) { return QVariant(value); }
