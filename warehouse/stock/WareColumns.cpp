/*
 * Adds the ware columns that the stock and totals sets begin with, and copies a ware set's current
 * row into them. It also provides helpers that add float or money fields and that limit the footer
 * sums to the money fields. Add stores the field pointers that CopyFrom writes through, so Add
 * must run on the set before CopyFrom is used.
 */
#include "warehouse/stock/WareColumns.h"

#include "core/ClientDataSet.h"
#include "core/DisplaySettings.h"
#include "core/masterdata/FundField.h"
#include "core/masterdata/WareSet.h"

using namespace Qt::StringLiterals;

TField *AddFundField(TZdClientDataSet &set, const QString &name, const QString &label, bool visible)
{
    return set.AddFieldDef<TFundField>(name, label, TFieldType::Float, visible);
}

// Only fields that already exist are seen, so call this after the money fields have been added. It
// replaces the set's summed list, and leaves it empty when there is no money field.
void SumAmountsOnly(TZdClientDataSet &set)
{
    QStringList amounts;
    // The quantity fields are plain TFloatField, so only fields made by AddFundField pass the
    // cast.
    for (const TField *f : set.Fields())
        if (dynamic_cast<const TFundField *>(f))
            amounts << f->FieldName();
    set.SetSummedFields(amounts);
}

TField *AddFloatField(TZdClientDataSet &set, const QString &name, const QString &label,
                      bool visible)
{
    return set.AddFieldDef<TFloatField>(name, label, TFieldType::Float, visible);
}

// The field names and their order match the ware columns of WareFiguresStatement, WareId through
// WareLocation.
void TWareColumns::Add(TZdClientDataSet &s)
{
    auto text = [&s](const QString &name, const QString &label, bool visible, int size) {
        return s.AddFieldDef<TWideStringField>(name, label, TFieldType::WideString, visible, size);
    };
    // The Id is kept for lookups but hidden and given no caption.
    WareId = s.AddFieldDef<TIntegerField>(u"WareId"_s, QString(), TFieldType::Integer, false);
    WareLookId = text(u"WareLookId"_s, LblWareS03, true, 50);
    WareCode = text(u"WareCode"_s, LblWareS01, true, 50);
    WareName = text(u"WareName"_s, LblWareS02, true, 50);
    WarePartNo = text(u"WarePartNo"_s, LblWareS04, true, 200);
    WareBrand = text(u"WareBrand"_s, LblWareS05, true, 50);
    WarePackage = text(u"WarePackage"_s, LblWareS06, true, 50);
    WareBarcode = text(u"WareBarcode"_s, LblWareS07, true, 50);
    WareUnit = text(u"WareUnit"_s, LblWareS12, true, 50);
    // The class Id is hidden and held as text, matching the statement, which casts w.ClassId to
    // text.
    WareClassId = text(u"WareClassId"_s, QString(), false, 50);
    WareClassName = text(u"WareClassName"_s, u"货物分类"_s, true, 250);
    WareInPrice = AddFloatField(s, u"WareInPrice"_s, LblInPrice);
    WareOutPrice = AddFloatField(s, u"WareOutPrice"_s, LblOutPrice);
    WareMinQty = AddFloatField(s, u"WareMinQty"_s, LblMinQty);
    WareMaxQty = AddFloatField(s, u"WareMaxQty"_s, LblMaxQty);
    WareLocation = text(u"WareLocation"_s, LblLocation, true, 50);
}

// Writes through the pointers stored by Add, into the row being edited; each value is taken over
// as the ware set's variant.
void TWareColumns::CopyFrom(const TWareSet &w) const
{
    WareId->SetAsVariant(w.IdFld()->AsVariant());
    WareLookId->SetAsVariant(w.LookIdFld()->AsVariant());
    WareCode->SetAsVariant(w.CodeFld()->AsVariant());
    WareName->SetAsVariant(w.NameFld()->AsVariant());
    WarePartNo->SetAsVariant(w.PartNoFld()->AsVariant());
    WareBrand->SetAsVariant(w.BrandFld()->AsVariant());
    WarePackage->SetAsVariant(w.PackageFld()->AsVariant());
    WareBarcode->SetAsVariant(w.BarcodeFld()->AsVariant());
    WareUnit->SetAsVariant(w.UnitFld()->AsVariant());
    WareClassId->SetAsVariant(w.ClassIdFld()->AsVariant());
    WareClassName->SetAsVariant(w.CataNameFld()->AsVariant());
    WareInPrice->SetAsVariant(w.InPriceFld()->AsVariant());
    WareOutPrice->SetAsVariant(w.OutPriceFld()->AsVariant());
    WareMinQty->SetAsVariant(w.MinQtyFld()->AsVariant());
    WareMaxQty->SetAsVariant(w.MaxQtyFld()->AsVariant());
    WareLocation->SetAsVariant(w.LocationFld()->AsVariant());
}
