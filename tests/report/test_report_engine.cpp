/*
 * Tests the report engine all the way from template to laid-out pages to exported files. Fixture
 * loads everyBand, a small page with every band kind, bound to two in-memory tables and two
 * variables, so that its rows break over pages. Those pages, and the text read back from the PDF
 * and XLSX exports, are compared with golden files, while the RTF and JPEG exports are checked by
 * content. The helpers read exported files back: pdfText runs pdftotext, xlsxCells opens the
 * workbook with libzip and resolves its shared strings, and rtfPictures pulls the embedded PNG
 * groups out of RTF. Other tests cover loading and refusing the stream format, variable
 * substitution, barcodes, page breaks, fitting texts into their boxes, and the list templates made
 * at print.
 */
#include "core/DisplaySettings.h"
#include "report/Rep.h"
#include "report/ReportData.h"
#include "report/ReportEngine.h"
#include "report/ReportPainter.h"
#include "report/ReportTemplates.h"
#include "report/ReportText.h"
#include "tests/report/OneCellReport.h"
#include "tests/report/ReportGolden.h"
#include "tests/support/IdLines.h"
#include "tests/support/ScriptedMessages.h"

#include <QBuffer>
#include <QCborMap>
#include <QCborValue>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <zip.h>

using namespace Qt::StringLiterals;
using zdtest::compareGolden;
using zdtest::dump;

namespace {

// Wrapping is off by default, so a text stays on one line unless a test turns wrapping on.
TReportObject text(const QString &t, double x, double y, double w, double h, bool frame = false)
{
    TReportObject o;
    o.text = t;
    o.rect = QRectF(x, y, w, h);
    o.frame = frame;
    o.wordWrap = false;
    return o;
}

// Each band is named after its kind. dataSet ties a data band or footer to a table, and condition
// is used for the group header, where everyBand passes "[d0.Grp]".
TReportBand band(TBandKind kind, double height, const QList<TReportObject> &objects,
                 const QString &dataSet = {}, const QString &condition = {})
{
    TReportBand b;
    b.kind = kind;
    b.name = BandKindName(kind);
    b.height = height;
    b.objects = objects;
    b.dataSet = dataSet;
    b.condition = condition;
    return b;
}

// A small page with every band kind, so that the rows break over pages.
TReportDoc everyBand()
{
    TReportDoc doc;
    doc.pageWidth = 120;
    doc.pageHeight = 90;
    // The name cell stretches and wraps, so a long name makes its row taller.
    TReportObject name = text(u"[d0.Name]"_s, 20, 0, 30, 5);
    name.stretch = true;
    name.wordWrap = true;
    TReportObject qty = text(u"[d0.Qty]"_s, 50, 0, 20, 5);
    qty.align = THAlign::Right;
    qty.format = u"0.00"_s;
    TReportObject line;
    line.kind = TObjectKind::Line;
    line.rect = QRectF(0, 7, 100, 0);
    TReportObject rect;
    rect.kind = TObjectKind::Rect;
    rect.rect = QRectF(0, 0, 100, 8);
    TReportObject code;
    code.kind = TObjectKind::Barcode;
    code.text = u"[d0.Code]"_s;
    code.rect = QRectF(75, 0, 25, 5);
    TReportObject logo;
    logo.kind = TObjectKind::Picture;
    logo.rect = QRectF(0, 0, 8, 8);
    // The picture object holds the PNG bytes of a 4 x 4 red image, written into its picture field
    // through a QBuffer.
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    QBuffer buf(&logo.picture);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");

    // There are two DataFooter bands, told apart by their data set. The d1 footer counts detail
    // rows, the d0 footer totals the quantities, and the GroupFooter gives a subtotal for each
    // value of Grp.
    doc.bands = {
        band(TBandKind::ReportTitle, 10, {logo, text(u"[u_Company] 报表"_s, 10, 0, 90, 8), line}),
        band(TBandKind::PageHeader, 6, {text(u"页眉 [Page]/[TotalPages]"_s, 0, 0, 100, 5)}),
        band(TBandKind::ColumnHeader, 6,
             {text(u"行"_s, 0, 0, 8, 5, true), text(u"编号"_s, 8, 0, 12, 5, true),
              text(u"名称"_s, 20, 0, 30, 5, true), text(u"数量"_s, 50, 0, 20, 5, true)}),
        band(TBandKind::GroupHeader, 6, {text(u"分组: [d0.Grp]"_s, 0, 0, 60, 5)}, {},
             u"[d0.Grp]"_s),
        band(TBandKind::MasterData, 5,
             {text(u"[Line]"_s, 0, 0, 8, 5), text(u"[d0.Code]"_s, 8, 0, 12, 5), name, qty, code},
             u"d0"_s),
        band(TBandKind::DetailData, 5, {text(u"- [d1.Item] [Line]"_s, 10, 0, 60, 5)}, u"d1"_s),
        band(TBandKind::DataFooter, 5, {text(u"明细 [COUNT(d1)] 行"_s, 10, 0, 60, 5)}, u"d1"_s),
        band(TBandKind::GroupFooter, 6, {text(u"小计 [SUM(d0.Qty)]"_s, 0, 0, 70, 5)}),
        band(TBandKind::DataFooter, 12,
             {text(u"合计 [SUM(d0.Qty)]"_s, 0, 0, 70, 5),
              text(u"[CAPS(SUM(d0.Qty))]"_s, 0, 6, 100, 5), rect},
             u"d0"_s),
        band(TBandKind::Summary, 6,
             {text(u"共 [COUNT(d0)] 行, 操作员 [u.u_Operator], [u.Nobody]"_s, 0, 0, 100, 5)}),
        band(TBandKind::PageFooter, 6, {text(u"第 [Page] 页"_s, 0, 0, 100, 5)}),
    };
    return doc;
}

// The data sets are registered by pointer. d0 and d1 are declared before rep, so they are built
// before it and destroyed after it, and rep never outlives the tables it reads.
struct Fixture
{
    TReportTable d0{{u"Grp"_s, u"Code"_s, u"Name"_s, u"Qty"_s}};
    TReportTable d1{{u"Item"_s}};
    TRep rep;

    Fixture()
    {
        // Four rows in two groups, A and B. The second name is long enough to wrap inside its 30
        // mm cell.
        d0.AddRow({u"A"_s, u"A01"_s, u"螺丝"_s, 2.5});
        d0.AddRow({u"A"_s, u"A02"_s, u"一个名字很长很长需要换行显示的商品"_s, 10.0});
        d0.AddRow({u"B"_s, u"B01"_s, u"螺母"_s, 1.25});
        d0.AddRow({u"B"_s, u"B02"_s, u"垫圈"_s, 100.0});
        d1.AddRow({u"甲"_s});
        d1.AddRow({u"乙"_s});
        rep.AddVariable(u"u_Company"_s, u"公司名称"_s, u"示例公司"_s);
        rep.AddVariable(u"u_Operator"_s, u"操作员"_s, u"sa"_s);
        rep.Report().AddDataSet(u"d0"_s, &d0);
        rep.Report().AddDataSet(u"d1"_s, &d1);
        rep.Report().Report = everyBand();
    }
};

// Writes the extracted text to standard output ("-") and waits up to 60 seconds. Each line is
// trimmed with its inner whitespace collapsed, and empty lines are dropped, so the golden compares
// words rather than spacing. On timeout a marker text is returned, so the golden comparison fails
// with a readable message.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    if (!p.waitForFinished(60000))
        return u"<pdftotext did not finish>"_s;
    QStringList lines;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QString s = line.simplified();
        if (!s.isEmpty() && s != u"\f"_s)
            lines << s;
    }
    return lines.join(u'\n') + u'\n';
}

// Reads the whole entry in 4 KB chunks. A missing entry gives empty bytes, and a failed read (a
// negative count) ends the loop with what was read so far.
QByteArray zipEntry(zip_t *z, const char *name)
{
    zip_file_t *f = zip_fopen(z, name, 0);
    if (!f)
        return {};
    QByteArray out;
    char buf[4096];
    zip_int64_t n;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0)
        out.append(buf, qsizetype(n));
    zip_fclose(f);
    return out;
}

// "A1=text" per cell, in sheet order.
QString xlsxCells(const QString &path)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return u"<not a zip>"_s;
    QStringList shared;
    QXmlStreamReader ss(zipEntry(z, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == "t"_L1)
            shared << ss.readElementText();
    QStringList cells;
    QXmlStreamReader sh(zipEntry(z, "xl/worksheets/sheet1.xml"));
    QString ref;
    while (!sh.atEnd()) {
        if (sh.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (sh.name() == "c"_L1)
            ref = sh.attributes().value("r"_L1).toString();
        else if (sh.name() == "v"_L1)
            cells << ref + u"="_s + shared.value(sh.readElementText().toInt());
    }
    zip_close(z);
    return cells.join(u'\n') + u'\n';
}

// Encodes the image in the given format into memory.
QByteArray imageBytes(const QImage &img, const char *format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// pixels comes from picw and pich, goal from picwgoal and pichgoal, and image is the PNG decoded
// from the group's hex data.
struct RtfPicture
{
    QSize pixels, goal; // goal in twips
    QImage image;
};

// The \pict groups of an RTF file, and the file with their frames taken out.
QList<RtfPicture> rtfPictures(const QByteArray &rtf, QByteArray *rest)
{
    // Matches one paragraph group that wraps a single \pict\pngblip with its four sizes and hex
    // data, up to the closing \par} and a newline. Capture 5 is the hex with its line breaks,
    // which are removed before decoding. The Latin-1 conversion maps bytes one to one, so the text
    // left after removing every match turns back into the original bytes.
    static const QRegularExpression re(
        uR"(\{\\pard[^{}]*\{\\pict\\pngblip\\picw(\d+)\\pich(\d+)\\picwgoal(\d+)\\pichgoal(\d+)\s([0-9a-f\s]*)\}\\par\}\n)"_s);
    QList<RtfPicture> out;
    const QString text = QString::fromLatin1(rtf);
    for (const QRegularExpressionMatch &m : re.globalMatch(text)) {
        QByteArray hex = m.captured(5).toLatin1();
        hex.replace('\n', QByteArray());
        out << RtfPicture{QSize(m.captured(1).toInt(), m.captured(2).toInt()),
                          QSize(m.captured(3).toInt(), m.captured(4).toInt()),
                          QImage::fromData(QByteArray::fromHex(hex), "PNG")};
    }
    *rest = QString(text).remove(re).toLatin1();
    return out;
}

// True when every pixel's RGB is white. Alpha is masked off, and an image with no pixels counts as
// blank.
bool blank(const QImage &img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) != 0xffffff)
                return false;
    return true;
}

} // namespace

class TestReportEngine : public QObject
{
    Q_OBJECT

private slots:
    void listPrintsLikeItsColumns();
    void pagesMatchTheirGolden();
    void exportsMatchTheirGolden();
    void rtfEmbedsPicturesAndBarcodes_data();
    void rtfEmbedsPicturesAndBarcodes();
    void streamRoundTrip();
    void refusedStreams_data();
    void refusedStreams();
    void damagedBytesNeverCrash();
    void variableRules_data();
    void variableRules();
    void barcodes_data();
    void barcodes();
    void emptyReportHasOnePage();
    void longListBreaksPages();
    void textsShowWhole_data();
    void textsShowWhole();
    void wholeListFitsItsValues();
};

// The fixture must lay out to more than one page. The dump of every page is compared with the
// golden text.
void TestReportEngine::pagesMatchTheirGolden()
{
    Fixture f;
    const TReportPages pages = f.rep.Report().Prepare();
    QVERIFY(pages.size() > 1);
    compareGolden(dump(pages), u"everyband.pages.txt"_s);
}

// Exports the same pages four ways. The PDF's text goes against a golden file, and /FontFile2 (the
// PDF key for an embedded TrueType font program) shows the font is inside the file. The XLSX cells
// go against a golden file. The RTF is checked for page breaks, Unicode escapes, drawn lines and
// rectangles, and the number of pictures. The JPEG export writes one file per page, named by
// JpegPagePath.
void TestReportEngine::exportsMatchTheirGolden()
{
    Fixture f;
    const TReportPages pages = f.rep.Report().Prepare();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"r.pdf"_s);
    QVERIFY(ExportReportPdf(pages, pdf));
    compareGolden(pdfText(pdf), u"everyband.pdf.txt"_s);
    // The Chinese font travels inside the file.
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("/FontFile2"));

    const QString xlsx = dir.filePath(u"r.xlsx"_s);
    QVERIFY(ExportReportXlsx(pages, xlsx));
    compareGolden(xlsxCells(xlsx), u"everyband.xlsx.txt"_s);

    const QString rtf = dir.filePath(u"r.rtf"_s);
    QVERIFY(ExportReportRtf(pages, rtf));
    QFile r(rtf);
    QVERIFY(r.open(QIODevice::ReadOnly));
    const QByteArray rtfData = r.readAll();
    QVERIFY(rtfData.startsWith("{\\rtf1"));
    QVERIFY(rtfData.contains("\\page"));
    QVERIFY(rtfData.contains("A01"));       // ASCII kept, Chinese as \u codes
    QVERIFY(rtfData.contains("\\u31034?")); // 示
    QVERIFY(rtfData.contains("\\dpline"));
    QVERIFY(rtfData.contains("\\dprect"));
    QCOMPARE(rtfData.count("{\\pict\\pngblip"), 5); // the logo and a barcode a row

    const QString jpg = dir.filePath(u"r.jpg"_s);
    QVERIFY(ExportReportJpeg(pages, jpg));
    for (int i = 0; i < pages.size(); ++i)
        QVERIFY(!QImage(JpegPagePath(jpg, i)).isNull());
}

// The expected pixel size is either the picture's own size, for both PNG and JPEG input, or the
// box at 300 dpi. For 40 mm that is 40 / 25.4 × 300 ≈ 472.4, giving 472, and for 20 mm it is ≈
// 236.2, giving 236. A damaged picture, or letters given to an EAN code, embeds nothing.
void TestReportEngine::rtfEmbedsPicturesAndBarcodes_data()
{
    QImage logo(6, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QSize>("pixels"); // empty: nothing embedded
    const QSize box300(472, 236);      // 40 x 20 mm at 300 dpi
    QTest::newRow("png picture") << int(TPagePrim::Picture) << imageBytes(logo, "PNG")
                                 << QString() << QString() << QSize(6, 4);
    QTest::newRow("jpeg picture") << int(TPagePrim::Picture) << imageBytes(logo, "JPEG")
                                  << QString() << QString() << QSize(6, 4);
    QTest::newRow("code128") << int(TPagePrim::Barcode) << QByteArray() << u"A01-77"_s
                             << u"Code128"_s << box300;
    QTest::newRow("qr") << int(TPagePrim::Barcode) << QByteArray() << u"入库单 RK-1"_s << u"QR"_s
                        << box300;
    QTest::newRow("damaged picture") << int(TPagePrim::Picture) << QByteArray("not a picture")
                                     << QString() << QString() << QSize();
    QTest::newRow("letters in an EAN") << int(TPagePrim::Barcode) << QByteArray() << u"ABC"_s
                                       << u"EAN13"_s << QSize();
}

// One page holds a title and the object under test. The object's box is 40 × 20 mm, which is 2268
// × 1134 twips, since 40 / 25.4 × 1440 ≈ 2267.7 and 20 / 25.4 × 1440 ≈ 1133.9.
void TestReportEngine::rtfEmbedsPicturesAndBarcodes()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, picture);
    QFETCH(QString, barcode);
    QFETCH(QString, type);
    QFETCH(QSize, pixels);
    TPagePrim title;
    title.text = u"示例 A01"_s;
    title.rect = QRectF(5, 30, 50, 6);
    TPagePrim object;
    object.kind = TPagePrim::Kind(kind);
    object.rect = QRectF(5, 5, 40, 20);
    object.picture = picture;
    object.text = barcode;
    object.barcodeType = type;
    const TReportPage page{QSizeF(60, 40), {title, object}};
    QTemporaryDir dir;
    // Each call writes to the same path, replacing the last export. It returns empty bytes if the
    // export or the read fails.
    auto exported = [&dir](const TReportPages &pages) {
        const QString path = dir.filePath(u"r.rtf"_s);
        QFile f(path);
        return ExportReportRtf(pages, path) && f.open(QIODevice::ReadOnly) ? f.readAll()
                                                                            : QByteArray();
    };

    QByteArray rest;
    // The JPEG row must come back as a PNG too, because the pattern only matches \pngblip groups.
    const QList<RtfPicture> pictures = rtfPictures(exported({page}), &rest);
    QCOMPARE(pictures.size(), pixels.isEmpty() ? 0 : 1);
    if (!pixels.isEmpty()) {
        QCOMPARE(pictures[0].image.size(), pixels);
        QCOMPARE(pictures[0].pixels, pixels);
        QCOMPARE(pictures[0].goal, QSize(2268, 1134)); // the box in twips
        // The image must hold at least one pixel that is not white, so an embedded but empty image
        // fails.
        QVERIFY(!blank(pictures[0].image));
    }
    // Without its pictures the file is what it is without the objects.
    const TReportPage textOnly{page.size, {title}};
    QCOMPARE(rest, exported({textOnly}));
}

// Saving and loading the full template gives back an equal document, passing an error pointer so a
// failed load would report its reason.
void TestReportEngine::streamRoundTrip()
{
    const TReportDoc doc = everyBand();
    TReportDoc back;
    QString error;
    QVERIFY(LoadReportDoc(SaveReportDoc(doc), back, &error));
    QCOMPARE(back, doc);
}

// withBody puts the 10-byte header ("ZDREPORT" followed by the version bytes 0 and 1) in front of
// a CBOR map. The newer-version row keeps a good body after the first 10 bytes but changes the
// second version byte to 2. Every damaged case gives the same message; only a foreign file and a
// newer version have messages of their own.
void TestReportEngine::refusedStreams_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("message");
    const QByteArray good = SaveReportDoc(everyBand());
    const QString damaged = u"报表样式已损坏,不能打开."_s;
    auto withBody = [](const QCborMap &root) {
        return "ZDREPORT\x00\x01"_ba + root.toCborValue().toCbor();
    };
    QTest::newRow("another engine's file")
        << "<?xml version=\"1.0\"?><report>"_ba << u"这不是本程序的报表样式,不能打开."_s;
    QTest::newRow("newer version")
        << "ZDREPORT\x00\x02"_ba + good.mid(10) << u"这个报表样式来自更新版本的程序,不能打开."_s;
    QTest::newRow("cut short") << good.left(good.size() / 2) << damaged;
    QTest::newRow("unknown band kind")
        << withBody(QCborMap{{u"page"_s, QCborMap{}},
                             {u"bands"_s, QCborArray{QCborMap{{u"kind"_s, u"Script"_s}}}}})
        << damaged;
    QTest::newRow("text where a number belongs")
        << withBody(QCborMap{{u"page"_s, QCborMap{{u"width"_s, u"wide"_s}}}}) << damaged;
    QTest::newRow("margins wider than the page")
        << withBody(QCborMap{{u"page"_s, QCborMap{{u"width"_s, 20}, {u"left"_s, 15}}}}) << damaged;
}

// A refused stream returns false, sets the exact message, and leaves Report empty. The everyBand
// document loaded beforehand does not survive the failed load.
void TestReportEngine::refusedStreams()
{
    QFETCH(QByteArray, stream);
    QFETCH(QString, message);
    TReportEngine e;
    e.Report = everyBand();
    QString error;
    QVERIFY(!e.LoadFromStream(stream, &error));
    QCOMPARE(error, message);
    QVERIFY(e.Report.IsEmpty());
}

// Every single damaged byte of a stored template is refused or gives a template that
// lays out; none brings the program down.
void TestReportEngine::damagedBytesNeverCrash()
{
    Fixture f;
    const QByteArray good = SaveReportDoc(everyBand());
    int refused = 0;
    for (int i = 0; i < good.size(); ++i) {
        QByteArray bad = good;
        bad[i] = char(bad[i] ^ 0x5a);
        TReportEngine &e = f.rep.Report();
        if (e.LoadFromStream(bad))
            QVERIFY(!e.Prepare().isEmpty());
        else
            ++refused;
    }
    QVERIFY(refused > 0);
}

// An empty value prints as one space, and an unknown variable disappears from the text. When a
// name is given twice, the first value wins. "u." looks a field up among the variables, and a
// quoted u field with no variable prints its own name. Brackets with no match stay as written.
void TestReportEngine::variableRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("variable") << u"[Code]"_s << u"R-1"_s;
    QTest::newRow("empty value prints one blank") << u"<[Note]>"_s << u"< >"_s;
    QTest::newRow("first of two of one name") << u"[Twice]"_s << u"first"_s;
    QTest::newRow("unknown variable stays as the engine had it") << u"<[Missing]>"_s << u"<>"_s;
    QTest::newRow("u field") << u"[u.Code]"_s << u"R-1"_s;
    QTest::newRow("u field without variable gives its name")
        << u"[u.\"Missing\"]"_s << u"Missing"_s;
    QTest::newRow("amount in capitals") << u"[CAPS(1234.5)]"_s << AmountInCapitals(1234.5);
    QTest::newRow("no brackets") << u"a]b"_s << u"a]b"_s;
    QTest::newRow("unclosed bracket") << u"a[b"_s << u"a[b"_s;
}

void TestReportEngine::variableRules()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TRep rep;
    rep.AddVariable(u"Code"_s, u"单号"_s, u"R-1"_s);
    rep.AddVariable(u"Note"_s, u"备注"_s, QString());
    rep.AddVariable(QString(), u"无名"_s, u"ignored"_s);
    rep.AddVariable(u"Twice"_s, u"两次"_s, u"first"_s);
    rep.AddVariable(u"Twice"_s, u"两次"_s, u"second"_s);
    QCOMPARE(rep.Report().Evaluate(text), expected);
    // Five calls are made, yet four names are expected.
    QCOMPARE(rep.VariableNames().size(), 4);
}

// A barcode counts as drawn when the rendered page has any pixel darker than mid-gray. Letters
// given to an EAN-13, or an empty value, must leave the page white.
void TestReportEngine::barcodes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("code128") << u"Code128"_s << u"A01-77"_s << true;
    QTest::newRow("ean13") << u"EAN13"_s << u"690123456789"_s << true;
    QTest::newRow("qr") << u"QR"_s << u"入库单 RK-1"_s << true;
    QTest::newRow("letters in an EAN draw nothing") << u"EAN13"_s << u"ABC"_s << false;
    QTest::newRow("no data") << u"Code128"_s << QString() << false;
}

void TestReportEngine::barcodes()
{
    QFETCH(QString, type);
    QFETCH(QString, data);
    QFETCH(bool, drawn);
    TReportPage page{QSizeF(60, 40), {}};
    TPagePrim p;
    p.kind = TPagePrim::Barcode;
    p.rect = QRectF(5, 5, 40, 20);
    p.text = data;
    p.barcodeType = type;
    page.prims << p;
    // Rendered at 150 dpi, so the 40 × 20 mm box covers about 236 × 118 pixels.
    const QImage img = RenderReportPage(page, 150);
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    QCOMPARE(dark > 0, drawn);
}

// Even with no bands and no data, Prepare gives one page, and that page has no primitives.
void TestReportEngine::emptyReportHasOnePage()
{
    TReportEngine e;
    const TReportPages pages = e.Prepare();
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.first().prims.isEmpty());
}

// The page is 60 mm high, and the footer must end by 50 mm. Six 5 mm rows fit a page, so 100 rows
// need ceil(100 / 6) = 17 pages. The last page holds rows 96 to 99, and row 99 is the primitive
// just before that page's footer.
void TestReportEngine::longListBreaksPages()
{
    TReportTable rows({u"N"_s});
    for (int i = 0; i < 100; ++i)
        rows.AddRow({i});
    TReportEngine e;
    e.AddDataSet(u"d0"_s, &rows);
    e.Report.pageHeight = 60; // 30 mm between heading and footer: 6 rows a page
    e.Report.bands = {
        band(TBandKind::ColumnHeader, 5, {text(u"N"_s, 0, 0, 10, 5)}),
        band(TBandKind::MasterData, 5, {text(u"[d0.N]"_s, 0, 0, 10, 5)}, u"d0"_s),
        band(TBandKind::PageFooter, 5, {text(u"[Page]/[TotalPages]"_s, 0, 0, 10, 5)})};
    const TReportPages pages = e.Prepare();
    QCOMPARE(pages.size(), 17); // 100 rows, 6 a page
    for (int i = 0; i < pages.size(); ++i) {
        // The first primitive on every page is the repeated heading, and the last is its footer,
        // reading the page number over 17.
        QCOMPARE(pages[i].prims.first().text, u"N"_s); // the heading on every page
        QCOMPARE(pages[i].prims.last().text, u"%1/17"_s.arg(i + 1));
        QVERIFY(pages[i].prims.last().rect.bottom() <= 50.0 + 1e-9);
    }
    QCOMPARE(pages.last().prims[pages.last().prims.size() - 2].text, u"99"_s);
}

// A text never passes its box: one that cannot wrap, or a word of a wrapping one that no
// line can hold and may not break, prints smaller; a wrapping one in a stretching box makes
// its row grow.
void TestReportEngine::textsShowWhole_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("breaks");
    QTest::addColumn<bool>("smaller");
    const QString email = u"purchasing.department@zjjmjgjzzgf.com.cn"_s;
    QTest::newRow("number") << u"1234567.89"_s << 12.0 << false << false << true;
    QTest::newRow("telephone") << u"021-64851231"_s << 15.0 << true << false << true;
    QTest::newRow("code") << u"HW-001"_s << 10.0 << true << false << true;
    QTest::newRow("name") << u"十字螺丝刀套装加长型磁性批头"_s << 15.0 << true << false << false;
    QTest::newRow("words") << u"PH2x150 PH2x200 PH2x250"_s << 20.0 << true << false << false;
    QTest::newRow("brokenCode") << u"HW-001"_s << 10.0 << true << true << false;
    QTest::newRow("brokenEmail") << email << 15.0 << true << true << false;
    QTest::newRow("brokenWords") << u"PH2x150 PH2x200 PH2x250"_s << 12.0 << true << true << false;
}

// A framed cell 6 mm high is laid out on its own. The printed text must be unchanged and its font
// smaller exactly when expected. The measured text must fit the width less padding on both sides,
// and the height the primitive was given, which grows when the cell stretches.
void TestReportEngine::textsShowWhole()
{
    QFETCH(QString, value);
    QFETCH(double, width);
    QFETCH(bool, wrap);
    QFETCH(bool, breaks);
    QFETCH(bool, smaller);
    TReportObject cell = text({}, 0, 0, width, 6, true);
    cell.wordWrap = cell.stretch = wrap;
    cell.breakWords = breaks;
    const TPagePrim p = zdtest::OneCellPages(cell, value).first().prims.first();
    QCOMPARE(p.text, value);
    QCOMPARE(p.font.size < cell.font.size, smaller);
    const QSizeF size = TextSize(p.text, p.font, p.rect.width(), wrap, p.breakWords);
    QVERIFY2(size.width() <= p.rect.width() - 2 * kTextPaddingMm + 1e-6,
             qPrintable(QString::number(size.width())));
    QVERIFY2(size.height() <= p.rect.height() + 1e-6, qPrintable(QString::number(size.height())));
}

// A list made at print gives each column the room of its widest value: on one line for
// numbers, between words for texts; where the page cannot hold them all, the texts wrap
// inside their words, and columns that still do not fit go on in parts, each on pages of its
// own under its headings and led by the list's first text column.
void TestReportEngine::wholeListFitsItsValues()
{
    TReportTable rows({u"Code"_s, u"Name"_s, u"Tel"_s, u"Qty"_s});
    rows.AddRow({u"HW-001"_s, u"十字螺丝刀套装加长型磁性批头"_s, u"021-64851231"_s, 1234567.5});
    TReportEngine e;
    e.AddDataSet(u"d0"_s, &rows);
    const auto column = [](const QString &field, double width, bool number = false) {
        TTemplateColumn c;
        c.field = field;
        c.label = field;
        c.width = width;
        c.number = number;
        return c;
    };
    // Four columns: the narrow widths given here are only a starting point for the template to
    // widen from the values.
    QList<TTemplateColumn> columns{column(u"Code"_s, 5), column(u"Name"_s, 40), column(u"Tel"_s, 5),
                                   column(u"Qty"_s, 5, true)};
    TReportDoc doc = WholeListTemplate(u"清单"_s, columns, e);
    // With only four columns, the list fits a portrait page in one part, so there is no MasterData
    // band at index 1. In every cell breakWords equals wordWrap, so the number cell neither wraps
    // nor breaks.
    QVERIFY(doc.pageWidth < doc.pageHeight); // narrow columns fit a portrait page
    QVERIFY(!doc.Band(TBandKind::MasterData, 1));
    for (const TReportObject &cell : doc.Band(TBandKind::MasterData)->objects)
        QCOMPARE(cell.breakWords, cell.wordWrap); // numbers stay on one line
    // Thirty more Tel columns make the list too wide for one page, which turns it to landscape and
    // splits it into parts.
    for (int i = 0; i < 30; ++i)
        columns << column(u"Tel"_s, 5);
    e.Report = WholeListTemplate(u"清单"_s, columns, e);
    QVERIFY(e.Report.pageWidth > e.Report.pageHeight);
    qsizetype cells = 0;
    int parts = 0;
    // Band(kind, n) gives the nth band of a kind, or null once there are no more, which ends the
    // loop. Each part has a heading with as many cells as its row, and its last cell ends at least
    // 20 mm short of the page width.
    for (; const TReportBand *row = e.Report.Band(TBandKind::MasterData, parts); ++parts) {
        cells += row->objects.size();
        const TReportBand *heading = e.Report.Band(TBandKind::ColumnHeader, parts);
        QCOMPARE(heading->objects.size(), row->objects.size());
        QVERIFY(row->objects.last().rect.right() <= e.Report.pageWidth - 20 + 1e-6);
        // Later parts repeat the code, so that their rows can be matched.
        if (parts > 0)
            QCOMPARE(heading->objects.first().text, u"Code"_s);
    }
    // Every part after the first repeats the Code column. So 34 columns in, say, 3 parts make 36
    // cells.
    QCOMPARE(cells, columns.size() + parts - 1);
    QVERIFY(e.Report.Band(TBandKind::MasterData, 1));
    const TReportPages pages = e.Prepare();
    QVERIFY(pages.size() > 1);
    // Every page must show a Tel heading. Each non-empty text must be at least 9 pt and fit its
    // box like the cells in textsShowWhole.
    for (const TReportPage &page : pages) {
        QVERIFY(std::any_of(page.prims.begin(), page.prims.end(),
                            [](const TPagePrim &p) { return p.text == "Tel"_L1; }));
        for (const TPagePrim &p : page.prims) {
            if (p.kind != TPagePrim::Text || p.text.isEmpty())
                continue;
            QVERIFY2(p.font.size >= 9, qPrintable(p.text));
            const QSizeF size = TextSize(p.text, p.font, p.rect.width(), p.wordWrap, p.breakWords);
            QVERIFY2(size.width() <= p.rect.width() - 2 * kTextPaddingMm + 1e-6,
                     qPrintable(p.text));
            QVERIFY2(size.height() <= p.rect.height() + 1e-6, qPrintable(p.text));
        }
    }
}

QTEST_MAIN(TestReportEngine)
// A list printed from a data set: each sum in the format of its column's cells (a total of
// whole quantities stays whole, amounts keep their cents), and titles too wide for a
// crowded page's columns go on two lines at full size.
void TestReportEngine::listPrintsLikeItsColumns()
{
    // Qty totals print as whole numbers ("0") and Fund totals with cents ("0.00"). The fourteen
    // extra quantity columns crowd the page, so the price titles must wrap.
    class TStockLines : public zdtest::TIdLines
    {
    public:
        TStockLines()
        {
            AddFloat(u"Qty"_s, u"数量"_s)->SetDisplayFormat(u"0"_s);
            AddFloat(u"Fund"_s, u"金额"_s)->SetDisplayFormat(u"0.00"_s);
            AddFloat(u"InPrice"_s, LblInPrice);
            AddFloat(u"OutPrice"_s, LblOutPrice);
            AddFloat(u"WareMinQty"_s, LblMinQty);
            AddFloat(u"WareMaxQty"_s, LblMaxQty);
            for (int i = 1; i <= 14; ++i)
                AddFloat(u"Qty%1"_s.arg(i), u"期初数量"_s);
            CreateDataSet();
        }
    } lines;
    TReportDoc doc = ListTemplate(u"库存"_s, ColumnsOf(lines));
    // Stock limits are no quantities to add up.
    for (const TReportBand &b : doc.bands)
        for (const TReportObject &o : b.objects)
            QVERIFY2(!o.text.contains(u"SUM"_s) ||
                         !(o.text.contains(u"MinQty"_s) || o.text.contains(u"MaxQty"_s)),
                     qPrintable(o.text));
    // There are 13 rows of quantity 10, so the quantity total is 130 and prints as "130". The Fund
    // total is 39.6 + 12 × 34.15 = 449.4, which prints as "449.40".
    TReportTable rows(QStringList{u"Id"_s, u"Qty"_s, u"Fund"_s, u"InPrice"_s, u"OutPrice"_s});
    for (int i = 0; i < 13; ++i)
        rows.AddRow({i, 10.0, i == 0 ? 39.6 : 34.15, 1.5, 2.5});
    TReportEngine engine;
    engine.Report = doc;
    engine.AddDataSet(u"d0"_s, &rows);
    QStringList texts;
    QList<TPagePrim> titles;
    for (const TReportPage &page : engine.Prepare())
        for (const TPagePrim &p : page.prims)
            if (p.kind == TPagePrim::Text) {
                texts << p.text;
                if (p.text == LblInPrice || p.text == LblOutPrice)
                    titles << p;
            }
    QVERIFY2(texts.contains(u"130"_s), qPrintable(texts.join(u'|')));
    QVERIFY(!texts.contains(u"130.00"_s));
    QVERIFY2(texts.contains(u"449.40"_s), qPrintable(texts.join(u'|')));
    // Both price titles keep the full 9 pt font, wrap, and fit their cell's height, allowing 0.05
    // mm of rounding.
    QCOMPARE(titles.size(), 2);
    for (const TPagePrim &p : titles) {
        QCOMPARE(p.font.size, 9.0);
        QVERIFY(p.wordWrap);
        QVERIFY(TextHeight(p.text, p.font, p.rect.width(), true) <= p.rect.height() + 0.05);
    }
}

#include "test_report_engine.moc"
