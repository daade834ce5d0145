#include "report/DefaultReports.h"

#include "core/Database.h"
#include "core/RecordSet.h"
#include "core/schema/SchemaInstaller.h"
#include "report/ReportTemplates.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

QList<std::pair<int, std::function<TReportDoc()>>> &defaults()
{
    static QList<std::pair<int, std::function<TReportDoc()>>> list;
    return list;
}

} // namespace

void AddDefaultReport(int group, std::function<TReportDoc()> make)
{
    for (auto &d : defaults())
        if (d.first == group) {
            d.second = std::move(make);
            return;
        }
    defaults().append({group, std::move(make)});
}

void InsertDefaultReports(TDatabase &db)
{
    TRecordSet rs(&db);
    rs.OpenSql(u"select max(Id) from report"_s);
    int id = rs.Field(0)->AsInteger();
    for (const auto &[group, make] : defaults())
        db.Execute(
            u"insert into report(Id,GrpId,Title,Fr3File)values(:Id,:GrpId,:Title,:Fr3File)"_s,
            {DBParam(u"Id"_s, ++id), DBParam(u"GrpId"_s, group),
             DBParam(u"Title"_s, u"默认样式"_s)},
            {xDBParam(u"Fr3File"_s, SaveReportDoc(make()))});
}

void InstallDefaultReports()
{
    SetSchemaRowsFiller(InsertDefaultReports);
}
