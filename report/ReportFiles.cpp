#include "report/ReportPainter.h"

#include <QFile>
#include <QMap>
#include <QSet>

#include <xlsxwriter.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

int twips(double mm)
{
    return qRound(mm * 1440 / 25.4);
}

QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\r') {
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // Signed 16-bit code, then "?" for readers without Unicode.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

} // namespace

bool ExportReportRtf(const TReportPages &pages, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, u"不能写入文件: %1"_s.arg(path));
    QStringList fonts;
    for (const TReportPage &page : pages)
        for (const TPagePrim &p : page.prims)
            if (p.kind == TPagePrim::Text && !fonts.contains(p.font.family))
                fonts << p.font.family;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\uc1\\deff0{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134 " + rtfText(fonts[i]) + ";}";
    out += "}\n";
    const QSizeF size = pages.isEmpty() ? QSizeF(210, 297) : pages.first().size;
    out += "\\paperw" + QByteArray::number(twips(size.width())) + "\\paperh" +
           QByteArray::number(twips(size.height())) + "\\margl0\\margr0\\margt0\\margb0\n";
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            out += "\\page\n";
        // Each text is a frame at its place on the page.
        for (const TPagePrim &p : pages[i].prims) {
            // Lines and rectangles as drawing objects placed on the page.
            if (p.kind == TPagePrim::Line || p.kind == TPagePrim::Rect) {
                const QByteArray w = QByteArray::number(twips(p.rect.width()));
                const QByteArray h = QByteArray::number(twips(p.rect.height()));
                out += "{\\*\\do\\dobxpage\\dobypage\\dodhgt8192";
                out += p.kind == TPagePrim::Line
                           ? "\\dpline\\dpptx0\\dppty0\\dpptx" + w + "\\dppty" + h
                           : QByteArray("\\dprect");
                out += "\\dpx" + QByteArray::number(twips(p.rect.x())) + "\\dpy" +
                       QByteArray::number(twips(p.rect.y())) + "\\dpxsize" + w + "\\dpysize" + h +
                       "\\dplinew" + QByteArray::number(twips(p.lineWidth)) + "\\dplinesolid}\n";
                continue;
            }
            if (p.kind != TPagePrim::Text)
                continue;
            out += "{\\pard\\pvpg\\phpg\\posx" + QByteArray::number(twips(p.rect.x())) + "\\posy" +
                   QByteArray::number(twips(p.rect.y())) + "\\absw" +
                   QByteArray::number(twips(p.rect.width())) + "\\absh-" +
                   QByteArray::number(twips(p.rect.height()));
            if (p.frame)
                out += "\\box\\brdrs\\brdrw10";
            out += p.align == THAlign::Center  ? "\\qc"
                   : p.align == THAlign::Right ? "\\qr"
                                               : "\\ql";
            out += "\\f" + QByteArray::number(fonts.indexOf(p.font.family)) + "\\fs" +
                   QByteArray::number(qRound(p.font.size * 2));
            if (p.font.bold)
                out += "\\b";
            if (p.font.italic)
                out += "\\i";
            out += ' ' + rtfText(p.text) + "\\par}\n";
        }
    }
    out += "}\n";
    if (file.write(out) != out.size())
        return fail(error, u"不能写入文件: %1"_s.arg(path));
    return true;
}

bool ExportReportXlsx(const TReportPages &pages, const QString &path, QString *error)
{
    struct Cell
    {
        int page;
        double y, x;
        QString text;
    };
    QList<Cell> cells;
    QList<double> lefts;
    for (int i = 0; i < pages.size(); ++i)
        for (const TPagePrim &p : pages[i].prims)
            if (p.kind == TPagePrim::Text) {
                cells << Cell{i, p.rect.y(), p.rect.x(), p.text};
                lefts << p.rect.x();
            }
    // Columns: the distinct left edges, those within a millimetre taken as one.
    std::sort(lefts.begin(), lefts.end());
    QList<double> columns;
    for (double x : lefts)
        if (columns.isEmpty() || x - columns.last() > 1.0)
            columns << x;
    auto columnOf = [&columns](double x) {
        int c = 0;
        for (int i = 0; i < columns.size(); ++i)
            if (x >= columns[i] - 1.0)
                c = i;
        return c;
    };
    std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
        return a.page != b.page ? a.page < b.page : a.y < b.y;
    });

    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *workbook = workbook_new(file.constData());
    if (!workbook)
        return fail(error, u"不能写入文件: %1"_s.arg(path));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    int row = -1;
    int page = -1;
    double rowY = 0;
    for (const Cell &c : cells) {
        if (c.page != page || c.y - rowY > 1.0) {
            ++row;
            page = c.page;
            rowY = c.y;
        }
        worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(columnOf(c.x)),
                               c.text.toUtf8().constData(), nullptr);
    }
    if (workbook_close(workbook) != LXW_NO_ERROR)
        return fail(error, u"不能写入文件: %1"_s.arg(path));
    return true;
}
