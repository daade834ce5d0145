/*
 * Declares the purchasing type records, the accessors of their dictionary kinds, and the sets that
 * show them. Receipt types sit on a query set, while order and plan types share a template over a
 * record set. Each set is tied to its dictionary by the kind function passed as a template
 * argument. The inline helpers clear a record's Id or hand a copy to NewRecord.
 */
#pragma once

// The purchasing type dictionaries: receipt types (read only), order types, plan types.

#include "core/masterdata/MasterSet.h"

struct RBuyType
{
    int Id = 0;
    QString Name;
};

struct RbuOrderType
{
    int Id = 0;
    QString Name, Note;
};

struct RbuPlanType
{
    int Id = 0;
    QString Name, Note;
};

const TMasterKind<RBuyType> &BuyTypeKind();
const TMasterKind<RbuOrderType> &BuOrderTypeKind();
const TMasterKind<RbuPlanType> &BuPlanTypeKind();

// Receipt types: seeded rows, never written.
class TBuyTypeSet : public TMasterSet<TQuerySet, RBuyType, BuyTypeKind>
{
public:
    // fld is reached directly here because the base is not a dependent type.
    TField *IdFld() const { return fld(QStringLiteral("Id")); }
    TField *NameFld() const { return fld(QStringLiteral("Name")); }
};

// KindOf is a function pointer, so each instantiation reaches its dictionary through the
// function's static.
template <class R, const TMasterKind<R> &(*KindOf)()>
class TPurchaseTypeSet : public TMasterSet<TRecordSet, R, KindOf>
{
public:
    // The base depends on R, so its members need this->.
    TField *IdFld() const { return this->fld(QStringLiteral("Id")); }
    TField *NameFld() const { return this->fld(QStringLiteral("Name")); }
    TField *NoteFld() const { return this->fld(QStringLiteral("Note")); }
};

class TbuOrderTypeSet : public TPurchaseTypeSet<RbuOrderType, BuOrderTypeKind>
{
};
class TbuPlanTypeSet : public TPurchaseTypeSet<RbuPlanType, BuPlanTypeKind>
{
};

// Only Id is reset; Name and any Note keep their values.
inline void EmptyBuyType(RBuyType &r)
{
    r.Id = 0;
}
inline void EmptybuOrderType(RbuOrderType &r)
{
    r.Id = 0;
}
inline void EmptybuPlanType(RbuPlanType &r)
{
    r.Id = 0;
}
inline RBuyType *NewBuyType(const RBuyType &r)
{
    return NewRecord(r);
}
inline RbuOrderType *NewbuOrderType(const RbuOrderType &r)
{
    return NewRecord(r);
}
inline RbuPlanType *NewbuPlanType(const RbuPlanType &r)
{
    return NewRecord(r);
}
