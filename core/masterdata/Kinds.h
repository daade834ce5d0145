#pragma once

// The description of each master-data kind: table, fields (with their display labels),
// and fixed statements. Labels that come from the caption settings are read when the
// description is asked for, i.e. when a set is created.

#include "core/masterdata/MasterKind.h"

const TMasterKind<REmployee> &EmployeeKind();
const TMasterKind<RDept> &DeptKind();
const TMasterKind<RBank> &BankKind();
const TMasterKind<RUnit> &UnitKind();
const TMasterKind<RHouse> &HouseKind();
const TMasterKind<RPutinType> &PutinTypeKind();
const TMasterKind<RTakeoutType> &TakeoutTypeKind();
const TMasterKind<RPutinSign> &PutinSignKind();
const TMasterKind<RTakeoutSign> &TakeoutSignKind();
const TMasterKind<RCostType> &CostTypeKind();
const TMasterKind<RClient> &ClientKind();
const TMasterKind<RSupplier> &SupplierKind();
const TMasterKind<RSupplierDoc> &SupplierDocKind();
const TMasterKind<RWareCata> &WareCataKind();
const TMasterKind<RDistrict> &DistrictKind();

// Clears the references to the employee (operators, category buyers) and deletes it, in one
// transaction; true when the employee row went (otherwise nothing changes).
bool DeleteEmployee(int id);
// Deletes the supplier with its documents and price-list rows, in one transaction.
bool DeleteSupplier(int id);
