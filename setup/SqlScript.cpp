#include "setup/SqlScript.h"

namespace {

// The tag of a dollar quote starting at i ("$$" or "$name$"), or empty when there is none.
QString dollarTag(const QString &s, int i)
{
    if (s.at(i) != QLatin1Char('$'))
        return {};
    // Inside a name ("a$b") a dollar sign starts nothing.
    if (i > 0 && (s.at(i - 1).isLetterOrNumber() || s.at(i - 1) == QLatin1Char('_')))
        return {};
    int j = i + 1;
    while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')))
        ++j;
    if (j >= s.size() || s.at(j) != QLatin1Char('$'))
        return {};
    // "$1" is a positional parameter, not a tag.
    if (j > i + 1 && s.at(i + 1).isDigit())
        return {};
    // The tag keeps both dollar signs: for "$fn$" at i=0, j=3 and the result is "$fn$"; for "$$",
    // j=1 and it is "$$".
    return s.mid(i, j - i + 1);
}

} // namespace

QStringList SplitSqlStatements(const QString &script)
{
    QStringList out;
    const int n = script.size();
    int start = 0;
    int i = 0;
    // Keeps the trimmed text from start to end, so the blank piece between ";;" is dropped.
    auto flush = [&](int end) {
        const QString st = script.mid(start, end - start).trimmed();
        if (!st.isEmpty())
            out << st;
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside stays inside.
            ++i;
            while (i < n) {
                if (script.at(i) == c) {
                    if (i + 1 < n && script.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing quote; an unterminated quote carries the scan past the end,
            // so the rest is one statement.
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const int end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (const QString tag = dollarTag(script, i); !tag.isEmpty()) {
            // The body ends at the next occurrence of the same tag; with none, the rest of the
            // script is swallowed.
            const int end = script.indexOf(tag, i + tag.size());
            i = end < 0 ? n : end + tag.size();
        } else if (c == QLatin1Char(';')) {
            flush(i);
            start = ++i;
        } else {
            ++i;
        }
    }
    // "select 1; select 'a;b'" gives "select 1" and "select 'a;b'".
    flush(n);
    return out;
}
