#pragma once

// The ware query: the wares with their category and costing method under criteria.

#include "core/Database.h"
#include "core/masterdata/Records.h"

struct TWareStatement
{
    QString sql;
    TDBParameters params;
};

// "select w.*, ... from ware w ..." with the where text of the criteria (category scope
// from Cata.Code, Id, and the texts LookId, WareCode, WareName, PartNo, Package, Barcode
// matched anywhere, case-insensitive), ordered by category, name, part number, brand,
// package and unit.
TWareStatement WareQueryStatement(const RWareWhere &where, const SqlDialect &dialect);
// The same select for one ware by Id (parameter :Id).
QString WareByIdStatement();
QString AllWaresStatement(); // every ware, in the order of WareQueryStatement
