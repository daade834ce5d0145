#pragma once

// What a new bill of any kind is made on: two warehouses, an employee, a department, a
// supplier, a client, a type of each kind that has types, and a bank account.

#include "core/Database.h"

#include <QString>

namespace shelltest {

inline void addBillMasters(TDatabase &db)
{
    for (const char *sql : {
             "insert into warehouse(Id, Name) values (1, '主仓')",
             "insert into warehouse(Id, Name) values (2, '分仓')",
             "insert into employee(Id, Name) values (1, '张三')",
             "insert into departments(Id, Name) values (1, '采购部')",
             "insert into supplier(Id, Name) values (1, '供货商甲')",
             "insert into client(Id, Name) values (1, '客户乙')",
             "insert into putintype(Id, Name, Corp, Dept) values (1, '采购入库', 0, 0)",
             "insert into takeoutype(Id, Name, Corp, Dept) values (1, '销售出库', 0, 0)",
             "insert into buplantype(Id, Name) values (1, '月度')",
             "insert into buordertype(Id, Name) values (1, '普通')",
             "insert into fn_bank(Id, Name) values (1, '现金')",
         })
        db.ExecSQL(QString::fromUtf8(sql));
}

} // namespace shelltest
