/*
 * Formats a double through a sectioned picture, and derives decimal rounding and four-decimal
 * money units from that output. FormatFloat splits the picture at unquoted ';' and reduces the
 * chosen section to a Picture. roundDecimal rounds the magnitude on a 15-significant-digit decimal
 * text, and render pads, groups and trims the digits. RoundByFormat reads the formatted text back
 * as a number. MoneyUnits uses it only for values close to half a unit.
 */
#include "core/FormatFloat.h"

#include <QStringList>
#include <cmath>

namespace {

// One section of a picture, reduced to what the output needs.
struct Picture
{
    // Literal text seen before any placeholder or point: "$0" gives "$".
    QString prefix;        // literal text before the first placeholder
    // Literal text after a placeholder or the point, quoted text included: "0 kg" gives " kg".
    QString suffix;        // every other literal text, in order
    // "#00" gives 2, because there are three integer placeholders and the first '0' is the second
    // one.
    int minIntDigits = 0;  // '0' placeholders from the first '0' to the point
    // "0.0#0#" gives minFracDigits 3 and maxFracDigits 4.
    int minFracDigits = 0; // up to and including the last '0' after the point
    int maxFracDigits = 0; // every placeholder after the point
    bool thousands = false;
};

QStringList splitSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    // Quote marks are kept in the section so that parsePicture can drop them and treat what they
    // enclose as literal.
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

Picture parsePicture(const QString &section)
{
    Picture p;
    bool seenPlaceholder = false;
    bool seenPoint = false;
    int intPlaceholders = 0;
    int firstZero = -1; // index among the integer placeholders
    int fracIndex = 0;
    QChar quote;
    auto literal = [&](QChar c) {
        if (seenPlaceholder || seenPoint)
            p.suffix += c;
        else
            p.prefix += c;
    };
    // Only the first '.' is the decimal point; a later one is literal text. A ',' anywhere turns
    // grouping on and is not printed.
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal(c);
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            seenPlaceholder = true;
            if (seenPoint) {
                ++fracIndex;
                p.maxFracDigits = fracIndex;
                if (c == QLatin1Char('0'))
                    p.minFracDigits = fracIndex;
            } else {
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = intPlaceholders;
                ++intPlaceholders;
            }
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else if (c == QLatin1Char(',')) {
            p.thousands = true;
        } else {
            literal(c);
        }
    }
    // With no '0' before the point, minIntDigits stays 0, so a zero integer part prints nothing.
    if (firstZero >= 0)
        p.minIntDigits = intPlaceholders - firstZero;
    return p;
}

// The magnitude rounded to `fracDigits` decimals, halves away from zero, as integer and
// fraction digit texts (the integer text without leading zeros).
void roundDecimal(double magnitude, int fracDigits, QString *intDigits, QString *fracText)
{
    intDigits->clear();
    fracText->clear();
    if (magnitude == 0.0) {
        *fracText = QString(fracDigits, QLatin1Char('0'));
        return;
    }
    // d.dddddddddddddde±x: fifteen significant digits, as much as a double holds reliably.
    const QString e = QString::number(magnitude, 'e', 14);
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    int pointPos = e.mid(ePos + 1).toInt() + 1; // digits before the decimal point

    // keep is the number of digits that survive. Below zero, the value rounds to nothing. At zero,
    // the first digit alone decides: 0.006 at two decimals has pointPos -2, rounds up to "1" with
    // pointPos -1, and ends as the fraction "01".
    const int keep = pointPos + fracDigits;
    if (keep < 0) {
        digits.clear();
    } else if (keep < digits.size()) {
        const bool up = digits.at(keep) >= QLatin1Char('5');
        digits.truncate(keep);
        if (up) {
            int i = int(digits.size()) - 1;
            // The carry turns trailing 9s into 0s and may add a digit and move the point: 9.996 at
            // two decimals becomes "1000" with pointPos 2, that is 10.00.
            while (i >= 0 && digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            }
            if (i >= 0) {
                digits[i] = QChar(digits.at(i).unicode() + 1);
            } else {
                digits.prepend(QLatin1Char('1'));
                ++pointPos;
            }
        }
    }

    // For magnitudes below one, zeros fill the places between the point and the first digit.
    if (pointPos <= 0) {
        *fracText = QString(-pointPos, QLatin1Char('0')) + digits;
    } else {
        *intDigits = digits.left(pointPos);
        // Large values with more integer places than significant digits, such as 1e20, are padded
        // with zeros.
        if (intDigits->size() < pointPos)
            *intDigits += QString(pointPos - intDigits->size(), QLatin1Char('0'));
        *fracText = digits.mid(pointPos);
    }
    if (fracText->size() < fracDigits)
        *fracText += QString(fracDigits - fracText->size(), QLatin1Char('0'));
    // The fraction text is padded or cut to exactly fracDigits characters.
    fracText->truncate(fracDigits);
    int lead = 0;
    while (lead < intDigits->size() && intDigits->at(lead) == QLatin1Char('0'))
        ++lead;
    // A zero integer part becomes empty; render's minIntDigits decides whether a 0 shows.
    intDigits->remove(0, lead);
}

bool allZero(const QString &a, const QString &b)
{
    // Checks the rounded digits, not the value, so that a value that rounds to zero is treated as
    // zero.
    for (const QChar c : a + b)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

QString render(const Picture &p, const QString &intDigitsIn, const QString &fracIn)
{
    QString intDigits = intDigitsIn;
    if (intDigits.size() < p.minIntDigits)
        intDigits.prepend(QString(p.minIntDigits - intDigits.size(), QLatin1Char('0')));
    if (p.thousands) {
        for (int i = int(intDigits.size()) - 3; i > 0; i -= 3)
            intDigits.insert(i, QLatin1Char(','));
    }
    QString frac = fracIn;
    // Trailing zeros are trimmed down to minFracDigits: 1.50 through "0.0#" shows "1.5".
    while (frac.size() > p.minFracDigits && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString out = p.prefix + intDigits;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    return out + p.suffix;
}

} // namespace

QString FormatFloat(const QString &format, double value)
{
    // NaN and infinities are handled before any picture is read.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const QStringList sections = splitSections(format);
    const bool negative = value < 0;
    // The negative section gets the magnitude with no minus; its own literals must show the sign.
    const bool useNegSection = negative && sections.size() > 1 && !sections.at(1).isEmpty();
    const Picture pic = parsePicture(useNegSection ? sections.at(1) : sections.at(0));

    QString intDigits, frac;
    roundDecimal(std::fabs(value), pic.maxFracDigits, &intDigits, &frac);
    const bool zero = allZero(intDigits, frac);
    // Unlike the negative case, the zero section also takes values that round to zero, and
    // re-rounds 0 at its own number of decimals.
    if (zero && sections.size() > 2 && !sections.at(2).isEmpty()) {
        const Picture zp = parsePicture(sections.at(2));
        roundDecimal(0.0, zp.maxFracDigits, &intDigits, &frac);
        return render(zp, intDigits, frac);
    }
    QString out = render(pic, intDigits, frac);
    // A value that rounds to zero shows no sign.
    if (negative && !useNegSection && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

double RoundByFormat(const QString &format, double value)
{
    // Only digits, '.' and '-' are kept, so grouping commas and literals drop out. "NAN" and "INF"
    // leave no digits, so they read as 0.0.
    const QString text = FormatFloat(format, value);
    QString number;
    for (const QChar c : text)
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'))
            number += c;
    bool ok = false;
    const double d = number.toDouble(&ok);
    return ok ? d : 0.0;
}

qint64 MoneyUnits(double value)
{
    // Away from a half unit the nearest whole unit is what the decimal rounding gives; only
    // near one (1.00005 lies a hair below in binary) is the text's rounding needed.
    const double units = value * 10000.0;
    // Only finite amounts under 1e12 units take the fast path; larger ones and values near a half
    // go through the text rounding.
    if (std::isfinite(units) && std::abs(units) < 1e12) {
        const double fraction = std::abs(units - std::trunc(units));
        // 1.00005 gives about 10000.4999999; that is within 0.001 of a half, so the text rounding
        // gives 1.0001 and then 10001 units.
        if (std::abs(fraction - 0.5) > 1e-3)
            return std::llround(units);
    }
    return std::llround(RoundByFormat(QStringLiteral("0.0000"), value) * 10000.0);
}

double FromMoneyUnits(qint64 units)
{
    // There are 10000 units to one whole: 12345 gives 1.2345.
    return static_cast<double>(units) / 10000.0;
}
