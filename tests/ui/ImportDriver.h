#pragma once

#include "ui/lists/DataImportFrm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zdtest {

// A workbook made by the spreadsheet program from a CSV text (UTF-8), as .xls or .xlsx.
// The tests read the copy kept in ZD_WORKBOOKS_DIR (tests/ui/workbooks), named by a hash
// of the text, and so never wait for the program; scripts/make-test-workbooks remakes the
// copies (with ZD_MAKE_WORKBOOKS set, a missing one is made by the program and kept).
inline QString makeWorkbook(const QString &csv, const QString &suffix)
{
    const QByteArray hash =
        QCryptographicHash::hash((suffix + u'\n' + csv).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    const QString kept = QStringLiteral(ZD_WORKBOOKS_DIR "/") + QString::fromLatin1(hash) +
                         u'.' + suffix;
    if (QFileInfo::exists(kept))
        return kept;
    if (!qEnvironmentVariableIsSet("ZD_MAKE_WORKBOOKS"))
        qFatal("test workbook %s is missing: scripts/make-test-workbooks makes it",
               qPrintable(kept));
    static QTemporaryDir dir;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        qFatal("making test workbooks needs LibreOffice (soffice)");
    const QString src = dir.filePath(QString::fromLatin1(hash) + QStringLiteral(".csv"));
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
    if (!p.waitForFinished(600000))
        qFatal("the spreadsheet program did not convert %s", qPrintable(src));
    const QString out = dir.filePath(QString::fromLatin1(hash) + u'.' + suffix);
    QDir().mkpath(QFileInfo(kept).absolutePath());
    if (!QFile::copy(out, kept))
        qFatal("could not keep %s", qPrintable(kept));
    return kept;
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
