#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

// A report template: page settings, bands and the objects on them. Pure data; the
// texts hold expressions in brackets ("[d0.Code]", "[u_Company]", "[Page]") that the
// layout evaluates. Lengths are millimetres.

struct TReportFont
{
    QString family = QStringLiteral("WenQuanYi Micro Hei");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool operator==(const TReportFont &) const = default;
};

enum class TObjectKind { Text, Line, Rect, Picture, Barcode };

// Horizontal alignment of a text object.
enum class THAlign { Left, Center, Right };

struct TReportObject
{
    TObjectKind kind = TObjectKind::Text;
    QString name;
    QRectF rect;  // within the band
    QString text; // text with expressions; the data of a barcode
    TReportFont font;
    THAlign align = THAlign::Left;
    bool frame = false;   // a border around a text
    bool stretch = false; // a text that grows to hold its lines
    bool wordWrap = true;
    // A wrapped word too long for the box breaks where the box ends instead of shrinking
    // the font.
    bool breakWords = false;
    QString format;         // numbers: "0.00" style count of decimals; empty keeps the text
    double lineWidth = 0.2; // lines, rectangles and frames
    QByteArray picture;     // PNG or JPEG bytes
    QString barcodeType = QStringLiteral("Code128"); // Code128, QR, EAN13
    bool operator==(const TReportObject &) const = default;
};

enum class TBandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    MasterData,
    DetailData,
    GroupFooter,
    DataFooter,
    Summary,
    PageFooter
};

struct TReportBand
{
    TBandKind kind = TBandKind::MasterData;
    QString name;
    double height = 6;
    QString dataSet;   // data bands: the data set's name; data footers: the band's data set
    QString condition; // group headers: the expression whose change starts a group
    QList<TReportObject> objects;
    bool operator==(const TReportBand &) const = default;
};

struct TReportDoc
{
    double pageWidth = 210;
    double pageHeight = 297;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QList<TReportBand> bands;
    bool operator==(const TReportDoc &) const = default;

    bool IsEmpty() const { return bands.isEmpty(); }
    // The first band of a kind, or the one of that rank (nullptr when none).
    const TReportBand *Band(TBandKind kind, int rank = 0) const;
    // The band's name, made unique ("MasterData1", ...).
    QString NewBandName(TBandKind kind) const;
    QString NewObjectName(TObjectKind kind) const;
};

QString BandKindName(TBandKind kind);
QString BandCaption(TBandKind kind);
QString ObjectKindName(TObjectKind kind);
QList<TBandKind> AllBandKinds();

// The stream of a template: a tag, a format version and the document as CBOR. Loading
// checks every part; a stream that fails gives false and a message for the user.
QByteArray SaveReportDoc(const TReportDoc &doc);
bool LoadReportDoc(const QByteArray &stream, TReportDoc &doc, QString *error);
