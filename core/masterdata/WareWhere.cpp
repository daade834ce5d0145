/*
 * Criteria row for ware queries and pickers. The constructor defines the text and Id fields, then
 * creates a one-row dataset. SetAsData rebuilds that row from an RWareWhere, and GetAsData reads
 * it back, including edits not yet posted.
 */
#include "core/masterdata/WareWhere.h"

#include "core/DisplaySettings.h"

using namespace Qt::StringLiterals;

TWareWhere::TWareWhere()
{
    const auto text = [this](const QString &name, const QString &label, int size) {
        return AddFieldDef(TFieldType::WideString, name, label, true, size);
    };
    m_id = AddFieldDef(TFieldType::Integer, u"Id"_s, QString(), true);
    // ClassId is a text field: SetAsData stores the category code in it, the same value as
    // CataCode.
    m_classId = text(u"ClassId"_s, QString(), 50);
    m_cataCode = text(u"CataCode"_s, QString(), 50);
    m_lookId = text(u"LookId"_s, u"助查码"_s, 50);
    m_wareCode = text(u"WareCode"_s, u"货号"_s, 50);
    m_wareName = text(u"WareName"_s, LblWareS02, 50);
    m_partNo = text(u"WarePartNo"_s, LblWareS04, 200);
    m_package = text(u"WarePackage"_s, LblWareS06, 50);
    m_barcode = text(u"WareBarcode"_s, LblWareS07, 50);
    m_location = text(u"WareLocation"_s, LblLocation, 50);
    CreateDataSet();
    Reset();
}

// Close and CreateDataSet discard the previous row, so no old criterion survives into the new one.
void TWareWhere::SetAsData(const RWareWhere &w)
{
    Close();
    CreateDataSet();
    Append();
    // An invalid Id is stored as Null, which GetAsData reads back as no Id.
    m_id->SetAsVariant(w.Id.isValid() ? w.Id : Null());
    m_classId->SetAsString(w.Cata.Code);
    m_cataCode->SetAsString(w.Cata.Code);
    m_lookId->SetAsString(w.LookId);
    m_wareCode->SetAsString(w.WareCode);
    m_wareName->SetAsString(w.WareName);
    m_partNo->SetAsString(w.PartNo);
    m_package->SetAsString(w.Package);
    m_barcode->SetAsString(w.Barcode);
    m_location->SetAsString(w.Location);
    Post();
}

// UpdateRecord runs first so that pending edits are read. A row still being inserted counts as
// present even though the set is empty.
RWareWhere TWareWhere::GetAsData()
{
    UpdateRecord();
    RWareWhere w = EmptyWareWhere();
    if (!Active() || (IsEmpty() && State() != TDataSetState::Insert))
        return w;
    // When the field is Null, w.Id keeps the value from EmptyWareWhere.
    if (!m_id->IsNull())
        w.Id = m_id->AsInteger();
    w.Cata.Code = m_cataCode->AsString();
    w.LookId = m_lookId->AsString();
    w.WareCode = m_wareCode->AsString();
    w.WareName = m_wareName->AsString();
    w.PartNo = m_partNo->AsString();
    w.Package = m_package->AsString();
    w.Barcode = m_barcode->AsString();
    w.Location = m_location->AsString();
    return w;
}
