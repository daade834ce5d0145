#pragma once

// Adds the ready report templates of the shared master-data lists and the ware grid (see
// report/DefaultReports.h).
void RegisterListReports();
