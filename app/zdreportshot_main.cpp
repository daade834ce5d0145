// Pictures of the report windows (scripts/screenshot-report): the preview of the ready
// stock-in bill template over sample rows, and the designer with that template open.
#include "app/SaveShot.h"
#include "core/Company.h"
#include "core/Database.h"
#include "core/schema/SchemaInstaller.h"
#include "report/RepSet.h"
#include "report/ReportData.h"
#include "ui/MessageBoxes.h"
#include "ui/report/ProjRep.h"
#include "ui/report/ReportDesignerFrm.h"
#include "ui/report/ReportPreviewFrm.h"
#include "warehouse/InOutLists.h"
#include "warehouse/WhBilldlSet.h"
#include "warehouse/WhReports.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Rows with the fields of a program data set, values by field name.
TReportTable sampleOf(const TDataSet &set, const QList<QVariantMap> &rows)
{
    // Columns follow the data set's field order. A field missing from a row gets an empty
    // QVariant, and keys that are not fields are dropped. For example, a row holding only Code
    // fills that column and leaves the others empty.
    QStringList names;
    for (const TField *f : set.Fields())
        names << f->FieldName();
    TReportTable table(names);
    for (const QVariantMap &row : rows) {
        QVariantList values;
        for (const QString &n : names)
            values << row.value(n);
        table.AddRow(values);
    }
    return table;
}

void shoot(QWidget &w, const QString &file)
{
    w.show();
    SaveShot(w, file);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = ShotFolder(argc, argv);
    InstallMessageBoxes();
    InstallReportPrinting();
    RegisterWarehouseReports();
    const TShotDatabase db;

    TRepSet set;
    // OpenGroup gives a count. Below 1, there is no template to preview and the program exits with
    // 1.
    if (set.OpenGroup(2004) < 1)
        return 1;
    TPutinSet headerSet;
    TPutindlSet lineSet;
    const TReportTable header = sampleOf(headerSet, {{{u"Code"_s, u"RK-20261212-001"_s},
                                                      {u"UserCode"_s, u"A-17"_s},
                                                      {u"BizDate"_s, QDate(2026, 12, 12)},
                                                      {u"SignName"_s, u"入库"_s},
                                                      {u"TypeName"_s, u"采购入库"_s},
                                                      {u"SupplierName"_s, u"华东五金"_s},
                                                      {u"HouseName"_s, u"一号仓"_s},
                                                      {u"HandmanName"_s, u"张三"_s},
                                                      {u"DeptName"_s, u"采购部"_s},
                                                      {u"Billman"_s, u"sa"_s},
                                                      {u"Checkman"_s, u"李四"_s}}});
    QList<QVariantMap> lines;
    const QStringList names{u"螺丝 M6"_s, u"螺母 M6"_s, u"平垫圈"_s, u"弹簧垫圈"_s, u"六角扳手"_s};
    // Line i has quantity 10(i + 1) and price 1.5 + i; for i = 2 that is 30 × 3.5 = 105.
    for (int i = 0; i < names.size(); ++i)
        lines << QVariantMap{{u"WareCode"_s, u"W%1"_s.arg(100 + i)},
                             {u"WareName"_s, names[i]},
                             {u"WareUnit"_s, u"个"_s},
                             {u"Qty"_s, 10.0 * (i + 1)},
                             {u"Price"_s, 1.5 + i},
                             {u"Fund"_s, 10.0 * (i + 1) * (1.5 + i)}};
    const TReportTable lineRows = sampleOf(lineSet, lines);

    // Both tables are declared before rep, so they outlive the pointers the report keeps to them.
    // The data sets are named d0 and d1 before the template is loaded.
    TProjRep rep;
    rep.Report().AddDataSet(u"d0"_s, &header);
    rep.Report().AddDataSet(u"d1"_s, &lineRows);
    rep.LoadTemplate(set.IdField()->AsInteger());

    // The preview is given the report already prepared over the two sample tables.
    TReportPreviewFrm preview(rep.Report().Prepare());
    preview.resize(1000, 760);
    shoot(preview, out + u"/report-preview.png"_s);
    // The preview is hidden so that the designer is pictured alone.
    preview.hide();
    TReportDesignerFrm designer(rep);
    designer.resize(1200, 760);
    designer.Page()->Select(1, 0); // a header field, so the property panel shows it
    shoot(designer, out + u"/report-designer.png"_s);
    return 0;
}
