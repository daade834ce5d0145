/*
 * Builds the shared picture list once per TImageList. For each kPictures row, in TImageIndex
 * order, it loads the theme's PNG if the file is there; otherwise it paints a 16-pixel picture.
 * m_icons and m_fromTheme are filled side by side, so one index names the same picture in both and
 * Count() equals imgCount. Rows without a file get the drawn tick. The other rows fall back to a
 * rounded square in their colour, with their glyph in white.
 */
#include "ui/ImageList.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// One row of the picture table; its position in kPictures is its TImageIndex.
struct Picture
{
    const char *file; // below the theme folder; nullptr: always drawn
    QRgb colour;      // of the drawn stand-in
    char16_t glyph;   // of the drawn stand-in
};

// In TImageIndex order.
const Picture kPictures[imgCount] = {
    {"actions/document-new", 0xff3465a4, u'新'},
    {"actions/document-open", 0xffc4a000, u'开'},
    {"actions/document-save", 0xff3465a4, u'存'},
    {"actions/edit-delete", 0xffcc0000, u'删'},
    {"actions/document-properties", 0xff75507b, u'改'},
    {"apps/system-file-manager", 0xff4e9a06, u'全'},
    {"actions/document-print", 0xff555753, u'印'},
    {"actions/document-print-preview", 0xff555753, u'览'},
    {"actions/edit-find", 0xff3465a4, u'查'},
    {"actions/view-refresh", 0xff4e9a06, u'新'},
    {"actions/go-first", 0xff3465a4, u'首'},
    {"actions/go-previous", 0xff3465a4, u'前'},
    {"actions/go-next", 0xff3465a4, u'后'},
    {"actions/go-last", 0xff3465a4, u'末'},
    {"actions/edit-copy", 0xff555753, u'复'},
    {"actions/edit-paste", 0xff555753, u'贴'},
    {"actions/system-log-out", 0xffcc0000, u'退'},
    {"apps/help-browser", 0xff3465a4, u'助'},
    {"apps/internet-web-browser", 0xff4e9a06, u'区'},
    {"mimetypes/x-office-spreadsheet", 0xff4e9a06, u'表'},
    {"mimetypes/text-html", 0xffce5c00, u'网'},
    {nullptr, 0xff4e9a06, u'审'},
    {"mimetypes/package-x-generic", 0xffc17d11, u'类'},
    {"places/folder", 0xffc4a000, u'夹'},
    {"status/folder-open", 0xffc4a000, u'开'},
    {"apps/system-users", 0xff75507b, u'员'},
    {"categories/preferences-system", 0xff555753, u'设'},
    {"apps/accessories-calculator", 0xff555753, u'算'},
    {"apps/accessories-text-editor", 0xff555753, u'记'},
    {"apps/office-calendar", 0xffcc0000, u'历'},
    {"actions/system-lock-screen", 0xffc4a000, u'权'},
    {"devices/drive-harddisk", 0xff555753, u'备'},
    {"actions/list-add", 0xff4e9a06, u'加'},
    {"actions/list-remove", 0xffcc0000, u'减'},
};

QPixmap drawCheck()
{
    QPixmap pm(16, 16);
    // A QPixmap made with a size has undefined contents, so it is cleared to transparent before
    // painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    // The tick runs down from (2.5, 8.5) to (6.5, 12.5), then up to (13.5, 3.5); round caps and
    // joins soften its ends and corner.
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    p.setPen(QPen(QColor(0xff4e9a06), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return pm;
}

QPixmap drawGlyph(QRgb colour, char16_t glyph)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(colour));
    // The square is inset by half a pixel and is 15 wide, so with antialiasing its edge stays
    // inside the 16-pixel picture; corners have radius 3.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f;
    // A pixel size, not a point size, keeps the glyph at 12 pixels in the 16-pixel square whatever
    // the screen's resolution.
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(glyph)));
    return pm;
}

} // namespace

QString TImageList::ThemeFolder()
{
    // A fixed absolute folder: where it is absent, every load below fails and every picture is
    // drawn.
    return QStringLiteral("/usr/share/icons/Tango/16x16/");
}

TImageList::TImageList()
{
    for (const Picture &pic : kPictures) {
        QString path;
        if (pic.file)
            path = ThemeFolder() + QLatin1String(pic.file) + QStringLiteral(".png");
        QPixmap pm;
        if (!path.isEmpty() && QFile::exists(path))
            pm.load(path);
        // Whether the picture is themed depends on the load giving a picture. A file that exists
        // but does not load also falls back to drawing.
        const bool themed = !pm.isNull();
        // Rows with a null file, such as imgCheck, skip loading altogether, so their FromTheme is
        // always false.
        if (!themed)
            pm = pic.file ? drawGlyph(pic.colour, pic.glyph) : drawCheck();
        m_icons << QIcon(pm);
        m_fromTheme << themed;
    }
}
