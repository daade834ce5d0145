#pragma once

class TDatabase;

// Empty whole groups of tables so that a company can start its own books on a database
// that holds demonstration data. Each routine runs in one transaction (a savepoint inside
// the caller's) and leaves nothing half cleared: the first refused statement rolls it back
// and its error reaches the caller. Line tables and references go before the rows they
// point to, so the routines pass with foreign keys enforced. They return true.

// Purchase documents with their payments and other payables.
bool ClearPurchaseData(TDatabase &db);
bool ClearPurchaseData();
// Sales documents with their receipts, other receivables and expenses.
bool ClearSalesData(TDatabase &db);
bool ClearSalesData();
// Warehouse bills and carry-forwards.
bool ClearWarehouseData(TDatabase &db);
bool ClearWarehouseData();
// "仅业务数据": every document (purchasing, sales, settlement, warehouse); master data,
// settings and operators are kept.
bool ClearBusinessData(TDatabase &db);
bool ClearBusinessData();
// "所有数据": every document, then the master data (wares and their categories, clients,
// employees, departments, bank accounts, expense items and the supplier price list).
// Operators, warehouses, suppliers, units, types and settings are kept.
bool ClearAllData(TDatabase &db);
bool ClearAllData();
