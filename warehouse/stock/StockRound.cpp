#include "warehouse/stock/StockRound.h"

#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Decimals of a plain picture "0", "0." or "0.00…0"; -1 for any other picture.
int plainDecimals(const QString &picture)
{
    if (picture.isEmpty() || picture.at(0) != QLatin1Char('0'))
        return -1;
    if (picture.size() == 1)
        return 0;
    if (picture.at(1) != QLatin1Char('.'))
        return -1;
    for (int i = 2; i < picture.size(); ++i)
        if (picture.at(i) != QLatin1Char('0'))
            return -1;
    return int(picture.size()) - 2;
}

// Adds one to the last of n digits; all nines become one digit more in front.
void roundUp(char *digits, int &n, int &pointPos)
{
    int k = n - 1;
    while (k >= 0 && digits[k] == '9')
        digits[k--] = '0';
    if (k >= 0) {
        ++digits[k];
        return;
    }
    for (int j = n; j > 0; --j)
        digits[j] = digits[j - 1];
    digits[0] = '1';
    ++n;
    ++pointPos;
}

// Fifteen digits rounded to even from a magnitude that lies exactly halfway (sixteen
// significant digits ending in 5), where the formatting rounds up.
bool roundsTieDown(double magnitude, const char *fifteen)
{
    char s[32];
    std::to_chars(s, s + sizeof s, magnitude, std::chars_format::scientific, 15);
    // d.ddddddddddddddde: the sixteenth digit is s[16], the fifteenth s[15].
    if (s[16] != '5' || s[15] != fifteen[14])
        return false;
    // Rare: the full expansion tells an exact half from a value just below or above it.
    static thread_local char exact[800];
    const char *end =
        std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 767)
            .ptr;
    const char *x = exact + 17;
    while (x < end && *x == '0')
        ++x;
    return x < end && *x == 'e';
}

} // namespace

TDecimalRound::TDecimalRound(const QString &picture)
    : m_picture(picture), m_decimals(plainDecimals(picture))
{
    if (m_decimals >= 0 && m_decimals <= 15) {
        m_scale = 1.0;
        for (int i = 0; i < m_decimals; ++i)
            m_scale *= 10.0; // exact up to 1e22
    }
}

double TDecimalRound::slow(double value) const
{
    if (m_decimals < 0 || !std::isfinite(value))
        return RoundByFormat(m_picture, value);
    if (value == 0.0)
        return 0.0;
    // The fifteen significant digits of the magnitude, then a decimal round half up.
    const double magnitude = std::fabs(value);
    char e[32];
    const char *end =
        std::to_chars(e, e + sizeof e, magnitude, std::chars_format::scientific, 14).ptr;
    char digits[40];
    int n = 0;
    digits[n++] = e[0];
    const char *p = e + 2;
    while (*p != 'e')
        digits[n++] = *p++;
    int exponent = 0;
    ++p;
    if (*p == '+')
        ++p;
    std::from_chars(p, end, exponent);
    int pointPos = exponent + 1; // digits before the decimal point
    if (roundsTieDown(magnitude, digits))
        roundUp(digits, n, pointPos);
    const int keep = pointPos + m_decimals;
    if (keep < 0)
        return 0.0;
    if (keep < n) {
        const bool up = digits[keep] >= '5';
        n = keep;
        if (up)
            roundUp(digits, n, pointPos);
    }
    if (n == 0)
        return 0.0;
    char text[64];
    char *t = std::copy(digits, digits + n, text);
    *t++ = 'e';
    t = std::to_chars(t, text + sizeof text, pointPos - n).ptr;
    double r = 0.0;
    std::from_chars(text, t, r);
    if (r == 0.0)
        return 0.0;
    return value < 0 ? -r : r;
}

TStockRounding::TStockRounding() : M(MoneyFormat), Q(QtyFormat), P(PriceFormat) {}
