/*
 * Builds the search forms of the four warehouse bill finders and turns their controls into where
 * records for the lists. Each constructor adds its dates, combos and edits, puts the ware criteria
 * last and fills the combo lists. The concrete finders then create their list set and pass it to
 * InitFinder with a number. openList starts from an empty where record and fills it from the
 * controls only when fromControls is true. In every case it then sets TopRecord from top and
 * queries the list.
 */
#include "warehouse/ui/WhFinders.h"

#include "core/DisplaySettings.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "warehouse/InOutLists.h"
#include "warehouse/MoveLists.h"

using namespace Qt::StringLiterals;

void TWhFinderFrm::addWareCriteria()
{
    // Every finder puts the ware code, look-up code and ware name edits last, and readWare reads
    // the same three edits back.
    m_wareCode = AddEdit(u"edtWareCode1"_s, {}, u"货号"_s);
    m_wareLookId = AddEdit(u"edtWareLookId1"_s, {}, u"助查码"_s);
    m_wareName = AddEdit(u"edtWareName1"_s, u"lblWareName1"_s, LblWareS02);
}

// Returns the edit's plain text, so an empty edit gives an empty criterion.
QString TWhFinderFrm::text(const TzdEdit *edit)
{
    return edit->text();
}

// --- stock-in and stock-out ----------------------------------------------------------

TInOutFinderFrm::TInOutFinderFrm(QWidget *owner, const QString &name, bool takeout)
    : TWhFinderFrm(owner, name)
{
    AddDates(u"日期(始)"_s, u"日期(止)"_s);
    m_house = AddCombo(u"cmbHouse1"_s, {}, u"仓库"_s);
    m_dept = AddCombo(u"cmbDept1"_s, {}, u"部门"_s);
    m_type = AddCombo(u"cmbType1"_s, {}, u"类型"_s);
    m_handman = AddCombo(u"cmbHandman1"_s, {}, u"经手人"_s);
    // The counterpart is a pick edit whose button lists clients for stock-out or suppliers for
    // stock-in. Both end up in m_corp, and the matching openList reads it back as a client or a
    // supplier.
    if (takeout)
        m_corp = AddPickEdit(u"edtClient1"_s, u"lblClient1"_s, LblClient,
                             [](TEdit *e) { e->PickClient(); });
    else
        m_corp =
            AddPickEdit(u"edtSupplier1"_s, {}, u"供货商"_s, [](TEdit *e) { e->PickSupplier(); });
    m_billCode = AddEdit(u"edtBillCode1"_s, {}, u"单号"_s);
    m_code = AddEdit(u"edtCode1"_s, {}, u"编号"_s);
    m_batchNo = AddEdit(u"edtBatchNo1"_s, u"lblBatchNo1"_s, LblBatchNo);
    m_note = AddEdit(u"edtNote1"_s, {}, u"备注(主)"_s);
    m_dlNote = AddEdit(u"edtdlNote1"_s, {}, u"备注(细)"_s);
    addWareCriteria();
    // No choice in a combo means every warehouse (department ...): no "(全部)" item.
    m_house->FillHouses();
    m_dept->FillDepts();
    // The same takeout flag that chose the counterpart also chooses which type list fills m_type.
    if (takeout)
        m_type->FillTakeoutTypes();
    else
        m_type->FillPutinTypes();
    m_handman->FillEmployees();
}

// Reads the criteria that stock-in and stock-out share. The bill-code edit goes to UserCode and
// the code edit goes to Code.
template <class W> void TInOutFinderFrm::readCommon(W &w) const
{
    w.BeginDate = BeginDate();
    w.EndDate = EndDate();
    m_house->GetHouse(w.House);
    m_dept->GetDept(w.Dept);
    m_handman->GetEmployee(w.Handman);
    w.UserCode = text(m_billCode);
    w.Code = text(m_code);
    w.BatchNo = text(m_batchNo);
    w.Note = text(m_note);
    w.dlNote = text(m_dlNote);
    readWare(w);
}

TPutinFinderFrm::TPutinFinderFrm(QWidget *owner)
    : TInOutFinderFrm(owner, u"PutinFinderFrm"_s, false)
{
    // The list set is made after the controls exist and is handed to InitFinder, which the base
    // class uses from then on.
    m_list = new TPutinSet;
    InitFinder(m_list, 2302);
}

void TPutinFinderFrm::openList(bool fromControls, int top)
{
    // Without fromControls only TopRecord changes. For example, openList(false, 100) queries with
    // every other criterion left as EmptyPutinWhere sets it.
    RPutinWhere w = EmptyPutinWhere();
    if (fromControls) {
        readCommon(w);
        // The type and counterpart are read after readCommon because they are the two criteria
        // that differ between the in and out finders.
        m_type->GetPutinType(w.PutinType);
        m_corp->GetSupplier(w.Supplier);
    }
    w.TopRecord = top;
    m_list->QueryWhere(w);
}

TTakeoutFinderFrm::TTakeoutFinderFrm(QWidget *owner)
    : TInOutFinderFrm(owner, u"TakeoutFinderFrm"_s, true)
{
    m_list = new TTakeoutSet;
    InitFinder(m_list, 2304);
}

void TTakeoutFinderFrm::openList(bool fromControls, int top)
{
    RTakeoutWhere w = EmptyTakeoutWhere();
    if (fromControls) {
        readCommon(w);
        m_type->GetTakeoutType(w.TakeoutType);
        m_corp->GetClient(w.Client);
    }
    w.TopRecord = top;
    m_list->QueryWhere(w);
}

// --- stocktake -----------------------------------------------------------------------

TRegulateFinderFrm::TRegulateFinderFrm(QWidget *owner) : TWhFinderFrm(owner, u"RegulateFinderFrm"_s)
{
    AddDates(u"时间段"_s, u"至"_s);
    m_house = AddCombo(u"cmbHouse1"_s, {}, u"仓库"_s);
    m_handman = AddCombo(u"cmbHandman1"_s, {}, u"经手人"_s);
    m_billCode = AddEdit(u"edtBillCode1"_s, {}, u"单号"_s);
    addWareCriteria();
    m_house->FillHouses();
    m_handman->FillEmployees();
    m_list = new TRegulateSet;
    InitFinder(m_list, 2305);
}

void TRegulateFinderFrm::openList(bool fromControls, int top)
{
    // Stocktake reads only the dates, warehouse, handler, bill code (into UserCode) and ware
    // criteria.
    RRegulateWhere w = EmptyRegulateWhere();
    if (fromControls) {
        w.BeginDate = BeginDate();
        w.EndDate = EndDate();
        m_house->GetHouse(w.House);
        m_handman->GetEmployee(w.Handman);
        w.UserCode = text(m_billCode);
        readWare(w);
    }
    w.TopRecord = top;
    m_list->QueryWhere(w);
}

// --- transfer ------------------------------------------------------------------------

TMoveFinderFrm::TMoveFinderFrm(QWidget *owner) : TWhFinderFrm(owner, u"MoveFinderFrm"_s)
{
    AddDates(u"时间段"_s, u"至"_s);
    m_out = AddCombo(u"cmbOutHouse1"_s, {}, u"调出仓"_s);
    m_in = AddCombo(u"cmbInHouse1"_s, {}, u"调入仓"_s);
    m_handman = AddCombo(u"cmbHandman1"_s, {}, u"经手人"_s);
    m_billCode = AddEdit(u"edtBillCode1"_s, {}, u"单号"_s);
    addWareCriteria();
    m_out->FillHouses();
    m_in->FillHouses();
    m_handman->FillEmployees();
    m_list = new TMoveSet;
    InitFinder(m_list, 2303);
}

void TMoveFinderFrm::openList(bool fromControls, int top)
{
    RMoveWhere w = EmptyMoveWhere();
    if (fromControls) {
        w.BeginDate = BeginDate();
        w.EndDate = EndDate();
        // The sending and receiving warehouse combos fill separate where fields, so either one can
        // be searched on its own.
        m_out->GetHouse(w.OutHouse);
        m_in->GetHouse(w.InHouse);
        m_handman->GetEmployee(w.Handman);
        // This finder's 单号 is the bill's own number.
        w.Code = text(m_billCode);
        readWare(w);
    }
    w.TopRecord = top;
    m_list->QueryWhere(w);
}
