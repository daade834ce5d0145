#pragma once

#include "report/ReportDoc.h"

#include <QFont>
#include <QSizeF>
#include <QTextOption>

class QPainter;
struct TReportPage;
struct TPagePrim;

// The Qt font of a report font.
QFont ReportQFont(const TReportFont &font);
// The room for a text in a box of the given width: the painter pads both sides.
constexpr double kTextPaddingMm = 0.5;
// Devices round glyph widths each their own way (a text is up to 1.5% wider at 150 and
// 300 dpi than at 72 or 600): a text measured to fit keeps this share spare on every device.
constexpr double kTextSlack = 1.02;
// The size in mm that a text needs in a box of the given width (less the padding), measured
// at a fixed resolution so that layout does not depend on the screen. A wrapped word too long for
// the box makes the size wider than the box, unless `breakWords` breaks it where the box ends.
QSizeF TextSize(const QString &text, const TReportFont &font, double widthMm, bool wordWrap,
                bool breakWords = false);
double TextHeight(const QString &text, const TReportFont &font, double widthMm, bool wordWrap,
                  bool breakWords = false);
// The width in mm of the text's widest line, measured the same way.
double TextWidth(const QString &text, const TReportFont &font);
// The width in mm of the widest piece that a wrapped line cannot break (a code, a number,
// one Chinese character): the least room that shows the text whole when it may wrap.
double UnbreakableWidth(const QString &text, const TReportFont &font);
// Qt alignment flags of a text primitive.
int TextFlags(const TPagePrim &prim);
// The Qt text option of a text that breaks its words: its alignment, wrapped between words
// where it can and anywhere else.
QTextOption BreakingOption(const TPagePrim &prim);
