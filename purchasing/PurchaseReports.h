#pragma once

// Adds the ready report templates of the purchasing documents (see report/DefaultReports.h).
void RegisterPurchaseReports();
