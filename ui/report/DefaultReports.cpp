/*
 * Collects template makers from the subsystems in one static list; when a database's schema rows
 * are filled, it runs every maker and writes each template it produced into the report table.
 * Makers added after that fill do not reach that database.
 */
#include "ui/report/DefaultReports.h"

#include "core/Database.h"
#include "core/RecordSet.h"
#include "core/schema/SchemaInstaller.h"

using namespace Qt::StringLiterals;

namespace {

QList<std::function<void(TReadyReports &)>> &makers()
{
    static QList<std::function<void(TReadyReports &)>> list;
    return list;
}

} // namespace

void AddReadyReports(std::function<void(TReadyReports &)> maker)
{
    makers().append(std::move(maker));
}

void ClearReadyReports()
{
    makers().clear();
}

void InsertDefaultReports(TDatabase &db)
{
    TReadyReports reports;
    for (const auto &maker : makers())
        maker(reports);
    TRecordSet rs(&db);
    // New ids continue from the table's current maximum Id, one per template, and every row gets
    // the same default title.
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
