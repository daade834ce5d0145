/*
 * Draws report pages onto any QPainter and uses that drawing to render pages as images and write
 * PDF or JPEG files. Each page is a list of primitives placed in millimetres. PaintReportPage
 * turns millimetres into device pixels through Scale and sends each primitive to its text, line,
 * rectangle, picture or barcode drawing. Texts are measured on a shared 720 dpi image, and
 * paintText lays them out at that same resolution before scaling them into their box, so the lines
 * measured and the lines painted agree. The file writers check ReportFileWritable before writing a
 * file, then paint the pages in order.
 */
#include "report/ReportPainter.h"

#include "core/LiveDatabase.h"
#include "report/ReportText.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <zint.h>

using namespace Qt::StringLiterals;

namespace {

constexpr double kMmPerInch = 25.4;

// Maps millimetres to device coordinates: x and y are pixels per millimetre and origin is added
// after scaling. At 300 dpi, x is 300 / 25.4 ≈ 11.81, so a point 10 mm in lands about 118 pixels
// from origin.
struct Scale
{
    double x, y;
    QPointF origin;
    QPointF pt(const QPointF &mm) const { return origin + QPointF(mm.x() * x, mm.y() * y); }
    QRectF rect(const QRectF &mm) const { return QRectF(pt(mm.topLeft()), pt(mm.bottomRight())); }
};

// The match ignores case; any other name, the empty one included, is drawn as Code 128.
int zintSymbology(const QString &type)
{
    if (type.compare("QR"_L1, Qt::CaseInsensitive) == 0)
        return BARCODE_QRCODE;
    if (type.compare("EAN13"_L1, Qt::CaseInsensitive) == 0)
        return BARCODE_EANX;
    return BARCODE_CODE128;
}

void paintBarcode(QPainter &painter, const TPagePrim &p, const QRectF &box)
{
    if (p.text.isEmpty())
        return;
    zint_symbol *symbol = ZBarcode_Create();
    if (!symbol)
        return;
    symbol->symbology = zintSymbology(p.barcodeType);
    // No human-readable text is drawn, so the bars alone are scaled into the box.
    symbol->show_hrt = 0;
    const QByteArray data = p.text.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0);
    // Data the symbology cannot hold draws nothing rather than a wrong code.
    if (rc < ZINT_ERROR && symbol->vector && symbol->vector->width > 0 &&
        symbol->vector->height > 0) {
        // The two factors differ, so the symbol is stretched to fill the whole box and its
        // proportions are not kept.
        const double sx = box.width() / symbol->vector->width;
        const double sy = box.height() / symbol->vector->height;
        for (zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
            painter.fillRect(QRectF(box.left() + r->x * sx, box.top() + r->y * sy, r->width * sx,
                                    r->height * sy),
                             Qt::black);
    }
    // Reached whether or not the encoding succeeded, so the symbol is freed on both paths.
    ZBarcode_Delete(symbol);
}

// Returns false so that a caller can write "return fail(...)"; a null error pointer only drops the
// message.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

QFont ReportQFont(const TReportFont &font)
{
    QFont f(font.family);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

// Text is always centred vertically; any align other than Center or Right falls back to left.
int TextFlags(const TPagePrim &prim)
{
    int flags = Qt::AlignVCenter;
    flags |= prim.align == THAlign::Center  ? Qt::AlignHCenter
             : prim.align == THAlign::Right ? Qt::AlignRight
                                            : Qt::AlignLeft;
    if (prim.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// Keeps only the alignment bits of TextFlags. The wrap mode replaces TextWordWrap and also breaks
// a word that is longer than the line.
QTextOption BreakingOption(const TPagePrim &prim)
{
    QTextOption option(
        Qt::Alignment(TextFlags(prim) & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

namespace {

// Texts are measured on an image of this resolution: fine enough that a small font's
// size is not rounded to whole pixels.
constexpr double kMeasureDpi = 720;
// 25.4 / 720 ≈ 0.0353 mm per measuring pixel.
constexpr double kMmPerPixel = kMmPerInch / kMeasureDpi;

const QImage &measuringDevice()
{
    // Built once on first use; 720 / 0.0254 gives about 28346 dots per metre.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        img.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return img;
    }();
    return device;
}

} // namespace

double TextWidth(const QString &text, const TReportFont &font)
{
    const QFontMetricsF fm(ReportQFont(font), &measuringDevice());
    // The huge rectangle and zero flags keep the text on one line. Its pixel width is converted to
    // millimetres and widened by kTextSlack.
    return fm.boundingRect(QRectF(0, 0, 1e7, 1e7), 0, text).width() * kMmPerPixel * kTextSlack;
}

QSizeF TextSize(const QString &text, const TReportFont &font, double widthMm, bool wordWrap,
                bool breakWords)
{
    // A width of 0 would lay the text out on one line.
    const double room = qMax(0.01, (widthMm - 2 * kTextPaddingMm) / kTextSlack / kMmPerPixel);
    QRectF r;
    if (wordWrap && breakWords) {
        // The painter's own layout, as PaintReportPage draws it.
        QImage device = measuringDevice();
        // QPainter needs a writable device, so it draws on a copy of the shared measuring image.
        QPainter painter(&device);
        painter.setFont(ReportQFont(font));
        r = painter.boundingRect(QRectF(0, 0, room, 1e7), text, BreakingOption(TPagePrim()));
    } else {
        const QFontMetricsF fm(ReportQFont(font), &measuringDevice());
        r = fm.boundingRect(QRectF(0, 0, room, 1e7), wordWrap ? int(Qt::TextWordWrap) : 0, text);
    }
    // Two points above and below the lines.
    return {r.width() * kMmPerPixel * kTextSlack, r.height() * kMmPerPixel + 2 * kMmPerInch / 72};
}

double TextHeight(const QString &text, const TReportFont &font, double widthMm, bool wordWrap,
                  bool breakWords)
{
    return TextSize(text, font, widthMm, wordWrap, breakWords).height();
}

// The result includes kTextSlack but not the padding.
double UnbreakableWidth(const QString &text, const TReportFont &font)
{
    // Laid out in no room at all, every piece that can go to a line of its own does.
    return TextSize(text, font, 2 * kTextPaddingMm, true).width();
}

namespace {

// The text laid out at the resolution it was measured at, then scaled to the device: it
// takes the lines and the height its box was made for at every zoom, where a screen's
// font of whole pixels would make its lines taller than the box.
void paintText(QPainter &painter, const TPagePrim &p, const QRectF &box)
{
    // The box size in measuring pixels: a 30 mm box is about 850 pixels wide. An empty size
    // returns here, before the scale below could divide by zero.
    const QSizeF measured = p.rect.size() / kMmPerPixel;
    if (measured.isEmpty() || box.isEmpty())
        return;
    // The transform and font changed here are not restored, so the caller has to wrap this call in
    // save and restore.
    painter.translate(box.topLeft());
    painter.scale(box.width() / measured.width(), box.height() / measured.height());
    QFont font = ReportQFont(p.font);
    // Offsets the device's dpi so that glyphs keep their measuring size under the scale. For
    // example, 9 pt on a 96 dpi device becomes 67.5 pt, which is 90 measuring pixels, the same as
    // 9 pt at 720 dpi.
    font.setPointSizeF(p.font.size * kMeasureDpi / painter.device()->logicalDpiY());
    painter.setFont(font);
    // A little padding, so that framed texts do not touch their frames.
    const double pad = kTextPaddingMm / kMmPerPixel;
    const QRectF room = QRectF(QPointF(0, 0), measured).adjusted(pad, 0, -pad, 0);
    // Words break mid-word only when both flags are set, which matches TextSize's measuring.
    if (p.wordWrap && p.breakWords)
        painter.drawText(room, p.text, BreakingOption(p));
    else
        painter.drawText(room, TextFlags(p), p.text);
}

} // namespace

void PaintReportPage(QPainter &painter, const TReportPage &page, double dpiX, double dpiY,
                     QPointF origin)
{
    const Scale s{dpiX / kMmPerInch, dpiY / kMmPerInch, origin};
    painter.save();
    // Lines and barcode bars are drawn with hard edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TPagePrim &p : page.prims) {
        const QRectF box = s.rect(p.rect);
        QPen pen(Qt::black);
        // lineWidth is in millimetres, and the pen is never thinner than one device pixel.
        pen.setWidthF(qMax(1.0, p.lineWidth * s.x));
        switch (p.kind) {
        case TPagePrim::Text: {
            painter.setPen(Qt::black);
            // A text too long for its box is cut at the box, not drawn over its neighbours.
            painter.save();
            // Intersecting keeps any clip the caller set, such as a preview viewport.
            painter.setClipRect(box, Qt::IntersectClip);
            paintText(painter, p, box);
            painter.restore();
            // The frame is drawn after restore, so it is neither clipped nor scaled by the text's
            // transform.
            if (p.frame) {
                painter.setPen(pen);
                painter.drawRect(box);
            }
            break;
        }
        case TPagePrim::Line:
            painter.setPen(pen);
            painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        case TPagePrim::Rect:
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            break;
        case TPagePrim::Picture: {
            QImage img;
            // Bytes that do not decode draw nothing. A picture that does decode is stretched to
            // its box.
            if (img.loadFromData(p.picture))
                painter.drawImage(box, img);
            break;
        }
        case TPagePrim::Barcode:
            paintBarcode(painter, p, box);
            break;
        }
    }
    painter.restore();
}

namespace {

QImage renderPage(const TReportPage &page, double dpi, QSize size)
{
    // An RGB32 image has no transparency, so the white fill gives every render its background.
    QImage img(size, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter painter(&img);
    PaintReportPage(painter, page, dpi, dpi);
    return img;
}

} // namespace

QImage RenderReportPage(const TReportPage &page, double dpi)
{
    // Rounded up so the page's far edge is not cut off: 210 mm at 150 dpi is 1240.16 pixels,
    // giving 1241.
    return renderPage(page, dpi,
                      QSize(qCeil(page.size.width() * dpi / kMmPerInch),
                            qCeil(page.size.height() * dpi / kMmPerInch)));
}

QImage RenderReportPrim(const TPagePrim &prim, double dpi)
{
    // The primitive becomes a one-object page of its own size, moved to the page's top-left
    // corner.
    TReportPage page{prim.rect.size(), {prim}};
    page.prims.first().rect.moveTopLeft({0, 0});
    // The size is rounded, with at least 1 pixel per side, so a zero-size box still gives a 1×1
    // image.
    return renderPage(page, dpi,
                      QSize(qMax(1, qRound(prim.rect.width() * dpi / kMmPerInch)),
                            qMax(1, qRound(prim.rect.height() * dpi / kMmPerInch))));
}

bool ReportFileWritable(const QString &path, QString *error)
{
    const QString refusal = LiveDatabaseRefusal(path);
    // An empty refusal means the path may be written; otherwise fail stores the refusal and
    // returns false.
    return refusal.isEmpty() || fail(error, refusal);
}

bool ExportReportPdf(const TReportPages &pages, const QString &path, QString *error)
{
    if (!ReportFileWritable(path, error))
        return false;
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setCreator(u"zdstore"_s);
    // Zero margins make page millimetre 0 the paper's own edge, matching the primitives'
    // coordinates.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // An empty page list still opens the writer, using A4 size.
    const QSizeF first = pages.isEmpty() ? QSizeF(210, 297) : pages.first().size;
    writer.setPageSize(QPageSize(first, QPageSize::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        return fail(error, u"不能写入文件: %1"_s.arg(path));
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // Each later page's size is set before newPage so that page takes it; the first page
            // takes the size set before begin.
            writer.setPageSize(QPageSize(pages[i].size, QPageSize::Millimeter));
            writer.newPage();
        }
        PaintReportPage(painter, pages[i], writer.resolution(), writer.resolution());
    }
    painter.end();
    return true;
}

QString JpegPagePath(const QString &path, int page)
{
    // Page 0 keeps the path as it is. Page 1 of "out.jpeg" becomes "out_2.jpeg", and a path
    // without a suffix gets ".jpg".
    if (page == 0)
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? u"jpg"_s : info.suffix();
    return info.dir().filePath(
        u"%1_%2.%3"_s.arg(info.completeBaseName()).arg(page + 1).arg(suffix));
}

bool ExportReportJpeg(const TReportPages &pages, const QString &path, QString *error, double dpi)
{
    // Each file is checked just before it is rendered, and the loop stops at the first failure,
    // leaving earlier pages already written.
    for (int i = 0; i < pages.size(); ++i) {
        const QString file = JpegPagePath(path, i);
        if (!ReportFileWritable(file, error))
            return false;
        if (!RenderReportPage(pages[i], dpi).save(file, "JPEG", 90))
            return fail(error, u"不能写入文件: %1"_s.arg(file));
    }
    return true;
}
