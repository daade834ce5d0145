#pragma once

// Criteria of the warehouse bill lists: the records that finders and report windows fill,
// and the one-row criteria data sets that each list keeps a copy in (printed beside it).

#include "core/ClientDataSet.h"
#include "core/masterdata/Records.h"

#include <QString>
#include <QVariant>

struct RPutinWhere
{
    QVariant TopRecord; // bill list only: at most this many bills when > 0
    QVariant BillId;    // bill list only: this one bill when not Null
    QVariant BeginDate, EndDate;
    QString Code, UserCode, BatchNo, Note, dlNote;
    QString WareLookId, WareCode, WareName, WarePartNo, WarePackage, WareLocation;
    RSupplier Supplier;
    RDept Dept;
    RHouse House;
    RPutinType PutinType;
    RPutinSign Sign; // carried, never a condition
    REmployee Handman;
};

struct RTakeoutWhere
{
    QVariant TopRecord, BillId;
    QVariant BeginDate, EndDate;
    QString Code, UserCode, BatchNo, Note, dlNote;
    QString WareCode, WareLookId, WareName, WarePartNo, WarePackage, WareLocation;
    RClient Client;
    RDept Dept;
    RHouse House;
    RTakeoutType TakeoutType;
    REmployee Handman;
    RTakeoutSign Sign; // carried, never a condition
};

struct RMoveWhere
{
    int TopRecord = -1; // at most this many bills when > 0
    int BillId = -1;    // one bill when > 0
    QVariant BeginDate, EndDate;
    QString Code, UserCode;
    QString WareCode, WareLookId, WareName, WarePartNo;
    RHouse InHouse, OutHouse;
    REmployee Handman;
    QString Note, dlNote;
};

struct RRegulateWhere
{
    QVariant TopRecord, BillId, BeginDate, EndDate;
    QString UserCode, WareCode, WareLookId, WareName, WarePartNo;
    RHouse House;
    REmployee Handman;
};

RPutinWhere EmptyPutinWhere();
RTakeoutWhere EmptyTakeoutWhere();
RMoveWhere EmptyMoveWhere();
RRegulateWhere EmptyRegulateWhere();

// The criteria data sets: one row holding a copy of the record.
class TWhWhere : public TZdClientDataSet
{
protected:
    TField *text(const char *name, const QString &label, int size);
    TField *hiddenId(const char *name);
    TField *date(const char *name, const QString &label);
    // Closes, starts empty and appends the one row; post() ends it.
    void begin();
    void post() { Post(); }
    void set(const char *name, const QVariant &value);
};

// Stock-in and stock-out criteria; they differ in a few labels, the counterpart and the
// stock-out's direction pair.
class TInOutWhere : public TWhWhere
{
public:
    TField *TopRecordFld() const { return FieldByName(QStringLiteral("TopRecord")); }
    TField *BillIdFld() const { return FieldByName(QStringLiteral("BillId")); }
    TField *BeginDateFld() const { return FieldByName(QStringLiteral("BeginDate")); }
    TField *EndDateFld() const { return FieldByName(QStringLiteral("EndDate")); }
    TField *CodeFld() const { return FieldByName(QStringLiteral("Code")); }
    TField *UserCodeFld() const { return FieldByName(QStringLiteral("UserCode")); }
    TField *BatchNoFld() const { return FieldByName(QStringLiteral("BatchNo")); }
    TField *NoteFld() const { return FieldByName(QStringLiteral("Note")); }
    TField *dlNoteFld() const { return FieldByName(QStringLiteral("dlNote")); }
    TField *WareLookIdFld() const { return FieldByName(QStringLiteral("WareLookId")); }
    TField *WareCodeFld() const { return FieldByName(QStringLiteral("WareCode")); }
    TField *WareNameFld() const { return FieldByName(QStringLiteral("WareName")); }
    TField *WarePartNoFld() const { return FieldByName(QStringLiteral("WarePartNo")); }
    TField *WarePackageFld() const { return FieldByName(QStringLiteral("WarePackage")); }
    TField *WareLocationFld() const { return FieldByName(QStringLiteral("WareLocation")); }
    TField *DeptIdFld() const { return FieldByName(QStringLiteral("DeptId")); }
    TField *HouseIdFld() const { return FieldByName(QStringLiteral("HouseId")); }
    TField *TypeIdFld() const { return FieldByName(QStringLiteral("TypeId")); }
    TField *HandmanIdFld() const { return FieldByName(QStringLiteral("HandmanId")); }

protected:
    explicit TInOutWhere(bool takeout);
    template <class W> void setCommon(const W &w);
};

class TPutinWhere : public TInOutWhere
{
public:
    TPutinWhere() : TInOutWhere(false) {}
    TField *SupplierIdFld() const { return FieldByName(QStringLiteral("SupplierId")); }
    void SetAsData(const RPutinWhere &w);
};

class TTakeoutWhere : public TInOutWhere
{
public:
    TTakeoutWhere() : TInOutWhere(true) {}
    TField *ClientIdFld() const { return FieldByName(QStringLiteral("ClientId")); }
    void SetAsData(const RTakeoutWhere &w);
};

// Transfer criteria, for display and printing: the transfer lists read the record.
class TMoveWhere : public TWhWhere
{
public:
    TMoveWhere();
    void SetAsData(const RMoveWhere &w);
};

// Stocktake criteria: the stocktake list reads its criteria back from this row.
class TRegulateWhere : public TWhWhere
{
public:
    TRegulateWhere();
    void SetAsData(const RRegulateWhere &w);
    TField *TopRecordFld() const { return FieldByName(QStringLiteral("TopRecord")); }
    TField *BillIdFld() const { return FieldByName(QStringLiteral("BillId")); }
    TField *BeginDateFld() const { return FieldByName(QStringLiteral("BeginDate")); }
    TField *EndDateFld() const { return FieldByName(QStringLiteral("EndDate")); }
    TField *UserCodeFld() const { return FieldByName(QStringLiteral("UserCode")); }
    TField *WareCodeFld() const { return FieldByName(QStringLiteral("WareCode")); }
    TField *WareLookIdFld() const { return FieldByName(QStringLiteral("WareLookId")); }
    TField *WareNameFld() const { return FieldByName(QStringLiteral("WareName")); }
    TField *WarePartNoFld() const { return FieldByName(QStringLiteral("WarePartNo")); }
    TField *HouseIdFld() const { return FieldByName(QStringLiteral("HouseId")); }
    TField *HandmanIdFld() const { return FieldByName(QStringLiteral("HandmanId")); }
};
