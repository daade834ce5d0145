#pragma once

#include "report/ReportDoc.h"
#include "report/ReportTemplates.h"

#include <QByteArray>
#include <functional>

class TDatabase;

// The ready templates ("默认样式") of the report groups that windows print. Each subsystem
// adds its own once; every database gets them, new ones at creation and older ones when
// they are opened after the list or a template changed.
void AddDefaultReport(int group, std::function<TReportDoc()> make);
// The ready template of a list printed from a data set of class Set: its title and the
// set's shown fields (see ListTemplate and ColumnsOf).
template <class Set> void AddListReport(int group, const QString &title)
{
    AddDefaultReport(group, [title] {
        Set set;
        return ListTemplate(title, ColumnsOf(set));
    });
}
// A group that prints a master-data list: its title and the columns it renames.
struct TRecordListReport
{
    QString title;
    QHash<QString, QString> labels;
};
// The master-data list of a group; nullptr for the other groups.
const TRecordListReport *RecordListReport(int group);
void AddRecordList(int group, const TRecordListReport &list);
// The same for a master-data list: nothing summed, columns renamed by `labels`
// (RecordListTemplate). While the company has not designed it, it prints as the list's
// grid shows it (WholeListTemplate).
template <class Set>
void AddRecordListReport(int group, const QString &title,
                         const QHash<QString, QString> &labels = {})
{
    AddRecordList(group, {title, labels});
    AddDefaultReport(group, [title, labels] {
        Set set;
        return RecordListTemplate(title, set, labels);
    });
}
// Whether a stored template is its group's ready one as it was shipped to the database,
// not designed by the company since.
bool IsReadyAsShipped(TDatabase &db, int reportId, const QByteArray &content);
// Changes whenever the added templates do.
QByteArray DefaultReportsRevision();
// Installs the added templates a database lacks and brings those still as shipped (by this
// build or an earlier one) up to date; a template the company designed, or deleted, stays
// as it is.
void RefreshDefaultReports(TDatabase &db);
// Makes every database the program creates or opens get them.
void InstallDefaultReports();
