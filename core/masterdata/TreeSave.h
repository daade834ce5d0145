#pragma once

// The one-transaction save of a whole outline tree (ware categories, districts).

#include "core/masterdata/Records.h"

#include <QString>

struct TTreeTable
{
    QString table;     // wareclass / districts
    QString refTable;  // the rows that point to a node: ware / client
    QString refColumn; // their reference column: ClassId / DistrictId
};

// Deletes the stored nodes that the array no longer holds (clearing the references to them
// first), then updates the kept nodes and inserts the new ones (Id <= 0) with Ids max+1,
// max+2, ... in array order, writing each element's Id back. Throws "保存失败, 没有返回成功值."
// when a statement does not affect exactly one row; any error rolls everything back.
bool SaveTree(const TTreeTable &t, RWareCatas &nodes);
bool SaveTree(const TTreeTable &t, RDistricts &nodes);

inline const QString TreeSaveFailed = QStringLiteral("保存失败, 没有返回成功值.");
