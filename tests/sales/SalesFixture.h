#pragma once

// Rows the sales tests build their documents on: two clients, a department, a salesman,
// a category with wares, quotations and orders saved through the stores, and sales that
// deliver order lines.

#include "core/Database.h"
#include "core/Operator.h"
#include "core/Variants.h"
#include "sales/SalesBills.h"
#include "tests/support/TestDb.h"

#include <QDate>
#include <QString>

namespace sltest {

using namespace Qt::StringLiterals;

inline void loginAs(const QString &login)
{
    CurrentOperator().LoginId = login;
    CurrentOperator().Rights = u",16,17,58,59,69,70,1054,1055,"_s;
}

// Clients 1 "甲客" and 2 "乙客", department 1 "销售部", employee 1 "李四", category 1
// "01" with wares 1 and 2, ware 3 in category 2 "02".
inline void addMasterRows(TDatabase &db)
{
    for (const QString &sql :
         {u"insert into client(Id, Name, Linkman, Tel) values (1, '甲客', '老甲', '111')"_s,
          u"insert into client(Id, Name) values (2, '乙客')"_s,
          u"insert into departments(Id, Name) values (1, '销售部')"_s,
          u"insert into employee(Id, Name) values (1, '李四')"_s,
          u"insert into wareclass(Id, Code, Name) values (1, '01', '电子')"_s,
          u"insert into wareclass(Id, Code, Name) values (2, '02', '五金')"_s,
          u"insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Unit) "
          "values (1, 1, 'W1', '电阻', 'DZ', '1K', '个')"_s,
          u"insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Unit) "
          "values (2, 1, 'W2', '电容', 'DR', '10uF', '个')"_s,
          u"insert into ware(Id, ClassId, Code, Name, LookId, Unit) "
          "values (3, 2, 'W3', '螺丝', 'LS', '包')"_s})
        db.ExecSQL(sql);
}

template <class L> L slLine(int ware, double qty, double price, double rate = 1)
{
    L l;
    l.WareId = ware;
    l.UnitRate = rate;
    l.UnitName = rate == 1 ? u"个"_s : u"箱"_s;
    l.Qty = qty;
    l.Price = price;
    l.Fund = qty * price;
    return l;
}

template <class R> R slDoc(const QList<int> &wares, int client, const QDate &date)
{
    R d;
    d.BizDate = date;
    d.DeptId = 1;
    d.ClientId = client;
    d.SalemanId = 1;
    d.OldCode = u"K-1"_s;
    d.Note = u"首批"_s;
    d.Billman = CurrentOperator().LoginId;
    for (int i = 0; i < wares.size(); ++i) {
        d.Lines << slLine<typename decltype(d.Lines)::value_type>(wares.at(i), 2.0 * (i + 1), 10.0);
        d.TotalFund += d.Lines.last().Fund.toDouble();
    }
    return d;
}

inline RQuot savedQuot(const QList<int> &wares, int client = 1, const QDate &date = {2024, 3, 5})
{
    RQuot q = slDoc<RQuot>(wares, client, date);
    QString msg;
    if (!TQuotBill::Save(q, msg))
        qFatal("quotation fixture: %s", qPrintable(msg));
    return q;
}

inline ROrder savedOrder(const QList<int> &wares, int client = 1, const QDate &date = {2024, 3, 5})
{
    ROrder o = slDoc<ROrder>(wares, client, date);
    o.TypeId = 1;
    for (ROrderdl &l : o.Lines)
        l.Discount = 1.0;
    QString msg;
    if (!TOrderBill::Save(o, msg))
        qFatal("order fixture: %s", qPrintable(msg));
    return o;
}

// A sale `id` of type 1 (delivery) or 2 (return) on `date` with one line delivering order
// line `ordl`.
inline void addSale(TDatabase &db, int id, int type, const QDate &date, int ordl, double qty,
                    double rate)
{
    db.ExecSQL(u"insert into sale(Id, Code, BizDate, ClientId, TypeId) "
               "values (:Id, :Code, :BizDate, 1, :TypeId)"_s,
               {DBParam(u"Id"_s, id), DBParam(u"Code"_s, u"XS%1"_s.arg(id)),
                DBParam(u"BizDate"_s, date), DBParam(u"TypeId"_s, type)});
    db.ExecSQL(u"insert into saledl(dlId, MastId, WareId, OrdlId, Qty, UnitRate) "
               "values (:Id, :Mast, 1, :Ordl, :Qty, :Rate)"_s,
               {DBParam(u"Id"_s, id), DBParam(u"Mast"_s, id), DBParam(u"Ordl"_s, ordl),
                DBParam(u"Qty"_s, qty), DBParam(u"Rate"_s, rate)});
}

// A sale of `type` (1 delivery, 2 return) to `client` with one line per (ware, qty, price)
// saved through the store; its total is the sum of the amounts.
struct SaleLine
{
    int ware;
    double qty, price;
};
inline RSale savedSale(const QList<SaleLine> &lines, int client = 1, int type = 1,
                       const QDate &date = {2024, 3, 6})
{
    RSale s;
    s.BizDate = date;
    s.ClientId = client;
    s.DeptId = 1;
    s.SalemanId = 1;
    s.TypeId = type;
    s.Billman = CurrentOperator().LoginId;
    for (const SaleLine &l : lines) {
        RSaledl d;
        d.WareId = l.ware;
        d.Qty = l.qty;
        d.Price = l.price;
        d.Discount = 1.0;
        d.Fund = l.qty * l.price;
        s.TotalFund += l.qty * l.price;
        s.Lines << d;
    }
    QString msg;
    if (!TSaleBill::Save(s, msg))
        qFatal("sale fixture: %s", qPrintable(msg));
    return s;
}

// A receipt `id` of `sign` with one line paying and allowing against a sale by number
// (and by Id when saleId > 0).
inline void addReceipt(TDatabase &db, int id, int sign, const QString &saleCode, double pay,
                       double allowed = 0, int saleId = 0)
{
    db.ExecSQL(
        u"insert into receipt(Id, Code, ClientId, Sign) values (:Id, :Code, 1, :Sign)"_s,
        {DBParam(u"Id"_s, id), DBParam(u"Code"_s, u"SK%1"_s.arg(id)), DBParam(u"Sign"_s, sign)});
    db.ExecSQL(u"insert into receiptdl(dlId, MastId, SaleId, SaleCode, dlPayFund, dlDisFund) "
               "values (:Id, :Id, :Sale, :Code, :Pay, :Dis)"_s,
               {DBParam(u"Id"_s, id), DBParam(u"Sale"_s, saleId > 0 ? QVariant(saleId) : Null()),
                DBParam(u"Code"_s, saleCode), DBParam(u"Pay"_s, pay), DBParam(u"Dis"_s, allowed)});
}

// An invoice `id` naming the sale lines, written directly (no duplicate test).
inline void addInvoice(TDatabase &db, int id, const QList<int> &saleLines)
{
    db.ExecSQL(u"insert into slinvfrm(Id, Code, InvNo, ClientId, InvDate) "
               "values (:Id, :Code, :No, 1, :Date)"_s,
               {DBParam(u"Id"_s, id), DBParam(u"Code"_s, u"IV%1"_s.arg(id)),
                DBParam(u"No"_s, u"N%1"_s.arg(id)), DBParam(u"Date"_s, QDate(2024, 4, id))});
    for (int line : saleLines)
        db.ExecSQL(u"insert into slinvfrmdl(dlId, MastId, SaledlId) values "
                   "((select coalesce(max(dlId),0)+1 from slinvfrmdl), :Mast, :Line)"_s,
                   {DBParam(u"Mast"_s, id), DBParam(u"Line"_s, line)});
}

inline int count(TDatabase &db, const QString &sql)
{
    return zdtest::queryInt(db, sql);
}

} // namespace sltest
