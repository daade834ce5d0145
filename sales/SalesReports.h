#pragma once

// Adds the ready report templates of the sales documents (see report/DefaultReports.h).
void RegisterSalesReports();
