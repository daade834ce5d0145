#pragma once

// The sales dictionaries: sales order types (read and deleted) and sale types (read only).

#include "core/masterdata/MasterSet.h"

struct RslOrderType
{
    int Id = 0;
    QString Name;
    QString Note; // not filled by the set
};

struct RSaleType
{
    int Id = 0;
    QString Name;
};

const TMasterKind<RslOrderType> &SlOrderTypeKind();
const TMasterKind<RSaleType> &SaleTypeKind();

// Deleting a type still used by an order shows the delete-refused box and gives false.
class TOrderTypeSet : public TMasterSet<TRecordSet, RslOrderType, SlOrderTypeKind>
{
public:
    TField *IdFld() const { return fld(QStringLiteral("Id")); }
    TField *NameFld() const { return fld(QStringLiteral("Name")); }
};

class TSaleTypeSet : public TMasterSet<TRecordSet, RSaleType, SaleTypeKind>
{
public:
    TField *IdFld() const { return fld(QStringLiteral("Id")); }
    TField *NameFld() const { return fld(QStringLiteral("Name")); }
};

inline RslOrderType *NewslOrderType(const RslOrderType &r)
{
    return NewRecord(r);
}
inline RslOrderType EmptyslOrderType()
{
    return {};
}
inline RSaleType *NewSaleType(const RSaleType &r)
{
    return NewRecord(r);
}
