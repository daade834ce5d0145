#pragma once

// The one store scheme of the four warehouse bills. A kind states only what differs
// (TWhBillDef: tables, number prefix, check right, the referenced rows of its header, its
// extra columns); TWhBillStore<R> does the rest for every kind. The operations are class
// functions; each works on AppDatabase() unless another connection is given.

#include "warehouse/WhBillRecords.h"

#include <QList>
#include <QString>
#include <QVariant>

class TDatabase;

template <class R> struct TWhBillDef
{
    using Line = typename decltype(R::Lines)::value_type;

    // A header column that refers to a row of another table, with the name Load reads.
    struct Ref
    {
        QString column;    // HouseId
        QString refTable;  // warehouse
        QString alias;     // join alias of refTable in the statements
        QString nameAlias; // HouseName
        QVariant R::*id;
        QString R::*name;
        bool noneIsNull; // 0 or below binds NULL ("nothing chosen"); false for directions
    };
    // A header text column of the kind (BatchNo).
    struct Text
    {
        QString column;
        QString R::*value;
    };
    // A stored number of the line beyond Qty, Price and Fund (the stocktake's quantities).
    struct LineNumber
    {
        QString column;
        QVariant Line::*value;
    };

    int kind = 0;
    QString prefix; // bill number prefix
    QString table;  // header table; the lines are in table + "dl"
    int checkRight = 0;
    // Unchecking writes Null into Checkman (transfer, stocktake) instead of an empty text.
    bool uncheckNull = false;
    QList<Ref> refs;
    QList<Text> texts;
    QList<LineNumber> lineNumbers;

    QString lineTable() const { return table + QStringLiteral("dl"); }
    // "h.Name as HouseName, ..." and " left join warehouse h on p.HouseId=h.Id ..." for a
    // header table under the alias `head`.
    QString refNames() const;
    QString refJoins(const QString &head) const;
};

template <class R> class TWhBillStore
{
public:
    using Bill = R;
    using Line = typename TWhBillDef<R>::Line;
    using Lines = decltype(R::Lines);
    using SaveCheck = TWhSaveCheck<R>;

    static const TWhBillDef<R> &Def();

    // Saves master and lines in one transaction and then runs `check` inside it; commits
    // only when all succeed. On success the record holds the stored Id, Code, BillTime and
    // line dlIds (they are written into it also when the save is rolled back). A refused
    // statement returns false with the reason in `msg`; a database error or an error raised
    // by `check` rolls back and propagates.
    static bool Save(R &bill, QString &msg, const SaveCheck &check = {}, QObject *form = nullptr,
                     TDatabase *db = nullptr);
    // Reads the bill of the record's Id; every other field is cleared first.
    static bool Load(R &bill, TDatabase *db = nullptr);
    // Deletes an unchecked bill of the current operator, lines first; the reason in `msg`
    // otherwise (a database error too: it does not propagate).
    static bool Delete(const R &bill, QString &msg, TDatabase *db = nullptr);
    // Checks an unchecked bill or unchecks one the current operator checked (right of the
    // kind; without it the rights message and a silent abort).
    static bool ToggleCheck(R &bill, TDatabase *db = nullptr);
    static int PriorId(const R &bill, TDatabase *db = nullptr);
    static int NextId(const R &bill, TDatabase *db = nullptr);
    static bool LastId(int &id, TDatabase *db = nullptr);

    // Parts of Save, inside its transaction.
    static bool SaveMaster(TDatabase &db, R &bill, QString &msg);
    static bool SaveDetails(TDatabase &db, R &bill, QString &msg);
    // The next free line id (max(dlId)+1); Save reads it once for all new lines of a bill.
    static int NextDetailId(TDatabase &db);

private:
    static QString diagnoseUpdate(TDatabase &db, int id);
    static QString diagnoseDelete(TDatabase &db, int id);
};

template <> const TWhBillDef<RPutin> &TWhBillStore<RPutin>::Def();
template <> const TWhBillDef<RTakeout> &TWhBillStore<RTakeout>::Def();
template <> const TWhBillDef<RMove> &TWhBillStore<RMove>::Def();
template <> const TWhBillDef<RRegulate> &TWhBillStore<RRegulate>::Def();

extern template class TWhBillStore<RPutin>;
extern template class TWhBillStore<RTakeout>;
extern template class TWhBillStore<RMove>;
extern template class TWhBillStore<RRegulate>;
extern template struct TWhBillDef<RPutin>;
extern template struct TWhBillDef<RTakeout>;
extern template struct TWhBillDef<RMove>;
extern template struct TWhBillDef<RRegulate>;

// The refusal texts of the stores.
namespace WhBillMsg {
inline const QString InsertFailed = QStringLiteral("主表insert未返回正确标识,原因未知.");
inline const QString BillDeleted = QStringLiteral("单据已经被删除.");
inline const QString CheckedBy = QStringLiteral("单据已经被用户%1在%2时审核.");
inline const QString NotMakerUpdate = QStringLiteral("操作员%1不是单据的编制人%2,不允许修改.");
inline const QString UpdateFailed = QStringLiteral("主表update未返回正确标识,未知原因.");
inline const QString DeletedByOther = QStringLiteral("记录已经被其他用户删除.");
inline const QString Unknown = QStringLiteral("未知原因.");
inline const QString NotMakerDelete = QStringLiteral("操作员%1不是单据的编制人%2,不允许删除.");
inline const QString CheckedNoDelete = QStringLiteral("单据已经被其他用户%1审核,不允许删除.");
inline const QString NotChecker = QStringLiteral("不能反审核该单据,因为您不是该单据的审核人.");
} // namespace WhBillMsg
