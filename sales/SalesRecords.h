#pragma once

// The records of the quotation (kind 14), the sales order (kind 9), the sale (kind 10) and
// the sales invoice (kind 15), passed by value between the windows and the stores. A
// QVariant field holds a value or Null.

#include "core/docs/DocRecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

inline constexpr int BillKindQuot = 14;
inline constexpr int BillKindOrder = 9;
inline constexpr int BillKindSale = 10;
inline constexpr int BillKindSlInv = 15;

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

// What a quotation, an order and a sale share.
struct RSlParty : RDocStamp
{
    QString OldCode;
    QVariant BizDate;
    QVariant DeptId, SalemanId, ClientId; // 0 or below: none
    QString DeptName, SalemanName, ClientName;
    double TotalFund = 0;
    QString Note;
};

// What a quotation and an order share.
struct RSlHead : RSlParty
{
    QVariant TimeLimit; // Null: none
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
    // 1: the price is the one the sales price rule gave (it follows the client, and a copy
    // takes it afresh); 0: typed by the clerk, it stays.
    int RulePrice = 0;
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

// A sale line; OrdlId names the order line it delivers (Null: none).
struct RSaledl : RSlLine
{
    QVariant Discount; // 1: none, 0.9: ten per cent off
    QVariant OrdlId;
    QString OrdCode; // the order's number, read for display
    QVariant CostPrice, InnerPrice, ProfitRate;
    int RulePrice = 0; // as an order line's
};
using RSaledls = QList<RSaledl>;

struct RSale : RSlParty
{
    QVariant TypeId; // sale type: its sign tells a delivery from a return
    QString TypeName;
    double DiscountFund = 0; // 折让
    QString Conveyancer, Transcode;
    double Transcosts = 0; // 运费
    RSaledls Lines;
    // Not stored: the order lines the clerk agreed to deliver beyond what was ordered, each
    // with what the other sales had delivered of it when asked.
    QHash<int, double> OverAccepted;
};

// One sale line as the sale-line list gives it: quantity and amount with the sale type's
// sign.
struct RSaleDetail : RSlWareTexts
{
    int Id = 0;
    QString Code;
    QVariant BizDate;
    QVariant DeptId;
    QString DeptName, SalemanName, ClientName, TypeName;
    int WareId = 0;
    double UnitRate = 1;
    QString UnitName;
    double Qty = 0, Price = 0, Discount = 0, Fund = 0;
    QString dlNote;
    int dlId = 0;
    QVariant OrdlId;
    QString OrdCode;
};

// One row of a ware's price history.
struct RSalePrice
{
    QVariant BizDate;
    QString BizType;
    QVariant Price, Qty;
    QString UnitName, ClientName, dlNote;
    int BillId = 0, BillKind = 0;
};

// An invoice line: only SaledlId and dlNote are stored, the rest is the sale line's.
struct RSlInvdl : RDocLine
{
    int SaledlId = 0, WareId = 0;
    QString WareLookId, WareName, WareCode, WarePartNo, WareBrand, WarePackage, WareUnit,
        WareBarcode;
    QString WareColor, WareSize, WareProp;
    QVariant UnitRate;
    QString UnitName;
    QVariant Qty, Price, Fund, Tax, PurePrice;
    QString dlNote;
    QString OrderCode;         // the sale line's order
    QString PlanCode, AppCode; // carried, never filled
};
using RSlInvdls = QList<RSlInvdl>;

struct RSlInv : RDocStamp
{
    QString InvCode, InvNo;
    QVariant InvDate;
    QVariant ClientId = -1, HandmanId = -1; // -1 until chosen
    QString ClientName, HandmanName;
    QVariant TotalFund;
    QString Note;
    RSlInvdls Lines;
};
