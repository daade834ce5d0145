#pragma once

#include <QString>

// The product texts set once at start-up and shown by the main window's caption, the
// about window and the error report.
struct TProductTexts
{
    QString ProductName = QStringLiteral("泽达仓库管理系统");
    QString Edition = QStringLiteral("企业网络版 3.62.130117");
    QString ProductCode = QStringLiteral("ZD-DPE-SQL");
    QString BuildText = QStringLiteral("Build130117");
    QString HelpFile = QStringLiteral("zdmanual.chm");
    // The maker's addresses of the installation; the about window links only those given.
    QString SupportMail;
    QString SalesMail;
    QString WebSite;
};

TProductTexts &ProductTexts();
// Back to the built-in texts (tests).
void ResetProductTexts();

// The build text with the [publish] b value of cfg.ini: "(" + build + b + ")". The text
// stays as it is when the file does not exist.
QString BuildTextWithPublish(const QString &buildText, const QString &iniFileName);
