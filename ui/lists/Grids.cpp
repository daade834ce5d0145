/*
 * Builds a grid that selects whole rows, and a ware grid that owns its TWareSet, queries it on
 * construction and ties its popup menu to the property, delete, categorise, edit and add actions.
 * Each ware action checks Right::Wares and then works on the selected rows, or on the current row
 * when none are selected. Add and edit open the warehouse ware editor. Its save callback stores
 * the ware, requeries the set and moves to the saved Id. Property view and category picking go
 * through the process-wide hooks, and they do nothing while a hook is unset.
 */
#include "ui/lists/Grids.h"

#include "core/Messages.h"
#include "core/Operator.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/Lists.h"
#include "ui/lists/ViewList.h"
#include "core/Rights.h"

using namespace Qt::StringLiterals;

namespace {

// The grid is the warehouse pickers': its wares are edited with their costing and stock
// limits.
void editInWarehouse(RWare &ware, const TSaveRecord<RWare> &save)
{
    // Without an editor registered under ListEditors::WareCk, nothing opens and the save callback
    // never runs.
    if (const TRecordEditor<RWare> editor = RecordEditors<RWare>().value(ListEditors::WareCk))
        editor(ware, save, {});
}

} // namespace

TDBGrid::TDBGrid(QWidget *owner) : TzdDBGrid(owner)
{
    SetRowSelect(true);
}

TWareGridHooks &WareGridHooks()
{
    // A function-local static, so the whole process shares one hook set, built on the first call.
    // Windows assign its members and every ware grid reads them.
    static TWareGridHooks hooks;
    return hooks;
}

TWareGrid::TWareGrid(QWidget *owner) : TDBGrid(owner), m_wareSet(std::make_unique<TWareSet>())
{
    m_wareSet->Query();
    SetReadOnly(true);
    SetDataSet(m_wareSet.get());
    SetMultiSelect(true);
    // Tag and layout share 2114, the id under which ListReports registers this grid's report;
    // PrintClick passes the tag on.
    SetTag(2114);
    LoadLayout(2114);
    TzdPopupMenu *menu = PopupMenuZd();
    menu->AddItem(u"-"_s, true);
    menu->AddItem(u"属性"_s, true, [this] { PropClick(); });
    menu->AddItem(u"-"_s, true);
    menu->AddItem(u"删除..."_s, true, [this] { ActionDeleteExecute(); });
    menu->AddItem(u"归类"_s, true, [this] { MoveClick(); });
    menu->AddItem(u"修改"_s, true, [this] { ActionEditExecute(); });
    menu->AddItem(u"-"_s, true);
    menu->AddItem(u"添加"_s, true, [this] { ActionAddExecute(); });
}

TWareGrid::~TWareGrid()
{
    // m_wareSet is destroyed after this body but before the base grid's destructor, so the set is
    // detached first and the base never holds a freed set.
    SetDataSet(nullptr);
}

void TWareGrid::ReopenClick()
{
    TBatchGuard guard(*m_wareSet);
    m_wareSet->Close();
    // Close and Query reread every row and lose the current position, which is why wareSaved
    // locates the saved ware afterwards.
    m_wareSet->Query();
}

void TWareGrid::PrintClick()
{
    PrintDataSets({DataSet()}, Tag());
}

void TWareGrid::PropClick()
{
    // With no showWare hook, or no rows, the property view does nothing.
    if (!WareGridHooks().showWare || m_wareSet->IsEmpty())
        return;
    WareGridHooks().showWare(m_wareSet->IdFld()->AsInteger(), -1);
}

void TWareGrid::MoveClick()
{
    // Moving wares changes them: the same right as adding, editing and deleting.
    CheckRight(Right::Wares);
    // The right is checked even when no picker is set. The picker opens with an empty code.
    if (WareGridHooks().pickClass)
        WareGridHooks().pickClass(QString(), [this](const RWareCata &c) { return CataPicked(c); });
}

QList<TBookmark> TWareGrid::targetRows() const
{
    // For example, with nothing selected and the cursor on a row, the result is that one row. A
    // closed or empty set gives an empty list, and CataPicked then changes nothing.
    QList<TBookmark> rows = SelectedRows();
    if (rows.isEmpty() && m_wareSet->Active() && !m_wareSet->IsEmpty())
        rows << m_wareSet->Bookmark();
    return rows;
}

bool TWareGrid::CataPicked(const RWareCata &cata)
{
    // A bookmark whose row no longer resolves is skipped. The result is always true, so the picker
    // closes.
    for (const TBookmark &bm : targetRows())
        if (m_wareSet->GotoBookmark(bm))
            m_wareSet->SetCata(cata);
    return true;
}

bool TWareGrid::deleteCurrent()
{
    // A ware deleted meanwhile (false) leaves its row and the loop goes on; a refusal ends it.
    bool completed = false;
    DeleteWithIntegrityText([this, &completed] {
        // Only a store delete that succeeds removes the row, and it goes through the base
        // TDataSet::Delete.
        if (TWareSet::Delete(m_wareSet->IdFld()->AsInteger()))
            m_wareSet->TDataSet::Delete();
        // Set only when the lambda runs to its end, so it stays false if DeleteWithIntegrityText
        // never gets this far.
        completed = true;
        return true;
    });
    return completed;
}

void TWareGrid::ActionDeleteExecute()
{
    CheckRight(Right::Wares);
    // This is the same choice targetRows makes. With nothing to delete, the action returns before
    // asking.
    QList<TBookmark> rows = SelectedRows();
    if (rows.isEmpty()) {
        if (!m_wareSet->Active() || m_wareSet->IsEmpty())
            return;
        rows << m_wareSet->Bookmark();
    }
    // %1 is the row count, so three selected rows ask about 3 rows.
    const QString question = u"\r\n确定要删除以下 %1 行记录吗?\t"_s.arg(rows.size());
    if (ShowMessage({MsgKind::Warning, MsgButtons::OkCancel, question, {}}) != MsgAnswer::Ok)
        return;
    // Rows are bookmarks, so deleting one does not shift those still to come. Rows deleted before
    // an Abort stay deleted.
    for (const TBookmark &bm : rows) {
        if (!m_wareSet->GotoBookmark(bm))
            continue;
        if (!deleteCurrent())
            Abort();
    }
}

void TWareGrid::ActionAddExecute()
{
    CheckRight(Right::Wares);
    // m_prepared keeps the blank ware for PreparedWare(). The editor gets a copy, so its edits
    // leave m_prepared unchanged.
    m_prepared = EmptyWare();
    // The new ware starts in the category of the current row, shown as such.
    if (m_wareSet->Active() && !m_wareSet->IsEmpty()) {
        m_prepared.ClassId = m_wareSet->ClassIdFld()->AsVariant();
        m_prepared.CataCode = m_wareSet->CataCodeFld()->AsString();
        m_prepared.CataName = m_wareSet->CataNameFld()->AsString();
        m_prepared.CataPath = m_wareSet->CataPathFld()->AsString();
    }
    RWare ware = m_prepared;
    editInWarehouse(ware, [this](RWare &w) { return wareSaved(w); });
}

void TWareGrid::ActionEditExecute()
{
    CheckRight(Right::Wares);
    if (!m_wareSet->Active() || m_wareSet->IsEmpty())
        return;
    RWare ware;
    // The ware is reloaded from the store by Id, not read from the row. The editor opens only when
    // the load succeeds.
    if (TWareSet::Load(m_wareSet->IdFld()->AsInteger(), ware))
        editInWarehouse(ware, [this](RWare &w) { return wareSaved(w); });
}

bool TWareGrid::wareSaved(RWare &ware)
{
    // A failed save returns false to the editor, and the grid is left as it was.
    if (!TWareSet::Save(ware))
        return false;
    ReopenClick();
    m_wareSet->Locate(u"Id"_s, ware.Id);
    return true;
}
