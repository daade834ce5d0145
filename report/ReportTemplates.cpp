#include "report/ReportTemplates.h"

#include "core/DataSet.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double kRowHeight = 6;

bool isNumberType(TFieldType t)
{
    return t == TFieldType::Float || t == TFieldType::Currency || t == TFieldType::Integer ||
           t == TFieldType::Smallint || t == TFieldType::Largeint;
}

TReportObject textObject(const QString &text, const QRectF &rect, double size = 9,
                         THAlign align = THAlign::Left, bool frame = false, bool bold = false)
{
    TReportObject o;
    o.kind = TObjectKind::Text;
    o.text = text;
    o.rect = rect;
    o.font.size = size;
    o.font.bold = bold;
    o.align = align;
    o.frame = frame;
    o.wordWrap = false;
    return o;
}

// Scales the widths to the printable width; a page too narrow for them turns landscape.
void fitColumns(TReportDoc &doc, QList<TTemplateColumn> &columns)
{
    double total = 0;
    for (const TTemplateColumn &c : columns)
        total += c.width;
    double printable = doc.pageWidth - doc.marginLeft - doc.marginRight;
    if (total > printable * 1.3) {
        std::swap(doc.pageWidth, doc.pageHeight);
        printable = doc.pageWidth - doc.marginLeft - doc.marginRight;
    }
    if (total <= 0)
        return;
    for (TTemplateColumn &c : columns)
        c.width = c.width * printable / total;
}

TReportBand band(TReportDoc &doc, TBandKind kind, double height, const QString &dataSet = {})
{
    TReportBand b;
    b.kind = kind;
    b.name = doc.NewBandName(kind);
    b.height = height;
    b.dataSet = dataSet;
    return b;
}

void nameObjects(TReportDoc &doc)
{
    for (TReportBand &b : doc.bands)
        for (TReportObject &o : b.objects)
            if (o.name.isEmpty())
                o.name = doc.NewObjectName(o.kind);
}

// Heading, row and sum cells of a table over one data set, into three bands.
void tableBands(const QString &dataSet, const QList<TTemplateColumn> &columns, TReportBand &heading,
                TReportBand &row, TReportBand &sums)
{
    double x = 0;
    bool sumLabel = false;
    for (const TTemplateColumn &c : columns) {
        const THAlign align = c.number ? THAlign::Right : THAlign::Left;
        heading.objects << textObject(c.label,
                                      QRectF(x, heading.height - kRowHeight, c.width, kRowHeight),
                                      9, THAlign::Center, true, true);
        TReportObject cell = textObject(u"[%1.%2]"_s.arg(dataSet, c.field),
                                        QRectF(x, 0, c.width, kRowHeight), 9, align, true);
        row.objects << cell;
        QString total;
        if (c.sum)
            total = u"[SUM(%1.%2)]"_s.arg(dataSet, c.field);
        else if (!sumLabel) {
            total = u"合计"_s;
            sumLabel = true;
        }
        TReportObject s = textObject(total, QRectF(x, 0, c.width, kRowHeight), 9,
                                     c.sum ? THAlign::Right : THAlign::Center, true, true);
        if (c.sum)
            s.format = u"0.00"_s;
        sums.objects << s;
        x += c.width;
    }
}

TReportBand pageFooter(TReportDoc &doc)
{
    const double width = doc.pageWidth - doc.marginLeft - doc.marginRight;
    TReportBand f = band(doc, TBandKind::PageFooter, 8);
    f.objects << textObject(u"打印人: [u_Operator]"_s, QRectF(0, 2, width / 3, 5));
    f.objects << textObject(u"第 [Page] 页 / 共 [TotalPages] 页"_s,
                            QRectF(width / 3, 2, width / 3, 5), 9, THAlign::Center);
    f.objects << textObject(u"[Date]"_s, QRectF(width * 2 / 3, 2, width / 3, 5), 9, THAlign::Right);
    return f;
}

TReportBand titleBand(TReportDoc &doc, const QString &title)
{
    const double width = doc.pageWidth - doc.marginLeft - doc.marginRight;
    TReportBand t = band(doc, TBandKind::ReportTitle, 18);
    t.objects << textObject(u"[u_Company]"_s, QRectF(0, 0, width, 8), 14, THAlign::Center, false,
                            true);
    t.objects << textObject(title, QRectF(0, 9, width, 7), 12, THAlign::Center, false, true);
    return t;
}

} // namespace

QList<TTemplateColumn> ColumnsOf(const TDataSet &dataSet)
{
    QList<TTemplateColumn> columns;
    for (const TField *f : dataSet.Fields()) {
        if (!f->Visible())
            continue;
        TTemplateColumn c;
        c.field = f->FieldName();
        c.label = f->DisplayLabel();
        c.number = isNumberType(f->DataType());
        // Quantities and amounts add up; prices do not.
        c.sum = (f->DataType() == TFieldType::Float || f->DataType() == TFieldType::Currency) &&
                !c.field.contains("Price"_L1, Qt::CaseInsensitive);
        // Numbers need room for their digits, texts for about their first words.
        c.width = c.number ? 20.0 : qBound(14.0, f->DisplayWidth() * 1.4, 36.0);
        columns << c;
    }
    return columns;
}

TReportDoc ListTemplate(const QString &title, const QList<TTemplateColumn> &input)
{
    TReportDoc doc;
    QList<TTemplateColumn> columns = input;
    fitColumns(doc, columns);
    TReportBand heading = band(doc, TBandKind::ColumnHeader, kRowHeight);
    TReportBand row = band(doc, TBandKind::MasterData, kRowHeight, u"d0"_s);
    TReportBand sums = band(doc, TBandKind::DataFooter, kRowHeight, u"d0"_s);
    tableBands(u"d0"_s, columns, heading, row, sums);
    doc.bands << titleBand(doc, title) << heading << row << sums << pageFooter(doc);
    nameObjects(doc);
    return doc;
}

TReportDoc FormTemplate(const QString &title, const QList<TTemplateColumn> &variables,
                        const QList<TTemplateColumn> &input)
{
    TReportDoc doc;
    QList<TTemplateColumn> lines = input;
    fitColumns(doc, lines);
    const double width = doc.pageWidth - doc.marginLeft - doc.marginRight;
    const int perRow = 3;
    const int rows = int((variables.size() + perRow - 1) / perRow);
    TReportBand header = band(doc, TBandKind::PageHeader, rows * kRowHeight + 2);
    for (int i = 0; i < variables.size(); ++i) {
        const double cell = width / perRow;
        header.objects << textObject(
            u"%1: [%2]"_s.arg(variables[i].label, variables[i].field),
            QRectF((i % perRow) * cell, (i / perRow) * kRowHeight, cell, kRowHeight));
    }
    doc.bands << titleBand(doc, title) << header;
    if (!lines.isEmpty()) {
        TReportBand heading = band(doc, TBandKind::ColumnHeader, kRowHeight);
        TReportBand row = band(doc, TBandKind::MasterData, kRowHeight, u"d0"_s);
        TReportBand sums = band(doc, TBandKind::DataFooter, kRowHeight, u"d0"_s);
        tableBands(u"d0"_s, lines, heading, row, sums);
        doc.bands << heading << row << sums;
    }
    doc.bands << pageFooter(doc);
    nameObjects(doc);
    return doc;
}

TReportDoc BillTemplate(const QString &title, const QList<TTemplateColumn> &header,
                        const QList<TTemplateColumn> &lineInput,
                        const QList<TTemplateColumn> &stamps)
{
    TReportDoc doc;
    QList<TTemplateColumn> lines = lineInput;
    fitColumns(doc, lines);
    const double width = doc.pageWidth - doc.marginLeft - doc.marginRight;

    // Header fields three to a row, then the line headings.
    const int perRow = 3;
    const int headerRows = int((header.size() + perRow - 1) / perRow);
    TReportBand master =
        band(doc, TBandKind::MasterData, headerRows * kRowHeight + 2 + kRowHeight, u"d0"_s);
    for (int i = 0; i < header.size(); ++i) {
        const double cell = width / perRow;
        master.objects << textObject(
            u"%1: [d0.%2]"_s.arg(header[i].label, header[i].field),
            QRectF((i % perRow) * cell, (i / perRow) * kRowHeight, cell, kRowHeight));
    }
    TReportBand lineBand = band(doc, TBandKind::DetailData, kRowHeight, u"d1"_s);
    TReportBand sums = band(doc, TBandKind::DataFooter, kRowHeight * 2, u"d1"_s);
    tableBands(u"d1"_s, lines, master, lineBand, sums);
    // The amount in capitals of the lines' amount "Fund", or of their last summed column.
    QString amount;
    for (const TTemplateColumn &c : lines)
        if (c.sum && amount != "Fund"_L1)
            amount = c.field;
    if (!amount.isEmpty())
        sums.objects << textObject(u"金额大写: [CAPS(SUM(d1.%1))]"_s.arg(amount),
                                   QRectF(0, kRowHeight, width, kRowHeight), 9, THAlign::Left,
                                   true);

    TReportBand summary = band(doc, TBandKind::Summary, kRowHeight + 2);
    for (int i = 0; i < stamps.size(); ++i) {
        const double cell = width / qMax<qsizetype>(1, stamps.size());
        summary.objects << textObject(u"%1: [d0.%2]"_s.arg(stamps[i].label, stamps[i].field),
                                      QRectF(i * cell, 2, cell, kRowHeight));
    }
    doc.bands << titleBand(doc, title) << master << lineBand << sums << summary << pageFooter(doc);
    nameObjects(doc);
    return doc;
}
