#pragma once

#include "report/ReportDoc.h"

#include <QByteArray>
#include <functional>

class TDatabase;

// The ready templates ("默认样式") of the report groups that windows print. Each subsystem
// adds its own once; every database gets them, new ones at creation and older ones when
// they are opened after the list or a template changed.
void AddDefaultReport(int group, std::function<TReportDoc()> make);
// Changes whenever the added templates do.
QByteArray DefaultReportsRevision();
// Installs the added templates a database lacks and brings those still as shipped up to
// date; a template the company designed since it was shipped, or deleted, stays as it is.
void RefreshDefaultReports(TDatabase &db);
// Makes every database the program creates or opens get them.
void InstallDefaultReports();
