/*
 * Writes a data set's rows for other programs, either as code page 936 text through a buffering
 * writer (separated values or an HTML table) or as an .xlsx workbook through libxlsxwriter.
 * WriteExport picks the text writer by format, and ExportToFile wraps it in a save file, so the
 * device receives bytes only through TGbkWriter. WriteXlsx opens its own workbook at the path
 * instead. Both file entry points call RefuseLiveDatabaseFile before touching anything, and the
 * failures they raise themselves are EInOutError.
 */
#include "core/exchange/DataExport.h"

#include "core/DataSet.h"
#include "core/Field.h"
#include "core/LiveDatabase.h"

#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// Written after every line, header included, as raw bytes so it bypasses the GBK encoder.
const QByteArray CrLf = "\r\n"_ba;

// Code page 936 text of the export files.
class TGbkWriter
{
public:
    // Output collects in m_buffer, and the device is written only by flush. That happens when raw
    // pushes the buffer past the limit and again when the writer is destroyed.
    explicit TGbkWriter(QIODevice &out) : m_out(out), m_gbk("GBK") {}
    ~TGbkWriter() { flush(); }

    void text(const QString &s) { m_buffer += m_gbk.encode(s); }
    void raw(const QByteArray &b)
    {
        m_buffer += b;
        // 1 << 16 is 65536 bytes. text alone never flushes, but each line ends with raw(CrLf), so
        // the check runs once per line.
        if (m_buffer.size() > 1 << 16)
            flush();
    }
    void flush()
    {
        // A short write counts as a failure, reported with the device's own error text.
        if (!m_buffer.isEmpty() && m_out.write(m_buffer) != m_buffer.size())
            throw EInOutError(u"写入文件失败: "_s + m_out.errorString());
        m_buffer.clear();
    }

private:
    QIODevice &m_out;
    QStringEncoder m_gbk;
    QByteArray m_buffer;
};

QString csvValue(const QString &v)
{
    // Only values holding a comma, quote, CR or LF are quoted; any other value passes unchanged.
    if (!v.contains(u',') && !v.contains(u'"') && !v.contains(u'\r') && !v.contains(u'\n'))
        return v;
    // Example: a"b becomes "a""b", with the inner quote doubled and the whole value wrapped in
    // quotes.
    QString q = v;
    q.replace(u"\""_s, u"\"\""_s);
    return u'"' + q + u'"';
}

QString tabValue(const QString &v)
{
    QString s = v;
    // The CR LF pair is replaced first so a Windows line break becomes one blank, not two; e.g.
    // "a\r\nb\tc" ends as "a b c".
    s.replace(u"\r\n"_s, u" "_s);
    for (QChar &c : s)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return s;
}

QString htmlValue(const QString &v)
{
    return v.toHtmlEscaped();
}

} // namespace

void WriteSeparated(QIODevice &out, const TExportColumns &columns, const TDataSet &rows,
                    QChar separator)
{
    // A comma separator gets quoting through csvValue; any other separator gets blanking through
    // tabValue.
    const auto value = separator == u',' ? csvValue : tabValue;
    const QString sep(separator);
    TGbkWriter w(out);
    QString line;
    auto endLine = [&] {
        w.text(line);
        w.raw(CrLf);
        line.clear();
    };
    // Captions go through the same escaping. Each value, the last included, is followed by the
    // separator, e.g. "Name\tQty\t" then CR LF.
    for (const TExportColumn &c : columns)
        line += value(c.caption) + sep;
    endLine();
    for (int r = 0; r < rows.RecordCount(); ++r) {
        for (const TExportColumn &c : columns)
            line += value(rows.DisplayTextAt(r, c.field)) + sep;
        endLine();
    }
}

void WriteHtml(QIODevice &out, const TExportColumns &columns, const TDataSet &rows)
{
    TGbkWriter w(out);
    auto line = [&w](const QString &s) {
        w.text(s);
        w.raw(CrLf);
    };
    // The meta tag declares gbk, matching the bytes TGbkWriter produces.
    for (const QString &s :
         {u"<html>"_s, u"<head>"_s,
          u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"_s,
          u"<title></title>"_s, u"</head>"_s, u"<body>"_s, u"<table>"_s})
        line(s);
    auto cell = [&line](const QString &text) {
        // The trailing &nbsp; gives an empty value a cell with content.
        line(u"<td nowrap>"_s + htmlValue(text) + u"&nbsp;</td>"_s);
    };
    line(u"<tr>"_s);
    for (const TExportColumn &c : columns)
        cell(c.caption);
    line(u"</tr>"_s);
    for (int r = 0; r < rows.RecordCount(); ++r) {
        line(u"<tr>"_s);
        for (const TExportColumn &c : columns)
            cell(rows.DisplayTextAt(r, c.field));
        line(u"</tr>"_s);
    }
    for (const QString &s : {u"</table>"_s, u"</body>"_s, u"</html>"_s})
        line(s);
}

void WriteExport(QIODevice &out, TExportFormat format, const TExportColumns &columns,
                 const TDataSet &rows)
{
    switch (format) {
    case TExportFormat::Text:
    // The Excel format writes the same tab-separated text as Text.
    case TExportFormat::Excel:
        WriteSeparated(out, columns, rows, u'\t');
        break;
    case TExportFormat::Csv:
        WriteSeparated(out, columns, rows, u',');
        break;
    case TExportFormat::Html:
        WriteHtml(out, columns, rows);
        break;
    }
}

void ExportToFile(const QString &path, TExportFormat format, const TExportColumns &columns,
                  const TDataSet &rows)
{
    RefuseLiveDatabaseFile(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a throw from
    // WriteExport leaves any existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw EInOutError(u"无法创建文件 %1: %2"_s.arg(path, f.errorString()));
    WriteExport(f, format, columns, rows);
    if (!f.commit())
        throw EInOutError(u"写入文件失败 %1: %2"_s.arg(path, f.errorString()));
}

void WriteXlsx(const QString &path, const TExportColumns &columns, const TDataSet &rows)
{
    RefuseLiveDatabaseFile(path);
    // Constant memory: rows are streamed to the file in order.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *book = workbook_new_opt(file.constData(), &options);
    if (!book)
        throw EInOutError(u"无法创建文件 %1"_s.arg(path));
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *text = workbook_add_format(book);
    // Text cells use the "@" number format so the spreadsheet keeps them as text instead of
    // converting numeric-looking strings.
    format_set_num_format(text, "@");
    auto put = [&](int r, int c, const QString &v) {
        const QByteArray u = v.toUtf8();
        worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), u.constData(), text);
    };
    // Numbers stay numbers the spreadsheet can add up, shown as the column shows them.
    std::vector<lxw_format *> numberFormats;
    // numberFormats holds one entry per column: a format for numeric fields, nullptr otherwise.
    // The row loop uses a non-null entry as its signal to write a number.
    for (const auto &column : columns) {
        lxw_format *f = nullptr;
        if (column.field && column.field->IsNumeric()) {
            f = workbook_add_format(book);
            const QByteArray shown = column.field->DisplayFormat().toUtf8(); // copied by the format
            if (!shown.isEmpty())
                format_set_num_format(f, shown.constData());
        }
        numberFormats.push_back(f);
    }
    // The captions as the grid heads them: "组|列" puts 列 under 组, one 组 over the run of
    // columns that share it; a caption without a group stands in the first row.
    bool grouped = false;
    for (const auto &column : columns)
        grouped = grouped || column.caption.contains(u'|');
    // With any grouped caption the headers take two rows, and data rows start below them at index
    // heads.
    const int heads = grouped ? 2 : 1;
    for (int c = 0; c < columns.size();) {
        const QString &caption = columns.at(c).caption;
        const qsizetype bar = caption.indexOf(u'|');
        if (bar < 0) {
            put(0, c++, caption);
            continue;
        }
        // group keeps the bar, so only captions with exactly this prefix join the run. For
        // example, "A|x", "A|y", "B" give A merged over columns 0–1 and B in column 2, then x and
        // y in row 1.
        const QString group = caption.left(bar + 1);
        int last = c;
        while (last + 1 < columns.size() && columns.at(last + 1).caption.startsWith(group))
            ++last;
        const QByteArray u = group.chopped(1).toUtf8();
        // A run of one column gets a plain cell instead of a merge.
        if (last > c)
            worksheet_merge_range(sheet, 0, lxw_col_t(c), 0, lxw_col_t(last), u.constData(), text);
        else
            put(0, c, group.chopped(1));
        c = last + 1;
    }
    // Row 1 is written only after all of row 0, and data only after both. Constant-memory mode
    // writes row by row, and a cell in an earlier row is not kept.
    if (grouped)
        for (int c = 0; c < columns.size(); ++c) {
            const QString &caption = columns.at(c).caption;
            const qsizetype bar = caption.indexOf(u'|');
            if (bar >= 0)
                put(1, c, caption.mid(bar + 1));
        }
    for (int r = 0; r < rows.RecordCount(); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            const TField *field = columns.at(c).field;
            // A null numeric value, or any non-numeric column, falls back to its display text as a
            // text cell.
            const QVariant v = numberFormats[size_t(c)] ? rows.ValueAt(r, field) : QVariant();
            if (v.isValid() && !v.isNull())
                worksheet_write_number(sheet, lxw_row_t(r + heads), lxw_col_t(c), v.toDouble(),
                                       numberFormats[size_t(c)]);
            else
                put(r + heads, c, rows.DisplayTextAt(r, field));
        }
    // workbook_close writes the file and frees the workbook. Its result is where a failed write
    // shows up.
    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR)
        throw EInOutError(u"写入文件失败 %1: %2"_s.arg(path, QString::fromUtf8(lxw_strerror(err))));
}
