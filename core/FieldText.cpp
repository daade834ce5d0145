/*
 * Turns stored field values into dates and date-times, and renders numbers and date-times through
 * display pictures. The date readers return QDate and QDateTime values directly and parse the
 * fixed "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" texts by hand. Everything else goes to SqlDialect's
 * parsers. formatNumber picks the positive, negative or zero section of a picture; formatSection
 * then keeps the literal text around the placeholder span, rounds half away from zero at the
 * number of fraction placeholders, and pads, trims and groups the digits. formatDateTime walks its
 * picture in runs of one letter, ignoring case.
 */
#include "core/FieldText.h"

#include "core/SqlDialect.h"

#include <QStringList>
#include <cmath>

namespace zdtext {

namespace {

// Only ASCII '0' to '9' count; any other character, full-width digits included, gives -1, which
// sends the text to the dialect parser.
inline int digit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9' ? c.unicode() - '0' : -1;
}

// Reads n digits at s[at]; -1 when any is not a digit.
int number(const QString &s, int at, int n)
{
    // Callers read at most four digits, so v cannot overflow.
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const int d = digit(s.at(at + i));
        if (d < 0)
            return -1;
        v = v * 10 + d;
    }
    return v;
}

QDate fastDate(const QString &s)
{
    // Texts shorter than ten characters, or with other separators, give an invalid date. So does a
    // valid shape with impossible numbers, such as "2024-13-01", because QDate rejects it; callers
    // then fall back to the dialect parser.
    if (s.size() < 10 || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-'))
        return {};
    const int y = number(s, 0, 4), m = number(s, 5, 2), d = number(s, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d);
}

} // namespace

QDate toDate(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QString: {
        const QString s = v.toString();
        // The fast date is taken only when the text ends there or goes on with a space or 'T', so
        // any time part is dropped. "2024-01-05x" still goes to the parser.
        const QDate d = fastDate(s);
        if (d.isValid() &&
            (s.size() == 10 || s.at(10) == QLatin1Char(' ') || s.at(10) == QLatin1Char('T')))
            return d;
        return SqlDialect::parseDate(v);
    }
    default:
        // A null or invalid variant gives an invalid date without reaching the parser.
        if (!v.isValid() || v.isNull())
            return {};
        return SqlDialect::parseDate(v);
    }
}

QDateTime toDateTime(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        // Midnight at the start of that day.
        return v.toDate().startOfDay();
    case QMetaType::QString: {
        const QString s = v.toString();
        const QDate d = fastDate(s);
        if (d.isValid()) {
            if (s.size() == 10)
                return QDateTime(d, QTime(0, 0));
            // Only the exact 19-character form is read here; fractions of a second or a zone go to
            // the parser.
            if (s.size() == 19 && (s.at(10) == QLatin1Char(' ') || s.at(10) == QLatin1Char('T')) &&
                s.at(13) == QLatin1Char(':') && s.at(16) == QLatin1Char(':')) {
                const int h = number(s, 11, 2), mi = number(s, 14, 2), se = number(s, 17, 2);
                const QTime t(h, mi, se);
                // number() gives -1 for non-digits, and QTime rejects values such as 25:00:00;
                // both cases fall through to the parser.
                if (h >= 0 && mi >= 0 && se >= 0 && t.isValid())
                    return QDateTime(d, t);
            }
        }
        return SqlDialect::parseDateTime(v);
    }
    default:
        if (!v.isValid() || v.isNull())
            return {};
        return SqlDialect::parseDateTime(v);
    }
}

namespace {

// Splits a picture at ';' outside quotes.
QStringList sections(const QString &picture)
{
    QStringList out;
    QString cur;
    QChar quote;
    // Quote marks stay in the section text so that formatSection can still skip quoted characters,
    // and a ';' inside quotes does not split. "0.00;(0.00)" gives "0.00" and "(0.00)".
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

QString formatSection(const QString &pic, double value)
{
    // Literal text before and after the digit placeholders stays as it is.
    int first = -1, last = -1;
    QChar quote;
    // first and last mark the span from the first to the last unquoted '0', '#', '.' or ','; the
    // text before and after it is the prefix and suffix.
    for (int i = 0; i < pic.size(); ++i) {
        const QChar c = pic.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') ||
            c == QLatin1Char(',')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Drops the quote marks but keeps the characters they enclose.
    auto literal = [](const QString &s) {
        QString out;
        for (QChar c : s)
            if (c != QLatin1Char('\'') && c != QLatin1Char('"'))
                out += c;
        return out;
    };
    // A picture without placeholders prints only its literal text, whatever the value.
    if (first < 0)
        return literal(pic);
    const QString prefix = literal(pic.left(first));
    const QString suffix = literal(pic.mid(last + 1));
    const QString core = pic.mid(first, last - first + 1);

    const int dot = core.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? core : core.left(dot);
    const QString fracPart = dot < 0 ? QString() : core.mid(dot + 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    // "#,##0.0#" gives minInt 1, maxDec 2 and minDec 1 (the '0's before the first '#'), with
    // grouping on.
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int maxDec = int(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    int minDec = 0;
    for (QChar c : fracPart) {
        if (c == QLatin1Char('0'))
            ++minDec;
        else if (c == QLatin1Char('#'))
            break;
    }

    // Half away from zero at maxDec decimals.
    const double scale = std::pow(10.0, maxDec);
    double scaled = std::fabs(value) * scale;
    // Take the shortest decimal form first so that 2.675 rounds like the text it shows.
    scaled = QString::number(scaled, 'g', 15).toDouble();
    const double rounded = std::floor(scaled + 0.5);
    QString digits = QString::number(rounded, 'f', 0);
    // Padding leaves at least one integer digit: rounded 5 with maxDec 2 becomes "005", so ip is
    // "0" and fp is "05".
    while (digits.size() <= maxDec)
        digits.prepend(QLatin1Char('0'));
    QString ip = digits.left(digits.size() - maxDec);
    QString fp = digits.right(maxDec);
    while (fp.size() > minDec && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    while (ip.size() > 1 && ip.startsWith(QLatin1Char('0')))
        ip.remove(0, 1);
    // With no '0' in the integer part, a zero integer disappears: 0.5 through "#.00" shows ".50".
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));
    if (grouping) {
        // Commas go in every three digits from the right: "1234567" becomes "1,234,567".
        for (int i = int(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(i, QLatin1Char(','));
    }
    QString out = ip;
    if (!fp.isEmpty())
        out += QLatin1Char('.') + fp;
    // A picture such as "#" with the value 0 would leave nothing, so "0" is shown.
    if (out.isEmpty())
        out = QStringLiteral("0");
    return prefix + out + suffix;
}

} // namespace

QString formatNumber(const QString &picture, double value)
{
    const QStringList secs = sections(picture);
    // formatSection works on the magnitude, so a negative section gets no minus and its own
    // literals must show the sign. The zero section below applies only to an exact 0, not to a
    // value that rounds to zero.
    if (value < 0 && secs.size() > 1 && !secs.at(1).isEmpty())
        return formatSection(secs.at(1), value);
    if (value == 0 && secs.size() > 2 && !secs.at(2).isEmpty())
        return formatSection(secs.at(2), value);
    QString s = formatSection(secs.at(0), value);
    if (value < 0) {
        // No minus for a value that rounds to zero.
        bool allZero = true;
        for (QChar c : s)
            if (c.isDigit() && c != QLatin1Char('0'))
                allZero = false;
        if (!allZero)
            s.prepend(QLatin1Char('-'));
    }
    return s;
}

QString formatDateTime(const QString &picture, const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool afterHour = false;
    int i = 0;
    const int n = int(picture.size());
    while (i < n) {
        const QChar c = picture.at(i).toLower();
        int run = 1;
        while (i + run < n && picture.at(i + run).toLower() == c)
            ++run;
        // Pads to two digits with a leading zero, e.g. 7 becomes "07".
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        if (c == QLatin1Char('y')) {
            // One or two y's give the two-digit year; three or more give the full year.
            out += run <= 2 ? two(d.year() % 100) : QString::number(d.year());
        } else if (c == QLatin1Char('m')) {
            // An 'm' run right after an hour means minutes. In "yyyy-mm-dd hh:mm", the first "mm"
            // is the month and the second the minutes.
            if (afterHour)
                out += run >= 2 ? two(t.minute()) : QString::number(t.minute());
            else
                out += run >= 2 ? two(d.month()) : QString::number(d.month());
            afterHour = false;
        } else if (c == QLatin1Char('d')) {
            out += run >= 2 ? two(d.day()) : QString::number(d.day());
        } else if (c == QLatin1Char('h')) {
            // The hour branch advances i itself and continues, so that afterHour stays set for a
            // following 'm'.
            out += run >= 2 ? two(t.hour()) : QString::number(t.hour());
            afterHour = true;
            i += run;
            continue;
        } else if (c == QLatin1Char('n')) {
            out += run >= 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (c == QLatin1Char('s')) {
            out += run >= 2 ? two(t.second()) : QString::number(t.second());
        } else {
            out += picture.mid(i, run);
            // Spaces and ':' between the hour and 'm' keep the minute reading; any other literal
            // text ends it.
            if (!c.isSpace() && c != QLatin1Char(':'))
                afterHour = false;
        }
        i += run;
    }
    return out;
}

} // namespace zdtext
