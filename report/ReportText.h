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
// Qt alignment flags of a text primitive.
int TextFlags(const TPagePrim &prim);
