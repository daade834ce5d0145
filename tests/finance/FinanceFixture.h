#pragma once

// Rows the settlement tests build on: the purchasing rows (suppliers 1 and 2, department 1,
// employee 1, wares), client 1 "甲客", bank 1 "现金", employee 2 "李四" and one item in
// each finance dictionary; bills made for the current operator.

#include "core/FormatFloat.h"
#include "core/Operator.h"
#include "core/Variants.h"
#include "finance/FinanceBills.h"
#include "tests/purchasing/PurchaseFixture.h"

namespace fintest {

using namespace Qt::StringLiterals;

inline void loginAs(const QString &login)
{
    CurrentOperator().LoginId = login;
    CurrentOperator().Rights = u",1026,1025,26,25,64,1024,24,23,63,"_s;
}

inline void addRows(TDatabase &db)
{
    purtest::addMasterRows(db);
    for (const QString &sql : {u"insert into client(Id, Name) values (1, '甲客')"_s,
                               u"insert into fn_bank(Id, Name) values (1, '现金')"_s,
                               u"insert into employee(Id, Name) values (2, '李四')"_s,
                               u"insert into shouldout_item(Id, Name) values (1, '运费')"_s,
                               u"insert into shouldin_item(Id, Name) values (1, '租金')"_s,
                               u"insert into outlay_item(Id, Name) values (1, '差旅费')"_s})
        db.ExecSQL(sql);
}

inline RPaymentdl payLine(const RBuy &receipt, double pay, const QVariant &discount = {})
{
    RPaymentdl l;
    l.BuyId = receipt.Id;
    l.BuyCode = receipt.Code;
    l.dlPayFund = pay;
    l.dlDisFund = discount;
    return l;
}

inline RPayment payment(int sign, const RPaymentdls &lines, const QDate &date = {2024, 4, 1})
{
    RPayment p;
    p.BizDate = date;
    p.SupplierId = 1;
    p.BankId = 1;
    p.HandmanId = 1;
    p.Sign = sign;
    p.Billman = CurrentOperator().LoginId;
    p.Lines = lines;
    qint64 pay = 0, dis = 0;
    for (const RPaymentdl &l : lines) {
        pay += MoneyUnits(VarToFloat(l.dlPayFund));
        dis += MoneyUnits(VarToFloat(l.dlDisFund));
    }
    p.PayFund = FromMoneyUnits(pay);
    p.DisFund = FromMoneyUnits(dis);
    return p;
}

// A receipt of direction `sign` (1 收入, -1 退回) with one line settling `pay` and allowing
// `discount` of the sale named.
inline RReceipt receiptOf(int saleId, const QString &saleCode, int sign, double pay,
                          double discount = 0.0, const QDate &date = {2024, 4, 2})
{
    RReceipt r;
    r.BizDate = date;
    r.ClientId = r.BankId = r.HandmanId = 1;
    r.Sign = sign;
    r.Billman = CurrentOperator().LoginId;
    RReceiptdl l;
    l.SaleId = saleId;
    l.SaleCode = saleCode;
    l.dlPayFund = pay;
    l.dlDisFund = discount;
    r.Lines << l;
    r.PayFund = pay;
    r.DisFund = discount;
    return r;
}

inline RShldin shldin(double fund, const QDate &date = {2024, 4, 1})
{
    RShldin b;
    b.BizDate = date;
    b.ClientId = 1;
    b.ItemId = 1;
    b.HandmanId = 1;
    b.Fund = fund;
    b.Sign = 1;
    b.Billman = CurrentOperator().LoginId;
    return b;
}

inline ROutlay outlay(double fund, const QDate &date = {2024, 4, 1})
{
    ROutlay b;
    b.BizDate = date;
    b.ClientId = 1;
    b.ItemId = 1;
    b.BankId = 1;
    b.HandmanId = 1;
    b.Fund = fund;
    b.Sign = 1;
    b.Billman = CurrentOperator().LoginId;
    return b;
}

inline RShldout shldout(double fund, const QDate &date = {2024, 4, 1})
{
    RShldout b;
    b.BizDate = date;
    b.SupplierId = 1;
    b.ItemId = 1;
    b.HandmanId = 1;
    b.Fund = fund;
    b.Sign = 1;
    b.Billman = CurrentOperator().LoginId;
    return b;
}

// An invoice (RInv of supplier 1, RSlInv of client 1) with one line naming source line
// `line` through `source`.
template <class R, class L> R invoiceOf(int L::*source, int line, const QString &no = u"NO-1"_s)
{
    R v;
    v.InvDate = QDate(2024, 5, 6);
    v.InvNo = no;
    if constexpr (requires { v.SupplierId; })
        v.SupplierId = 1;
    else
        v.ClientId = 1;
    v.HandmanId = 1;
    v.Billman = CurrentOperator().LoginId;
    L l;
    l.*source = line;
    v.Lines << l;
    return v;
}

} // namespace fintest
