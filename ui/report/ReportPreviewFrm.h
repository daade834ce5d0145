#pragma once

#include "report/ReportEngine.h"
#include "ui/FormBase.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;

// The print preview of a laid-out report: page navigation, zoom, print and the exports.
class TReportPreviewFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TReportPreviewFrm(TReportPages pages, QWidget *owner = nullptr);

    const TReportPages &Pages() const { return m_pages; }
    int PageIndex() const { return m_page; }
    int PageCount() const { return int(m_pages.size()); }
    void ShowPage(int index);
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    // The image of the page on show (tests and the benchmark).
    QImage PageImage() const { return m_image; }

    void Print();
    // kind: "pdf", "jpg", "rtf" or "xlsx"; asks for the file name.
    void Export(const QString &kind);
    // Writes the export to the named file; false (told) when it cannot.
    bool ExportTo(const QString &kind, const QString &path);

private:
    TReportPages m_pages;
    int m_page = 0;
    double m_zoom = 1.0;
    QImage m_image;
    QLabel *m_view;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
    QScrollArea *m_scroll;
};
