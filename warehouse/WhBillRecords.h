#pragma once

// The records of the four warehouse bills (stock-in 17, stock-out 18, transfer 19,
// stocktake 20), passed by value between the bill windows and the stores. A QVariant field
// holds a value, Null, or nothing (unassigned); the last two store SQL NULL.

#include "core/docs/DocRecord.h"
#include "warehouse/WhKinds.h"

#include <QList>
#include <QString>
#include <QVariant>

// One bill line. Only WareId, Qty, Price, Fund, dlNote and RulePrice are stored; the ware
// columns are read back by Load for display.
struct RWhBillLine : RDocLine
{
    int WareId = 0;
    QString WareCode, WareName, WarePartNo, WareBrand, WarePackage, WareUnit, WareLocation;
    QVariant WareInPrice, WareOutPrice;
    int WareCostId = 0;
    QVariant Qty, Price, Fund;
    QString dlNote;
    // 1: the price is the one the kind's rule gave (it follows the bill's warehouse and date,
    // and a copy takes it afresh); 0: typed by the clerk, it stays.
    int RulePrice = 0;
};

using RPutindl = RWhBillLine;
using RPutindls = QList<RPutindl>;
using RTakeoutdl = RWhBillLine;
using RTakeoutdls = QList<RTakeoutdl>;
using RMovedl = RWhBillLine;
using RMovedls = QList<RMovedl>;

// A stocktake line: Qty is the counted minus the book quantity, Fund = Qty x Price.
struct RRegulatedl : RWhBillLine
{
    QVariant BookQty, ReguQty;
};
using RRegulatedls = QList<RRegulatedl>;

struct RPutin : RDocHead
{
    QVariant HouseId, DeptId, TypeId, SupplierId, HandmanId, SignId;
    QString HouseName, DeptName, TypeName, SupplierName, HandmanName, SignName; // filled by Load
    QString BatchNo;
    RPutindls Lines;
};

struct RTakeout : RDocHead
{
    QVariant HouseId, DeptId, TypeId, ClientId, HandmanId, SignId;
    QString HouseName, DeptName, TypeName, ClientName, HandmanName, SignName;
    QString BatchNo;
    RTakeoutdls Lines;
};

// A transfer from the issuing warehouse OutId to the receiving warehouse InId.
struct RMove : RDocHead
{
    QVariant InId, OutId, HandmanId;
    QString InName, OutName, HandmanName;
    RMovedls Lines;
};

struct RRegulate : RDocHead
{
    QVariant HouseId, HandmanId;
    QString HouseName, HandmanName;
    RRegulatedls Lines;
};

// The negative-stock check run inside the save transaction (see TDocSaveCheck).
template <class R> using TWhSaveCheck = TDocSaveCheck<R>;
using TPutinSaveCheck = TWhSaveCheck<RPutin>;
using TTakeoutSaveCheck = TWhSaveCheck<RTakeout>;
using TMoveSaveCheck = TWhSaveCheck<RMove>;
using TRegulateSaveCheck = TWhSaveCheck<RRegulate>;
