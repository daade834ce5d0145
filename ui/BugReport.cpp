/*
 * Builds and sends the runtime error report. A shared settings object, filled once, supplies the
 * product fields, the report URL and the contact number. BugReportLines merges these with one
 * report's facts into the lines the user completes. SendBugReport posts that text to the URL.
 */
#include "ui/BugReport.h"

#include "core/Httper.h"

#include <QStringList>
#include <QSysInfo>

namespace {

// Pads the label and a full-width colon to 18 columns so the values line up; "ExceptionDescribe"
// plus the colon is exactly 18, and "OS：" gets 15 spaces.
QString label(const char *name)
{
    return (QLatin1String(name) + QStringLiteral("：")).leftJustified(18, QLatin1Char(' '));
}

} // namespace

TBugReportSettings &BugReportSettings()
{
    // A function-local static, created on first use and shared by every caller.
    static TBugReportSettings settings;
    return settings;
}

QString OsVersionText()
{
    const QString name = QSysInfo::prettyProductName();
    if (name.isEmpty())
        return QStringLiteral("Unknown");
    return QStringLiteral("%1 Version %2").arg(name, QSysInfo::kernelVersion());
}

QStringList BugReportLines(const TBugFacts &f)
{
    const TBugReportSettings &s = BugReportSettings();
    const QString equals = QString(41, QLatin1Char('='));
    const QString dashes = QString(41, QLatin1Char('-'));
    // companyName is an optional callback; when it is unset the line ends after the label.
    return {
        QStringLiteral("运行期异常："),
        equals,
        label("ProductName") + s.productName,
        label("ProductVersion") + s.versionText + QLatin1Char(' ') + s.buildText,
        label("OS") + OsVersionText(),
        label("CompanyName") + (s.companyName ? s.companyName() : QString()),
        label("ActiveForm") + f.activeForm,
        label("ActiveControl") + f.activeControl,
        label("ExceptionClass") + f.exceptionClass,
        label("ExceptionDescribe") + f.exceptionMessage,
        label("ExceptionTime") + f.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        equals,
        QString(),
        QStringLiteral("请您选择描述以下问题："),
        dashes,
        QStringLiteral("1.出现以异常时,您曾做过哪些操作?"),
        QStringLiteral("2.您认为是什么原因导致此异常的发生?"),
        QStringLiteral("3.此异常是否经常发生,是否有规律性?"),
        QStringLiteral("4.以及其他您需要描述的问题："),
        QString(),
        QStringLiteral("请留下联系方式,以便我们能及时与您联系并请教："),
        dashes,
        QStringLiteral("电话："),
        QStringLiteral("电子邮件："),
        QStringLiteral("QQ："),
        QStringLiteral("MSN："),
    };
}

bool SendBugReport(const QString &text, QString &reply)
{
    const QString url = BugReportSettings().url;
    // Without a URL nothing is sent and the call fails at once, leaving reply untouched.
    if (url.isEmpty())
        return false;
    THttper http;
    // The form field is encoded as GBK before posting, and the result is whatever Post returns.
    http.SetEncoding("GBK");
    http.SetValue(QStringLiteral("Data"), text);
    return http.Post(reply, url);
}

QString BugSendFailedText()
{
    return QStringLiteral("对不起,发送失败,请检查网络后重试,如果仍不成功请与我们QQ联系") +
           BugReportSettings().contactNumber + QStringLiteral(".");
}
