#pragma once

class TDatabase;

// The ready template ("默认样式") of every report group that a window prints, inserted
// into each new database.
void InsertDefaultReports(TDatabase &db);
// Makes new databases get them.
void InstallDefaultReports();
