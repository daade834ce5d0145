#pragma once

// Stock-in and stock-out types, their directions, and the costing methods.

#include "core/masterdata/MasterSet.h"

// The short form of SetAsData: Id and Name into the current row; the caller appends or
// edits, and posts.
template <class Base, class R, const TMasterKind<R> &(*KindOf)()>
class TIdNameSet : public TMasterSet<Base, R, KindOf>
{
public:
    void SetAsData(const R &r) { this->WriteFields(r); }
    TField *IdFld() const { return this->fld(QStringLiteral("Id")); }
    TField *NameFld() const { return this->fld(QStringLiteral("Name")); }
};

// Corp and Dept are kept in the rows but every save writes them as Null.
class TPutinTypeSet : public TIdNameSet<TQuerySet, RPutinType, PutinTypeKind>
{
};
class TTakeoutTypeSet : public TIdNameSet<TQuerySet, RTakeoutType, TakeoutTypeKind>
{
};

// Directions: 1 normal before -1 return. Fixed rows, never written.
class TPutinSignSet : public TIdNameSet<TRecordSet, RPutinSign, PutinSignKind>
{
};
class TTakeoutSignSet : public TIdNameSet<TQuerySet, RTakeoutSign, TakeoutSignKind>
{
};

// Costing methods (fixed rows).
class TCostTypeSet : public TIdNameSet<TRecordSet, RCostType, CostTypeKind>
{
};
