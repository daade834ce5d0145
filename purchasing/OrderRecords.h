#pragma once

// The records of the purchase order (kind 0) and the inquiry (kind 5), and the rows of
// the order tracking and the inquiry line query. A QVariant field holds a value or Null.

#include "purchasing/PurchaseRecords.h"

inline constexpr int BillKindBuOrder = 0;
inline constexpr int BillKindInquiry = 5;

// What an order line and an inquiry line share: the ware, the amounts and the plan and
// application lines they came from.
struct RSourcedLine : RDocLine, RWareTexts
{
    int WareId = 0;
    QString WareColor, WareSize, WareProp;
    QVariant Qty, Price, Fund;
    QString dlNote;
    QString PlanCode, AppCode;  // read for display
    QVariant PlandlId, AppdlId; // Null: not made from such a line
};

struct RbuOrderdl : RSourcedLine
{
    QVariant Discount; // a factor, 1 is none
};
using RbuOrderdls = QList<RbuOrderdl>;

// What the order and the inquiry headers share.
struct RSupplierBill : RDocStamp
{
    QString OldCode;
    QVariant BizDate;
    QVariant DeptId, BuymanId, SupplierId; // 0 or below: none
    QString DeptName, BuymanName, SupplierName;
    int TaxRate = 0;
    QVariant TimeLimit, TotalFund;
    QString Note;
};

struct RbuOrder : RSupplierBill
{
    QVariant TypeId;
    QString TypeName;
    QString Paymethod;
    RbuOrderdls Lines;
};

using RInquirydl = RSourcedLine;
using RInquirydls = QList<RInquirydl>;

struct RInquiry : RSupplierBill
{
    RInquirydls Lines;
};

// A row of the inquiry line query, handed to the order window; no inquiry line id.
struct RInquiryDetail : RWareTexts
{
    int Id = 0;
    QString Code, OldCode;
    QVariant BizDate;
    int DeptId = 0, BuymanId = 0, SupplierId = 0;
    QVariant TimeLimit, BillTime, CheckTime;
    QString Billman, Checkman, Note;
    int WareId = 0;
    QString CataCode, CataName;
    QString WareColor, WareSize, WareProp;
    QVariant Qty, Price, Fund;
    QString dlNote, PlanCode, AppCode;
    QVariant PlandlId, AppdlId;
};

// A row of the order tracking.
struct RbuOrderProgress : RWareTexts
{
    int Id = 0;
    QString Code, OldCode;
    QVariant BizDate;
    int DeptId = 0, TypeId = 0, SupplierId = 0, BuymanId = 0;
    QVariant TimeLimit;
    int TaxRate = 0;
    QString Note;
    int OrderdlId = 0, WareId = 0;
    QString CataCode, CataName, Spare;
    QString WareColor, WareSize, WareProp;
    QVariant Price, Discount, Fund, OrderQty, CompleteQty, ResidualQty;
    QString dlNote, PlanCode, AppCode;
    QVariant PlandlId, AppdlId;
};

// The criteria of the inquiry list; unset is Null (dates, check state), 0 (ids) or empty.
struct RInquiryWhere
{
    QVariant BeginDate, EndDate;
    int DeptId = 0, SupplierId = 0;
    QString Code, OldCode;
    QVariant Checks;
    QString WareS01, WareS02, WareS03;
};
