/*
 * Shows a laid-out report one page at a time as an image in a scroll area, and also prints and
 * exports it. The constructor builds the toolbar through TReportWindowFrame; each action's lambda
 * calls ShowPage, SetZoom, Print or Export. ShowPage is the only place that renders. It clamps the
 * index, draws that page at the screen resolution times the zoom into m_image, and then updates
 * the view and the page label. SetZoom re-renders the current page. Export finds the kind in
 * kExports, asks the TRep hook for a file name, checks the path, and hands it to ExportTo, which
 * picks the writer for the format.
 */
#include "ui/report/ReportPreviewFrm.h"

#include "core/ChosenPath.h"
#include "report/Rep.h"
#include "report/ReportPainter.h"
#include "ui/report/ReportBar.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One export format: the key passed to Export and ExportTo, the toolbar caption, and the filter
// handed to the save-file hook.
struct ExportKind
{
    const char *kind;
    const char16_t *caption;
    const char16_t *filter;
};

// This order sets the order of the export actions on the toolbar; a kind not listed here makes
// Export do nothing.
const ExportKind kExports[] = {
    {"pdf", u"导出PDF", u"PDF文件|*.pdf"},
    {"jpg", u"导出JPEG", u"JPEG图像|*.jpg"},
    {"rtf", u"导出RTF", u"RTF文件|*.rtf"},
    {"xlsx", u"导出Excel", u"Excel文件|*.xlsx"},
};

// Multiplied by the zoom, so 100% renders at 96 dpi and 150% at 144 dpi.
constexpr double kScreenDpi = 96;

} // namespace

TReportPreviewFrm::TReportPreviewFrm(TReportPages pages, QWidget *owner)
    : QDialog(owner), TFormBase(this), m_pages(std::move(pages))
{
    TReportWindowFrame frame(this, u"ReportPreviewFrm"_s, u"打印预览"_s, u"PreviewBar"_s);
    resize(900, 700);
    QVBoxLayout *layout = frame.layout;
    QToolBar *bar = frame.bar;
    auto add = [&frame](const QString &name, const QString &text, const std::function<void()> &fn) {
        return frame.add(name, text, fn);
    };
    add(u"PrintAction"_s, u"打印"_s, [this] { Print(); });
    bar->addSeparator();
    for (const ExportKind &e : kExports) {
        const QString kind = QString::fromLatin1(e.kind);
        add(u"Export_"_s + kind, QString::fromUtf16(e.caption), [this, kind] { Export(kind); });
    }
    bar->addSeparator();
    add(u"FirstPage"_s, u"首页"_s, [this] { ShowPage(0); });
    // ShowPage clamps the index, so Prior on the first page and Next on the last page leave the
    // page unchanged.
    add(u"PriorPage"_s, u"上页"_s, [this] { ShowPage(m_page - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(u"PageLabel"_s);
    bar->addWidget(m_pageLabel);
    add(u"NextPage"_s, u"下页"_s, [this] { ShowPage(m_page + 1); });
    add(u"LastPage"_s, u"末页"_s, [this] { ShowPage(PageCount() - 1); });
    bar->addSeparator();
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(u"ZoomBox"_s);
    // Each item's data is the factor SetZoom receives (125 gives 1.25); index 2 is 100%, which
    // matches the default m_zoom of 1.0.
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(u"%1%"_s.arg(z), z / 100.0);
    m_zoomBox->setCurrentIndex(2);
    // activated fires only on a user choice, so the setCurrentIndex above does not re-render.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int i) { SetZoom(m_zoomBox->itemData(i).toDouble()); });
    bar->addWidget(m_zoomBox);
    bar->addSeparator();
    add(u"CloseAction"_s, u"关闭"_s, [this] { reject(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"PageArea"_s);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new QLabel;
    m_view->setObjectName(u"PageView"_s);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);
    // Must come after m_view and m_pageLabel exist, because ShowPage writes to both.
    ShowPage(0);
}

void TReportPreviewFrm::ShowPage(int index)
{
    // With no pages, LastPage would pass -1; this branch returns before any indexing and shows "0
    // / 0".
    if (m_pages.isEmpty()) {
        m_page = 0;
        m_image = QImage();
        m_view->clear();
        m_pageLabel->setText(u" 0 / 0 "_s);
        return;
    }
    // Out-of-range requests snap to the ends: with 3 pages, index 5 becomes 2 and -1 becomes 0.
    m_page = qBound(0, index, PageCount() - 1);
    m_image = RenderReportPage(m_pages[m_page], kScreenDpi * m_zoom);
    m_view->setPixmap(QPixmap::fromImage(m_image));
    // Sizing the label to the image lets the scroll area's scrollbars follow the zoom.
    m_view->resize(m_image.size());
    m_pageLabel->setText(u" %1 / %2 "_s.arg(m_page + 1).arg(PageCount()));
}

void TReportPreviewFrm::SetZoom(double zoom)
{
    // The combo offers only 0.5 to 2.0; direct callers are clamped to 0.25 to 4.0.
    m_zoom = qBound(0.25, zoom, 4.0);
    ShowPage(m_page);
}

void TReportPreviewFrm::Print()
{
    if (m_pages.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The paper size comes from the first page, in millimetres, and every page prints on it.
    printer.setPageSize(QPageSize(m_pages.first().size, QPageSize::Millimeter));
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(u"PrintDialog"_s);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowReportError(u"打印机不能打印."_s);
        return;
    }
    for (int i = 0; i < m_pages.size(); ++i) {
        // A new page only between pages, so no blank sheet is added at the end.
        if (i > 0)
            printer.newPage();
        // Pages are painted at the printer's own horizontal and vertical resolutions, which may
        // differ.
        PaintReportPage(painter, m_pages[i], printer.logicalDpiX(), printer.logicalDpiY());
    }
    painter.end();
}

void TReportPreviewFrm::Export(const QString &kind)
{
    for (const ExportKind &e : kExports) {
        if (kind != QLatin1StringView(e.kind))
            continue;
        const auto &ask = TRep::Hooks().saveFileName;
        // With no hook set the path stays empty, and nothing is written.
        const QString path = ask ? ask(QString::fromUtf16(e.filter), kind) : QString();
        // The file is written only when a name was given and ReportFileAllowed accepts it for
        // writing; ExportTo reports its own failures.
        if (!path.isEmpty() && ReportFileAllowed(path, TPathUse::WriteFile, u"导出的文件"_s))
            ExportTo(kind, path);
    }
}

bool TReportPreviewFrm::ExportTo(const QString &kind, const QString &path)
{
    QString error;
    bool ok = false;
    // A kind outside these four leaves ok false, so the call returns false.
    if (kind == "pdf"_L1)
        ok = ExportReportPdf(m_pages, path, &error);
    else if (kind == "jpg"_L1)
        ok = ExportReportJpeg(m_pages, path, &error);
    else if (kind == "rtf"_L1)
        ok = ExportReportRtf(m_pages, path, &error);
    else if (kind == "xlsx"_L1)
        ok = ExportReportXlsx(m_pages, path, &error);
    if (!ok)
        ShowReportError(error);
    return ok;
}
