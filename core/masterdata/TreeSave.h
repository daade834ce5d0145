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

// A fingerprint of the stored rows (Id, Code, Name, Note, SlfId, PrtId), whatever their order:
// an editor keeps the one of the tree it loaded.
QString TreeStamp(const RWareCatas &rows);
QString TreeStamp(const RDistricts &rows);

// Deletes the stored nodes that the array no longer holds (clearing the references to them
// first), then updates the kept nodes and inserts the new ones (Id <= 0) with Ids max+1,
// max+2, ... in array order, writing each element's Id back. Throws "保存失败, 没有返回成功值."
// when a statement does not affect exactly one row; any error rolls everything back.
// With a loaded stamp, writes nothing and answers false when the stored tree no longer
// matches it (another user saved since): saving would delete that user's nodes.
bool SaveTree(const TTreeTable &t, RWareCatas &nodes, const QString &loadedStamp = {});
bool SaveTree(const TTreeTable &t, RDistricts &nodes, const QString &loadedStamp = {});

inline const QString TreeSaveFailed = QStringLiteral("保存失败, 没有返回成功值.");

// The node of a tree table (wareclass / districts) that a sheet names: by its code, by its
// name where no other node bears it, or by its path of names from the top ("五金\螺丝").
// 0 with the reason when none fits or the name is not unique; `what` names the kind in the
// reason ("类别", "区域").
int FindTreeNode(const QString &table, const QString &text, const QString &what, QString &reason);
