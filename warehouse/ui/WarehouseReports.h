#pragma once

// Adds the ready templates of the report groups the warehouse windows print.
void AddWarehouseReports();
