#pragma once

// Adds the ready report templates of the warehouse windows (see report/DefaultReports.h).
void RegisterWarehouseReports();
