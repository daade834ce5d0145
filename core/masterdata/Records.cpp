/*
 * Implements the numeric test that decides whether a reference is set, plus the blank and
 * lookup-cleared forms of the master-data records.
 */
#include "core/masterdata/Records.h"

bool VarPositive(const QVariant &v)
{
    // Null and unassigned both count as not positive, and so does a value that does not convert to
    // a number: 3 is true, while 0, -2 and Null are false.
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d > 0;
}

void NullDept(RDept &r)
{
    r.Id = 0;
}
void NullEmployee(REmployee &r)
{
    r.Id = 0;
}
void NullSupplier(RSupplier &r)
{
    r.Id = 0;
}
void NullBank(RBank &r)
{
    r.Id = 0;
}

void NullWare(RWare &r)
{
    r.Id = 0;
    // Unlike EmptyWare, the quantity, in/out price and cost fields are set to Null here too.
    for (QVariant *v :
         {&r.CostPrice, &r.InnerPrice, &r.SalePrice1, &r.SalePrice2, &r.SalePrice3, &r.F01, &r.F02,
          &r.F03, &r.F04, &r.F05, &r.MinQty, &r.MaxQty, &r.InPrice, &r.OutPrice, &r.CostId})
        *v = Null();
}

void NullWareCata(RWareCata &r)
{
    r.Code.clear();
}

RDept EmptyDept()
{
    return {};
}
REmployee EmptyEmployee()
{
    return {};
}
RSupplier EmptySupplier()
{
    return {};
}
RHouse EmptyHouse()
{
    return {};
}
RClient EmptyClient()
{
    return {};
}
RWareCata EmptyWareCata()
{
    return {};
}
RDistrict EmptyDistrict()
{
    return {};
}
RPutinType EmptyPutinType()
{
    return {};
}
RPutinSign EmptyPutinSign()
{
    return {};
}
RTakeoutType EmptyTakeoutType()
{
    return {};
}
RTakeoutSign EmptyTakeoutSign()
{
    return {};
}

RWare EmptyWare()
{
    RWare r;
    for (QVariant *v : {&r.CostPrice, &r.InnerPrice, &r.SalePrice1, &r.SalePrice2, &r.SalePrice3,
                        &r.F01, &r.F02, &r.F03, &r.F04, &r.F05})
        *v = Null();
    return r;
}

RWareWhere EmptyWareWhere()
{
    RWareWhere r;
    r.Id = Null();
    return r;
}
