#pragma once

#include "report/ReportEngine.h"

#include <QImage>

class QPainter;

// The one painter of report pages: the preview, the printer, PDF files and JPEG pages all
// draw through it. dpi is the device's resolution (pixels per inch), origin its top left.
void PaintReportPage(QPainter &painter, const TReportPage &page, double dpiX, double dpiY,
                     QPointF origin = {});
// A page as an image at the given resolution, on white.
QImage RenderReportPage(const TReportPage &page, double dpi);
// One object alone, its box at the given resolution, on white (pictures and barcodes
// embedded in files that cannot draw them).
QImage RenderReportPrim(const TPagePrim &prim, double dpi);

// The file writers. Each gives false and a message when the file cannot be written, or is the
// program's open database or one of its journals (nothing is then written).
bool ExportReportPdf(const TReportPages &pages, const QString &path, QString *error = nullptr);
// One JPEG per page: the path for the first page, "name_2.jpg" ... for the next ones.
bool ExportReportJpeg(const TReportPages &pages, const QString &path, QString *error = nullptr,
                      double dpi = 150);
bool ExportReportRtf(const TReportPages &pages, const QString &path, QString *error = nullptr);
// The texts of the pages as cells of one sheet: rows and columns from their positions.
bool ExportReportXlsx(const TReportPages &pages, const QString &path, QString *error = nullptr);

// False, with the clerk's words in error, when a writer may not write path: the program's open
// database or one of its journals.
bool ReportFileWritable(const QString &path, QString *error);

// The file of page n (0-based) of a JPEG export.
QString JpegPagePath(const QString &path, int page);
