#pragma once

// The Excel imports of wares, employees, clients and suppliers: each runs the import wizard
// over rows of its kind; true when the wizard closed with OK (the rows were saved).

#include "core/exchange/RecordImport.h"

#include <QString>
#include <memory>

bool RunWareImport();
bool RunEmployeeImport();
bool RunClientImport();
// The client list window's import: the generic one, and tax number, legal person and
// district (by name) besides.
bool RunClientListImport();
bool RunSupplierImport();

// The importers themselves (the rows, their fields, the commit), one per kind.
std::unique_ptr<IRecordImport> NewWareImport();
std::unique_ptr<IRecordImport> NewEmployeeImport();
std::unique_ptr<IRecordImport> NewClientImport();
std::unique_ptr<IRecordImport> NewClientListImport();
std::unique_ptr<IRecordImport> NewSupplierImport();

// The example workbooks beside the program that the import wizard's "打开" shows: one per
// kind (ware.xlsx, employee.xlsx, client.xlsx, supplier.xlsx), the first row holding the
// captions of the columns the kind's import maps. Throws EInOutError when a file cannot be
// written.
void WriteImportExamples(const QString &folder);
