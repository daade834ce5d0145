#pragma once

// Rows the purchasing tests build their documents on: two suppliers, a department, a
// buyer, a category with wares, and receipts saved through the store.

#include "core/Database.h"
#include "core/Operator.h"
#include "core/masterdata/Records.h"
#include "purchasing/BuyBill2.h"
#include "tests/support/TestDb.h"

#include <QDate>
#include <QString>

namespace purtest {

using namespace Qt::StringLiterals;

inline void loginAs(const QString &login)
{
    CurrentOperator().LoginId = login;
    CurrentOperator().Rights = u",1017,1070,"_s;
}

// Suppliers 1 "甲供" and 2 "乙供", department 1 "采购部", employee 1 "张三", category 1
// "01" with wares 1 and 2, ware 3 without one.
inline void addMasterRows(TDatabase &db)
{
    for (const QString &sql :
         {u"insert into supplier(Id, Name, Linkman) values (1, '甲供', '老甲')"_s,
          u"insert into supplier(Id, Name) values (2, '乙供')"_s,
          u"insert into departments(Id, Name) values (1, '采购部')"_s,
          u"insert into employee(Id, Name) values (1, '张三')"_s,
          u"insert into wareclass(Id, Code, Name) values (1, '01', '电子')"_s,
          u"insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Unit) "
          "values (1, 1, 'W1', '电阻', 'DZ', '1K', '个')"_s,
          u"insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Unit) "
          "values (2, 1, 'W2', '电容', 'DR', '10uF', '个')"_s,
          u"insert into ware(Id, Code, Name, LookId, Unit) values (3, 'W3', '螺丝', 'LS', '包')"_s})
        db.ExecSQL(sql);
}

// Ware 1, 2 or 3 of addMasterRows as a picker hands it over.
inline RWare masterWare(int id)
{
    RWare w{};
    w.Id = id;
    w.Code = u"W%1"_s.arg(id);
    w.Name = id == 1 ? u"电阻"_s : id == 2 ? u"电容"_s : u"螺丝"_s;
    w.LookId = id == 1 ? u"DZ"_s : id == 2 ? u"DR"_s : u"LS"_s;
    return w;
}

inline RBuydl buyLine(int ware, const QVariant &qty, const QVariant &price)
{
    RBuydl l;
    l.WareId = ware;
    l.Qty = qty;
    l.Price = price;
    l.Fund = qty.toDouble() * price.toDouble();
    return l;
}

// A receipt of type 1 (or 2, a return) from supplier 1 with one line per ware.
inline RBuy receipt(const QList<int> &wares, int type = 1, const QDate &date = {2024, 3, 5})
{
    RBuy b;
    b.BizDate = date;
    b.DeptId = 1;
    b.TypeId = type;
    b.SupplierId = 1;
    b.BuymanId = 1;
    b.TaxRate = 17;
    b.OldCode = u"S-1"_s;
    b.Note = u"到货"_s;
    b.Billman = CurrentOperator().LoginId;
    double total = 0;
    for (int i = 0; i < wares.size(); ++i) {
        b.Lines << buyLine(wares.at(i), 2.0 * (i + 1), 10.0);
        total += b.Lines.last().Fund.toDouble();
    }
    b.TotalFund = total;
    return b;
}

inline RBuy savedReceipt(const QList<int> &wares, int type = 1, const QDate &date = {2024, 3, 5})
{
    RBuy b = receipt(wares, type, date);
    QString msg;
    if (!TBuyBill2::Save(b, msg))
        qFatal("receipt fixture: %s", qPrintable(msg));
    return b;
}

inline int count(TDatabase &db, const QString &sql)
{
    return zdtest::queryInt(db, sql);
}

} // namespace purtest
