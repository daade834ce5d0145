/*
 * Builds the plain-text feedback message: each field after a right-aligned label, the note on its
 * own lines between two rules of 45 dashes, every line ended by CRLF.
 */
#include "core/Feedback.h"

QString FeedbackText(const TFeedback &f)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString rule = QString(45, QLatin1Char('-'));
    return QStringLiteral("      Company: ") + f.Company + crlf +
           QStringLiteral("      Address: ") + f.Address + crlf +
           QStringLiteral("          Zip: ") + f.Zip + crlf + QStringLiteral("      Linkman: ") +
           f.Linkman + crlf + QStringLiteral("      LinkTel: ") + f.LinkTel + crlf +
           QStringLiteral("        Email: ") + f.Email + crlf + QStringLiteral("         Note: ") +
           crlf + rule + crlf + f.Note + crlf + rule + crlf;
}
