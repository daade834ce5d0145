#pragma once

// The bill window over one kind of the document store scheme: the held bill, the line set
// and the store operations. A kind adds its header controls (writeHeader, readHeader), the
// defaults of a new bill and its checks.

#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "core/docs/DocRecord.h"
#include "core/docs/DocStore.h"
#include "core/docs/LineRest.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdEdit.h"
#include "ui/bill/BillFrm.h"

#include <type_traits>

#include <QComboBox>
#include <QLabel>
#include <QPoint>

// The selected row's Id and name, Null and empty when nothing is selected.
template <class Rec> void ReadChoice(const QComboBox *combo, QVariant &id, QString &name)
{
    if (combo->currentIndex() < 0) {
        id = QVariant();
        name.clear();
        return;
    }
    const Rec r = combo->itemData(combo->currentIndex()).template value<Rec>();
    id = r.Id;
    name = r.Name;
}

// The kinds built on RDocHead keep number, date, amount and note in its fields; the
// others state them in their header (writeHeader, readHeader) and name their total
// TotalFund.
template <class R>
concept DocWithHead = std::is_base_of_v<RDocHead, R>;

// The date the window's date box edits: the business date, or the invoice date of a kind
// that has one instead.
template <class R> QVariant &BillDate(R &r)
{
    if constexpr (requires { r.InvDate; })
        return r.InvDate;
    else
        return r.BizDate;
}
template <class R> const QVariant &BillDate(const R &r)
{
    return BillDate(const_cast<R &>(r));
}

// What a window opened on the newest bill shows when its kind has none yet (an empty table
// is no error: no word either way).
enum class TWhenNone {
    Closed, // the window closed
    New     // a new bill (closed when the operator may not make one)
};

// Shows the window on the bill (0 or less: the newest of the store); a bill that cannot be
// read leaves it empty. True when a bill was loaded.
template <class Store>
bool ShowBillWindow(TBillFrm *frm, int id, TWhenNone whenNone = TWhenNone::New)
{
    if (id <= 0 && !Store::LastId(id)) {
        frm->ClearBill();
        frm->show();
        if (whenNone == TWhenNone::New)
            frm->NewAction1Execute();
        return false;
    }
    const bool loaded = frm->LoadBill(id);
    if (!loaded)
        frm->ClearBill();
    frm->show();
    return loaded;
}

// The line set of a one-row kind: it has none.
struct TNoLines
{
};

template <class Store, class TLineSet> class TDocBillFrm : public TBillFrm
{
public:
    using R = typename Store::Bill;

    const R &HeldBill() const { return m_held; }
    // The stored bill the window shows and its save replaces: the held bill while shown; none
    // for a new bill (新建, 复制, one made from another) or none shown, whatever is held.
    const R *ShownStored() const
    {
        return m_shownId > 0 && m_shownId == m_held.Id ? &m_held : nullptr;
    }
    TLineSet &Lines() { return m_lineSet; }

    // The bill as held, shown in its state (生成出库 gives a record never saved).
    void ShowBill(const R &bill)
    {
        m_held = bill;
        {
            TQuiet quiet(this);
            display(m_held);
        }
        SetBillState(ShownBillState(bill.Id, !bill.CheckTime.isNull() && bill.CheckTime.isValid()));
        // A generated bill is the clerk's work not stored yet.
        if (bill.Id <= 0)
            SetTouched(true);
    }

protected:
    TDocBillFrm(QWidget *owner, const QString &name, const TBillKind &kind)
        : TBillFrm(owner, name, kind)
    {
        m_store = storeOfKind();
        SetHeaderTable(Store::Def().table);
    }

    // A picked line appended and posted (the line rules run); false, the clerk told why,
    // where the bill takes no lines.
    template <class L> bool AppendPicked(const L &line)
    {
        if (RefuseLines())
            return false;
        m_lineSet.Append();
        m_lineSet.SetLine(line);
        m_lineSet.Post();
        FocusGrid();
        return true;
    }

    virtual void writeHeader(const R &bill) = 0;
    virtual void readHeader(R &bill) const = 0;
    // The choices a new bill starts with (besides the common ones).
    virtual void newDefaults(R &bill) const {}
    // What a copy changes besides the number, date, maker and line ids.
    virtual void copyDefaults(R &bill) const {}
    virtual typename Store::SaveCheck saveCheck() { return {}; }
    // After the save transaction ended, whatever it found.
    virtual void afterSave() {}
    // The lines follow the header: what a line takes from the header (a book quantity at the
    // bill's date, a price by the rule of its warehouse or client) derived afresh, as for a
    // line the clerk adds now. Run whenever a bill never stored is shown (a copy, a bill made
    // from another), with the header in place; a stored bill shown keeps its lines as stored.
    virtual void deriveLines() {}

    void display(const R &r)
    {
        m_shownId = r.Id;
        writeHeader(r);
        txtCode1()->setText(r.Code);
        edtBizDate1()->SetAsDate(BillDate(r));
        if constexpr (DocWithHead<R>) {
            edtUserCode1()->setText(r.UserCode);
            edtNote1()->setText(r.Note);
        }
        DisplayStamps(r.Billman, r.BillTime, r.Checkman, r.CheckTime);
        // Loaded lines stay as stored: completion is off while quiet. A bill not stored yet is
        // a new bill: its lines derive what new lines do.
        if constexpr (DocHasLines<R>) {
            m_lineSet.SetAsDatas(r.Lines);
            if (r.Id <= 0 && !r.Lines.isEmpty())
                deriveLines();
        }
    }

    R m_held;
    TLineSet m_lineSet;

private:
    int m_shownId = 0;
    // The kind's store over the held bill.
    TBillStore storeOfKind()
    {
        TBillStore s;
        s.loadHeld = [this](int id) {
            R r;
            r.Id = id;
            if (id <= 0 || !Store::Load(r))
                return false;
            m_held = r;
            return true;
        };
        s.displayHeld = [this] { display(m_held); };
        s.displayBlank = [this] {
            R r;
            BillDate(r) = r.BillTime = r.CheckTime = QVariant(QMetaType::fromType<QString>());
            display(r);
        };
        s.displayNew = [this](bool copy) {
            R r = copy ? m_held : R{};
            if (!copy)
                newDefaults(r);
            else
                copyDefaults(r);
            // A copy is a new, unchecked bill: no checker shown.
            r.Checkman.clear();
            r.CheckTime = QVariant();
            r.Id = 0;
            r.Code.clear();
            if constexpr (DocWithHead<R>)
                r.UserCode.clear();
            const QDateTime now = AppDatabase().ServerNow();
            BillDate(r) = now.date();
            r.Billman = CurrentOperator().LoginId;
            r.BillTime = now;
            if constexpr (DocHasLines<R>)
                for (auto &line : r.Lines)
                    line.dlId = 0;
            display(r);
        };
        s.heldId = [this] { return m_held.Id; };
        s.heldChecked = [this] { return m_held.CheckTime.isValid() && !m_held.CheckTime.isNull(); };
        s.heldBillman = [this] { return m_held.Billman; };
        s.heldCode = [this] { return m_held.Code; };
        s.saveBill = [this](QString &msg) {
            R r;
            if (BillState() == bsModified) {
                r = m_held;
            } else {
                r.Billman = CurrentOperator().LoginId;
                r.BillTime = AppDatabase().ServerNow();
            }
            readHeader(r);
            BillDate(r) = edtBizDate1()->GetAsDate();
            if constexpr (DocHasLines<R>)
                r.Lines = m_lineSet.AsDatas();
            // The store derives the totals from the lines it stores; nothing shown is read.
            if constexpr (requires { m_lineSet.FundFld(); })
                if constexpr (DocWithHead<R>) {
                    r.UserCode = edtUserCode1()->text();
                    r.Note = edtNote1()->text();
                }
            const bool ok = Store::Save(r, msg, saveCheck(), this);
            if (ok)
                m_held = r;
            afterSave();
            return ok;
        };
        s.canDeleteHeld = [this](QString &msg) { return Store::CanDelete(m_held, msg); };
        s.deleteHeld = [this](QString &msg) { return Store::Delete(m_held, msg); };
        s.toggleHeld = [this] { return Store::ToggleCheck(m_held); };
        s.neighbourId = [](int fromId, int way) { return Store::NeighbourId(fromId, way); };
        return s;
    }
};

// What a clerk reads when a source is asked for a bill that takes none of its `lines` lines
// (计划单, its number): it has none, or every one of them is stopped.
inline QString NothingToMake(const QString &source, const QString &code, qsizetype lines = 0)
{
    if (lines <= 0)
        return QStringLiteral("%1%2没有明细,不再生成.").arg(source, code);
    RLinesLeftOut left;
    left.stopped = int(lines);
    return NothingOpenText(source, code, {}, left);
}

// A bill made from the held one opens new in a window of its own beside `from`. One that
// carries no line (the source has none, or none left to carry over) opens nothing: the
// clerk reads `nothing` instead of meeting an empty bill.
template <class Frm, class R>
Frm *ShowMadeBill(QWidget *from, const R &made, const QString &nothing)
{
    if (made.Lines.isEmpty()) {
        ShowInfo(nothing);
        return nullptr;
    }
    auto *frm = new Frm(nullptr);
    frm->ShowBill(made);
    if (from)
        frm->ShowAt(from->pos() + QPoint(30, 30));
    else
        frm->show();
    return frm;
}
