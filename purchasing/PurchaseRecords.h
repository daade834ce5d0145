#pragma once

// The records of the purchase receipt (kind 1) and the quality check (kind 8), passed by
// value between the windows and the stores. A QVariant field holds a value or Null.

#include "core/docs/DocRecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

inline constexpr int BillKindBuy = 1;
inline constexpr int BillKindQua = 8;

// The ware's display texts every purchasing line carries: its Code, Name, LookId, PartNo,
// Brand, Package, Barcode, S08 to S11 and Unit, read when loaded or picked, never stored.
struct RWareTexts
{
    QString WareS01, WareS02, WareS03, WareS04, WareS05, WareS06, WareS07, WareS08, WareS09,
        WareS10, WareS11, WareS12;
};

// A line taking its ware over from another line or row: id, texts, colour, size, property.
template <class To, class From> void TakeWare(To &to, const From &from)
{
    static_cast<RWareTexts &>(to) = from;
    to.WareId = from.WareId;
    to.WareColor = from.WareColor;
    to.WareSize = from.WareSize;
    to.WareProp = from.WareProp;
}

struct RBuydl : RDocLine, RWareTexts
{
    int WareId = 0;
    QString WareColor, WareSize, WareProp;
    QVariant Qty, Price, Fund, Tax, PurePrice, PureFund;
    QString dlNote, AppCode, PlanCode, OrderCode; // the codes read for display
    QVariant AppdlId, PlandlId, OrdlId;           // Null: not made from such a line
};
using RBuydls = QList<RBuydl>;

struct RBuy : RDocStamp
{
    QString OldCode;
    QVariant BizDate;
    QVariant DeptId, TypeId, BuymanId, SupplierId; // 0 or below: none
    QString DeptName, TypeName, BuymanName, SupplierName;
    int TaxRate = 0;
    QVariant TotalFund;
    QString Note;
    RBuydls Lines;
    // Not stored: the order lines the clerk agreed to receive beyond what was ordered, each
    // with what the other receipts had received of it when asked.
    QHash<int, double> OverAccepted;
};

// A quality-check line: only BuydlId, UnQty, Quatxt, Trtmnt and dlNote are stored, the
// rest is read from the receipt line it names.
struct RQuadl : RDocLine, RWareTexts
{
    int BuydlId = 0, WareId = 0;
    QString WareColor, WareSize, WareProp;
    QVariant Qty, Price, Fund, Tax, PurePrice, BuyDate;
    int SupplierId = 0;
    QString SupplierName;
    QVariant UnQty;
    QString Quatxt, Trtmnt, dlNote, PlanCode, OrderCode, AppCode;
};
using RQuadls = QList<RQuadl>;

struct RQua : RDocStamp
{
    QString UserCode;
    QVariant BizDate;
    QVariant HandmanId;
    QString HandmanName;
    QVariant TotalFund;
    QString Notes;
    RQuadls Lines;
};

// A row of the receipt line query (TBuyDetails).
struct RBuyDetail : RWareTexts
{
    QVariant Id, BizDate, DeptId, BuymanId, SupplierId, TypeId, dlId, WareId;
    QString Code, OldCode, DeptName, BuymanName, SupplierName, TypeName, Note, CataCode, CataName;
    QString WareColor, WareSize, WareProp;
    QVariant Qty, Price, Fund, TaxRate, PurePrice, PureFund;
    QString dlNote, OrderCode, PlanCode, AppCode;
};

// A row of the purchase statistics (TBuyAprice).
struct RBuyAprice : RWareTexts
{
    int WareId = 0;
    QVariant Aprice, Lprice, Tbill, Tfund, Tqty, Ldate;
};

// A row of the open balances (TBuyGathering).
struct RBuyGathering
{
    int BillId = 0;
    QString Code;
    QVariant BizDate;
    QString BuymanName;
    QVariant TotalFund, BalanceFund;
};
