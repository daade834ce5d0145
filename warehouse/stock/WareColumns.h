#pragma once

#include <QString>

class TField;
class TWareSet;
class TZdClientDataSet;

// The ware columns that the stock and ware totals sets begin with, labelled with the
// ware captions as they stand when the set is made.
struct TWareColumns
{
    TField *WareId, *WareLookId, *WareCode, *WareName, *WarePartNo, *WareBrand, *WarePackage,
        *WareBarcode, *WareUnit, *WareClassId, *WareClassName, *WareInPrice, *WareOutPrice,
        *WareMinQty, *WareMaxQty, *WareLocation;

    void Add(TZdClientDataSet &set);
    // Writes the current ware of the set into the row being edited.
    void CopyFrom(const TWareSet &wares) const;
};

// A money field of an in-memory set.
TField *AddFundField(TZdClientDataSet &set, const QString &name, const QString &label,
                     bool visible = true);
// Of the set's figures its amounts alone sum in footers and print (the period totals: their
// value is what a clerk reconciles; the quantities stay per row).
void SumAmountsOnly(TZdClientDataSet &set);
TField *AddFloatField(TZdClientDataSet &set, const QString &name, const QString &label,
                      bool visible = true);
