#pragma once

#include "report/ReportDoc.h"

#include <functional>

class TDatabase;

// The ready templates ("默认样式") of the report groups that windows print. Each subsystem
// adds its own once; every new database gets them.
void AddDefaultReport(int group, std::function<TReportDoc()> make);
// Inserts the added templates into the database.
void InsertDefaultReports(TDatabase &db);
// Makes new databases get them.
void InstallDefaultReports();
