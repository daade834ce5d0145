#pragma once

#include "ui/lists/DataImportFrm.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zdtest {

// A workbook made by the spreadsheet program from a CSV text (UTF-8), as .xls or .xlsx; made
// once per text and kept for the other engine's rows.
inline QString makeWorkbook(const QString &csv, const QString &suffix)
{
    static QTemporaryDir dir;
    static QHash<QString, QString> made;
    const QString key = suffix + u'\n' + csv;
    if (made.contains(key))
        return made.value(key);
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {};
    const QString base = QStringLiteral("sheet%1").arg(made.size());
    const QString src = dir.filePath(base + QStringLiteral(".csv"));
    QFile f(src);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(csv.toUtf8());
    f.close();
    const QString filter = suffix == QStringLiteral("xls")
                               ? QStringLiteral("xls:MS Excel 97")
                               : QStringLiteral("xlsx:Calc MS Excel 2007 XML");
    QProcess p;
    p.start(
        soffice,
        {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
         QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:44,34,76,1"),
         QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), dir.path(), src});
    if (!p.waitForFinished(180000))
        return {};
    const QString out = dir.filePath(base + u'.' + suffix);
    if (!QFileInfo::exists(out))
        return {};
    made.insert(key, out);
    return out;
}

// Picks the file, maps the columns by their labels and runs the import to the last page.
inline bool runWizard(TDataImportFrm &frm, const QString &path)
{
    frm.edtExcelFile1()->setText(path);
    frm.Button3Click();
    if (frm.Pages()->currentIndex() != 1)
        return false;
    frm.NxtBtn1Click();
    frm.Button9Click();
    return frm.Pages()->currentIndex() == 3;
}

} // namespace zdtest
