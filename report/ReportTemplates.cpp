#include "report/ReportTemplates.h"

#include "core/DataSet.h"
#include "core/Uncaptioned.h"
#include "report/ReportEngine.h"
#include "report/ReportText.h"

#include <QSet>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr double kRowHeight = 6;

bool isNumberType(TFieldType t)
{
    return t == TFieldType::Float || t == TFieldType::Currency || t == TFieldType::Integer ||
           t == TFieldType::Smallint || t == TFieldType::Largeint;
}

TReportObject textObject(const QString &text, const QRectF &rect, double size = 9,
                         THAlign align = THAlign::Left, bool frame = false, bool bold = false)
{
    TReportObject o;
    o.kind = TObjectKind::Text;
    o.text = text;
    o.rect = rect;
    o.font.size = size;
    o.font.bold = bold;
    o.align = align;
    o.frame = frame;
    o.wordWrap = false;
    return o;
}

// The narrowest a column may get: a number keeps room for its digits.
double minimumWidth(const TTemplateColumn &c)
{
    return c.number || c.date ? 18.0 : 12.0;
}

// Shares the printable width among the columns in proportion to their widths, none below
// its least width: those that would fall below take it, the others share the rest.
void spread(QList<TTemplateColumn> &columns, const QList<double> &least, double printable)
{
    QList<bool> fixed(columns.size(), false);
    for (bool changed = true; changed;) {
        changed = false;
        double free = printable, share = 0;
        for (int i = 0; i < columns.size(); ++i)
            if (fixed[i])
                free -= least[i];
            else
                share += columns[i].width;
        for (int i = 0; i < columns.size(); ++i)
            if (!fixed[i] && columns[i].width * free / share < least[i]) {
                fixed[i] = true;
                changed = true;
            }
        if (!changed)
            for (int i = 0; i < columns.size(); ++i)
                columns[i].width = fixed[i] ? least[i] : columns[i].width * free / share;
    }
}

double printableWidth(const TReportDoc &doc)
{
    return doc.pageWidth - doc.marginLeft - doc.marginRight;
}

void turnLandscape(TReportDoc &doc)
{
    if (doc.pageWidth < doc.pageHeight)
        std::swap(doc.pageWidth, doc.pageHeight);
}

// Spreads the printable width over the columns, none below its minimum; a page too
// narrow for the minimums turns landscape. What still does not fit shrinks at print.
void fitColumns(TReportDoc &doc, QList<TTemplateColumn> &columns)
{
    double total = 0, least = 0;
    QList<double> minimums;
    for (const TTemplateColumn &c : columns) {
        total += c.width;
        least += minimumWidth(c);
        minimums << minimumWidth(c);
    }
    if (least > printableWidth(doc))
        turnLandscape(doc);
    const double printable = printableWidth(doc);
    if (total <= 0)
        return;
    if (least >= printable) {
        for (TTemplateColumn &c : columns)
            c.width = minimumWidth(c) * printable / least;
        return;
    }
    spread(columns, minimums, printable);
}

TReportBand band(TReportDoc &doc, TBandKind kind, double height, const QString &dataSet = {})
{
    TReportBand b;
    b.kind = kind;
    b.name = doc.NewBandName(kind);
    b.height = height;
    b.dataSet = dataSet;
    return b;
}

void nameObjects(TReportDoc &doc)
{
    for (TReportBand &b : doc.bands)
        for (TReportObject &o : b.objects)
            if (o.name.isEmpty())
                o.name = doc.NewObjectName(o.kind);
}

// The heading of a column: a title wider than its column goes on two lines rather than
// shrinking.
TReportObject headingObject(const TTemplateColumn &c, double x, double bottom)
{
    TReportObject title = textObject(c.label, QRectF(x, bottom - kRowHeight, c.width, kRowHeight),
                                     9, THAlign::Center, true, true);
    title.wordWrap = title.stretch = true;
    return title;
}

// The cell of a column in a row of the data set.
TReportObject cellObject(const QString &dataSet, const TTemplateColumn &c, double x)
{
    const QString value = c.orField.isEmpty()
                              ? u"[%1.%2]"_s.arg(dataSet, c.field)
                              : u"[IFEMPTY(%1.%2, %1.%3)]"_s.arg(dataSet, c.field, c.orField);
    TReportObject cell = textObject(value, QRectF(x, 0, c.width, kRowHeight), 9,
                                    c.number ? THAlign::Right : THAlign::Left, true);
    cell.format = c.format;
    // A long name wraps within its column; numbers and dates stay on one line.
    cell.wordWrap = cell.stretch = !c.number && !c.date;
    return cell;
}

// Heading, row and sum cells of a table over one data set, into three bands.
void tableBands(const QString &dataSet, const QList<TTemplateColumn> &columns, TReportBand &heading,
                TReportBand &row, TReportBand &sums)
{
    double x = 0;
    bool sumLabel = false;
    for (const TTemplateColumn &c : columns) {
        heading.objects << headingObject(c, x, heading.height);
        row.objects << cellObject(dataSet, c, x);
        QString total;
        if (c.sum)
            total = u"[SUM(%1.%2)]"_s.arg(dataSet, c.field);
        else if (!sumLabel) {
            total = u"合计"_s;
            sumLabel = true;
        }
        TReportObject s = textObject(total, QRectF(x, 0, c.width, kRowHeight), 9,
                                     c.sum ? THAlign::Right : THAlign::Center, true, true);
        s.format = c.format;
        sums.objects << s;
        x += c.width;
    }
}

// The room a column's heading and values of "d0" need: `unbroken` keeps every word whole
// (numbers and dates on one line, texts wrapped between their words), `line` shows every
// value on one line; both hold the heading's lines whole, as wide as they print (a Chinese
// heading has no place to break that a reader would take for one).
struct TColumnRoom
{
    double unbroken = 0, line = 0, title = 0;
};

TColumnRoom columnRoom(const TTemplateColumn &c, const TReportEngine &engine)
{
    const TReportObject heading = headingObject(c, 0, kRowHeight);
    const double title = TextWidth(heading.text, heading.font);
    TColumnRoom room{title, title, title + 2 * kTextPaddingMm};
    const TReportObject cell = cellObject(u"d0"_s, c, 0);
    for (const QString &text : engine.EvaluateRows(u"d0"_s, cell.text, cell.format)) {
        const double line = TextWidth(text, cell.font);
        room.line = qMax(room.line, line);
        room.unbroken =
            qMax(room.unbroken, cell.wordWrap ? UnbreakableWidth(text, cell.font) : line);
    }
    room.unbroken += 2 * kTextPaddingMm;
    room.line += 2 * kTextPaddingMm;
    return room;
}

TReportBand pageFooter(TReportDoc &doc)
{
    const double width = doc.pageWidth - doc.marginLeft - doc.marginRight;
    TReportBand f = band(doc, TBandKind::PageFooter, 8);
    f.objects << textObject(u"打印人: [u_Operator]"_s, QRectF(0, 2, width / 3, 5));
    f.objects << textObject(u"第 [Page] 页 / 共 [TotalPages] 页"_s,
                            QRectF(width / 3, 2, width / 3, 5), 9, THAlign::Center);
    f.objects << textObject(u"[Date]"_s, QRectF(width * 2 / 3, 2, width / 3, 5), 9, THAlign::Right);
    return f;
}

TReportBand titleBand(TReportDoc &doc, const QString &title)
{
    const double width = doc.pageWidth - doc.marginLeft - doc.marginRight;
    TReportBand t = band(doc, TBandKind::ReportTitle, 18);
    t.objects << textObject(u"[u_Company]"_s, QRectF(0, 0, width, 8), 14, THAlign::Center, false,
                            true);
    t.objects << textObject(title, QRectF(0, 9, width, 7), 12, THAlign::Center, false, true);
    return t;
}

// "label: [value]" cells three to a row from the band's top `top` on; gives the height used.
double fieldGrid(TReportDoc &doc, TReportBand &b, double top, const QList<TTemplateColumn> &fields,
                 const QString &prefix)
{
    const double width = doc.pageWidth - doc.marginLeft - doc.marginRight;
    const int perRow = 3;
    const double cell = width / perRow;
    for (int i = 0; i < fields.size(); ++i) {
        TReportObject o = textObject(
            u"%1: [%2%3]"_s.arg(fields[i].label, prefix, fields[i].field),
            QRectF((i % perRow) * cell, top + (i / perRow) * kRowHeight, cell, kRowHeight));
        o.format = fields[i].format;
        b.objects << o;
    }
    return int((fields.size() + perRow - 1) / perRow) * kRowHeight;
}

// The amount in capitals of an expression, framed across the page.
TReportObject capitalsObject(const QString &expression, double top, double width)
{
    return textObject(u"金额大写: [CAPS(%1)]"_s.arg(expression), QRectF(0, top, width, kRowHeight),
                      9, THAlign::Left, true);
}

// The amount in capitals in a row of its own under the line sums.
void underSums(TReportBand &sums, const QString &capitals, double width)
{
    if (capitals.isEmpty())
        return;
    sums.objects << capitalsObject(capitals, sums.height, width);
    sums.height += kRowHeight;
}

// The maker, checker and their times in one row at the foot of the document, under the
// amount in capitals of a document without lines.
TReportBand stampBand(TReportDoc &doc, const QList<TTemplateColumn> &stamps, const QString &prefix,
                      const QString &capitals)
{
    const double width = doc.pageWidth - doc.marginLeft - doc.marginRight;
    TReportBand summary = band(doc, TBandKind::Summary, kRowHeight + 2);
    double top = 2;
    if (!capitals.isEmpty()) {
        summary.objects << capitalsObject(capitals, top, width);
        top += kRowHeight + 2;
        summary.height += kRowHeight + 2;
    }
    const double cell = width / qMax<qsizetype>(1, stamps.size());
    for (int i = 0; i < stamps.size(); ++i)
        summary.objects << textObject(u"%1: [%2%3]"_s.arg(stamps[i].label, prefix, stamps[i].field),
                                      QRectF(i * cell, top, cell, kRowHeight));
    return summary;
}

} // namespace

QList<TTemplateColumn> ColumnsOf(const TDataSet &dataSet)
{
    QList<TTemplateColumn> columns;
    for (const TField *f : dataSet.Fields()) {
        // A name no clerk reads is no column of paper either.
        if (!f->Visible() || IsUncaptioned(*f))
            continue;
        TTemplateColumn c;
        c.field = f->FieldName();
        c.label = f->DisplayLabel();
        c.number = isNumberType(f->DataType());
        c.date = f->DataType() == TFieldType::Date || f->DataType() == TFieldType::DateTime;
        const bool decimal =
            f->DataType() == TFieldType::Float || f->DataType() == TFieldType::Currency;
        // The 合计 sums what the window's footer sums.
        c.sum = f->Summed();
        // Cells and sums print in the field's own format (a sum of quantities shown "10"
        // reads "130", of amounts shown "39.60" reads "449.60"); amounts without one
        // print with their cents.
        c.format = c.number ? f->DisplayFormat() : QString();
        if (c.format.isEmpty() && (f->DataType() == TFieldType::Currency ||
                                   (decimal && c.field.contains("Fund"_L1, Qt::CaseInsensitive))))
            c.format = u"0.00"_s;
        // Numbers and dates need room for their digits, texts for about their first words.
        c.width = c.number || c.date ? 20.0 : qBound(14.0, f->DisplayWidth() * 1.4, 36.0);
        columns << c;
    }
    return columns;
}

QList<TTemplateColumn> VariableColumns(const QStringList &names,
                                       const QHash<QString, QString> &labels)
{
    static const QHash<QString, QString> common{{u"Code"_s, u"单号"_s},
                                                {u"BizDate"_s, u"日期"_s},
                                                {u"Supplier"_s, u"供应商"_s},
                                                {u"UserCode"_s, u"原单号"_s},
                                                {u"Dept"_s, u"部门"_s},
                                                {u"Type"_s, u"类型"_s},
                                                {u"TypeName"_s, u"类型"_s},
                                                {u"Buyman"_s, u"采购员"_s},
                                                {u"HandmanName"_s, u"经手人"_s},
                                                {u"Handman"_s, u"经手人"_s},
                                                {u"TimeLimit"_s, u"交货期"_s},
                                                {u"Paymethod"_s, u"付款方式"_s},
                                                {u"SupplierLinkman"_s, u"联系人"_s},
                                                {u"SupplierTel"_s, u"电话"_s},
                                                {u"TotalFund"_s, u"合计金额"_s},
                                                {u"Fund"_s, u"金额"_s},
                                                {u"Prefund"_s, u"预付"_s},
                                                {u"OtherFund"_s, u"其他款"_s},
                                                {u"Sign"_s, u"方向"_s},
                                                {u"BankName"_s, u"帐户"_s},
                                                {u"Item"_s, u"项目"_s},
                                                {u"Note"_s, u"备注"_s},
                                                {u"Billman"_s, u"制单人"_s},
                                                {u"BillTime"_s, u"制单时间"_s},
                                                {u"Checkman"_s, u"审核人"_s},
                                                {u"CheckTime"_s, u"审核时间"_s}};
    static const QStringList amounts{u"TotalFund"_s, u"Fund"_s, u"Prefund"_s, u"OtherFund"_s};
    QList<TTemplateColumn> columns;
    for (const QString &name : names) {
        TTemplateColumn c;
        c.field = name;
        c.label = labels.value(name, common.value(name));
        if (amounts.contains(name))
            c.format = u"0.00"_s;
        columns << c;
    }
    return columns;
}

QList<TTemplateColumn> StampVariables()
{
    return VariableColumns({u"Billman"_s, u"BillTime"_s, u"Checkman"_s, u"CheckTime"_s});
}

QList<TTemplateColumn> StampsOf(const QList<TTemplateColumn> &header)
{
    return PickColumns(header, {u"Billman"_s, u"BillTime"_s, u"Checkman"_s, u"CheckTime"_s});
}

QList<TTemplateColumn> PickColumns(const QList<TTemplateColumn> &all, const QStringList &names)
{
    QList<TTemplateColumn> columns;
    for (const QString &name : names)
        for (const TTemplateColumn &c : all)
            if (c.field.compare(name, Qt::CaseInsensitive) == 0)
                columns << c;
    return columns;
}

QList<TTemplateColumn> LineColumnsOf(const TDataSet &lines, const QStringList &own)
{
    // Each the first of its names that the lines have: the kinds name them differently.
    static const QList<QStringList> clerk{{u"WareS01"_s, u"WareCode"_s},
                                          {u"WareS02"_s, u"WareName"_s},
                                          {u"WareS04"_s, u"WarePartNo"_s},
                                          {u"UnitName"_s, u"WareUnit"_s, u"WareS12"_s},
                                          {u"Qty"_s},
                                          {u"Price"_s},
                                          {u"Fund"_s},
                                          {u"dlNote"_s, u"Note"_s}};
    const QList<TTemplateColumn> all = ColumnsOf(lines);
    QStringList chosen = own;
    for (const QStringList &names : clerk)
        for (const QString &name : names)
            if (std::any_of(all.begin(), all.end(),
                            [&](const TTemplateColumn &c) { return c.field == name; })) {
                chosen << name;
                break;
            }
    const bool wareUnit = std::any_of(
        all.begin(), all.end(), [](const TTemplateColumn &c) { return c.field == "WareUnit"_L1; });
    QList<TTemplateColumn> columns;
    for (const TTemplateColumn &c : all)
        if (chosen.contains(c.field)) {
            columns << c;
            // A line left in the ware's own unit names none of its own.
            if (c.field == "UnitName"_L1 && wareUnit)
                columns.last().orField = u"WareUnit"_s;
        }
    return columns;
}

namespace {

// A list of columns already fitted to the page: the data of "d0" under their headings, one
// set of columns after the other where the page holds them only in parts.
TReportDoc listDoc(TReportDoc doc, const QString &title, const QList<QList<TTemplateColumn>> &parts,
                   bool breakWords = false)
{
    // A "合计" row with nothing summed says nothing.
    bool sums = false;
    for (const QList<TTemplateColumn> &columns : parts)
        sums = sums || std::any_of(columns.begin(), columns.end(),
                                   [](const TTemplateColumn &c) { return c.sum; });
    doc.bands << titleBand(doc, title);
    for (const QList<TTemplateColumn> &columns : parts) {
        TReportBand heading = band(doc, TBandKind::ColumnHeader, kRowHeight);
        TReportBand row = band(doc, TBandKind::MasterData, kRowHeight, u"d0"_s);
        TReportBand footer = band(doc, TBandKind::DataFooter, kRowHeight, u"d0"_s);
        tableBands(u"d0"_s, columns, heading, row, footer);
        for (TReportBand *b : {&heading, &row})
            for (TReportObject &o : b->objects)
                o.breakWords = breakWords && o.wordWrap;
        doc.bands << heading << row;
        if (sums)
            doc.bands << footer;
    }
    doc.bands << pageFooter(doc);
    nameObjects(doc);
    return doc;
}

// The widths that leave room for every column of a part, each column between its least
// and its whole room: the whole where the page holds them all; else every column gives up
// room down to one level (its texts wrap, a word too long for it breaks).
QList<double> roomFor(const QList<TColumnRoom> &rooms, double printable)
{
    const auto width = [&](const TColumnRoom &r, double level) {
        return qMin(r.line, qMax(r.unbroken, level));
    };
    const auto total = [&](double level) {
        double sum = 0;
        for (const TColumnRoom &r : rooms)
            sum += width(r, level);
        return sum;
    };
    double low = 0, high = printable;
    for (int step = 0; step < 40; ++step) {
        const double level = (low + high) / 2;
        (total(level) > printable ? high : low) = level;
    }
    QList<double> room;
    for (const TColumnRoom &r : rooms)
        room << width(r, low);
    return room;
}

// The text column that names the rows of "d0" (by its index; -1 when there is none): the
// first whose values are all there and differ from row to row (a code or a name), else the
// first whose values are all there (a category or an empty look-up code names no row),
// else the first.
int namingColumn(const QList<TTemplateColumn> &input, const TReportEngine &engine)
{
    int filled = -1, first = -1;
    for (int i = 0; i < input.size(); ++i) {
        const TTemplateColumn &c = input[i];
        if (c.number || c.date)
            continue;
        if (first < 0)
            first = i;
        const TReportObject cell = cellObject(u"d0"_s, c, 0);
        const QStringList values = engine.EvaluateRows(u"d0"_s, cell.text, cell.format);
        if (std::any_of(values.begin(), values.end(),
                        [](const QString &v) { return v.trimmed().isEmpty(); }))
            continue;
        if (QSet<QString>(values.begin(), values.end()).size() == values.size())
            return i;
        if (filled < 0)
            filled = i;
    }
    return filled >= 0 ? filled : first;
}

// The columns of a list too wide for its page, in parts that each stand on a page at their
// least width, as few parts as that takes (by their indexes in `input`). A part without the
// column that names the rows (`key`) repeats it first, so that its rows can be matched with
// the others'. The parts are about as wide as one another, measured as they print.
QList<QList<int>> packParts(const QList<TTemplateColumn> &input, const QList<TColumnRoom> &rooms,
                            double printable, int key)
{
    const int n = int(input.size());
    const auto withKey = [key](int from, int to) { return key >= 0 && (key < from || key >= to); };
    QList<double> least(n + 1, 0), line(n + 1, 0); // sums of the columns before each
    for (int i = 0; i < n; ++i) {
        least[i + 1] = least[i] + rooms[i].unbroken;
        line[i + 1] = line[i] + rooms[i].line;
    }
    // The columns [from, to) as a part: the least width they need, whether they stand on a
    // page (one column always does), the width they need on one line each, and how many
    // times the page's width that is.
    const auto room = [&](int from, int to) {
        return least[to] - least[from] + (withKey(from, to) ? rooms[key].unbroken : 0);
    };
    const auto stands = [&](int from, int to) {
        return to - from == 1 || room(from, to) <= printable + 1e-9;
    };
    const auto need = [&](int from, int to) {
        return line[to] - line[from] + (withKey(from, to) ? rooms[key].line : 0);
    };
    const auto squeeze = [&](int from, int to) { return qMax(1.0, need(from, to) / printable); };
    // As few parts as hold the columns: each as full as it can be.
    int count = 0;
    for (int from = 0; from < n; ++count) {
        int to = from + 1;
        while (to < n && stands(from, to + 1))
            ++to;
        from = to;
    }
    // The parts as even as the columns allow: the least widths they need (with the naming
    // column where a part repeats it) as near one another as they can be, by the least sum
    // of their squares. The least such sum of `parts` parts over
    // the columns from `from` on, none squeezed less than `floor`, and where they end;
    // infinite where no parts can.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const auto later = [&](int from, int parts, double floor, QList<int> *ends) {
        QList<QList<double>> best(parts + 1, QList<double>(n + 1, kNone)); // [p][i]: [i, n)
        QList<QList<int>> cut(parts + 1, QList<int>(n + 1, -1));
        best[0][n] = 0;
        for (int p = 1; p <= parts; ++p)
            for (int i = n - 1; i >= from; --i)
                for (int to = i + 1; to <= n && stands(i, to); ++to) {
                    if (best[p - 1][to] == kNone || squeeze(i, to) < floor - 1e-9)
                        continue;
                    const double sum = room(i, to) * room(i, to) + best[p - 1][to];
                    if (sum < best[p][i] - 1e-9) {
                        best[p][i] = sum;
                        cut[p][i] = to;
                    }
                }
        if (ends && best[parts][from] != kNone)
            for (int p = parts, i = from; p > 0; i = cut[p][i], --p)
                *ends << cut[p][i];
        return best[parts][from];
    };
    // The first part, the one read most, is squeezed no more than the later ones where the
    // columns allow it.
    int firstEnd = -1;
    double floor = 0;
    for (bool firstLightest : {true, false}) {
        double chosen = kNone;
        for (int e = 1; e <= n && stands(0, e); ++e) {
            const double first = squeeze(0, e);
            const double rest = later(e, count - 1, firstLightest ? first : 0, nullptr);
            const double sum = room(0, e) * room(0, e) + rest;
            if (rest != kNone && sum < chosen - 1e-9) {
                chosen = sum;
                firstEnd = e;
                floor = firstLightest ? first : 0;
            }
        }
        if (firstEnd > 0)
            break;
    }
    if (firstEnd < 0)
        return {};
    QList<int> ends{firstEnd};
    later(firstEnd, count - 1, floor, &ends);
    QList<QList<int>> parts;
    int from = 0;
    for (int to : ends) {
        QList<int> part;
        if (withKey(from, to))
            part << key;
        for (int i = from; i < to; ++i)
            part << i;
        parts << part;
        from = to;
    }
    return parts;
}

} // namespace

TReportDoc ListTemplate(const QString &title, const QList<TTemplateColumn> &input)
{
    TReportDoc doc;
    QList<TTemplateColumn> columns = input;
    fitColumns(doc, columns);
    return listDoc(doc, title, {columns});
}

QList<TTemplateColumn> RecordListColumns(const TDataSet &rows,
                                         const QHash<QString, QString> &labels)
{
    QList<TTemplateColumn> columns;
    for (TTemplateColumn c : ColumnsOf(rows)) {
        // Nor what the window withholds for lack of a right.
        if (const TField *f = rows.FindField(c.field); f && f->Withheld())
            continue;
        c.sum = false; // stock limits and prices of a card add up to nothing
        c.label = labels.value(c.field, c.label);
        columns << c;
    }
    return columns;
}

TReportDoc RecordListTemplate(const QString &title, const TDataSet &rows,
                              const QHash<QString, QString> &labels)
{
    return ListTemplate(title, RecordListColumns(rows, labels));
}

TReportDoc WholeListTemplate(const QString &title, const QList<TTemplateColumn> &input,
                             const TReportEngine &engine)
{
    TReportDoc doc;
    QList<TColumnRoom> rooms;
    double natural = 0, needed = 0;
    for (const TTemplateColumn &c : input) {
        rooms << columnRoom(c, engine);
        natural += c.width;
        needed += rooms.last().unbroken;
    }
    if (natural > printableWidth(doc) || needed > printableWidth(doc))
        turnLandscape(doc);
    const double printable = printableWidth(doc);
    for (int i = 0; i < input.size(); ++i) {
        TColumnRoom &r = rooms[i];
        if (input[i].number || input[i].date) {
            // A number wider than the whole page is the one thing left to shrink at print.
            r.line = r.unbroken = qMin(r.line, printable);
        } else {
            // A text keeps a word of about a code's length whole; longer ones may break.
            // Its heading stays whole.
            r.unbroken =
                qMax(r.title, qMin(r.line, qMax(minimumWidth(input[i]),
                                                qMin(r.unbroken, 2 * minimumWidth(input[i])))));
        }
    }
    const QList<QList<int>> parts = packParts(input, rooms, printable, namingColumn(input, engine));
    QList<QList<TTemplateColumn>> partColumns;
    for (const QList<int> &part : parts) {
        QList<TTemplateColumn> columns;
        QList<TColumnRoom> partRooms;
        for (int i : part) {
            columns << input[i];
            partRooms << rooms[i];
        }
        spread(columns, roomFor(partRooms, printable), printable);
        partColumns << columns;
    }
    return listDoc(doc, title, partColumns, true);
}

TReportDoc FormTemplate(const QString &title, const QList<TTemplateColumn> &variables,
                        const QList<TTemplateColumn> &input, const QList<TTemplateColumn> &stamps,
                        const QString &capitals)
{
    TReportDoc doc;
    QList<TTemplateColumn> lines = input;
    fitColumns(doc, lines);
    const double width = doc.pageWidth - doc.marginLeft - doc.marginRight;
    // The header fields under the company and title, as the first page shows them.
    TReportBand head = titleBand(doc, title);
    head.height += fieldGrid(doc, head, head.height, variables, {}) + 2;
    doc.bands << head;
    if (!lines.isEmpty()) {
        TReportBand heading = band(doc, TBandKind::ColumnHeader, kRowHeight);
        TReportBand row = band(doc, TBandKind::MasterData, kRowHeight, u"d0"_s);
        TReportBand sums = band(doc, TBandKind::DataFooter, kRowHeight, u"d0"_s);
        tableBands(u"d0"_s, lines, heading, row, sums);
        underSums(sums, capitals, width);
        doc.bands << heading << row << sums;
    }
    TReportBand foot = stampBand(doc, stamps, {}, lines.isEmpty() ? capitals : QString());
    doc.bands << foot << pageFooter(doc);
    nameObjects(doc);
    return doc;
}

TReportDoc BillTemplate(const QString &title, const QList<TTemplateColumn> &header,
                        const QList<TTemplateColumn> &lineInput,
                        const QList<TTemplateColumn> &stamps, const QString &capitals)
{
    TReportDoc doc;
    QList<TTemplateColumn> lines = lineInput;
    fitColumns(doc, lines);
    const double width = doc.pageWidth - doc.marginLeft - doc.marginRight;

    // The header fields of the one row of d0, then the line headings.
    TReportBand master = band(doc, TBandKind::MasterData, 0, u"d0"_s);
    master.height = fieldGrid(doc, master, 0, header, u"d0."_s) + 2;
    doc.bands << titleBand(doc, title);
    if (lines.isEmpty()) {
        doc.bands << master << stampBand(doc, stamps, u"d0."_s, capitals) << pageFooter(doc);
        nameObjects(doc);
        return doc;
    }
    master.height += kRowHeight;
    TReportBand lineBand = band(doc, TBandKind::DetailData, kRowHeight, u"d1"_s);
    TReportBand sums = band(doc, TBandKind::DataFooter, kRowHeight, u"d1"_s);
    tableBands(u"d1"_s, lines, master, lineBand, sums);
    underSums(sums, capitals, width);
    doc.bands << master << lineBand << sums << stampBand(doc, stamps, u"d0."_s, {})
              << pageFooter(doc);
    nameObjects(doc);
    return doc;
}
