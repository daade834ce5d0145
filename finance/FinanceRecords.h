#pragma once

// The settlement documents passed by value between the windows and the stores: payments
// (kind 2) and receipts (kind 11) with their lines, and the one-row bills: other payables
// (3), other receivables (12) and expenses (16). A QVariant field holds a value or Null;
// a reference of 0 or below is none.

#include "core/docs/DocRecord.h"

#include <QList>
#include <QString>
#include <QVariant>

inline constexpr int BillKindPayment = 2;
inline constexpr int BillKindShldout = 3;
inline constexpr int BillKindReceipt = 11;
inline constexpr int BillKindShldin = 12;
inline constexpr int BillKindOutlay = 16;

// A payment line settles one purchase receipt, named by its number.
struct RPaymentdl : RDocLine
{
    QVariant BuyId;
    QString BuyCode;
    QVariant BuyDate; // the receipt's, read for display
    QString BuymanName;
    QVariant ShldFund; // the receipt's stored total, read for display
    QVariant dlPayFund, dlDisFund;
    QString dlNote;
};
using RPaymentdls = QList<RPaymentdl>;

struct RPayment : RDocStamp
{
    QVariant BizDate;
    QVariant SupplierId, DeptId, BankId, HandmanId;
    QString SupplierName, DeptName, BankName, HandmanName;
    QVariant Prefund, OtherFund, PayFund, DisFund;
    QVariant TotalFund; // PayFund + Prefund + OtherFund, never stored
    int Sign = 1;       // 1 增加, -1 减少
    QString Note;
    RPaymentdls Lines;
};

// A receipt line settles one sale, named by its number.
struct RReceiptdl : RDocLine
{
    QVariant SaleId;
    QString SaleCode, Saleman;
    QVariant SaleDate, ShldFund, RecpFund; // read for display
    QVariant dlPayFund, dlDisFund;
    QString dlNote;
};
using RReceiptdls = QList<RReceiptdl>;

struct RReceipt : RDocStamp
{
    QVariant BizDate;
    QVariant ClientId, BankId, HandmanId, DeptId;
    QString ClientName, BankName, HandmanName, DeptName;
    QVariant Prefund, OtherFund, PayFund, DisFund;
    QVariant TotalFund; // never stored
    int Sign = 1;       // 1 收入, -1 退回
    QString Note;
    RReceiptdls Lines;
};

struct RShldout : RDocStamp
{
    QVariant BizDate;
    QVariant SupplierId, ItemId, DeptId, HandmanId;
    QString SupplierName, ItemName, DeptName, HandmanName;
    QVariant Fund; // as typed; the direction is Sign
    int Sign = 1;  // 1 增加, -1 减少
    QString Note;
};

struct RShldin : RDocStamp
{
    QVariant BizDate;
    QVariant ClientId, ItemId, HandmanId, DeptId;
    QString ClientName, ItemName, HandmanName, DeptName;
    QVariant Fund;
    int Sign = 1;
    QString Note;
};

struct ROutlay : RDocStamp
{
    QVariant BizDate;
    int Sign = 0; // 0 while no direction is chosen
    QVariant ItemId, BankId, ClientId, HandmanId, DeptId, SalemanId;
    QString ItemName, BankName, ClientName, HandmanName, DeptName, SalemanName;
    QVariant Fund;
    QString Note;
};
