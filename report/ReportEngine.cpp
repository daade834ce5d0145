/*
 * Lays a report template out into pages of positioned primitives and works out the bracketed
 * expressions in its texts. TReportEngine holds the template and its named data sets, and Prepare,
 * Evaluate and EvaluateRows each build a short-lived TLayout over it. TLayout::Run places the
 * title, then each master data band with the column header, group, detail and footer bands of the
 * same rank, then the summary. Every band goes through place(), which expands its texts, shrinks
 * or stretches them and starts a new page when the band would pass the page footer. Expressions
 * resolve through eval() against the current row of each data set kept in rows, and scope limits
 * sums and counts while group and data footers print.
 */
#include "report/ReportEngine.h"

#include "core/Messages.h"
#include "report/ReportData.h"
#include "report/ReportText.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A value as an expression yields it: the value for sums and formats, the text to print.
struct TExprValue
{
    // The typed result (number, date or string), or invalid when the expression yields nothing;
    // Expand checks its type to decide whether a number format applies.
    QVariant value;
    QString text;
};

// Only these numeric type ids count, so a QString holding digits is not a number here; Expand
// parses such texts on its own.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString numberText(double d)
{
    QString s = QString::number(d, 'f', 6);
    // Fixed six decimals, then zeros and the dot are chopped only while a dot remains: 2.500000
    // becomes 2.5 and 300.000000 becomes 300, leaving the integer's own zeros alone.
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    // A small negative that rounds to "-0" prints as plain 0.
    return s == "-0"_L1 ? u"0"_s : s;
}

// "0.00" -> 2 decimals; -1 when the format is empty.
int decimalsOf(const QString &format)
{
    if (format.isEmpty())
        return -1;
    const int dot = format.indexOf(u'.');
    // The count of characters after the first dot: "0.00" gives 2, "0" gives 0, "#,##0.000" gives
    // 3.
    return dot < 0 ? 0 : int(format.size() - dot - 1);
}

QString unquote(QStringView s)
{
    s = s.trimmed();
    // Only a pair of double quotes around the whole trimmed text is removed, so a field can be
    // written as Code or "Code".
    if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"')
        return s.mid(1, s.size() - 2).toString();
    return s.toString();
}

} // namespace

// One run of the layout over the engine's template and data sets.
class TLayout
{
public:
    // totalPages is what "TotalPages" yields; the counting pass of Prepare passes 0.
    TLayout(const TReportEngine &engine, int totalPages)
        : e(engine), doc(engine.Report), total(totalPages)
    {
    }

    TReportPages Run();
    QString Expand(const QString &text, const QString &format);
    // Keys are lower-cased here, in field() and in runData, so data set names match regardless of
    // case.
    void SetRow(const QString &dataSet, int row) { rows[dataSet.toLower()] = row; }
    int RowCount(const QString &dataSet) const { return rowCount(dataSet); }

private:
    // The rows that SUM and COUNT cover for one data set while a group or data footer prints; an
    // empty dataSet leaves every set unlimited.
    struct Scope
    {
        QString dataSet;
        int first = 0;
        int last = -1;
    };

    const TReportEngine &e;
    const TReportDoc &doc;
    int total;
    TReportPages pages;
    // Top of the next band, in millimetres from the page's top edge.
    double y = 0;
    bool fresh = true;        // nothing but headers on the page yet
    bool inData = false;      // column headers repeat on new pages
    const TReportBand *columnHeader = nullptr; // of the data band printing
    QHash<QString, int> rows; // current row by data set name
    // The 1-based number of the master or detail row printing, which "Line" yields.
    int line = 0;
    Scope scope;

    TExprValue eval(QStringView expr);
    TExprValue field(const QString &dataSet, const QString &name);
    double sum(const QString &dataSet, const QString &name);
    int rowCount(const QString &dataSet) const;
    double bottom() const;
    void newPage();
    void finishPage();
    void place(const TReportBand *band, bool header = false);
    void runData(int rank, const TReportBand *master);
};

double TLayout::bottom() const
{
    // The lowest y a body band may reach: the bottom margin minus the page footer's height, e.g.
    // 297 - 10 - 8 = 279.
    const TReportBand *footer = doc.Band(TBandKind::PageFooter);
    return doc.pageHeight - doc.marginBottom - (footer ? footer->height : 0);
}

int TLayout::rowCount(const QString &dataSet) const
{
    // A band with no data set prints once; an unknown name gives 0 rows.
    if (dataSet.isEmpty())
        return 1;
    const TReportData *d = e.DataSet(dataSet);
    return d ? d->RowCount() : 0;
}

TExprValue TLayout::field(const QString &dataSet, const QString &name)
{
    // User data sets are searched first and by callback only, so they have no rows and shadow a
    // table set of the same name.
    for (const auto &[n, u] : e.m_user)
        if (n.compare(dataSet, Qt::CaseInsensitive) == 0) {
            QVariant v;
            if (u.onGetValue)
                u.onGetValue(name, v);
            return {v, v.toString()};
        }
    const TReportData *d = e.DataSet(dataSet);
    if (!d)
        return {};
    const int f = d->FieldIndex(name);
    // A data set that no band is iterating reads its row 0.
    const int row = rows.value(dataSet.toLower(), 0);
    if (f < 0 || row < 0 || row >= d->RowCount())
        return {};
    return {d->Value(row, f), d->Text(row, f)};
}

double TLayout::sum(const QString &dataSet, const QString &name)
{
    const TReportData *d = e.DataSet(dataSet);
    if (!d)
        return 0;
    const int f = d->FieldIndex(name);
    if (f < 0)
        return 0;
    // Outside a footer the sum covers every row; inside one over this set, only the scope's rows,
    // clamped to the set's last row.
    int first = 0, last = d->RowCount() - 1;
    if (scope.dataSet.compare(dataSet, Qt::CaseInsensitive) == 0) {
        first = scope.first;
        last = qMin(scope.last, last);
    }
    double total = 0;
    for (int r = first; r <= last; ++r)
        total += d->Value(r, f).toDouble();
    return total;
}

TExprValue TLayout::eval(QStringView expr)
{
    expr = expr.trimmed();
    if (expr.isEmpty())
        return {};
    // The order of tests decides the meaning: a quoted string, a number, a function call,
    // dataset.field, the built-in names, and last OnGetValue.
    if (expr.size() >= 2 && expr.front() == u'"' && expr.back() == u'"') {
        const QString s = expr.mid(1, expr.size() - 2).toString();
        return {s, s};
    }
    bool isNum = false;
    const double num = expr.toDouble(&isNum);
    if (isNum)
        return {num, expr.toString()};

    const qsizetype open = expr.indexOf(u'(');
    // open > 0 requires a name before the parenthesis, and the whole expression must end with ')'.
    if (open > 0 && expr.back() == u')') {
        const QString fn = expr.left(open).trimmed().toString().toUpper();
        const QStringView arg = expr.mid(open + 1, expr.size() - open - 2);
        if (fn == "SUM"_L1) {
            // SUM(d0.Amount) splits at the first dot into data set d0 and field Amount; with no
            // dot it yields nothing.
            const qsizetype dot = arg.indexOf(u'.');
            if (dot < 0)
                return {};
            const double s = sum(arg.left(dot).trimmed().toString(), unquote(arg.mid(dot + 1)));
            return {s, numberText(s)};
        }
        if (fn == "COUNT"_L1) {
            const QString ds = arg.trimmed().toString();
            // Within the scope of its data set COUNT gives the scope's size: a group over rows 3
            // to 7 gives 5; elsewhere it gives every row.
            const int n = scope.dataSet.compare(ds, Qt::CaseInsensitive) == 0
                              ? scope.last - scope.first + 1
                              : rowCount(ds);
            return {n, QString::number(n)};
        }
        // The first of two values that is not empty (a line's own unit, else the ware's).
        if (fn == "IFEMPTY"_L1) {
            // The split is at the first comma, so IFEMPTY(d1.Unit, d0.Unit) yields d0.Unit when
            // d1.Unit is blank or spaces.
            const qsizetype comma = arg.indexOf(u',');
            if (comma < 0)
                return eval(arg);
            const TExprValue first = eval(arg.left(comma));
            return first.text.trimmed().isEmpty() ? eval(arg.mid(comma + 1)) : first;
        }
        if (fn == "CAPS"_L1) {
            const TExprValue v = eval(arg);
            // A text that does not read as a number gives 0 to AmountInCapitals.
            const double d = isNumber(v.value) ? v.value.toDouble() : v.text.toDouble();
            const QString s = AmountInCapitals(d);
            return {s, s};
        }
        // An unknown function name yields an empty value.
        return {};
    }

    const qsizetype dot = expr.indexOf(u'.');
    // A dot after at least one character splits the data set from the field: "d0.Code" reads field
    // Code at the current row of d0.
    if (dot > 0)
        return field(expr.left(dot).trimmed().toString(), unquote(expr.mid(dot + 1)));

    const QString name = expr.toString();
    if (name.compare("Page"_L1, Qt::CaseInsensitive) == 0)
        return {int(pages.size()), QString::number(pages.size())};
    if (name.compare("TotalPages"_L1, Qt::CaseInsensitive) == 0)
        return {total, QString::number(total)};
    if (name.compare("Line"_L1, Qt::CaseInsensitive) == 0)
        return {line, QString::number(line)};
    if (name.compare("Date"_L1, Qt::CaseInsensitive) == 0)
        return {QDate::currentDate(), DateText(QDate::currentDate())};
    if (name.compare("Time"_L1, Qt::CaseInsensitive) == 0) {
        const QString t = QTime::currentTime().toString(u"hh:mm:ss"_s);
        return {t, t};
    }
    QVariant v;
    // With no OnGetValue set the name yields an invalid value and an empty text.
    if (e.OnGetValue)
        e.OnGetValue(name, v);
    return {v, v.toString()};
}

QString TLayout::Expand(const QString &text, const QString &format)
{
    if (!text.contains(u'['))
        return text;
    const int decimals = decimalsOf(format);
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'[', i);
        // The first ']' after a '[' closes the expression, so "[a[b]" evaluates "a[b"; a '[' with
        // no ']' after it copies the rest unchanged.
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open + 1);
        if (open < 0 || close < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        const TExprValue v = eval(QStringView(text).mid(open + 1, close - open - 1));
        bool numeric = isNumber(v.value);
        double number = numeric ? v.value.toDouble() : 0;
        // Variables arrive as texts: one that reads as a number takes the format too.
        if (decimals >= 0 && !numeric && v.value.typeId() == QMetaType::QString)
            number = v.text.trimmed().toDouble(&numeric);
        // With format "0.00", a value of 3 or a variable text " 3 " prints "3.00"; a text that is
        // not a number keeps its own text.
        if (decimals >= 0 && numeric)
            out += QString::number(number, 'f', decimals);
        else
            out += v.text;
        i = close + 1;
    }
    return out;
}

void TLayout::newPage()
{
    // Appending first makes "Page" in the page header count this page.
    pages.append(TReportPage{QSizeF(doc.pageWidth, doc.pageHeight), {}});
    y = doc.marginTop;
    place(doc.Band(TBandKind::PageHeader), true);
    // The running data band's column header repeats under the page header; both are placed as
    // headers, so they never start another page.
    if (inData)
        place(columnHeader, true);
    // Reset after the headers so the first body band on the page always stays, even one taller
    // than the room left; without this a band that never fits would add pages without end.
    fresh = true;
}

void TLayout::finishPage()
{
    if (const TReportBand *footer = doc.Band(TBandKind::PageFooter)) {
        // The footer sits at a fixed place above the bottom margin, whatever y the body reached.
        y = doc.pageHeight - doc.marginBottom - footer->height;
        place(footer, true);
    }
}

void TLayout::place(const TReportBand *band, bool header)
{
    if (!band)
        return;
    QList<TPagePrim> prims;
    double height = band->height;
    for (const TReportObject &o : band->objects) {
        TPagePrim p;
        // The cast needs TObjectKind and TPagePrim::Kind to list the same kinds in the same order.
        p.kind = TPagePrim::Kind(int(o.kind));
        p.rect = o.rect;
        p.font = o.font;
        p.align = o.align;
        p.frame = o.frame;
        p.wordWrap = o.wordWrap;
        p.breakWords = o.breakWords;
        p.lineWidth = o.lineWidth;
        p.picture = o.picture;
        p.barcodeType = o.barcodeType;
        if (o.kind == TObjectKind::Text || o.kind == TObjectKind::Barcode)
            p.text = Expand(o.text, o.format);
        // A text that does not fit gets a smaller font rather than being cut at its box
        // (a right-aligned number would lose its leading digits): one that does not wrap,
        // or a word of a wrapping one that no line can hold and that may not break.
        if (o.kind == TObjectKind::Text && !p.text.isEmpty() && !(o.wordWrap && o.breakWords)) {
            // Example: room 28 mm and text width 35 mm turn a 10 pt font into 10 × 28 / 35 × 0.97
            // = 7.76 pt; the 0.97 leaves slack and 1 pt is the floor.
            const double room = o.rect.width() - 2 * kTextPaddingMm;
            // A wrapping text only needs its widest word that cannot break to fit; a text that
            // does not wrap needs its whole width.
            const double width =
                o.wordWrap ? UnbreakableWidth(p.text, p.font) : TextWidth(p.text, p.font);
            if (room > 0 && width > room)
                p.font.size = qMax(1.0, p.font.size * room / width * 0.97);
        }
        // The stretch is measured with the font already shrunk, and the band grows to the
        // stretched object's bottom when that is below the band's height.
        if (o.kind == TObjectKind::Text && o.stretch) {
            const double needed =
                TextHeight(p.text, p.font, o.rect.width(), o.wordWrap, o.breakWords);
            if (needed > p.rect.height())
                p.rect.setHeight(needed);
            height = qMax(height, p.rect.bottom());
        }
        prims << p;
    }
    // The framed cells of a row that one cell stretched grow with it.
    if (height > band->height)
        for (int i = 0; i < prims.size(); ++i) {
            const QRectF &r = band->objects[i].rect;
            // prims[i] belongs to objects[i]; only framed cells spanning the band's whole template
            // height, top 0 to bottom within 1e-9, grow to the new height.
            if (prims[i].frame && r.top() <= 1e-9 && r.bottom() >= band->height - 1e-9)
                prims[i].rect.setHeight(height);
        }
    // Headers never break a page, nor does the first body band on a fresh page; 1e-9 absorbs
    // rounding in the sum of heights.
    if (!header && !fresh && y + height > bottom() + 1e-9) {
        finishPage();
        newPage();
    }
    for (TPagePrim &p : prims) {
        // Band coordinates become page coordinates by the left margin and the current y.
        p.rect.translate(doc.marginLeft, y);
        pages.last().prims << p;
    }
    y += height;
    if (!header)
        fresh = false;
}

// The data band of a rank with the column header, detail, group and footer bands of the
// same rank: the second data band prints with the second column header, and so on.
void TLayout::runData(int rank, const TReportBand *master)
{
    const TReportBand *detail = doc.Band(TBandKind::DetailData, rank);
    const TReportBand *groupHeader = doc.Band(TBandKind::GroupHeader, rank);
    const TReportBand *groupFooter = doc.Band(TBandKind::GroupFooter, rank);
    // A data footer over a detail band's data set closes the details, any other the data.
    QList<const TReportBand *> masterFooters, detailFooters;
    // A data footer naming any detail band's data set is a detail footer, every other one a master
    // footer; the rank-th of each list serves this rank.
    for (const TReportBand &b : doc.bands)
        if (b.kind == TBandKind::DataFooter) {
            const bool ofDetail =
                std::any_of(doc.bands.begin(), doc.bands.end(), [&](const TReportBand &d) {
                    return d.kind == TBandKind::DetailData && !d.dataSet.isEmpty() &&
                           b.dataSet.compare(d.dataSet, Qt::CaseInsensitive) == 0;
                });
            (ofDetail ? detailFooters : masterFooters) << &b;
        }
    const TReportBand *masterFooter = masterFooters.value(rank);
    const TReportBand *detailFooter = detail ? detailFooters.value(rank) : nullptr;

    columnHeader = doc.Band(TBandKind::ColumnHeader, rank);
    inData = true;
    // newPage sees inData already set and places this rank's column header; at rank 0 the header
    // goes on the current page as a body band, which may start a page.
    if (rank > 0) {
        // Each further data band starts a page of its own, under its own header.
        finishPage();
        newPage();
    } else {
        place(columnHeader);
    }
    const QString ds = master->dataSet.toLower();
    const int n = rowCount(master->dataSet);
    QString group;
    int groupStart = 0;
    for (int r = 0; r < n; ++r) {
        rows[ds] = r;
        // Cleared each row so sums and counts in master, group header and detail bands cover every
        // row.
        scope = {};
        if (groupHeader) {
            const QString value = Expand(groupHeader->condition, {});
            // A group starts at the first row and whenever the condition's expanded text changes
            // from the previous row's.
            if (r == 0 || value != group) {
                if (r > 0 && groupFooter) {
                    // The footer of the group just ended reads fields at its last row and sums
                    // over rows groupStart to r - 1.
                    rows[ds] = r - 1;
                    scope = {master->dataSet, groupStart, r - 1};
                    place(groupFooter);
                    rows[ds] = r;
                    scope = {};
                }
                group = value;
                groupStart = r;
                place(groupHeader);
            }
        }
        line = r + 1;
        place(master);
        if (detail) {
            const QString dds = detail->dataSet.toLower();
            const int dn = rowCount(detail->dataSet);
            // Every row of the detail data set prints under each master row, each with its own
            // line number from 1.
            for (int d = 0; d < dn; ++d) {
                rows[dds] = d;
                line = d + 1;
                place(detail);
            }
            if (detailFooter) {
                // dn - 1 is -1 for an empty detail set, so its footer counts 0 and sums 0.
                scope = {detail->dataSet, 0, dn - 1};
                place(detailFooter);
                scope = {};
            }
        }
    }
    // The last group is closed here, since no change of value closes it in the loop.
    if (groupHeader && groupFooter && n > 0) {
        rows[ds] = n - 1;
        scope = {master->dataSet, groupStart, n - 1};
        place(groupFooter);
    }
    // The master footer sums over all rows and reads fields at the last one; with no rows the
    // scope runs 0 to -1, giving COUNT 0 and SUM 0.
    scope = {master->dataSet, 0, n - 1};
    if (n > 0)
        rows[ds] = n - 1;
    place(masterFooter);
    scope = {};
    inData = false;
}

TReportPages TLayout::Run()
{
    newPage();
    place(doc.Band(TBandKind::ReportTitle));
    // Ranks run from 0 up to the first that has no master data band.
    for (int rank = 0; const TReportBand *master = doc.Band(TBandKind::MasterData, rank); ++rank)
        runData(rank, master);
    place(doc.Band(TBandKind::Summary));
    // Only the last page gets its footer here; place() finishes the others when it breaks a page.
    finishPage();
    return pages;
}

bool TReportEngine::LoadFromStream(const QByteArray &stream, QString *error)
{
    TReportDoc doc;
    // doc is filled apart from Report, so a failed load leaves an empty template rather than the
    // old one.
    if (!LoadReportDoc(stream, doc, error)) {
        Report = TReportDoc();
        return false;
    }
    Report = doc;
    return true;
}

void TReportEngine::AddDataSet(const QString &name, const TReportData *data)
{
    m_data.append({name, data});
}

void TReportEngine::RemoveDataSet(const QString &name)
{
    // The name must match exactly, case included, while DataSet looks names up regardless of case;
    // every pair with that name goes.
    m_data.removeIf([&](const auto &p) { return p.first == name; });
}

void TReportEngine::ClearDataSets()
{
    m_data.clear();
}

void TReportEngine::AddUserDataSet(const QString &name, TUserDataSet data)
{
    m_user.append({name, std::move(data)});
}

QStringList TReportEngine::DataSetNames() const
{
    QStringList names;
    // User data sets come first, as field() searches them first.
    for (const auto &p : m_user)
        names << p.first;
    for (const auto &p : m_data)
        names << p.first;
    return names;
}

QStringList TReportEngine::FieldsOf(const QString &dataSet) const
{
    for (const auto &p : m_user)
        if (p.first == dataSet)
            return p.second.fields ? p.second.fields() : QStringList();
    const TReportData *d = DataSet(dataSet);
    return d ? d->FieldNames() : QStringList();
}

QString TReportEngine::FieldCaption(const QString &dataSet, const QString &field) const
{
    for (const auto &p : m_user)
        if (p.first == dataSet)
            return p.second.caption ? p.second.caption(field) : field;
    const TReportData *d = DataSet(dataSet);
    return d ? d->FieldCaption(d->FieldIndex(field)) : QString();
}

const TReportData *TReportEngine::DataSet(const QString &name) const
{
    // The first set added under a matching name wins.
    for (const auto &p : m_data)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return nullptr;
}

TReportPages TReportEngine::Prepare() const
{
    // The first pass counts pages with "TotalPages" as 0; the second prints with that count.
    const int count = int(TLayout(*this, 0).Run().size());
    return TLayout(*this, count).Run();
}

QString TReportEngine::Evaluate(const QString &text) const
{
    // No rows are set and no page exists, so fields read row 0 and "Page" yields 0.
    return TLayout(*this, 0).Expand(text, {});
}

QStringList TReportEngine::EvaluateRows(const QString &dataSet, const QString &text,
                                        const QString &format) const
{
    TLayout layout(*this, 0);
    QStringList texts;
    // A set with an empty name gives one row and an unknown one none.
    const int n = layout.RowCount(dataSet);
    for (int r = 0; r < n; ++r) {
        layout.SetRow(dataSet, r);
        texts << layout.Expand(text, format);
    }
    return texts;
}
