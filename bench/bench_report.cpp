// Speed of report printing, each figure beside a bare baseline from the same run:
//   a 5,000-row list report laid out and written to PDF (target under 10 s; baseline:
//   the same cell texts drawn straight onto a PDF writer, page by page),
//   the first preview page of it (target under 1 s; baseline: the same texts of one page
//   drawn straight onto an image),
//   a list that shows every value whole made at print over the same rows (target under
//   1 s; baseline: the width of every cell text measured straight with the font's metrics).
#include "BenchSupport.h"
#include "report/ReportData.h"
#include "report/ReportEngine.h"
#include "report/ReportPainter.h"
#include "report/ReportTemplates.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zdbench;

namespace {

constexpr int kRows = 5000;
constexpr int kRowsPerPage = 42;

const QStringList kFields{u"Code"_s, u"Name"_s, u"Unit"_s, u"Qty"_s, u"Price"_s, u"Fund"_s};

TReportTable makeRows()
{
    TReportTable rows(kFields);
    for (int i = 0; i < kRows; ++i)
        rows.AddRow({u"W%1"_s.arg(i, 6, 10, QChar(u'0')), u"商品名称 %1"_s.arg(i), u"个"_s,
                     double(i % 97), 1.5 + i % 13, (i % 97) * (1.5 + i % 13)});
    return rows;
}

QList<TTemplateColumn> columns()
{
    QList<TTemplateColumn> cols;
    const QStringList labels{u"编号"_s, u"名称"_s, u"单位"_s, u"数量"_s, u"单价"_s, u"金额"_s};
    for (int i = 0; i < kFields.size(); ++i)
        cols << TTemplateColumn{kFields[i], labels[i], i == 1 ? 60.0 : 25.0, i >= 3,
                                i == 3 || i == 5};
    return cols;
}

// The bare way: every cell text at its place, no template, no layout.
void bareTexts(QPainter &p, const TReportTable &rows, int first, int last, double pxPerMm)
{
    p.setFont(QFont(u"WenQuanYi Micro Hei"_s, 9));
    for (int r = first; r < last; ++r) {
        const double y = (20 + (r - first) * 6) * pxPerMm;
        for (int c = 0; c < kFields.size(); ++c)
            p.drawText(QRectF((10 + c * 31) * pxPerMm, y, 30 * pxPerMm, 6 * pxPerMm),
                       Qt::AlignVCenter, rows.Text(r, c));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const TReportTable rows = makeRows();
    TReportEngine engine;
    engine.AddDataSet(u"d0"_s, &rows);
    engine.OnGetValue = [](const QString &name, QVariant &v) { v = name; };
    engine.Report = ListTemplate(u"商品清单"_s, columns());
    QTemporaryDir dir;

    int pageCount = 0;
    const double pdf = best(3, [&] {
        return timeMs([&] {
            const TReportPages pages = engine.Prepare();
            pageCount = int(pages.size());
            ExportReportPdf(pages, dir.filePath(u"r.pdf"_s));
        });
    });
    const double barePdf = best(3, [&] {
        return timeMs([&] {
            QPdfWriter w(dir.filePath(u"bare.pdf"_s));
            w.setResolution(300);
            QPainter p(&w);
            for (int first = 0; first < kRows; first += kRowsPerPage) {
                if (first > 0)
                    w.newPage();
                bareTexts(p, rows, first, qMin(kRows, first + kRowsPerPage), 300 / 25.4);
            }
        });
    });
    std::printf("5,000-row list report: %d pages\n", pageCount);
    printBeside("  layout and PDF (target < 10000 ms)", pdf, barePdf);

    const double first = best(3, [&] {
        return timeMs([&] {
            const TReportPages pages = engine.Prepare();
            RenderReportPage(pages.first(), 96);
        });
    });
    const double bareFirst = best(3, [&] {
        return timeMs([&] {
            QImage img(794, 1123, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            bareTexts(p, rows, 0, kRowsPerPage, 96 / 25.4);
        });
    });
    printBeside("  first preview page (target < 1000 ms)", first, bareFirst);

    const double whole = best(
        3, [&] { return timeMs([&] { WholeListTemplate(u"商品清单"_s, columns(), engine); }); });
    const double bareWhole = best(3, [&] {
        return timeMs([&] {
            const QFontMetricsF fm(QFont(u"WenQuanYi Micro Hei"_s, 9));
            double widest = 0;
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kFields.size(); ++c)
                    widest = qMax(widest, fm.horizontalAdvance(rows.Text(r, c)));
            return widest;
        });
    });
    printBeside("  whole-value list made at print (target < 1000 ms)", whole, bareWhole);
    return 0;
}
