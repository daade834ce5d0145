/*
 * Implements the search windows for purchase receipts, quality checks, plans and applications, and
 * the pickers that list receipt lines. Each finder builds its criteria controls in its
 * constructor, makes its list and passes the list to InitFinder. Its openList resets the criteria,
 * fills them from the controls only when fromControls is true, posts them, and runs the query
 * limited by top. Each receipt-line picker lists a TBuyDetails that it owns. Subclasses edit the
 * list's criteria and then call Reopen, and the quality picker adds a supplier combo that narrows
 * the listing.
 */
#include "purchasing/ui/PurchaseFinders.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/SettingsKeys.h"
#include "core/masterdata/RowFilter.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/PlanQueries.h"
#include "purchasing/PurchaseTypeSets.h"
#include "purchasing/QuaQueries.h"
#include "purchasing/ui/WareCriteria.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The three ware texts as typed.
void setWareTexts(TPurchaseWhere &w, const QList<TzdEdit *> &edits)
{
    // The edits must hold at least three entries, in the order of these field names.
    const char *names[] = {"WareS01", "WareS02", "WareS03"};
    // Every text is trimmed, so an edit holding only spaces posts an empty string.
    for (int i = 0; i < 3; ++i)
        w.Fld(names[i])->SetAsString(edits.at(i)->text().trimmed());
}

} // namespace

// --- receipts ------------------------------------------------------------------------------

TBuyFinderFrm::TBuyFinderFrm(QWidget *owner) : TBillFinderFrm(owner, u"BuyFinderFrm"_s)
{
    AddDates(u"日期(始)"_s, u"日期(止)"_s);
    m_type = AddCombo(u"cmbType1"_s, {}, u"类型"_s);
    m_supplier =
        AddPickEdit(u"edtSupplier1"_s, {}, u"供货商"_s, [](TEdit *e) { e->PickSupplier(); });
    m_dept = AddCombo(u"cmbDept1"_s, {}, u"部门"_s);
    m_buyman = AddCombo(u"cmbBuyman1"_s, {}, u"采购员"_s);
    m_checks = AddCombo(u"cmbChecks1"_s, {}, u"审核"_s);
    m_ware = AddPickEdit(u"edtWare1"_s, {}, u"货物"_s, [](TEdit *e) { e->PickWare(); });
    m_cata = AddPickEdit(u"edtCata1"_s, {}, u"货品类别"_s, [](TEdit *e) { e->PickWareCata(); });
    m_wareS01 = AddEdit(u"edtWareS01"_s, {}, LblWareS01);
    m_wareS02 = AddEdit(u"edtWareS02"_s, {}, LblWareS02);
    m_wareS03 = AddEdit(u"edtWareS03"_s, {}, LblWareS03);
    m_type->FillFrom<TBuyTypeSet>();
    m_dept->FillDepts();
    m_buyman->FillEmployees();
    m_checks->FillCheckTypes();
    m_list = new TBuyBillSums;
    // The finder shows this list, and openList queries it later.
    InitFinder(m_list, 1212);
}

void TBuyFinderFrm::openList(bool fromControls, int top)
{
    TBuyWhere &w = m_list->Where();
    // Reset clears earlier criteria, so a field left unset here carries nothing over from the last
    // search.
    w.Reset();
    // When fromControls is false, the query runs with only the reset criteria.
    if (fromControls) {
        w.BeginDateFld()->SetValue(BeginDate());
        w.EndDateFld()->SetValue(EndDate());
        RBuyType type;
        // With no type chosen, GetRecord falls back to EmptyBuyType, and SetCriterionId gets that
        // record's id.
        m_type->GetRecord(type, EmptyBuyType);
        SetCriterionId(w.TypeIdFld(), type.Id);
        RSupplier supplier;
        m_supplier->GetSupplier(supplier);
        SetCriterionId(w.SupplierIdFld(), supplier.Id);
        RDept dept;
        m_dept->GetDept(dept);
        SetCriterionId(w.DeptIdFld(), dept.Id);
        REmployee buyman;
        m_buyman->GetEmployee(buyman);
        SetCriterionId(w.BuymanIdFld(), buyman.Id);
        w.CheckStatusFld()->SetValue(m_checks->GetCheckType());
        // The ware, its category and the three typed texts all become criteria in one call.
        SetWareCriteria(w, m_ware, m_cata, m_wareS01, m_wareS02, m_wareS03);
    }
    // Post comes after every field is set and before Execute reads the criteria.
    w.Post();
    m_list->Execute(top);
}

// --- quality checks ------------------------------------------------------------------------

TbuQualiFinderFrm::TbuQualiFinderFrm(QWidget *owner)
    : TBillFinderFrm(owner, u"buQualiFinderFrm"_s), m_where(std::make_unique<TQuaWhere>())
{
    AddDates(u"日期(始)"_s, u"日期(止)"_s);
    m_handman = AddCombo(u"lkpBuyman1"_s, {}, u"经手人"_s);
    m_supplier =
        AddPickEdit(u"edtSupplier1"_s, {}, u"供货商"_s, [](TEdit *e) { e->PickSupplier(); });
    m_checks = AddCombo(u"edtChecks1"_s, {}, u"审核"_s);
    m_handman->FillEmployees();
    m_checks->FillCheckTypes();
    m_list = new TQuaSet;
    InitFinder(m_list, 1297);
}

// The destructor is defined here, where TQuaWhere is a complete type, so the unique_ptr can delete
// it.
TbuQualiFinderFrm::~TbuQualiFinderFrm() = default;

void TbuQualiFinderFrm::openList(bool fromControls, int top)
{
    m_where->Reset();
    if (fromControls) {
        m_where->BeginDateFld()->SetValue(BeginDate());
        m_where->EndDateFld()->SetValue(EndDate());
        RSupplier supplier;
        m_supplier->GetSupplier(supplier);
        SetCriterionId(m_where->SupplierIdFld(), supplier.Id);
        REmployee handman;
        m_handman->GetEmployee(handman);
        SetCriterionId(m_where->HandmanIdFld(), handman.Id);
        m_where->ChecksFld()->SetValue(m_checks->GetCheckType());
    }
    m_where->Post();
    m_list->Query(*m_where, top);
}

// --- plans -------------------------------------------------------------------------------

TbuPlanFinderFrm::TbuPlanFinderFrm(QWidget *owner) : TBillFinderFrm(owner, u"buPlanFinderFrm"_s)
{
    AddDates(u"时间段"_s, u"至"_s);
    m_dept = AddCombo(u"edtDept1"_s, {}, u"部门"_s);
    m_type = AddCombo(u"edtType1"_s, {}, u"类别"_s);
    m_code = AddEdit(u"edtCode1"_s, {}, u"编号"_s);
    m_batchNo = AddEdit(u"edtBatchNo1"_s, {}, u"批号"_s);
    m_checks = AddCombo(u"cmbChecks1"_s, {}, u"审核"_s);
    m_wareS01 = AddEdit(u"edtWareS01"_s, u"LblWareS01"_s, LblWareS01);
    m_wareS02 = AddEdit(u"edtWareS02"_s, u"LblWareS02"_s, LblWareS02);
    m_wareS03 = AddEdit(u"edtWareS03"_s, u"LblWareS03"_s, LblWareS03);
    m_dept->FillDepts();
    m_type->FillFrom<TbuPlanTypeSet>();
    m_checks->FillCheckTypes();
    m_list = new TPlanSet;
    InitFinder(m_list, 1260);
}

void TbuPlanFinderFrm::openList(bool fromControls, int top)
{
    TPlanWhere &w = m_list->Where();
    w.Reset();
    if (fromControls) {
        w.Fld("BeginDate")->SetValue(BeginDate());
        w.Fld("EndDate")->SetValue(EndDate());
        RDept dept;
        m_dept->GetDept(dept);
        // Only a positive department id sets the department criteria; otherwise both fields stay
        // as Reset left them.
        if (dept.Id > 0) {
            w.Fld("DeptId")->SetAsInteger(dept.Id);
            w.Fld("DeptName")->SetAsString(dept.Name);
        }
        RbuPlanType type;
        m_type->GetRecord(type, EmptybuPlanType);
        // The type follows the same rule: an id and a name only for a positive id.
        if (type.Id > 0) {
            w.Fld("TypeId")->SetAsInteger(type.Id);
            w.Fld("TypeName")->SetAsString(type.Name);
        }
        w.Fld("Code")->SetAsString(m_code->text().trimmed());
        w.Fld("BatchNo")->SetAsString(m_batchNo->text().trimmed());
        setWareTexts(w, {m_wareS01, m_wareS02, m_wareS03});
        w.Fld("Checked")->SetValue(m_checks->GetCheckType());
    }
    w.Post();
    m_list->Query(top);
}

// --- applications --------------------------------------------------------------------------

TAppFinderFrm::TAppFinderFrm(QWidget *owner) : TBillFinderFrm(owner, u"AppFinderFrm"_s)
{
    AddDates(u"时间段"_s, u"至"_s);
    m_appCode = AddEdit(u"edtAppCode1"_s, {}, u"单号"_s);
    m_code = AddEdit(u"edtCode1"_s, {}, u"编号"_s);
    m_checks = AddCombo(u"cmbChecks1"_s, {}, u"审核"_s);
    m_wareS01 = AddEdit(u"edtWareS01"_s, u"LblWareS01"_s, LblWareS01);
    m_wareS02 = AddEdit(u"edtWareS02"_s, u"LblWareS02"_s, LblWareS02);
    m_wareS03 = AddEdit(u"edtWareS03"_s, u"LblWareS03"_s, LblWareS03);
    m_checks->FillCheckTypes();
    m_list = new TAppSet;
    InitFinder(m_list, 1279);
}

void TAppFinderFrm::openList(bool fromControls, int top)
{
    TAppWhere &w = m_list->Where();
    w.Reset();
    if (fromControls) {
        w.Fld("BeginDate")->SetValue(BeginDate());
        w.Fld("EndDate")->SetValue(EndDate());
        w.Fld("AppCode")->SetAsString(m_appCode->text().trimmed());
        w.Fld("Code")->SetAsString(m_code->text().trimmed());
        setWareTexts(w, {m_wareS01, m_wareS02, m_wareS03});
        w.Fld("Checks")->SetValue(m_checks->GetCheckType());
    }
    w.Post();
    m_list->Query(top);
}

// --- arrival lines -------------------------------------------------------------------------

TReceiptLinePickerFrm::TReceiptLinePickerFrm(QWidget *owner, const QString &name, int layout)
    : TLinePickerFrm(owner, name,
                     {.autoHide = SettingsKey::PickerAutoHide,
                      .quickSearch = u"搜索(&L)"_s,
                      .hideWhatever = true}),
      m_lines(std::make_unique<TBuyDetails>())
{
    setWindowTitle(u"选择"_s);
    m_grid = new TzdDBGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetDataSet(m_lines.get());
    // One number serves both as the grid's tag and as the key of the layout it loads.
    m_grid->SetTag(layout);
    m_grid->LoadLayout(layout);
    InitPicker(nullptr, m_grid, u"到货记录"_s, {});
}

TReceiptLinePickerFrm::~TReceiptLinePickerFrm() = default;

void TReceiptLinePickerFrm::Reopen()
{
    // Posts whatever criteria a subclass has edited, then runs the query, applies the quick filter
    // again to the new rows, and shows the picker.
    m_lines->Where().Post();
    m_lines->Execute();
    ApplyFilter();
    ShowPicker();
}

void TReceiptLinePickerFrm::Reread()
{
    // Before the first opening there is no query to run again.
    if (!m_lines->Active())
        return;
    m_lines->Execute();
    ApplyFilter();
}

// The column index is ignored; a row stays when any of its text fields contains the value.
void TReceiptLinePickerFrm::applyFilter(int, const QString &value)
{
    if (!m_lines->Active())
        return;
    TRowFilter f;
    f.anyTextContains(*m_lines, value);
    f.applyTo(*m_lines);
}

bool TReceiptLinePickerFrm::pickCurrent()
{
    // Without a handler nothing is picked and the call returns false.
    if (!OnPick)
        return false;
    RBuyDetail row;
    // The row is read from the set's current record.
    m_lines->GetAsData(row);
    return OnPick(row);
}

TbuQualiPickerFrm::TbuQualiPickerFrm(QWidget *owner)
    : TReceiptLinePickerFrm(owner, u"buQualiPickerFrm"_s, 1298)
{
    auto *label = new QLabel(u"供货方"_s, this);
    m_supplier = new TComboBox(this);
    m_supplier->setObjectName(u"lkpSupplier1"_s);
    m_supplier->setMinimumWidth(160);
    label->setBuddy(m_supplier);
    auto *pick = new QPushButton(u"..."_s, this);
    pick->setObjectName(u"btnSupplier1"_s);
    pick->setFixedWidth(24);
    // The supplier controls go into the base's top row at positions 1 to 3, in order.
    TopRow()->insertWidget(1, label);
    TopRow()->insertWidget(2, m_supplier);
    TopRow()->insertWidget(3, pick);
    m_supplier->FillSuppliers();
    connect(pick, &QPushButton::clicked, m_supplier, [this] { m_supplier->PickSupplier(); });
    // Every change of supplier runs the listing again through supplierChanged.
    connect(m_supplier, &QComboBox::currentIndexChanged, this, [this] { supplierChanged(); });
}

void TbuQualiPickerFrm::Open()
{
    // Receipt lines no check line names yet; the supplier chosen stays in force.
    TBuyWhere &w = Lines().Where();
    // Edit without Reset keeps the supplier criterion that supplierChanged posted earlier; Reopen
    // does the posting.
    w.Edit();
    w.QuaTypeFld()->SetAsInteger(3);
    Reopen();
}

void TbuQualiPickerFrm::supplierChanged()
{
    RSupplier supplier;
    m_supplier->GetSupplier(supplier);
    TBuyWhere &w = Lines().Where();
    w.Edit();
    // std::max turns any negative supplier id into 0 before it is posted.
    w.SupplierIdFld()->SetAsInteger(std::max(supplier.Id, 0));
    w.Post();
    // Before the first opening there is nothing listed to narrow.
    if (Lines().Active()) {
        Lines().Execute();
        ApplyFilter();
    }
}
