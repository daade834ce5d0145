#pragma once

// The one store scheme of the documents. A kind states its description (TDocDef: the kind,
// its own header and line columns, the rows its header refers to); TDocStore<R> does the
// rest for every kind: master and lines in one transaction, ids and numbers under the
// kind's allocation lock, the guards in the statements and the diagnosis of a refusal.
// The operations are class functions; each works on AppDatabase() unless another
// connection is given.

#include "core/docs/DocKind.h"
#include "core/docs/DocRecord.h"
#include "core/masterdata/RecordMap.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <algorithm>

class TDatabase;

// The kinds with lines keep them in the record's Lines; the one-row kinds (a header and
// nothing else) have no such field, and their stores skip every line step.
template <class R>
concept DocHasLines = requires(R r)
{
    r.Lines;
};
template <class R> struct TDocLinesOf
{
    using type = QList<RDocLine>;
};
template <DocHasLines R> struct TDocLinesOf<R>
{
    using type = decltype(R::Lines);
};

// A rule's finding on one line of a document (0-based).
struct TDocLineFinding
{
    int line = 0;
    QString text;
};

template <class R> struct TDocDef : TDocKind
{
    using Line = typename TDocLinesOf<R>::type::value_type;

    // A header column that refers to a row of another table; Load reads the row's name.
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

    // A later document that names this one: `sql` gives the referring numbers in order
    // (every one goes into `message`, joined by ", ": each has to go before this one can),
    // binding :Id, or the document's :Code when `byCode`.
    struct Referrer
    {
        QString sql;
        QString message;
        bool byCode = false;
    };

    // Unchecking writes Null into Checkman instead of an empty text.
    bool uncheckNull = false;
    // Any operator may change an unchecked document (only its maker may delete it).
    bool anyMakerUpdates = false;
    QList<Ref> refs;
    // The stored header columns beyond the references and the common ones (Id, Code,
    // UserCode, BizDate, Fund, Billman, BillTime, Checkman, CheckTime, Note).
    TRecordFields<R> head;
    // The line columns beyond dlId and MastId: the stored ones, and the ones read for
    // display only (see DocShown).
    TRecordFields<Line> lines;
    QString lineJoins; // the joins those read ones need, over line d
    // Locks the kind takes inside Save and Delete before the first write, beyond the
    // allocation lock (Delete passes a record holding only the Id).
    std::function<void(TDatabase &db, const R &doc)> lockBeforeWrite;
    // Inside Save once the head and lines are written, before any check and the commit: a
    // refusal text stops the save (nothing stays written, and the record keeps the ids and
    // number it came with), empty lets it go on.
    std::function<QString(TDatabase &db, const R &doc)> refuseSave;
    // Inside Save before the first write: reads what the check it returns compares the
    // written document with (the document as it stood), run where refuseSave runs.
    using ChangeCheck = std::function<QString(TDatabase &db, const R &doc)>;
    std::function<ChangeCheck(TDatabase &db, const R &doc)> refuseChange;
    // Inside Delete once the document and its lines are gone, before the commit: a refusal
    // text keeps it. `stored` is the document as it stood, loaded inside the delete.
    std::function<QString(TDatabase &db, const R &stored)> refuseDelete;
    // Who may stop a delete, asked in this order; each finding goes in front of the earlier.
    QList<Referrer> referrers;

    // A header amount the store derives from the lines, whatever the record held: the sum
    // of the line column `line` (stored, or read through lineJoins) rounded by `format`,
    // then `finish` when the header adds amounts of its own.
    struct Total
    {
        TRecordField<R> head;
        QString line;
        QString format = QStringLiteral("0.00");
        std::function<double(const R &doc, double linesSum)> finish;
    };
    QList<Total> totals;

    // A later kind whose lines name lines of this one by `column`: a save may not remove a
    // named line, nor a delete take the document (`caption` names the later kind: 申请单;
    // the refusal names the line by its ware, so the kind's lines have WareId).
    struct LineReferrer
    {
        QString table;
        QString lineTable;
        QString column;
        QString caption;
    };
    QList<LineReferrer> lineReferrers;
    // An earlier kind's lines that this kind's lines name by the line column `column` (an
    // id above 0): a save naming a line that is gone is refused (`caption`: 计划单).
    // `table` names the source's documents where they are made out to a party of the same
    // kind as this one's: a line naming another party's line is refused (see party).
    struct Source
    {
        QString column;
        QString lineTable;
        QString caption;
        QString table = {};
    };
    QList<Source> sources;
    // The party the document is made out to, a head column naming a supplier or a client
    // (`table`): a document drawn from another, or settling it, is made out to the same one.
    // One saved without a party is a party of its own.
    struct Party
    {
        QString column;  // SupplierId
        QString table;   // supplier
        QString caption; // 供货商
    };
    Party party;
    // Documents of another kind that the lines settle, naming each by its Id and its number
    // (`idColumn`, `codeColumn` of the line): both name one document, of the same party.
    struct Settles
    {
        QString idColumn;
        QString codeColumn;
        QString table;
        QString caption; // 收货单
    };
    QList<Settles> settles;
    // Rules of the lines made after documents were stored under older ones. A finding on a
    // line that the save leaves as stored (with the party and the head columns `ruleHead`
    // it reads) does not stop the save: the stored document comes back with it in `msg`.
    std::function<QList<TDocLineFinding>(TDatabase &db, const R &doc)> lineRules;
    QStringList ruleHead;

    // A later kind that takes part of a figure of this one: its lines (`lineTable`, alias o,
    // of documents `table`, alias m) name the line by `column`, or the document by its number
    // for a Held `byCode`; one of its lines takes `taken` (over o, m and `joins`), or the
    // whole figure as it stood when `taken` is empty. `caption` names it: 发货单.
    struct Taker
    {
        QString caption;
        QString table;
        QString lineTable;
        QString column;
        QString taken;
        QString joins;
    };
    // A figure of each line (of the document, when `byCode`) that later kinds take: a save
    // may not lower it below what one of them took, nor, where they took more than it held,
    // below what it held. `value` is read over the line d (the head p) and `joins`, in the
    // terms of the takers; the refusal shows it divided by `rate` (the line's unit) and
    // rounded by `shown`; figures compare rounded by `format`. A line figure held `exactly`
    // is shown by the takers as it stands (they take the whole line): a save may change it
    // neither way nor turn its sign. One with a `label` (over d and `joins`) is what the
    // line is of, a ware or a unit: held as it stands by value and label, told by label.
    struct Held
    {
        QString caption; // 数量
        QString value;
        QString joins;
        QString rate;
        const QString *format = nullptr;
        const QString *shown = nullptr;
        bool byCode = false;
        QList<Taker> takers;
        bool exactly = false;
        QString label = {};
        // A head field (over the head p and `joins`) that later documents read through the
        // lines they name, or by the number: held as it stands, told as the document's.
        bool ofHead = false;
        bool ofDocument() const { return byCode || ofHead; }
    };
    // Line figures that the kind reads through the line it names (its DocShown columns, by
    // name) and that its clerk saw when the line was picked: a save whose record holds other
    // figures than the named line reads now (another clerk changed it meanwhile) is refused
    // naming the line. A line carrying none of them (made by the program) is not asked.
    struct Seen
    {
        QString field;                   // Qty
        QString caption;                 // 数量
        const QString *format = nullptr; // none: compared as text
        const QString *shown = nullptr;
        bool magnitude = false; // the picked line shows it without its sign
        QString told = {};      // the field that tells a change instead (a ware's name)
    };
    QList<Seen> seen;
    QString seenSource; // 发货单: what the refusal calls the named line's document
    QList<Held> held;
    // Its lines name documents of other kinds by number (settle them).
    bool namesByCode = false;

    // Whether the lines name documents whose party the party rule compares with this one's.
    bool drawsOnParties() const
    {
        return !party.column.isEmpty() &&
               (!settles.isEmpty() ||
                std::any_of(sources.cbegin(), sources.cend(),
                            [](const Source &s) { return !s.table.isEmpty(); }));
    }
    // Saves and deletes that could break a link between lines run one at a time.
    bool linked() const
    {
        return !lineReferrers.isEmpty() || !sources.isEmpty() || !held.isEmpty() || namesByCode ||
               !seen.isEmpty() || !settles.isEmpty();
    }
    // Completes a loaded record (values the lines take from the header).
    std::function<void(R &doc)> afterLoad;

    void setKind(const TDocKind &kind) { static_cast<TDocKind &>(*this) = kind; }
    // "h.Name as HouseName, ..." and " left join warehouse h on p.HouseId=h.Id ..." for a
    // header table under the alias `head`.
    QString refNames() const;
    QString refJoins(const QString &head) const;
    // The stored header columns of the kind: the common ones of RDocHead when the record
    // has them, the references, then `head`.
    TRecordFields<R> headColumns() const;
};

template <class R> class TDocStore
{
public:
    using Bill = R;
    using Line = typename TDocDef<R>::Line;
    using Lines = typename TDocLinesOf<R>::type;
    using SaveCheck = TDocSaveCheck<R>;

    // Each kind defines its description (see DocStoreImpl.h).
    static const TDocDef<R> &Def();

    // Saves master and lines in one transaction and then runs `check` inside it; commits
    // only when all succeed. On success the record holds the stored Id, Code, BillTime and
    // line dlIds (they are written into it also when the save is rolled back). A refused
    // statement returns false with the reason in `msg`; a database error or an error raised
    // by `check` rolls back and propagates.
    static bool Save(R &bill, QString &msg, const SaveCheck &check = {}, QObject *form = nullptr,
                     TDatabase *db = nullptr);
    // Reads the document of the record's Id; every other field is cleared first.
    static bool Load(R &bill, TDatabase *db = nullptr);
    // Deletes an unchecked document of the current operator, lines first; the reason in
    // `msg` otherwise (a database error too: it does not propagate).
    static bool Delete(const R &bill, QString &msg, TDatabase *db = nullptr);
    // Whether no later document names this one; otherwise `msg` tells which (see
    // TDocDef::referrers).
    static bool CanDelete(const R &bill, QString &msg, TDatabase *db = nullptr);
    // Checks an unchecked document or unchecks one the current operator checked (right of
    // the kind; without it the rights message and a silent abort). A refusal re-reads the
    // row and tells why.
    static bool ToggleCheck(R &bill, TDatabase *db = nullptr);
    static int PriorId(const R &bill, TDatabase *db = nullptr);
    static int NextId(const R &bill, TDatabase *db = nullptr);
    // The bill before (way < 0) or after bill `id` by number, 0 for none; `id` may be gone.
    static int NeighbourId(int id, int way, TDatabase *db = nullptr);
    static bool LastId(int &id, TDatabase *db = nullptr);

    // Parts of Save, inside its transaction.
    static bool SaveMaster(TDatabase &db, R &bill, QString &msg);
    static bool SaveDetails(TDatabase &db, R &bill, QString &msg);
    // The next free line id (max(dlId)+1); Save reads it once for all new lines.
    static int NextDetailId(TDatabase &db);
    // The derived header amounts from the record's own lines (a generated document before
    // it is stored); Save computes them again from the stored lines.
    static void DeriveTotals(R &bill);

private:
    static void storeTotals(TDatabase &db, R &bill);
    // The stored lines of the document a save or delete takes away (all but `kept`), by
    // dlId with their ware's code and name; and which later documents name them.
    static QHash<int, QString> leavingLines(TDatabase &db, int id, const QList<int> &kept);
    static QString namedLines(TDatabase &db, const QHash<int, QString> &leaving);
    // The lines of the saved document whose source line is gone.
    static QString goneSources(TDatabase &db, const R &bill);
    // The held figures as stored, by Held and then by line (0: the document), before a save
    // writes; and the refusal of the save once it wrote, naming what the takers took.
    struct HeldFigure
    {
        double value = 0;
        QString label = {};
    };
    using HeldFigures = QList<QHash<int, HeldFigure>>;
    static HeldFigures heldFigures(TDatabase &db, int id, QString *code = nullptr);
    static QString lowered(TDatabase &db, const R &bill, const QString &code,
                           const HeldFigures &before);
    // The lines whose figures the record holds otherwise than their named lines read now.
    static QString staleSeen(TDatabase &db, const R &bill);
    // The lines (by index) that a save leaves as they were stored, read before it writes;
    // and what the lines of the written document break of the party rule.
    static QSet<int> leftAsStored(TDatabase &db, const R &bill);
    static QList<TDocLineFinding> otherParties(TDatabase &db, const R &bill);
    // The stored lines of document `id` as Load reads them.
    static Lines storedLines(TDatabase &db, int id);
    static QString diagnoseUpdate(TDatabase &db, int id);
    static QString diagnoseDelete(TDatabase &db, int id);
    static QString diagnoseCheck(TDatabase &db, int id, bool checking);
};

// The refusal texts of the stores.
namespace DocMsg {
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
inline const QString CheckFailed = QStringLiteral("\r\n主表审核失败\t");
inline const QString NotChecked = QStringLiteral("单据已经被反审核.");
inline const QString SourceGone = QStringLiteral("明细第 %1 行引用的%2明细已经不存在.\r\n");
inline const QString LineTaken =
    QStringLiteral("明细第 %1 行(货品%2)的%3不能少于%4,%5%6已经引用了%7,除非先修改相应的%5记录.\r\n");
inline const QString LineHeld = QStringLiteral(
    "明细第 %1 行(货品%2)的%3不能由%4改为%5,%6%7已经引用了%4,除非先修改相应的%6记录.\r\n");
inline const QString LineStale = QStringLiteral(
    "明细第 %1 行的%2已经由%3改为%4:%5的这条明细已被其他用户修改,请删除该明细后重新选择.\r\n");
inline const QString DocTaken =
    QStringLiteral("本单的%1不能少于%2,%3%4已经引用了%5,除非先修改相应的%3记录.\r\n");
inline const QString DocHeld =
    QStringLiteral("本单的%1不能由%2改为%3,%4%5已经引用了%2,除非先修改相应的%4记录.\r\n");
inline const QString OtherParty =
    QStringLiteral("明细第 %1 行引用的%2%3的%4为%5,本单的%4为%6,不能引用其他%4的单据.\r\n");
inline const QString NoParty = QStringLiteral("(空)");
inline const QString IdAndCode =
    QStringLiteral("明细第 %1 行的%2号%3与它引用的%2(%4)不是同一张单据.\r\n");
inline const QString IdGone = QStringLiteral("已不存在");
inline const QString LeftAsStored =
    QStringLiteral("单据已保存.以下明细是以前保存的,本次未作改动,但不符合现在的规则,请核对:\r\n");
inline const QString LineNamed =
    QStringLiteral("%1%2已经引用本单的明细(货品%3),不允许删除该明细,除非先删除相应的%1记录.\r\n");
} // namespace DocMsg

// An order orders its lines: one without any is refused (nothing to deliver, and the
// lists read orders through their lines).
template <class L> QString EmptyOrderRefusal(const QList<L> &lines)
{
    return lines.isEmpty() ? QStringLiteral("订单没有明细,不能保存.") : QString();
}

// Column descriptions for a kind's `head` and `lines` (name the record type: DocColumn<RPutin>).
template <class T> using TDocMember = typename TRecordField<T>::Member;

template <class T>
TRecordField<T> DocColumn(const QString &column, const TDocMember<T> &member, TFieldType type)
{
    TRecordField<T> f;
    f.name = column;
    f.member = member;
    f.type = type;
    return f;
}
// A column read for display from a join (`expr` as `name`), never stored.
template <class T>
TRecordField<T> DocShown(const QString &name, const TDocMember<T> &member, TFieldType type,
                         const QString &expr)
{
    TRecordField<T> f = DocColumn<T>(name, member, type);
    f.place = InSet;
    f.column = expr;
    return f;
}
