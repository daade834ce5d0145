#include "core/SqlParams.h"

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

} // namespace

ParsedStatement ParseNamedParameters(const QString &s)
{
    ParsedStatement out;
    out.sql.reserve(s.size());
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted literal or identifier; a doubled quote stays inside.
            int j = i + 1;
            while (j < n) {
                if (s.at(j) == c) {
                    // A doubled quote such as 'it''s' is an escaped quote, so the scan continues
                    // past both characters.
                    if (j + 1 < n && s.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unterminated quote runs to the end of the statement, and the rest is copied as
            // is.
            const int end = qMin(j + 1, n);
            out.sql += QStringView(s).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            // The newline itself is not consumed here; the next pass copies it as an ordinary
            // character.
            int j = s.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.sql += QStringView(s).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            int j = s.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment swallows the rest of the statement.
            j = j < 0 ? n : j + 2;
            out.sql += QStringView(s).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':')) {
            if (i + 1 < n && s.at(i + 1) == QLatin1Char(':')) {
                out.sql += QStringLiteral("::");
                i += 2;
            } else if (i + 1 < n && isNameStart(s.at(i + 1)) &&
                       (i == 0 || !isNameChar(s.at(i - 1)))) {
                int j = i + 1;
                while (j < n && isNameChar(s.at(j)))
                    ++j;
                // Repeats are kept: "x=:Id or y=:ID" gives two "?" and markers ["id", "id"].
                out.markers << s.mid(i + 1, j - i - 1).toLower();
                out.sql += QLatin1Char('?');
                i = j;
            } else {
                out.sql += c;
                ++i;
            }
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}
