/*
 * Holds the grid's layout, sort and Enter-walk rules. A layout is text made of name=value lines:
 * each value is the visibility plus the width, and the line order is the column order. Sort marks
 * cycle per field and become a comma list with DESC after descending fields. The Enter walk picks
 * the next editable column, the next row or a new row.
 */
#include "ui/GridRules.h"

#include <QStringList>
#include <stdexcept>

namespace {

struct LayoutLine
{
    QString name;
    QString value;
};

// Accepts CRLF, CR or LF line ends; a line without '=' becomes a name with an empty value.
QList<LayoutLine> splitLines(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList raw = t.split(QLatin1Char('\n'));
    // A trailing line end makes no extra line.
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    QList<LayoutLine> lines;
    for (const QString &l : raw) {
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        lines.append(eq < 0 ? LayoutLine{l, QString()} : LayoutLine{l.left(eq), l.mid(eq + 1)});
    }
    return lines;
}

QString valueOf(const QList<LayoutLine> &lines, const QString &name)
{
    for (const LayoutLine &l : lines)
        if (l.name.compare(name, Qt::CaseInsensitive) == 0)
            return l.value;
    return QString();
}

} // namespace

QString LayoutTextOf(const QList<TLayoutColumn> &columns)
{
    QList<LayoutLine> lines;
    for (const TLayoutColumn &c : columns) {
        // A visible column of width 80 gives "True80"; a hidden one of width 120 gives "False120".
        const QString value = (c.visible ? QStringLiteral("True") : QStringLiteral("False")) +
                              QString::number(c.width);
        bool found = false;
        // A field named twice keeps one line, at its first place, with the last value.
        for (LayoutLine &l : lines) {
            if (l.name.compare(c.fieldName, Qt::CaseInsensitive) == 0) {
                l.value = value;
                found = true;
                break;
            }
        }
        if (!found)
            lines.append({c.fieldName, value});
    }
    QStringList out;
    for (const LayoutLine &l : lines)
        out << l.name + QLatin1Char('=') + l.value;
    return out.join(QStringLiteral("\r\n"));
}

void ApplyLayoutTo(QList<TLayoutColumn> &columns, const QString &text)
{
    if (text.isEmpty())
        return;
    const QList<LayoutLine> lines = splitLines(text);

    for (TLayoutColumn &c : columns) {
        QString value = valueOf(lines, c.fieldName);
        if (value.isEmpty())
            continue;
        // Visibility needs "True" in exactly that case. Both words are then removed in any case,
        // and the rest must be an integer; otherwise the whole apply stops here and the order is
        // left as it was.
        c.visible = value.contains(QStringLiteral("True"));
        value.remove(QStringLiteral("True"), Qt::CaseInsensitive);
        value.remove(QStringLiteral("False"), Qt::CaseInsensitive);
        bool ok = false;
        const int width = value.trimmed().toInt(&ok);
        if (!ok)
            return;
        c.width = width;
    }

    // Walks the lines from last to first and moves each named column to its line's index. For
    // columns A,B,C and lines C,A,B: B goes to 2 giving A,C,B, then A goes to 1 giving C,A,B.
    // Lines for unknown fields still take an index, and an index past the columns ends the
    // reordering.
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        int from = -1;
        for (int k = 0; k < columns.size(); ++k) {
            if (columns.at(k).fieldName.compare(lines.at(i).name, Qt::CaseInsensitive) == 0) {
                from = k;
                break;
            }
        }
        if (from < 0)
            continue;
        if (i >= columns.size())
            return;
        columns.move(from, i);
    }
}

TSortMarker NextSortMarker(TSortMarker marker)
{
    switch (marker) {
    case TSortMarker::None:
        return TSortMarker::Ascending;
    case TSortMarker::Ascending:
        return TSortMarker::Descending;
    case TSortMarker::Descending:
        break;
    }
    return TSortMarker::None;
}

QString SortTextOf(const QList<TSortMark> &marks)
{
    QStringList parts;
    for (const TSortMark &m : marks) {
        if (m.marker == TSortMarker::Ascending)
            parts << m.fieldName;
        else if (m.marker == TSortMarker::Descending)
            parts << m.fieldName + QStringLiteral(" DESC");
    }
    return parts.join(QStringLiteral(", "));
}

// A field that is already marked advances one step and is dropped when it reaches None. A new
// field joins last as ascending: with [A], clicking A makes it descending, and clicking again
// removes it.
QList<TSortMark> ClickSortTitle(QList<TSortMark> marks, const QString &fieldName)
{
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks.at(i).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) {
            marks[i].marker = NextSortMarker(marks.at(i).marker);
            if (marks.at(i).marker == TSortMarker::None)
                marks.removeAt(i);
            return marks;
        }
    }
    marks.append({fieldName, TSortMarker::Ascending});
    return marks;
}

std::optional<int> FindNextEditableColumn(const QList<TWalkColumn> &columns, int index)
{
    for (int i = index + 1; i < columns.size(); ++i)
        if (columns.at(i).visible && !columns.at(i).readOnly)
            return i;
    return std::nullopt;
}

TEnterStep EnterStep(const QList<TWalkColumn> &columns, int column, int recNo, int recordCount)
{
    if (const auto next = FindNextEditableColumn(columns, column))
        return {TEnterStep::NextColumn, *next};
    // Past the row's last editable column: once recNo reaches recordCount, a new row keeps the
    // column. Otherwise the next row starts at the first editable column after column 0, or at 0
    // if there is none.
    if (recNo >= recordCount)
        return {TEnterStep::NewRow, column};
    return {TEnterStep::NextRow, FindNextEditableColumn(columns, 0).value_or(0)};
}
