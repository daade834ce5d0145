/*
 * Renders laid-out report pages as plain text and checks that text against stored expectation
 * files. dump writes a size line for each page, then one line per primitive: its kind letter, its
 * rectangle to one decimal, the text of texts and barcodes, and a frame mark. compareGolden
 * compares this text with the file that golden reads, or rewrites that file instead.
 */
#pragma once

// Laid-out pages as text, compared with the files under tests/report/golden.

#include "report/ReportEngine.h"

#include <QFile>
#include <QStringList>
#include <QTest>

namespace zdtest {

inline QString dump(const TReportPages &pages)
{
    QStringList out;
    auto n = [](double v) { return QString::number(v, 'f', 1); };
    for (int i = 0; i < pages.size(); ++i) {
        out << QStringLiteral("page %1 %2x%3")
                   .arg(i + 1)
                   .arg(n(pages[i].size.width()), n(pages[i].size.height()));
        for (const TPagePrim &p : pages[i].prims) {
            // The primitive's kind value indexes this string, so the letters must follow the order
            // of TPagePrim's kinds.
            static const char *kinds = "TLRPB";
            QString line =
                QStringLiteral("%1 %2,%3,%4,%5")
                    .arg(QChar::fromLatin1(kinds[p.kind]))
                    .arg(n(p.rect.x()), n(p.rect.y()), n(p.rect.width()), n(p.rect.height()));
            if (p.kind == TPagePrim::Text || p.kind == TPagePrim::Barcode)
                line += QStringLiteral(" |") + p.text + QStringLiteral("|");
            if (p.frame)
                line += QStringLiteral(" frame");
            out << line;
        }
    }
    return out.join(u'\n') + u'\n';
}

inline QString golden(const QString &name)
{
    QFile f(QStringLiteral(ZD_GOLDEN_DIR) + QStringLiteral("/") + name);
    // A missing or unreadable file yields an empty string, which never equals a dump, since every
    // dump ends in a newline.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// With ZD_UPDATE_GOLDEN set the expectation is written instead of compared.
inline void compareGolden(const QString &actual, const QString &name)
{
    if (qEnvironmentVariableIsSet("ZD_UPDATE_GOLDEN")) {
        QFile f(QStringLiteral(ZD_GOLDEN_DIR) + QStringLiteral("/") + name);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual.toUtf8());
        // Returning skips the comparison, so an update run passes once the file opens.
        return;
    }
    QCOMPARE(actual, golden(name));
}

} // namespace zdtest
