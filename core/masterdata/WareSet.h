#pragma once

// Wares with their category and costing method: the query every ware list, picker and
// report starts from, the client-side filters that narrow it, and the one-row class
// functions.

#include "core/masterdata/MasterSet.h"
#include "core/masterdata/WareWhere.h"

#include <array>
#include <memory>

const TMasterKind<RWare> &WareKind(); // labels from the captions when asked

class TWareSet : public TMasterSet<TRecordSet, RWare, WareKind>
{
public:
    TWareSet();
    ~TWareSet() override;

    TWareWhere *Where() const { return m_where.get(); }

    // Opens the wares under the criteria row.
    int Query();
    int QueryWhere(const RWareWhere &w);
    static bool Load(int id, RWare &r) { return LoadWith<TWareSet>(id, r); }

    // Moves every ware of From (its Id; Id <= 0: the wares without a category) into To
    // (Id <= 0: no category); the number of wares moved.
    static int MoveCata(const RWareCata &from, const RWareCata &to);
    // Puts the current ware into the category (Id <= 0: none), stored first, then shown.
    bool SetCata(const RWareCata &cata);

    // Client-side filters of the open set.
    void FilterByCata(const QString &code);
    enum FilterIndex { ClassIdFilter, LookIdFilter, WareNameFilter, PartNoFilter, WareCodeFilter };
    // One filter part; when the set is open all parts apply together.
    void SetFilterValue(int index, const QString &value);
    void FilterWhere(TWareWhere &where);

    // Sale prices of the current ware (0 when none).
    double LowestInPrice() const;
    double HighestInPrice() const;
    double LastInPrice() const;
    double AvgInPrice() const;

    TField *IdFld() const { return fld(QStringLiteral("Id")); }
    TField *ClassIdFld() const { return fld(QStringLiteral("ClassId")); }
    TField *CataCodeFld() const { return fld(QStringLiteral("CataCode")); }
    TField *CataNameFld() const { return fld(QStringLiteral("CataName")); }
    TField *CataPathFld() const { return fld(QStringLiteral("CataPath")); }
    TField *CodeFld() const { return fld(QStringLiteral("Code")); }
    TField *NameFld() const { return fld(QStringLiteral("Name")); }
    TField *LookIdFld() const { return fld(QStringLiteral("LookId")); }
    TField *PartNoFld() const { return fld(QStringLiteral("PartNo")); }
    TField *BrandFld() const { return fld(QStringLiteral("Brand")); }
    TField *PackageFld() const { return fld(QStringLiteral("Package")); }
    TField *BarcodeFld() const { return fld(QStringLiteral("Barcode")); }
    TField *UnitFld() const { return fld(QStringLiteral("Unit")); }
    TField *NoteFld() const { return fld(QStringLiteral("Note")); }
    TField *LocationFld() const { return fld(QStringLiteral("Location")); }
    TField *CostIdFld() const { return fld(QStringLiteral("CostId")); }
    TField *CostNameFld() const { return fld(QStringLiteral("CostName")); }
    TField *InPriceFld() const { return fld(QStringLiteral("InPrice")); }
    TField *OutPriceFld() const { return fld(QStringLiteral("OutPrice")); }
    TField *MinQtyFld() const { return fld(QStringLiteral("MinQty")); }
    TField *MaxQtyFld() const { return fld(QStringLiteral("MaxQty")); }
    TField *CostPriceFld() const { return fld(QStringLiteral("CostPrice")); }
    TField *InnerPriceFld() const { return fld(QStringLiteral("InnerPrice")); }
    TField *ProfitRateFld() const { return fld(QStringLiteral("ProfitRate")); }
    // S08..S11, F01..F05, SalePrice1..3 by name: Fld(u"S08").
    TField *Fld(const QString &name) const { return fld(name); }

private:
    double priceFigure(const QString &sql) const;
    void applyFilterParts();

    std::unique_ptr<TWareWhere> m_where;
    std::array<QString, 5> m_filterParts;
};

// "update ware set ClassId=:ClassId where Id=:Id" (ClassId Null for none); one row.
bool UpdateWareClassId(const QVariant &classId, int id);
