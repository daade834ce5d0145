#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// What the error report says about the program, and where it goes. Start-up fills it.
struct TBugReportSettings
{
    // The report page. Empty (the default): reports are not offered and nothing is sent.
    QString url;
    QString productName; // the application title
    QString versionText; // edition and version
    QString buildText;
    QString contactNumber; // ends the failure text
    std::function<QString()> companyName;
};

TBugReportSettings &BugReportSettings();

// The facts of one report.
struct TBugFacts
{
    QString exceptionClass;
    QString exceptionMessage;
    QString activeForm;
    QString activeControl;
    QDateTime time;
};

// The lines of the report that the user completes before sending.
QStringList BugReportLines(const TBugFacts &facts);
// The operating system's name and version.
QString OsVersionText();
// Posts the report as the form field Data; true when the page answered "ok".
bool SendBugReport(const QString &text, QString &reply);
// Shown when a report could not be sent and the page said nothing.
QString BugSendFailedText();
