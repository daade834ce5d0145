#pragma once

#include "report/ReportDoc.h"

#include <QList>

#include <functional>
#include <utility>

class TDatabase;

// Ready templates by report group.
using TReadyReports = QList<std::pair<int, TReportDoc>>;

// A subsystem adds the ready templates ("默认样式") of the report groups its windows
// print; each maker runs when a new database is filled.
void AddReadyReports(std::function<void(TReadyReports &)> maker);
void ClearReadyReports();

// The ready templates of every maker added, inserted into the report store.
void InsertDefaultReports(TDatabase &db);
// Makes new databases get them.
void InstallDefaultReports();
