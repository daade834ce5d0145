/*
 * Writes laid-out report pages to RTF and XLSX files. ExportReportRtf builds the whole RTF in
 * memory: a font table of the text families, the first page's size as paper with zero margins,
 * then for each page every text as an absolutely placed paragraph frame, each line or rectangle as
 * a drawing object and each picture or barcode as an embedded PNG. Every position is converted
 * from millimetres to twips. ExportReportXlsx keeps only texts, gathering their left edges into
 * columns and their tops into rows, and writes them as strings through libxlsxwriter.
 */
#include "report/ReportPainter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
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
    // 1440 twips to the inch and 25.4 mm to the inch: 10 mm gives 567.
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
            // A carriage return adds nothing, since the newline alone breaks the line; other ASCII
            // passes as it is.
            out += char(u);
        } else {
            // Signed 16-bit code, then "?" for readers without Unicode.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

// Barcodes are drawn at this resolution: their bars stay sharp when the reader scales them.
constexpr double kRtfBarcodeDpi = 300;

bool hasInk(const QImage &img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) != 0xffffff)
                return true;
    return false;
}

// The PNG a picture or barcode object is embedded as, with its size in pixels; empty when
// there is nothing to show. A picture keeps its own pixels and is scaled to its box by
// the reader, as the painter scales it.
QByteArray rtfPng(const TPagePrim &p, QSize *size)
{
    QImage img;
    QByteArray png;
    if (p.kind == TPagePrim::Picture) {
        if (!img.loadFromData(p.picture))
            return {};
        // Data that begins with the PNG signature is embedded unchanged; JPEG or any other
        // decodable data is re-encoded as PNG below.
        if (p.picture.startsWith("\x89PNG"))
            png = p.picture;
    } else {
        img = RenderReportPrim(p, kRtfBarcodeDpi);
        // Data its symbology cannot hold draws nothing, so nothing is embedded either.
        if (p.text.isEmpty() || !hasInk(img))
            return {};
    }
    if (png.isEmpty()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
    }
    *size = img.size();
    return png;
}

// A picture in a frame at its place on the page.
QByteArray rtfPicture(const TPagePrim &p)
{
    QSize px;
    // An object with an empty box is not embedded.
    const QByteArray png = p.rect.isEmpty() ? QByteArray() : rtfPng(p, &px);
    if (png.isEmpty())
        return {};
    const QByteArray w = QByteArray::number(twips(p.rect.width()));
    const QByteArray h = QByteArray::number(twips(p.rect.height()));
    // picwgoal and pichgoal set the shown size to the box in twips, so the reader scales the
    // pixels to fit.
    QByteArray out = "{\\pard\\pvpg\\phpg\\posx" + QByteArray::number(twips(p.rect.x())) +
                     "\\posy" + QByteArray::number(twips(p.rect.y())) + "\\absw" + w +
                     "\\absh-" + h + "{\\pict\\pngblip\\picw" + QByteArray::number(px.width()) +
                     "\\pich" + QByteArray::number(px.height()) + "\\picwgoal" + w +
                     "\\pichgoal" + h + '\n';
    const QByteArray hex = png.toHex();
    // Short lines: some readers choke on very long ones.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
    out += "}\\par}\n";
    return out;
}

} // namespace

bool ExportReportRtf(const TReportPages &pages, const QString &path, QString *error)
{
    if (!ReportFileWritable(path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, u"不能写入文件: %1"_s.arg(path));
    QStringList fonts;
    // Fonts are numbered in order of first use among texts, and the \f index below looks the
    // family up in the same list.
    for (const TReportPage &page : pages)
        for (const TPagePrim &p : page.prims)
            if (p.kind == TPagePrim::Text && !fonts.contains(p.font.family))
                fonts << p.font.family;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\uc1\\deff0{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134 " + rtfText(fonts[i]) + ";}";
    out += "}\n";
    // Every page takes the first page's size; with no pages the paper is A4.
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
            if (p.kind == TPagePrim::Picture || p.kind == TPagePrim::Barcode) {
                out += rtfPicture(p);
                continue;
            }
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
    // A write shorter than the buffer is reported as a failure.
    if (file.write(out) != out.size())
        return fail(error, u"不能写入文件: %1"_s.arg(path));
    return true;
}

bool ExportReportXlsx(const TReportPages &pages, const QString &path, QString *error)
{
    if (!ReportFileWritable(path, error))
        return false;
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
    // Stable, so texts with the same top keep the order the layout placed them in.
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
        // A text starts a new row on a new page or when its top lies more than 1 mm below the
        // current row's first top; pages follow one another with no empty row between them.
        if (c.page != page || c.y - rowY > 1.0) {
            ++row;
            page = c.page;
            rowY = c.y;
        }
        worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(columnOf(c.x)),
                               c.text.toUtf8().constData(), nullptr);
    }
    // The file is written on close, so a failure to save shows up here.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        return fail(error, u"不能写入文件: %1"_s.arg(path));
    return true;
}
