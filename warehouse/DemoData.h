#pragma once

#include <QDate>

class TDatabase;

// Fills a new database with a small demonstration set, so that a first look at the program
// shows something: departments, employees, warehouses, ware categories, wares, suppliers,
// clients, stock-in and stock-out types, every choice the purchasing and settlement
// documents require (plan and order types, accounts, payable, receivable and expense
// items), and bills of the four warehouse kinds over the
// months before `today`, some checked and some not. The bills go through the bill stores
// (numbers, stamps and checks as the windows make them). The master data is inserted in one
// transaction; each bill is saved in its own.
void InstallDemoData(TDatabase &db, const QDate &today);

// A new company database: the schema with its required rows and the demonstration set,
// on a connection of its own inside the caller's transaction (the setup wizard's).
void InstallSchemaWithDemoData(TDatabase &db, const QDate &today);
