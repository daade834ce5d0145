#pragma once

// The one list of ready report templates ("默认样式"): one per report group that a window
// of the program prints, for the warehouse, purchasing, sales and settlement documents
// and lists.
void RegisterReadyReports();
// Registers them and makes every path that builds a database (the program's own file,
// zdsetup's server database) insert them.
void InstallReadyReports();
