/*
 * Keeps one process-wide set of product texts and builds the caption's build text from the
 * configuration file.
 */
#include "shell/ProductTexts.h"

#include "core/IniFile.h"

#include <QFileInfo>

TProductTexts &ProductTexts()
{
    static TProductTexts texts;
    return texts;
}

void ResetProductTexts()
{
    ProductTexts() = TProductTexts();
}

QString BuildTextWithPublish(const QString &buildText, const QString &iniFileName)
{
    if (!QFileInfo::exists(iniFileName))
        return buildText;
    // E.g. build "B" with b = "7" gives "(B7)".
    const TIniFile ini(iniFileName);
    return QLatin1Char('(') + buildText +
           ini.ReadString(QStringLiteral("publish"), QStringLiteral("b")) + QLatin1Char(')');
}
