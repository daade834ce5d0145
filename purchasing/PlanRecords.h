#pragma once

// The records of the purchase plan (kind 4) and the purchase application (kind 6), and
// the rows of their progress trackers. A QVariant field holds a value or Null.

#include "purchasing/PurchaseRecords.h"

inline constexpr int BillKindPlan = 4;
inline constexpr int BillKindApp = 6;

struct RPlandl : RDocLine, RWareTexts
{
    int WareId = 0;
    QString WareColor, WareSize, WareProp;
    QVariant Qty, Price, Fund;
    QString dlNote;
};
using RPlandls = QList<RPlandl>;

struct RPlan : RDocStamp
{
    QString PlanName, BatchNo;
    QVariant DeptId, TypeId; // 0 or below: none
    QString DeptName, TypeName;
    QVariant BizDate, TimeLimit;
    QString Note;
    RPlandls Lines;
};

struct RAppdl : RDocLine, RWareTexts
{
    int WareId = 0;
    QString WareColor, WareSize, WareProp;
    QVariant Qty, Price, Fund, PrePrice;
    QString Purpose, dlNote;
    QVariant Deadline, BuymanId;
    QString BuymanName, PlanCode; // read for display
    QVariant PlandlId;            // Null: not taken from a plan line
};
using RAppdls = QList<RAppdl>;

struct RApp : RDocStamp
{
    QString AppName, AppCode, AppmanName;
    QVariant AppmanId, DeptId; // 0 or below: none
    QString DeptName;
    QVariant BizDate, TimeLimit;
    QString Note;
    RAppdls Lines;
};

// What a progress row of either tracker has: its document, its line and the figures.
struct RProgressRow : RWareTexts
{
    int BillId = 0;
    QString Code;
    QVariant BizDate;
    int DeptId = 0;
    QVariant TimeLimit;
    QString Note;
    int WareId = 0;
    QString CataCode, CataName;
    QString WareColor, WareSize, WareProp;
    QVariant Price, Inquirys, AppQty, OrderQty, ArriveQty, OrderReQty, ResidualQty;
    QString dlNote, CheckMan, BillMan;
    QVariant CheckTime, BillTime;
};

struct RPlanProgress : RProgressRow
{
    QString BatchNo;
    int PlandlId = 0;
    QVariant PlanQty;
};
using RPlanProgresses = QList<RPlanProgress>;

struct RAppProgress : RProgressRow
{
    QString AppCode;
    int AppdlId = 0;
    QString PlanCode;
    QVariant PlandlId;
};
using RAppProgresses = QList<RAppProgress>;

// A line made from a tracked plan line: its ware and planned quantity (not what is still
// open), naming the plan line.
template <class L> L LineFromPlanRow(const RPlanProgress &row)
{
    L l;
    TakeWare(l, row);
    l.Qty = row.PlanQty;
    l.PlanCode = row.Code;
    l.PlandlId = row.PlandlId;
    return l;
}
