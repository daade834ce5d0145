#pragma once

// The criteria records that the report windows pass to the stock, totals and ledger sets.
// A warehouse or department Id of -1 means all.

#include "core/masterdata/Records.h"

#include <QDate>

struct RHouseTotalWhere
{
    QDate BeginDate, EndDate;
};

struct RWclassTotalWhere
{
    QDate BeginDate, EndDate;
};

struct RWclassTotalWhereH
{
    RHouse House;
    QDate BeginDate, EndDate;
};

struct RWareTotalWhere
{
    RHouse House;
    QDate BeginDate, EndDate;
    RWareCata Cata;
    QString WareName, PartNo, LookId, WareCode;
};

struct RHouseDetailWhere
{
    QDate BeginDate, EndDate;
    RHouse House;
};

struct RDeptDetailWhere
{
    RDept Dept;
    QDate BeginDate, EndDate;
};

struct RWareDetailWhereH
{
    RHouse House;
    QDate BeginDate, EndDate;
    RWare Ware;
};

struct RWareStockWhere
{
    QDate EndDate;
    RWareCata Cata;
    QString Name, PartNo, LookId, Code;
    bool HideZero = false;
    bool Warning = false;
};

struct RWareStockHWhere : RWareStockWhere
{
    RHouse House;
};
