/*
 * Reads every sheet of an .xls or .xlsx workbook into TSheet values. The file's first bytes choose
 * the reader, and each reader builds a raw grid of cell variants per sheet. sheetOf then turns the
 * grid's first row into column names and pads the remaining rows to a common width. The .xls path
 * goes through freexl. The .xlsx path opens the zip archive, resolves each sheet's part through
 * the workbook relations and streams its XML, looking text cells up in a shared-string list read
 * once per book.
 */
#include "core/exchange/Workbook.h"

#include "core/LiveDatabase.h"
#include "core/Variants.h"
#include "core/exchange/DataExport.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <freexl.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

using TGrid = QList<QVariantList>; // raw rows, the first is the header

TSheet sheetOf(const QString &name, TGrid grid)
{
    TSheet s;
    s.name = name;
    // width counts the header row too, so a header wider than every data row still sets the column
    // count.
    int width = 0;
    for (const QVariantList &r : grid)
        width = std::max(width, int(r.size()));
    if (grid.isEmpty())
        return s;
    const QVariantList head = grid.takeFirst();
    for (int c = 0; c < width; ++c) {
        const QString title = c < head.size() ? head.at(c).toString().trimmed() : QString();
        // Blank headers are named by 1-based position; e.g. a header ["Name", ""] over rows of 3
        // cells gives Name, F2, F3.
        s.columns << (title.isEmpty() ? u"F%1"_s.arg(c + 1) : title);
    }
    for (QVariantList &r : grid) {
        // Padding makes every row exactly as long as columns, filling the gaps with Null.
        while (r.size() < width)
            r << Null();
        s.rows << r;
    }
    return s;
}

// --- .xls -------------------------------------------------------------------------------

QList<TSheet> readXls(const QString &path)
{
    const void *h = nullptr;
    const QByteArray file = QFile::encodeName(path);
    // Closer closes the handle on every exit from here, including the throws below, and only when
    // freexl set it.
    struct Closer
    {
        const void *&h;
        ~Closer()
        {
            if (h)
                freexl_close(h);
        }
    } closer{h};
    if (freexl_open(file.constData(), &h) != FREEXL_OK)
        throw EInOutError(u"无法读取 Excel 文件 %1"_s.arg(path));
    unsigned int count = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
    QList<TSheet> sheets;
    for (unsigned short i = 0; i < count; ++i) {
        const char *name = nullptr;
        freexl_get_worksheet_name(h, i, &name);
        // A sheet that cannot be selected is left out, so the result may hold fewer sheets than
        // count.
        if (freexl_select_active_worksheet(h, i) != FREEXL_OK)
            continue;
        unsigned int rows = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(h, &rows, &cols);
        TGrid grid;
        for (unsigned int r = 0; r < rows; ++r) {
            QVariantList row;
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                // An unreadable cell becomes Null instead of aborting the sheet.
                if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) {
                    row << Null();
                    continue;
                }
                switch (v.type) {
                case FREEXL_CELL_INT:
                    row << QVariant(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    row << QVariant(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // Dates and times arrive from freexl as text and are kept as text, not converted.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    row << QVariant(QString::fromUtf8(v.value.text_value));
                    break;
                default:
                    row << Null();
                }
            }
            grid << row;
        }
        sheets << sheetOf(QString::fromUtf8(name), grid);
    }
    return sheets;
}

// --- .xlsx ------------------------------------------------------------------------------

class TZip
{
public:
    explicit TZip(const QString &path)
    {
        int err = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
        if (!m_zip)
            throw EInOutError(u"无法读取 Excel 文件 %1"_s.arg(path));
    }
    // zip_discard closes the read-only archive without writing anything back.
    ~TZip() { zip_discard(m_zip); }
    TZip(const TZip &) = delete;
    TZip &operator=(const TZip &) = delete;

    // The entry's bytes; empty when there is no such entry.
    QByteArray read(const QString &name) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        // The stat gives the size to allocate. A missing entry and a failed open or read both
        // return empty, which the XML readers see as a document with no elements.
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0)
            return {};
        zip_file_t *f = zip_fopen(m_zip, n.constData(), 0);
        if (!f)
            return {};
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (got < 0)
            return {};
        // Trimmed to the bytes zip_fread actually delivered.
        data.truncate(qsizetype(got));
        return data;
    }

private:
    zip_t *m_zip = nullptr;
};

// Characters that XML cannot carry are written as _xHHHH_ in the sheet's texts.
QString unescaped(const QString &text)
{
    // Fast path: without "_x" there is nothing to decode.
    if (!text.contains(u"_x"))
        return text;
    // Only exactly four hex digits between _x and _ are decoded; e.g. "A_x000D_B" becomes A, a
    // carriage return, B.
    static const QRegularExpression code(u"_x([0-9A-Fa-f]{4})_"_s);
    QString out;
    qsizetype last = 0;
    for (auto it = code.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QChar(m.captured(1).toUShort(nullptr, 16));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// The <t> runs inside the current element (phonetic runs left out); ends on its end tag.
QString runText(QXmlStreamReader &x)
{
    QString text;
    // depth starts at 1 for the element the caller is inside. t and rPh consume their own end
    // tags, so only other nested elements such as r raise depth, and the loop stops at the
    // caller's end tag.
    int depth = 1;
    while (depth > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"rPh")
                x.skipCurrentElement();
            else if (x.name() == u"t")
                text += unescaped(x.readElementText());
            else
                ++depth;
        } else if (x.isEndElement()) {
            --depth;
        }
    }
    return text;
}

QStringList sharedStrings(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        // A string's list position is the shared-string index that cells of type s refer to.
        if (x.isStartElement() && x.name() == u"si")
            out << runText(x);
    }
    return out;
}

int columnIndex(QStringView ref)
{
    int c = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter())
            break;
        // Letters count in base 26 with no zero digit, stopping at the row digits: "A1" gives 0,
        // "Z9" gives 25, "AB3" gives 1*26+2-1 = 27.
        c = c * 26 + (ch.toUpper().unicode() - 'A' + 1);
    }
    return c - 1;
}

TGrid sheetGrid(const QByteArray &xml, const QStringList &shared)
{
    TGrid grid;
    QXmlStreamReader x(xml);
    QVariantList *row = nullptr;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"row") {
            // r is the 1-based row number; without it the row goes after the last one. Skipped row
            // numbers leave empty rows, which sheetOf pads with Null.
            const int r = x.attributes().value(QLatin1StringView("r")).toInt();
            const int index = r > 0 ? r - 1 : int(grid.size());
            while (grid.size() <= index)
                grid << QVariantList();
            // row points into grid and is taken again for every row element, after grid has grown.
            row = &grid[index];
        } else if (x.name() == u"c" && row) {
            const QString type = x.attributes().value(QLatin1StringView("t")).toString();
            const QStringView ref = x.attributes().value(QLatin1StringView("r"));
            // A cell without a reference goes after the row's current last cell.
            const int col = ref.isEmpty() ? int(row->size()) : columnIndex(ref);
            QVariant value = Null();
            QString v;
            bool hasValue = false;
            // Reads the cell's children up to its end tag: v holds the stored value, is holds
            // inline rich text.
            while (x.readNextStartElement()) {
                if (x.name() == u"v") {
                    v = x.readElementText();
                    hasValue = true;
                } else if (x.name() == u"is") {
                    value = runText(x);
                } else {
                    x.skipCurrentElement();
                }
            }
            if (hasValue) {
                // s is an index into the shared strings; str and e are formula or error text; b is
                // a boolean stored as 1 or 0. Any other type with a v is read as a number, while
                // an inline string keeps its text from is.
                if (type == u"s")
                    value = shared.value(v.toInt());
                else if (type == u"str" || type == u"e")
                    value = unescaped(v);
                else if (type == u"b")
                    value = v == u"1";
                else if (type != u"inlineStr")
                    value = v.toDouble();
            }
            // Cells skipped by reference are filled with Null so that col is a valid index.
            while (row->size() <= col)
                *row << Null();
            (*row)[col] = value;
        }
    }
    return grid;
}

QList<TSheet> readXlsx(const QString &path)
{
    TZip zip(path);
    // Sheet targets by relation id.
    QHash<QString, QString> targets;
    {
        QXmlStreamReader x(zip.read(u"xl/_rels/workbook.xml.rels"_s));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"Relationship") {
                QString t = x.attributes().value(QLatin1StringView("Target")).toString();
                // Targets are relative to xl/ unless absolute: "worksheets/sheet1.xml" becomes
                // "xl/worksheets/sheet1.xml", while "/xl/x.xml" just loses its slash.
                t = t.startsWith(u'/') ? t.mid(1) : u"xl/"_s + t;
                targets.insert(x.attributes().value(QLatin1StringView("Id")).toString(), t);
            }
        }
    }
    // A book without shared strings gives an empty list.
    const QStringList shared = sharedStrings(zip.read(u"xl/sharedStrings.xml"_s));
    QList<TSheet> sheets;
    QXmlStreamReader x(zip.read(u"xl/workbook.xml"_s));
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != u"sheet")
            continue;
        QString rid;
        // The relation id is matched by local name, so the r: prefix of r:id does not matter.
        for (const QXmlStreamAttribute &a : x.attributes())
            if (a.name() == u"id")
                rid = a.value().toString();
        const QString name = x.attributes().value(QLatin1StringView("name")).toString();
        // A sheet whose relation is unknown reads an empty part and becomes a sheet with no
        // columns or rows.
        sheets << sheetOf(name, sheetGrid(zip.read(targets.value(rid)), shared));
    }
    // A parse error in workbook.xml, or a book naming no sheets, is reported as unreadable.
    if (x.hasError() || sheets.isEmpty())
        throw EInOutError(u"无法读取 Excel 文件 %1"_s.arg(path));
    return sheets;
}

} // namespace

QList<TSheet> ReadWorkbook(const QString &path)
{
    RefuseLiveDatabaseFile(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(u"无法读取 Excel 文件 %1"_s.arg(path));
    // .xlsx files are zip archives, which begin with "PK". Anything else goes to the .xls reader,
    // which throws if freexl cannot open it.
    const QByteArray magic = f.read(4);
    f.close();
    if (magic.startsWith("PK"))
        return readXlsx(path);
    return readXls(path);
}
