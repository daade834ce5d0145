#pragma once

// The records of the purchase invoice (kind 7): an invoice, its lines and the criteria of
// its list. A QVariant field holds a value or Null.

#include "core/docs/DocRecord.h"
#include "core/masterdata/Records.h"
#include "purchasing/PurchaseRecords.h"

#include <QList>
#include <QString>
#include <QVariant>

inline constexpr int BillKindInv = 7;

// An invoice line stores only BuydlId and dlNote; the rest is read from the receipt line
// it names, quantity and amount turned by the receipt type's sign. Tax and PurePrice are
// carried for the window only.
struct RInvdl : RDocLine, RWareTexts
{
    int BuydlId = 0, WareId = 0;
    QString WareColor, WareSize, WareProp;
    QVariant Qty, Price, Fund, Tax, PurePrice;
    QString dlNote, PlanCode, OrderCode, AppCode;
};
using RInvdls = QList<RInvdl>;

struct RInv : RDocStamp
{
    QString InvCode, InvNo;
    QVariant InvDate;
    QVariant SupplierId; // 0 or below: none
    QString SupplierName;
    QVariant HandmanId;
    QString HandmanName;
    QVariant TotalFund;
    QString Note;
    RInvdls Lines;
};

// The criteria of the invoice list; unset: Null dates and check state, Id 0, empty texts.
struct RInvWhere
{
    QVariant BeginDate, EndDate;
    RSupplier Supplier;
    QString Code, InvCode, InvNo;
    REmployee Handman; // not a criterion: a handler does not narrow the list
    QVariant Checks;
};
