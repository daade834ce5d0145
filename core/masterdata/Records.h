#pragma once

// The plain record types of the master data, passed by value between windows, lists,
// lookups, trees and stores, with their blank and heap-copy helpers.
//
// A QVariant field holds a value, or Null (Null(): isValid() and isNull()), or is
// unassigned (a default QVariant: !isValid()). Both of the latter store SQL NULL.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include "core/Variants.h"

// True when the variant holds a number greater than 0.
bool VarPositive(const QVariant &v);

// Selector codes of the category and district trees' top items.
inline const QString SysAll = QStringLiteral("sys-all");
inline const QString SysClassed = QStringLiteral("sys-classed");
inline const QString SysNulled = QStringLiteral("sys-nulled");

struct RWare
{
    int Id = 0;
    QVariant ClassId;
    QString CataCode, CataName, CataPath;
    QString Code, Name, LookId, PartNo, Brand, Package, Barcode, Unit;
    QVariant CostPrice, InnerPrice, SalePrice1, SalePrice2, SalePrice3;
    QVariant ProfitRate;
    QString S08, S09, S10, S11;
    QVariant F01, F02, F03, F04, F05;
    QString Note, Location;
    QVariant MinQty, MaxQty, InPrice, OutPrice;
    QVariant CostId;
    QString CostName;
};

struct RWareCata
{
    int Id = 0;
    QString Code, Name, Note, Path;
    int SlfId = 0;
    int PrtId = 0;
};
using RWareCatas = QList<RWareCata>;

struct RWareWhere
{
    QVariant Id;
    RWareCata Cata;
    QString LookId, WareCode, WareName, PartNo, Package, Barcode, Location;
};

struct RDistrict
{
    int Id = 0;
    QString Code, Name, Note;
    int SlfId = 0;
    int PrtId = 0;
    QString Path;
};
using RDistricts = QList<RDistrict>;

struct RClient
{
    int Id = 0;
    QString Name, LookId, TaxId, Lawman, Bank, BankId, Linkman, Tel, Fax, Addr, Zip, Url, Email,
        Note;
    QVariant DistId;
    QString DistCode, DistName;
};

struct RSupplier
{
    int Id = 0;
    QString Name, LookId, TaxId, Lawman, Bank, AccName, BankId, Linkman, Mobile, Tel, Fax, Addr,
        Zip, Url, Email, Supplies, Credits, Note;
};

struct RSupplierDoc
{
    int dlId = 0;
    int SupplierId = 0;
    QVariant BizDate;
    QString Handman, DocName, dlNotes, Billman;
    QDateTime BillTime;
    QString DocFrom; // file to store; read only when the document is inserted
};
using RSupplierDocs = QList<RSupplierDoc>;

struct REmployee
{
    int Id = 0;
    QString Name, Tel, Sex, Addr, Note;
};

struct RDept
{
    int Id = 0;
    QString Name, Mgr, Tel, Addr, Note;
};

struct RBank
{
    int Id = 0;
    QString Name, Note;
};

struct RUnit
{
    int Id = 0;
    QString Name;
    double Rate = 0;
    QString NoteX;
};

struct RHouse
{
    int Id = 0;
    QString Name, Mgr, Tel, Note;
    QString Addr; // the dialog's only; not stored
};

// The small Id-and-Name records.
struct RIdName
{
    int Id = 0;
    QString Name;
};
struct RCostType : RIdName
{
};
struct RPutinSign : RIdName
{
};
struct RTakeoutSign : RIdName
{
};
struct RPutinType : RIdName
{
};
struct RTakeoutType : RIdName
{
};

struct ROperator
{
    QString LoginId, Password, Name, Contact, Rights, Note;
    QVariant EmployeeId;
};
using ROperators = QList<ROperator>;

struct RHouseRight
{
    QString LoginId, Houses;
};
using RHouseRights = QList<RHouseRight>;

// Lookup answers when nothing is selected: Id 0, the rest kept.
void NullDept(RDept &r);
void NullEmployee(REmployee &r);
void NullSupplier(RSupplier &r);
void NullBank(RBank &r);
// Id 0 and every number Null; ClassId, ProfitRate and the texts kept.
void NullWare(RWare &r);
// Clears the Code only (the Id stays: test the Code to know whether one was chosen).
void NullWareCata(RWareCata &r);

RDept EmptyDept();
REmployee EmptyEmployee();
RSupplier EmptySupplier();
RHouse EmptyHouse();
RClient EmptyClient(); // DistId unassigned
RWareCata EmptyWareCata();
RDistrict EmptyDistrict();
RPutinType EmptyPutinType();
RPutinSign EmptyPutinSign();
RTakeoutType EmptyTakeoutType();
RTakeoutSign EmptyTakeoutSign();
// Prices and F01..F05 Null; ClassId, ProfitRate, MinQty, MaxQty, InPrice, OutPrice, CostId
// unassigned.
RWare EmptyWare();
RWareWhere EmptyWareWhere(); // Id Null

// Heap copies owned by their holder (a combo item's data, a tree node's data).
template <class R> R *NewRecord(const R &r)
{
    return new R(r);
}
inline RDept *NewDept(const RDept &r)
{
    return NewRecord(r);
}
inline REmployee *NewEmployee(const REmployee &r)
{
    return NewRecord(r);
}
inline RClient *NewClient(const RClient &r)
{
    return NewRecord(r);
}
inline RSupplier *NewSupplier(const RSupplier &r)
{
    return NewRecord(r);
}
inline RBank *NewBank(const RBank &r)
{
    return NewRecord(r);
}
inline RWare *NewWare(const RWare &r)
{
    return NewRecord(r);
}
inline RWareCata *NewWareCata(const RWareCata &r)
{
    return NewRecord(r);
}
inline RDistrict *NewDistrict(const RDistrict &r)
{
    return NewRecord(r);
}
inline RHouse *NewHouse(const RHouse &r)
{
    return NewRecord(r);
}
inline RPutinType *NewPutinType(const RPutinType &r)
{
    return NewRecord(r);
}
inline RPutinSign *NewPutinSign(const RPutinSign &r)
{
    return NewRecord(r);
}
inline RTakeoutType *NewTakeoutType(const RTakeoutType &r)
{
    return NewRecord(r);
}
inline RTakeoutSign *NewTakeoutSign(const RTakeoutSign &r)
{
    return NewRecord(r);
}
inline RCostType *NewCostType(const RCostType &r)
{
    return NewRecord(r);
}
inline RHouseRight *NewHouseRight(const RHouseRight &r)
{
    return NewRecord(r);
}
