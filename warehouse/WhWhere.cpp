/*
 * Fills the criteria records with their "all" values and builds the one-row criteria data sets.
 * Each set's constructor defines its fields and then calls CreateDataSet. SetAsData calls begin()
 * to close, recreate and append one row, writes that row field by field by name, and posts it, so
 * the set holds exactly one row copying the record. Every name passed to set() must be one the
 * constructor defined.
 */
#include "warehouse/WhWhere.h"

#include "core/DisplaySettings.h"
#include "core/Variants.h"

using namespace Qt::StringLiterals;

RPutinWhere EmptyPutinWhere()
{
    RPutinWhere w;
    // All four start Null: no cap, no single bill and no date bounds.
    w.TopRecord = w.BillId = w.BeginDate = w.EndDate = Null();
    w.Supplier = EmptySupplier();
    w.Dept = EmptyDept();
    w.House = EmptyHouse();
    w.PutinType = EmptyPutinType();
    w.Sign = EmptyPutinSign();
    w.Handman = EmptyEmployee();
    return w;
}

RTakeoutWhere EmptyTakeoutWhere()
{
    RTakeoutWhere w;
    w.TopRecord = w.BillId = w.BeginDate = w.EndDate = Null();
    w.Client = EmptyClient();
    w.Dept = EmptyDept();
    w.House = EmptyHouse();
    w.TakeoutType = EmptyTakeoutType();
    w.Handman = EmptyEmployee();
    w.Sign = EmptyTakeoutSign();
    return w;
}

RMoveWhere EmptyMoveWhere()
{
    RMoveWhere w;
    // RMoveWhere's TopRecord and BillId are ints that default to -1, so only the dates need
    // clearing here.
    w.BeginDate = w.EndDate = Null();
    // Both houses start from the same empty house record.
    w.InHouse = w.OutHouse = EmptyHouse();
    w.Handman = EmptyEmployee();
    return w;
}

RRegulateWhere EmptyRegulateWhere()
{
    RRegulateWhere w;
    w.TopRecord = w.BillId = w.BeginDate = w.EndDate = Null();
    w.House = EmptyHouse();
    w.Handman = EmptyEmployee();
    return w;
}

TField *TWhWhere::text(const char *name, const QString &label, int size)
{
    return AddFieldDef<TWideStringField>(QString::fromLatin1(name), label, TFieldType::WideString,
                                         true, size);
}

TField *TWhWhere::hiddenId(const char *name)
{
    // An id field carries no label and is not visible; its name field holds the text shown.
    return AddFieldDef<TIntegerField>(QString::fromLatin1(name), QString(), TFieldType::Integer,
                                      false);
}

TField *TWhWhere::date(const char *name, const QString &label)
{
    return AddFieldDef<TDateTimeField>(QString::fromLatin1(name), label, TFieldType::DateTime,
                                       true);
}

void TWhWhere::begin()
{
    // Closing and recreating drops any earlier row, so calling SetAsData again still leaves one
    // row. Append opens that row for the set() calls, and post() commits it.
    Close();
    CreateDataSet();
    Append();
}

void TWhWhere::set(const char *name, const QVariant &value)
{
    FieldByName(QString::fromLatin1(name))->SetAsVariant(value);
}

TInOutWhere::TInOutWhere(bool takeout)
{
    hiddenId("TopRecord");
    hiddenId("BillId");
    // Only the caption of the begin date differs between the two kinds.
    date("BeginDate", takeout ? u"起始日期"_s : u"开始日期"_s);
    date("EndDate", u"截止日期"_s);
    text("Code", u"编号"_s, 30);
    text("UserCode", u"单号"_s, 30);
    text("BatchNo", LblBatchNo, 30);
    text("Note", u"备注(主)"_s, 50);
    text("dlNote", u"备注(细)"_s, 50);
    // The two kinds add WareCode and WareLookId in opposite order.
    if (takeout) {
        text("WareCode", u"货号"_s, 50);
        text("WareLookId", u"货品助查码"_s, 20);
    } else {
        text("WareLookId", u"助查码"_s, 20);
        text("WareCode", u"货号"_s, 50);
    }
    text("WareName", LblWareS02, 50);
    text("WarePartNo", LblWareS04, 200);
    text("WarePackage", LblWareS06, 50);
    text("WareLocation", LblLocation, 50);
    if (takeout) {
        // The counterpart is a client for stock-out and a supplier for stock-in, each as an id
        // plus a name.
        hiddenId("ClientId");
        text("ClientName", LblClient, 50);
    } else {
        hiddenId("SupplierId");
        text("SupplierName", QString(), 50);
    }
    // This adds DeptId/DeptName, HouseId/HouseName and TypeId/TypeName. Each QByteArray is a copy,
    // so append never touches the literal. Its constData stays valid until the end of the full
    // expression, which covers the call.
    for (const char *pair : {"Dept", "House", "Type"}) {
        hiddenId(QByteArray(pair).append("Id").constData());
        text(QByteArray(pair).append("Name").constData(), QString(), 50);
    }
    // Only stock-out keeps the sign pair; TPutinWhere never writes its record's Sign.
    if (takeout) {
        hiddenId("SignId");
        text("SignName", QString(), 50);
    }
    hiddenId("HandmanId");
    text("HandmanName", QString(), 50);
    // CreateDataSet comes after every field definition.
    CreateDataSet();
}

// These are the fields both kinds define. The template takes either record type because both name
// these members alike.
template <class W> void TInOutWhere::setCommon(const W &w)
{
    set("TopRecord", w.TopRecord);
    set("BillId", w.BillId);
    set("BeginDate", w.BeginDate);
    set("EndDate", w.EndDate);
    set("Code", w.Code);
    set("UserCode", w.UserCode);
    set("BatchNo", w.BatchNo);
    set("Note", w.Note);
    set("dlNote", w.dlNote);
    set("WareLookId", w.WareLookId);
    set("WareCode", w.WareCode);
    set("WareName", w.WareName);
    set("WarePartNo", w.WarePartNo);
    set("WarePackage", w.WarePackage);
    set("WareLocation", w.WareLocation);
    set("DeptId", w.Dept.Id);
    set("DeptName", w.Dept.Name);
    set("HouseId", w.House.Id);
    set("HouseName", w.House.Name);
    set("HandmanId", w.Handman.Id);
    set("HandmanName", w.Handman.Name);
}

// Stock-in adds its supplier and its in-type to the common fields.
void TPutinWhere::SetAsData(const RPutinWhere &w)
{
    begin();
    setCommon(w);
    set("SupplierId", w.Supplier.Id);
    set("SupplierName", w.Supplier.Name);
    set("TypeId", w.PutinType.Id);
    set("TypeName", w.PutinType.Name);
    post();
}

// Stock-out adds its client, out-type and sign to the common fields.
void TTakeoutWhere::SetAsData(const RTakeoutWhere &w)
{
    begin();
    setCommon(w);
    set("ClientId", w.Client.Id);
    set("ClientName", w.Client.Name);
    set("TypeId", w.TakeoutType.Id);
    set("TypeName", w.TakeoutType.Name);
    set("SignId", w.Sign.Id);
    set("SignName", w.Sign.Name);
    post();
}

// No hidden id fields are defined here: houses and handman are kept by name only, and TopRecord
// and BillId are not kept.
TMoveWhere::TMoveWhere()
{
    date("BeginDate", u"起始日期"_s);
    date("EndDate", u"截止日期"_s);
    text("Code", u"编号"_s, 20);
    text("UserCode", u"单号"_s, 30);
    text("InHouseName", u"调入仓库"_s, 50);
    text("OutHouseName", u"调出仓库"_s, 50);
    text("HandmanName", u"经手人"_s, 50);
    text("Note", u"主表备注"_s, 50);
    text("WareCode", u"货号"_s, 50);
    text("WareLookId", u"货品助查码"_s, 20);
    text("WareName", LblWareS02, 50);
    text("WarePartNo", LblWareS04, 20);
    text("dlNote", u"细表备注"_s, 50);
    CreateDataSet();
}

// Only names and texts are copied, matching the fields the constructor defined.
void TMoveWhere::SetAsData(const RMoveWhere &w)
{
    begin();
    set("BeginDate", w.BeginDate);
    set("EndDate", w.EndDate);
    set("Code", w.Code);
    set("UserCode", w.UserCode);
    set("WareCode", w.WareCode);
    set("WareLookId", w.WareLookId);
    set("WareName", w.WareName);
    set("WarePartNo", w.WarePartNo);
    set("InHouseName", w.InHouse.Name);
    set("OutHouseName", w.OutHouse.Name);
    set("HandmanName", w.Handman.Name);
    set("Note", w.Note);
    set("dlNote", w.dlNote);
    post();
}

// The ids are kept as hidden fields so the stocktake list can read its criteria back from this
// row.
TRegulateWhere::TRegulateWhere()
{
    hiddenId("TopRecord");
    hiddenId("BillId");
    date("BeginDate", u"起始日期"_s);
    date("EndDate", u"截止日期"_s);
    text("UserCode", u"单号"_s, 20);
    text("WareCode", u"货号"_s, 50);
    text("WareLookId", u"货品助查码"_s, 20);
    text("WareName", LblWareS02, 50);
    text("WarePartNo", LblWareS04, 200);
    hiddenId("HouseId");
    text("HouseName", u"仓库"_s, 50);
    hiddenId("HandmanId");
    text("HandmanName", u"经手人"_s, 50);
    CreateDataSet();
}

void TRegulateWhere::SetAsData(const RRegulateWhere &w)
{
    begin();
    set("TopRecord", w.TopRecord);
    set("BillId", w.BillId);
    set("BeginDate", w.BeginDate);
    set("EndDate", w.EndDate);
    set("UserCode", w.UserCode);
    set("WareCode", w.WareCode);
    set("WareLookId", w.WareLookId);
    set("WareName", w.WareName);
    set("WarePartNo", w.WarePartNo);
    set("HouseId", w.House.Id);
    set("HouseName", w.House.Name);
    set("HandmanId", w.Handman.Id);
    set("HandmanName", w.Handman.Name);
    post();
}
