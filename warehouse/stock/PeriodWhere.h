/*
 * Declares the one-row criteria set of the period reports and ledgers, whose fields the
 * constructor defines from a table. Every named accessor passes its field name to Fld, which looks
 * it up lower-cased in m_fields, so each call costs one string hash. SetWare writes a ware's data
 * into that row.
 */
#pragma once

#include "core/CustomWhere.h"

#include <QHash>

struct RWare;

// The one-row criteria of the period reports and ledgers.
class TPeriodWhere : public TCustomWhere
{
public:
    TPeriodWhere();

    // Copies a ware's Id, texts and stock limits into the row.
    void SetWare(const RWare &ware);

    // Any case works, since the keys are stored lower-cased.
    TField *Fld(const QString &name) const;
    // Each accessor below names one of the fields the constructor defines, so none of them returns
    // nullptr.
    TField *HouseIdFld() const { return Fld(QStringLiteral("HouseId")); }
    TField *HouseNameFld() const { return Fld(QStringLiteral("HouseName")); }
    TField *HouseId2Fld() const { return Fld(QStringLiteral("HouseId2")); }
    TField *HouseName2Fld() const { return Fld(QStringLiteral("HouseName2")); }
    TField *SupplierIdFld() const { return Fld(QStringLiteral("SupplierId")); }
    TField *SupplierNameFld() const { return Fld(QStringLiteral("SupplierName")); }
    TField *ClientIdFld() const { return Fld(QStringLiteral("ClientId")); }
    TField *ClientNameFld() const { return Fld(QStringLiteral("ClientName")); }
    TField *DeptIdFld() const { return Fld(QStringLiteral("DeptId")); }
    TField *DeptNameFld() const { return Fld(QStringLiteral("DeptName")); }
    TField *BeginDateFld() const { return Fld(QStringLiteral("BeginDate")); }
    TField *EndDateFld() const { return Fld(QStringLiteral("EndDate")); }
    TField *WareIdFld() const { return Fld(QStringLiteral("WareId")); }
    TField *WareLookIdFld() const { return Fld(QStringLiteral("WareLookId")); }
    TField *WareBarCodeFld() const { return Fld(QStringLiteral("WareBarCode")); }
    TField *WareCodeFld() const { return Fld(QStringLiteral("WareCode")); }
    TField *WareNameFld() const { return Fld(QStringLiteral("WareName")); }
    TField *WarePartNoFld() const { return Fld(QStringLiteral("WarePartNo")); }
    TField *WareBrandFld() const { return Fld(QStringLiteral("WareBrand")); }
    TField *WarePackageFld() const { return Fld(QStringLiteral("WarePackage")); }
    TField *WareUnitFld() const { return Fld(QStringLiteral("WareUnit")); }
    TField *WareLocationFld() const { return Fld(QStringLiteral("WareLocation")); }
    TField *WareMaxQtyFld() const { return Fld(QStringLiteral("WareMaxQty")); }
    TField *WareMinQtyFld() const { return Fld(QStringLiteral("WareMinQty")); }
    TField *WclassIdFld() const { return Fld(QStringLiteral("WclassId")); }
    TField *WclassNameFld() const { return Fld(QStringLiteral("WclassName")); }
    TField *WclassPathFld() const { return Fld(QStringLiteral("WclassPath")); }

private:
    // Keys are lower-cased field names, and the pointers are those AddFieldDef returned in the
    // constructor.
    QHash<QString, TField *> m_fields;
};
