#pragma once

#include <QString>
#include <QtGlobal>

// Formats a number with a picture such as "0.00", "#,##0.00", "#.00", "0.########" or "0.":
// '0' a digit always shown, '#' a digit shown when significant, ',' anywhere before the
// decimal point turns on thousands separators, '.' the decimal point (written only when a
// digit follows it), "..." or '...' literal text, anything else literal. Up to three sections
// separated by ';' format positive, negative (without sign) and zero values.
// Rounding is decimal, halves away from zero, on the value's 15 significant digits, so that
// 2.675 gives "2.68" although the binary double lies a hair below.
QString FormatFloat(const QString &format, double value);

// Rounds by formatting and reading the text back: the way amounts, quantities and prices are
// rounded everywhere (RoundByFormat(MoneyFormat, x)).
double RoundByFormat(const QString &format, double value);

// Money in whole units of 1/10000, the currency's grain. Sums and balances add these integers,
// so that 0.10 + 0.20 settles 0.30 exactly; the value is rounded decimally first.
qint64 MoneyUnits(double value);
double FromMoneyUnits(qint64 units);
