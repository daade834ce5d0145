#pragma once

// The outline trees: ware categories and client districts.

#include "core/masterdata/MasterSet.h"
#include "core/masterdata/TreeSave.h"

template <class R, const TMasterKind<R> &(*KindOf)()>
class TTreeSet : public TMasterSet<TQuerySet, R, KindOf>
{
public:
    TField *IdFld() const { return this->fld(QStringLiteral("Id")); }
    TField *CodeFld() const { return this->fld(QStringLiteral("Code")); }
    TField *NameFld() const { return this->fld(QStringLiteral("Name")); }
    TField *NoteFld() const { return this->fld(QStringLiteral("Note")); }
    TField *PathFld() const { return this->fld(QStringLiteral("Path")); }
    TField *SlfIdFld() const { return this->fld(QStringLiteral("SlfId")); }
    TField *PrtIdFld() const { return this->fld(QStringLiteral("PrtId")); }
};

class TWareCataSet : public TTreeSet<RWareCata, WareCataKind>
{
public:
    // The whole category tree in one transaction (see SaveTree); the wares of a deleted
    // category are left without one.
    static bool SaveAll(RWareCatas &catas, const QString &loadedStamp = {})
    {
        return SaveTree(
            {QStringLiteral("wareclass"), QStringLiteral("ware"), QStringLiteral("ClassId")}, catas,
            loadedStamp);
    }
};

class TDistrictSet : public TTreeSet<RDistrict, DistrictKind>
{
public:
    // The whole district tree in one transaction; the clients of a deleted district are
    // left without one.
    static bool SaveAll(RDistricts &districts, const QString &loadedStamp = {})
    {
        return SaveTree(
            {QStringLiteral("districts"), QStringLiteral("client"), QStringLiteral("DistrictId")},
            districts, loadedStamp);
    }
};
