#pragma once

// The records of the quotation (kind 14) and the sales order (kind 9), passed by value
// between the windows and the stores. A QVariant field holds a value or Null.

#include "core/docs/DocRecord.h"

#include <QList>
#include <QString>
#include <QVariant>

inline constexpr int BillKindQuot = 14;
inline constexpr int BillKindOrder = 9;

// The ware's number, name, size (规格), brand, package and base unit a line shows,
// read when loaded or picked, never stored.
struct RSlWareTexts
{
    QString WareCode, WareName, WarePartNo, WareBrand, WarePackage, WareUnit;
};

// What a quotation line and an order line share.
struct RSlLine : RDocLine, RSlWareTexts
{
    int WareId = 0;
    QString WareColor, WareSize, WareProp;
    double UnitRate = 1;
    QString UnitName;
    QVariant Qty, Price, Fund;
    QString dlNote;
};

// What a quotation and an order share.
struct RSlHead : RDocStamp
{
    QString OldCode;
    QVariant BizDate;
    QVariant DeptId, SalemanId, ClientId; // 0 or below: none
    QString DeptName, SalemanName, ClientName;
    QVariant TimeLimit; // Null: none
    double TotalFund = 0;
    QString Note;
};

struct RQuotdl : RSlLine
{
};
using RQuotdls = QList<RQuotdl>;

struct RQuot : RSlHead
{
    RQuotdls Lines;
};

struct ROrderdl : RSlLine
{
    QVariant Discount; // 1: none, 0.9: ten per cent off
};
using ROrderdls = QList<ROrderdl>;

struct ROrder : RSlHead
{
    QVariant TypeId; // -1: saved without a type
    QString TypeName;
    ROrderdls Lines;
};

// One order of the order list.
struct ROrdercord
{
    int Id = 0;
    QString Code;
};

// One fulfilment row of an order line.
struct ROrderProgress
{
    int BillId = 0;
    QString Code;
    QVariant BizDate;
    int ClientId = 0, OrderdlId = 0, WareId = 0;
    QString WareCode, WareName, WarePartNo, WareBrand, WarePackage, WareUnit;
    QVariant WareCostPrice, WareInnerPrice, WareProfitRate;
    QString WareColor, WareSize, WareProp;
    QVariant UnitRate;
    QString UnitName;
    QVariant OrderQty, CompleteQty, ResidualQty, Price, Discount, Fund;
    QString dlNote;
};
