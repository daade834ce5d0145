#pragma once

// Adds the ready report templates of the settlement documents (see report/DefaultReports.h).
void RegisterFinanceReports();
