#pragma once

// The records of the four warehouse bills (stock-in 17, stock-out 18, transfer 19,
// stocktake 20), passed by value between the bill windows and the stores. A QVariant field
// holds a value, Null, or nothing (unassigned); the last two store SQL NULL.

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QObject;

// Bill kinds, also the navigation codes of the bill windows.
enum TWhBillKindId {
    BillKindPutin = 17,
    BillKindTakeout = 18,
    BillKindMove = 19,
    BillKindRegulate = 20
};

// One bill line. Only WareId, Qty, Price, Fund and dlNote are stored; the ware columns are
// read back by Load for display.
struct RWhBillLine
{
    int dlId = 0; // below 1 for a line never saved
    int MastId = 0;
    int WareId = 0;
    QString WareCode, WareName, WarePartNo, WareBrand, WarePackage, WareUnit, WareLocation;
    QVariant WareInPrice, WareOutPrice;
    int WareCostId = 0;
    QVariant Qty, Price, Fund;
    QString dlNote;
};

using RPutindl = RWhBillLine;
using RPutindls = QList<RPutindl>;
using RTakeoutdl = RWhBillLine;
using RTakeoutdls = QList<RTakeoutdl>;
using RMovedl = RWhBillLine;
using RMovedls = QList<RMovedl>;

// A stocktake line: Qty is the counted minus the book quantity, Fund = Qty x Price.
struct RRegulatedl : RWhBillLine
{
    QVariant BookQty, ReguQty;
};
using RRegulatedls = QList<RRegulatedl>;

struct RPutin
{
    int Id = 0; // 0 for a bill never saved
    QString Code, UserCode;
    QVariant BizDate;
    QVariant HouseId, DeptId, TypeId, SupplierId, HandmanId, SignId;
    QString HouseName, DeptName, TypeName, SupplierName, HandmanName, SignName; // filled by Load
    QString BatchNo;
    QVariant Fund;
    QVariant BillTime, CheckTime; // CheckTime Null while unchecked
    QString Billman, Checkman, Note;
    RPutindls Lines;
};

struct RTakeout
{
    int Id = 0;
    QString Code, UserCode;
    QVariant BizDate;
    QVariant HouseId, DeptId, TypeId, ClientId, HandmanId, SignId;
    QString HouseName, DeptName, TypeName, ClientName, HandmanName, SignName;
    QString BatchNo;
    QVariant Fund;
    QVariant BillTime, CheckTime;
    QString Billman, Checkman, Note;
    RTakeoutdls Lines;
};

// A transfer from the issuing warehouse OutId to the receiving warehouse InId.
struct RMove
{
    int Id = 0;
    QString Code, UserCode;
    QVariant BizDate;
    QVariant InId, OutId, HandmanId;
    QString InName, OutName, HandmanName;
    QVariant Fund;
    QVariant BillTime, CheckTime;
    QString Billman, Checkman, Note;
    RMovedls Lines;
};

struct RRegulate
{
    int Id = 0;
    QString Code, UserCode;
    QVariant BizDate;
    QVariant HouseId, HandmanId;
    QString HouseName, HandmanName;
    QVariant Fund;
    QVariant BillTime, CheckTime;
    QString Billman, Checkman, Note;
    RRegulatedls Lines;
};

// The caller's check run inside the save transaction after the lines are written (the
// negative-stock check); false rolls the save back. `form` is the calling window, passed
// through unchanged.
template <class R> using TWhSaveCheck = std::function<bool(QObject *form, const R &bill)>;
using TPutinSaveCheck = TWhSaveCheck<RPutin>;
using TTakeoutSaveCheck = TWhSaveCheck<RTakeout>;
using TMoveSaveCheck = TWhSaveCheck<RMove>;
using TRegulateSaveCheck = TWhSaveCheck<RRegulate>;
