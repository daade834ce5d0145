#pragma once

#include "report/ReportDoc.h"

#include <QFont>

class QPainter;
struct TReportPage;
struct TPagePrim;

// The Qt font of a report font.
QFont ReportQFont(const TReportFont &font);
// The height in mm that a text needs in a box of the given width, measured at 72 dpi
// so that layout does not depend on the screen.
double TextHeight(const QString &text, const TReportFont &font, double widthMm, bool wordWrap);
// The width in mm of the text's widest line, measured the same way.
double TextWidth(const QString &text, const TReportFont &font);
// The room for a text in a box of the given width: the painter pads both sides.
constexpr double kTextPaddingMm = 0.5;
// Qt alignment flags of a text primitive.
int TextFlags(const TPagePrim &prim);
