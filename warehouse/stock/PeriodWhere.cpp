/*
 * Builds the criteria row's fields from one table of names, types, labels and sizes, registering
 * each under its lower-cased name so that Fld finds it whatever the case. The fields are defined
 * before the data set is created from them, and then the row is reset. SetWare fills the ware
 * fields of that row, entering edit mode only when the row is not already being edited or
 * inserted.
 */
#include "warehouse/stock/PeriodWhere.h"

#include "core/masterdata/Records.h"

using namespace Qt::StringLiterals;

TPeriodWhere::TPeriodWhere()
{
    struct Def
    {
        const char16_t *name;
        TFieldType type;
        const char16_t *label;
        int size;
    };
    // Only the two dates carry labels. Text fields take size 50, the class path 250, and number
    // and date fields 0.
    const Def defs[] = {
        {u"HouseId", TFieldType::Integer, u"", 0},
        {u"HouseName", TFieldType::WideString, u"", 50},
        {u"HouseId2", TFieldType::Integer, u"", 0},
        {u"HouseName2", TFieldType::WideString, u"", 50},
        {u"SupplierId", TFieldType::Integer, u"", 0},
        {u"SupplierName", TFieldType::WideString, u"", 50},
        {u"ClientId", TFieldType::Integer, u"", 0},
        {u"ClientName", TFieldType::WideString, u"", 50},
        {u"DeptId", TFieldType::Integer, u"", 0},
        {u"DeptName", TFieldType::WideString, u"", 50},
        {u"BeginDate", TFieldType::Date, u"起始日期", 0},
        {u"EndDate", TFieldType::Date, u"截止日期", 0},
        {u"WareId", TFieldType::Integer, u"", 0},
        {u"WareLookId", TFieldType::WideString, u"", 50},
        {u"WareBarCode", TFieldType::WideString, u"", 50},
        {u"WareCode", TFieldType::WideString, u"", 50},
        {u"WareName", TFieldType::WideString, u"", 50},
        {u"WarePartNo", TFieldType::WideString, u"", 50},
        {u"WareBrand", TFieldType::WideString, u"", 50},
        {u"WarePackage", TFieldType::WideString, u"", 50},
        {u"WareUnit", TFieldType::WideString, u"", 50},
        {u"WareLocation", TFieldType::WideString, u"", 50},
        {u"WareMaxQty", TFieldType::Float, u"", 0},
        {u"WareMinQty", TFieldType::Float, u"", 0},
        {u"WclassId", TFieldType::WideString, u"", 50},
        {u"WclassName", TFieldType::WideString, u"", 50},
        {u"WclassPath", TFieldType::WideString, u"", 250},
    };
    for (const Def &d : defs) {
        const QString name = QString::fromUtf16(d.name);
        m_fields.insert(name.toLower(),
                        AddFieldDef(d.type, name, QString::fromUtf16(d.label), true, d.size));
    }
    CreateDataSet();
    Reset();
}

TField *TPeriodWhere::Fld(const QString &name) const
{
    // A name not in the table gives nullptr.
    return m_fields.value(name.toLower());
}

void TPeriodWhere::SetWare(const RWare &w)
{
    if (State() != TDataSetState::Edit && State() != TDataSetState::Insert)
        Edit();
    // Only the ware fields change; the warehouse, partner, department, date and class fields keep
    // their values.
    WareIdFld()->SetAsInteger(w.Id);
    WareLookIdFld()->SetAsString(w.LookId);
    WareBarCodeFld()->SetAsString(w.Barcode);
    WareCodeFld()->SetAsString(w.Code);
    WareNameFld()->SetAsString(w.Name);
    WarePartNoFld()->SetAsString(w.PartNo);
    WareBrandFld()->SetAsString(w.Brand);
    WarePackageFld()->SetAsString(w.Package);
    WareUnitFld()->SetAsString(w.Unit);
    WareLocationFld()->SetAsString(w.Location);
    WareMaxQtyFld()->SetAsVariant(w.MaxQty);
    WareMinQtyFld()->SetAsVariant(w.MinQty);
}
