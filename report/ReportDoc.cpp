/*
 * Stores a report layout as bytes: the kTag bytes, a big-endian 16-bit version, then one CBOR map
 * with a page map and an array of bands, each band holding its objects. SaveReportDoc writes every
 * band and object, leaving out object values equal to their defaults; LoadReportDoc accepts only
 * the tag, a version up to its own, and values of the right CBOR type within fixed ranges, filling
 * missing keys from a fresh TReportDoc. Any rejection inside the reader is thrown as BadDoc and
 * becomes one error text, so the caller's doc is assigned only on full success. Band and object
 * kinds are stored by name through two tables whose order follows the enum values.
 */
#include "report/ReportDoc.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>
#include <QtEndian>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kTag = "ZDREPORT"_ba;
// Written into every stream; the reader refuses any greater number and reads this and lower ones
// by the same rules.
constexpr quint16 kVersion = 1;
constexpr double kMaxLength = 5000; // mm: nothing real is five metres long

struct KindName
{
    TBandKind kind;
    const char16_t *name;
    const char16_t *caption;
};

// Indexed by int(TBandKind) in BandKindName and BandCaption, so the entries follow the enum's
// order; name is what streams store, caption what is shown.
const KindName kBandKinds[] = {
    {TBandKind::ReportTitle, u"ReportTitle", u"报表标题"},
    {TBandKind::PageHeader, u"PageHeader", u"页眉"},
    {TBandKind::ColumnHeader, u"ColumnHeader", u"列标题"},
    {TBandKind::GroupHeader, u"GroupHeader", u"分组页眉"},
    {TBandKind::MasterData, u"MasterData", u"主数据"},
    {TBandKind::DetailData, u"DetailData", u"从数据"},
    {TBandKind::GroupFooter, u"GroupFooter", u"分组页脚"},
    {TBandKind::DataFooter, u"DataFooter", u"数据页脚"},
    {TBandKind::Summary, u"Summary", u"报表合计"},
    {TBandKind::PageFooter, u"PageFooter", u"页脚"},
};

// Indexed by int(TObjectKind) both ways: readObject turns the position of the matching name back
// into the kind.
const char16_t *const kObjectKinds[] = {u"Text", u"Line", u"Rect", u"Picture", u"Barcode"};

// Thrown by the reader on anything it does not accept.
struct BadDoc : std::runtime_error
{
    BadDoc() : std::runtime_error("bad") {}
};

// An absent key gives def; a non-number or a value outside [min, max] throws. The negated test
// also rejects NaN, which fails both comparisons.
double number(const QCborMap &m, QLatin1StringView key, double min, double max, double def)
{
    const QCborValue v = m.value(key);
    if (v.isUndefined())
        return def;
    if (!v.isDouble() && !v.isInteger())
        throw BadDoc();
    const double d = v.toDouble();
    if (!(d >= min && d <= max))
        throw BadDoc();
    return d;
}

// Only an absent key gives def; a CBOR null or a number throws.
QString text(const QCborMap &m, QLatin1StringView key, const QString &def = {})
{
    const QCborValue v = m.value(key);
    if (v.isUndefined())
        return def;
    if (!v.isString())
        throw BadDoc();
    return v.toString();
}

bool flag(const QCborMap &m, QLatin1StringView key, bool def)
{
    const QCborValue v = m.value(key);
    if (v.isUndefined())
        return def;
    if (!v.isBool())
        throw BadDoc();
    return v.toBool();
}

QCborMap map(const QCborValue &v)
{
    if (!v.isMap())
        throw BadDoc();
    return v.toMap();
}

QCborArray array(const QCborValue &v)
{
    // An absent array reads as empty, so a document without bands, or a band without objects, is
    // accepted.
    if (v.isUndefined())
        return {};
    if (!v.isArray())
        throw BadDoc();
    return v.toArray();
}

TReportObject readObject(const QCborMap &m)
{
    TReportObject o;
    const QString kind = text(m, "kind"_L1);
    int k = 0;
    for (; k < int(std::size(kObjectKinds)); ++k)
        if (kind == QStringView(kObjectKinds[k]))
            break;
    // An unknown kind throws; a missing kind reads as the empty string, which matches no entry.
    if (k == int(std::size(kObjectKinds)))
        throw BadDoc();
    o.kind = TObjectKind(k);
    o.name = text(m, "name"_L1);
    // Position may be negative within ±kMaxLength; width and height must lie between 0 and
    // kMaxLength.
    o.rect = QRectF(number(m, "x"_L1, -kMaxLength, kMaxLength, 0),
                    number(m, "y"_L1, -kMaxLength, kMaxLength, 0),
                    number(m, "w"_L1, 0, kMaxLength, 0), number(m, "h"_L1, 0, kMaxLength, 0));
    o.text = text(m, "text"_L1);
    // Family, size, lineWidth and barcode type default to a fresh TReportObject's values, the same
    // values writeObject leaves out.
    o.font.family = text(m, "font"_L1, o.font.family);
    o.font.size = number(m, "size"_L1, 1, 200, o.font.size);
    o.font.bold = flag(m, "bold"_L1, false);
    o.font.italic = flag(m, "italic"_L1, false);
    // Any number from 0 to 2 is accepted and truncated, e.g. 1.7 becomes alignment 1.
    o.align = THAlign(int(number(m, "align"_L1, 0, 2, 0)));
    o.frame = flag(m, "frame"_L1, false);
    o.stretch = flag(m, "stretch"_L1, false);
    // Wrapping defaults to true, which is why the writer stores only false.
    o.wordWrap = flag(m, "wrap"_L1, true);
    o.breakWords = flag(m, "breakWords"_L1, false);
    o.format = text(m, "format"_L1);
    o.lineWidth = number(m, "lineWidth"_L1, 0, 20, o.lineWidth);
    const QCborValue pic = m.value("picture"_L1);
    if (!pic.isUndefined()) {
        if (!pic.isByteArray())
            throw BadDoc();
        o.picture = pic.toByteArray();
    }
    o.barcodeType = text(m, "barcode"_L1, o.barcodeType);
    return o;
}

QCborMap writeObject(const TReportObject &o)
{
    const TReportObject def;
    QCborMap m;
    // Kind, name and the four rectangle values are written for every object.
    m.insert("kind"_L1, QString::fromUtf16(kObjectKinds[int(o.kind)]));
    m.insert("name"_L1, o.name);
    m.insert("x"_L1, o.rect.x());
    m.insert("y"_L1, o.rect.y());
    m.insert("w"_L1, o.rect.width());
    m.insert("h"_L1, o.rect.height());
    // Values equal to the defaults are left out, so the stream stays small.
    if (!o.text.isEmpty())
        m.insert("text"_L1, o.text);
    if (o.font.family != def.font.family)
        m.insert("font"_L1, o.font.family);
    if (o.font.size != def.font.size)
        m.insert("size"_L1, o.font.size);
    if (o.font.bold)
        m.insert("bold"_L1, true);
    if (o.font.italic)
        m.insert("italic"_L1, true);
    if (o.align != THAlign::Left)
        m.insert("align"_L1, int(o.align));
    if (o.frame)
        m.insert("frame"_L1, true);
    if (o.stretch)
        m.insert("stretch"_L1, true);
    if (!o.wordWrap)
        m.insert("wrap"_L1, false);
    if (o.breakWords)
        m.insert("breakWords"_L1, true);
    if (!o.format.isEmpty())
        m.insert("format"_L1, o.format);
    if (o.lineWidth != def.lineWidth)
        m.insert("lineWidth"_L1, o.lineWidth);
    if (!o.picture.isEmpty())
        m.insert("picture"_L1, o.picture);
    // barcode is written for every barcode object even at its default value, and never for other
    // kinds.
    if (o.kind == TObjectKind::Barcode)
        m.insert("barcode"_L1, o.barcodeType);
    return m;
}

// "Text1", "Text2", ...: the first that no one uses.
QString firstFreeName(const QString &prefix, const QStringList &used)
{
    // Returns the first unused number, e.g. with Text1 and Text3 taken it gives Text2; the
    // comparison is case-sensitive.
    for (int n = 1;; ++n)
        if (!used.contains(prefix + QString::number(n)))
            return prefix + QString::number(n);
}

} // namespace

const TReportBand *TReportDoc::Band(TBandKind kind, int rank) const
{
    // rank counts bands of that kind from 0 in document order; rank 1 is the second such band, and
    // nullptr means fewer exist.
    for (const TReportBand &b : bands)
        if (b.kind == kind && rank-- == 0)
            return &b;
    return nullptr;
}

QString TReportDoc::NewBandName(TBandKind kind) const
{
    QStringList used;
    for (const TReportBand &b : bands)
        used << b.name;
    return firstFreeName(BandKindName(kind), used);
}

QString TReportDoc::NewObjectName(TObjectKind kind) const
{
    QStringList used;
    for (const TReportBand &b : bands)
        for (const TReportObject &o : b.objects)
            used << o.name;
    return firstFreeName(ObjectKindName(kind), used);
}

QString BandKindName(TBandKind kind)
{
    return QString::fromUtf16(kBandKinds[int(kind)].name);
}

QString BandCaption(TBandKind kind)
{
    return QString::fromUtf16(kBandKinds[int(kind)].caption);
}

QString ObjectKindName(TObjectKind kind)
{
    return QString::fromUtf16(kObjectKinds[int(kind)]);
}

QList<TBandKind> AllBandKinds()
{
    QList<TBandKind> kinds;
    for (const KindName &k : kBandKinds)
        kinds << k.kind;
    return kinds;
}

QByteArray SaveReportDoc(const TReportDoc &doc)
{
    QCborMap page;
    page.insert("width"_L1, doc.pageWidth);
    page.insert("height"_L1, doc.pageHeight);
    page.insert("left"_L1, doc.marginLeft);
    page.insert("top"_L1, doc.marginTop);
    page.insert("right"_L1, doc.marginRight);
    page.insert("bottom"_L1, doc.marginBottom);
    QCborArray bands;
    for (const TReportBand &b : doc.bands) {
        QCborMap m;
        m.insert("kind"_L1, BandKindName(b.kind));
        m.insert("name"_L1, b.name);
        m.insert("height"_L1, b.height);
        if (!b.dataSet.isEmpty())
            m.insert("dataSet"_L1, b.dataSet);
        if (!b.condition.isEmpty())
            m.insert("condition"_L1, b.condition);
        QCborArray objects;
        for (const TReportObject &o : b.objects)
            objects.append(writeObject(o));
        m.insert("objects"_L1, objects);
        bands.append(m);
    }
    QCborMap root;
    root.insert("page"_L1, page);
    root.insert("bands"_L1, bands);

    // Tag, then the version as two big-endian bytes, then the CBOR root: the order LoadReportDoc
    // reads them in.
    QByteArray out = kTag;
    const quint16 version = qToBigEndian(kVersion);
    out.append(reinterpret_cast<const char *>(&version), 2);
    out.append(root.toCborValue().toCbor());
    return out;
}

bool LoadReportDoc(const QByteArray &stream, TReportDoc &doc, QString *error)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // Needs the tag and two more bytes for the version before reading it; anything else gets the
    // "not ours" message.
    if (!stream.startsWith(kTag) || stream.size() < kTag.size() + 2)
        return fail(u"这不是本程序的报表样式,不能打开."_s);
    const quint16 version = qFromBigEndian<quint16>(stream.constData() + kTag.size());
    if (version > kVersion)
        return fail(u"这个报表样式来自更新版本的程序,不能打开."_s);

    QCborParserError parseError;
    const QCborValue root = QCborValue::fromCbor(stream.mid(kTag.size() + 2), &parseError);
    try {
        if (parseError.error != QCborError::NoError)
            throw BadDoc();
        const QCborMap r = map(root);
        TReportDoc d;
        const QCborMap page = map(r.value("page"_L1));
        d.pageWidth = number(page, "width"_L1, 10, kMaxLength, d.pageWidth);
        d.pageHeight = number(page, "height"_L1, 10, kMaxLength, d.pageHeight);
        d.marginLeft = number(page, "left"_L1, 0, 500, d.marginLeft);
        d.marginTop = number(page, "top"_L1, 0, 500, d.marginTop);
        d.marginRight = number(page, "right"_L1, 0, 500, d.marginRight);
        d.marginBottom = number(page, "bottom"_L1, 0, 500, d.marginBottom);
        // Margins must leave room, e.g. width 210 with left and right 105 each is refused because
        // 210 >= 210.
        if (d.marginLeft + d.marginRight >= d.pageWidth ||
            d.marginTop + d.marginBottom >= d.pageHeight)
            throw BadDoc();
        for (const QCborValue &bv : array(r.value("bands"_L1))) {
            const QCborMap m = map(bv);
            TReportBand b;
            const QString kind = text(m, "kind"_L1);
            bool known = false;
            // The loop does not stop on a match; the names are distinct, so at most one entry sets
            // the kind.
            for (const KindName &k : kBandKinds)
                if (kind == QStringView(k.name)) {
                    b.kind = k.kind;
                    known = true;
                }
            if (!known)
                throw BadDoc();
            b.name = text(m, "name"_L1);
            b.height = number(m, "height"_L1, 0, kMaxLength, b.height);
            b.dataSet = text(m, "dataSet"_L1);
            b.condition = text(m, "condition"_L1);
            for (const QCborValue &ov : array(m.value("objects"_L1)))
                b.objects << readObject(map(ov));
            d.bands << b;
        }
        // doc is assigned only here, after every band has been read, so a failure leaves the
        // caller's doc as it was.
        doc = d;
        return true;
    } catch (const BadDoc &) {
        return fail(u"报表样式已损坏,不能打开."_s);
    }
}
