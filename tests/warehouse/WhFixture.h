/*
 * Helpers for tests of the bill stores. insertMasterData fills the rows bills refer to, loginAs
 * sets the current operator, and scalar and count read one value. makeBill builds an unsaved
 * record of kind RPutin, RTakeout, RMove or RRegulate, filling the fields of that kind. StoreOf
 * maps each record type to its store class, so one templated test can serve all four kinds.
 * makeBill copies the operator's LoginId into Billman, so loginAs must be called first for that
 * field to be set.
 */
#pragma once

// Master-data rows and bills for the warehouse tests.

#include "core/Database.h"
#include "core/Operator.h"
#include "core/Variants.h"
#include "warehouse/MoveBill2.h"
#include "warehouse/PutinBill2.h"
#include "warehouse/RegulateBill2.h"
#include "warehouse/TakeoutBill2.h"

#include <QSqlQuery>
#include <type_traits>

namespace whtest {

// Warehouses 1 "主仓" and 2 "分仓", employee 1, department 1, supplier 1, client 1,
// stock-in and stock-out type 1, wares 1 to 3 (Code W1.., Name 螺丝/Bolt/螺母).
inline void insertMasterData(TDatabase &db)
{
    const char *sql[] = {
        "insert into warehouse(Id, Name) values (1, '主仓')",
        "insert into warehouse(Id, Name) values (2, '分仓')",
        "insert into employee(Id, Name) values (1, '张三')",
        "insert into departments(Id, Name) values (1, '采购部')",
        "insert into supplier(Id, Name) values (1, '供货商甲')",
        "insert into client(Id, Name, Linkman, Tel, Fax, Addr) values (1, '客户乙', '李四', "
        "'010', '011', '北京')",
        "insert into putintype(Id, Name, Corp, Dept) values (1, '采购入库', 0, 0)",
        "insert into takeoutype(Id, Name, Corp, Dept) values (1, '销售出库', 0, 0)",
        "insert into ware(Id, Code, Name, LookId, PartNo, Brand, Package, Unit, Location, InPrice, "
        "OutPrice, CostId) values (1, 'W1', '螺丝', 'LS', 'M6', 'A', '盒', '个', 'A-1', 1.5, 2.5, "
        "0)",
        "insert into ware(Id, Code, Name, LookId, PartNo, Brand, Package, Unit, Location, InPrice, "
        "OutPrice, CostId) values (2, 'W2', 'Bolt', 'BT', 'M8', 'B', '袋', '个', 'B-2', 3, 4, 1)",
        "insert into ware(Id, Code, Name, LookId, PartNo, Brand, Package, Unit, Location, InPrice, "
        "OutPrice, CostId) values (3, 'W3', '螺母', 'LM', 'M6', 'A', '盒', '个', 'A-2', 0.5, 1, 0)",
    };
    // Runs each statement through ExecSQL in order. Ware 2 has CostId 1, while wares 1 and 3 have
    // 0.
    for (const char *s : sql)
        db.ExecSQL(QString::fromUtf8(s));
}

// The operator at work, with the check rights of the four kinds.
inline void loginAs(const QString &login, bool checkRights = true)
{
    CurrentOperator().LoginId = login;
    // Rights is a comma-wrapped list; without checkRights it holds only ",1,".
    CurrentOperator().Rights =
        checkRights ? QStringLiteral(",2026,2027,2028,2029,") : QStringLiteral(",1,");
}

inline QVariant scalar(TDatabase &db, const QString &sql)
{
    QSqlQuery q = db.OpenQuery(sql);
    // Gives the first column of the first row, or a null QVariant when the query returns no row.
    return q.next() ? q.value(0) : QVariant();
}

inline int count(TDatabase &db, const QString &sql)
{
    return VarToInt(scalar(db, sql));
}

// The line type is the element type of the record's Lines container.
template <class R> using LineOf = typename decltype(R::Lines)::value_type;

template <class R> LineOf<R> makeLine(int wareId, double qty, double price)
{
    LineOf<R> l;
    l.WareId = wareId;
    l.Qty = qty;
    l.Price = price;
    // The amount is qty * price, unrounded.
    l.Fund = qty * price;
    l.dlNote = QStringLiteral("行%1").arg(wareId);
    // Stocktake lines also carry a booked quantity of 10 and a counted quantity of 10 + qty, so
    // qty is the difference.
    if constexpr (std::is_same_v<R, RRegulate>) {
        l.BookQty = 10.0;
        l.ReguQty = 10.0 + qty;
    }
    return l;
}

// A new bill of the current operator in warehouse `house` with lines of the given wares.
template <class R>
R makeBill(const QList<int> &wares, int house = 1, const QDate &date = QDate(2024, 3, 15))
{
    R b;
    b.UserCode = QStringLiteral("U-1");
    b.BizDate = date;
    b.HandmanId = 1;
    b.Note = QStringLiteral("备注");
    b.Billman = CurrentOperator().LoginId;
    if constexpr (std::is_same_v<R, RPutin> || std::is_same_v<R, RTakeout>) {
        b.HouseId = house;
        b.DeptId = 1;
        b.TypeId = 1;
        b.SignId = 1;
        b.BatchNo = QStringLiteral("B01");
        if constexpr (std::is_same_v<R, RPutin>)
            b.SupplierId = 1;
        else
            b.ClientId = 1;
    } else if constexpr (std::is_same_v<R, RMove>) {
        b.InId = house;
        // A transfer into house 1 comes from house 2; a transfer into any other house comes from
        // house 1.
        b.OutId = house == 1 ? 2 : 1;
    } else {
        b.HouseId = house;
    }
    double fund = 0;
    for (int w : wares) {
        // Ware w gets quantity 2w at 1.5, an amount of 3w, so wares {1, 2} give a Fund of 3 + 6 =
        // 9.
        b.Lines << makeLine<R>(w, 2.0 * w, 1.5);
        fund += 3.0 * w;
    }
    b.Fund = fund;
    return b;
}

// The primary template has no body, so StoreOf of any other type fails to compile.
template <class R> struct StoreOf;
template <> struct StoreOf<RPutin>
{
    using type = TPutinBill2;
};
template <> struct StoreOf<RTakeout>
{
    using type = TTakeoutBill2;
};
template <> struct StoreOf<RMove>
{
    using type = TMoveBill2;
};
template <> struct StoreOf<RRegulate>
{
    using type = TRegulateBill2;
};

} // namespace whtest
