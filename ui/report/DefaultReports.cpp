#include "ui/report/DefaultReports.h"

#include "core/Database.h"
#include "core/RecordSet.h"
#include "core/schema/SchemaInstaller.h"
#include "report/ReportTemplates.h"
#include "warehouse/InOutLists.h"
#include "warehouse/WhBilldlSet.h"
#include "warehouse/stock/uWareStockSet.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList kStampFields{u"Billman"_s, u"BillTime"_s, u"Checkman"_s, u"CheckTime"_s};

// A bill of a header set ("d0") and a line set ("d1"): the header's visible fields but
// the amount and stamps, the stamps below.
TReportDoc billOf(const QString &title, const TDataSet &header, const TDataSet &lines)
{
    QList<TTemplateColumn> head, stamps;
    for (const TTemplateColumn &c : ColumnsOf(header)) {
        if (kStampFields.contains(c.field))
            stamps << c;
        else if (c.field != "Fund"_L1)
            head << c;
    }
    return BillTemplate(title, head, ColumnsOf(lines), stamps);
}

} // namespace

void InsertDefaultReports(TDatabase &db)
{
    QList<std::pair<int, TReportDoc>> reports;
    {
        TPutinSet header;
        TPutindlSet lines;
        reports.append({2004, billOf(u"入库单"_s, header, lines)});
    }
    {
        TuWareStockSet shortage;
        reports.append({2108, ListTemplate(u"负库存商品"_s, ColumnsOf(shortage))});
    }
    TRecordSet rs(&db);
    rs.OpenSql(u"select max(Id) from report"_s);
    int id = rs.Field(0)->AsInteger();
    for (const auto &[group, doc] : reports)
        db.Execute(
            u"insert into report(Id,GrpId,Title,Fr3File)values(:Id,:GrpId,:Title,:Fr3File)"_s,
            {DBParam(u"Id"_s, ++id), DBParam(u"GrpId"_s, group),
             DBParam(u"Title"_s, u"默认样式"_s)},
            {xDBParam(u"Fr3File"_s, SaveReportDoc(doc))});
}

void InstallDefaultReports()
{
    SetSchemaRowsFiller(InsertDefaultReports);
}
