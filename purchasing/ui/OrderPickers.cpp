/*
 * Builds the order and inquiry finders and the line pickers that feed the order and inquiry bill
 * windows. Each finder adds its criteria controls in its constructor, and openList copies them
 * into a where-object before querying its list. The order finder also holds itself 20 pixels right
 * of and below its owner's window while the window manager places it. showEvent records the spot,
 * event() snaps moves back and starts a timer on activation, and endHold keeps retrying until the
 * window stands there or its tries run out. Each picker page's OnPick forwards to a picker
 * callback that the bill window sets.
 */
#include "purchasing/ui/OrderPickers.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/Labels.h"
#include "core/SettingsKeys.h"
#include "core/Variants.h"
#include "core/masterdata/RowFilter.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/OrderQueries.h"
#include "purchasing/PlanQueries.h"
#include "purchasing/PurchaseTypeSets.h"
#include "purchasing/ui/WareCriteria.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// --- order finder --------------------------------------------------------------------------

TbuOrderFinderFrm::TbuOrderFinderFrm(QWidget *owner) : TBillFinderFrm(owner, u"buOrderFinderFrm"_s)
{
    // endHold restarts this single-shot timer itself, so corrections come 300 ms apart.
    m_hold = new QTimer(this);
    m_hold->setSingleShot(true);
    m_hold->setInterval(300);
    connect(m_hold, &QTimer::timeout, this, &TbuOrderFinderFrm::endHold);
    AddDates(u"时间段"_s, u"至"_s);
    m_userCode = AddEdit(u"edtUserCode1"_s, {}, u"单号"_s);
    m_buyman = AddCombo(u"cmbBuyman1"_s, {}, u"采购员"_s);
    m_dept = AddCombo(u"cmbDept1"_s, {}, u"部门"_s);
    m_supplier =
        AddPickEdit(u"edtSupplier1"_s, {}, u"供货商"_s, [](TEdit *e) { e->PickSupplier(); });
    m_ware = AddPickEdit(u"edtWare1"_s, {}, u"货物"_s, [](TEdit *e) { e->PickWare(); });
    m_cata = AddPickEdit(u"edtCata1"_s, {}, u"货品类别"_s, [](TEdit *e) { e->PickWareCata(); });
    // The three ware text criteria take their captions from the stored labels.
    const TLabels labels;
    m_wareS01 = AddEdit(u"edtWareS01"_s, {}, labels.GetLabel(u"WareS01"_s));
    m_wareS02 = AddEdit(u"edtWareS02"_s, {}, labels.GetLabel(u"WareS02"_s));
    m_wareS03 = AddEdit(u"edtWareS03"_s, {}, labels.GetLabel(u"WareS03"_s));
    m_type = AddCombo(u"cmbType1"_s, {}, u"类别"_s);
    m_checks = AddCombo(u"cmbChecks1"_s, {}, u"审核"_s);
    m_timeLimit = AddDate(u"edtTimeLimit1"_s, u"交货期"_s);
    m_buyman->FillEmployees();
    m_dept->FillDepts();
    m_type->FillFrom<TbuOrderTypeSet>();
    m_checks->FillCheckTypes();
    m_list = new TbuOrderSet;
    InitFinder(m_list, 1253);
}

// Any call not made from the controls leaves the list as it stands, and `top` is never used here.
void TbuOrderFinderFrm::openList(bool fromControls, int)
{
    if (!fromControls)
        return;
    TbuOrderWhere &w = m_list->Where();
    // Reset comes first so that a criterion cleared since the last search does not carry over into
    // this one.
    w.Reset();
    w.BeginDateFld()->SetValue(BeginDate());
    w.EndDateFld()->SetValue(EndDate());
    w.UserCodeFld()->SetAsString(m_userCode->text().trimmed());
    REmployee buyman;
    m_buyman->GetEmployee(buyman);
    SetCriterionId(w.BuymanIdFld(), buyman.Id);
    RDept dept;
    m_dept->GetDept(dept);
    SetCriterionId(w.DeptIdFld(), dept.Id);
    RSupplier supplier;
    m_supplier->GetSupplier(supplier);
    SetCriterionId(w.SupplierIdFld(), supplier.Id);
    SetWareCriteria(w, m_ware, m_cata, m_wareS01, m_wareS02, m_wareS03);
    RbuOrderType type;
    m_type->GetRecord(type, EmptybuOrderType);
    SetCriterionId(w.OrderTypeIdFld(), type.Id);
    w.CheckStatusFld()->SetValue(m_checks->GetCheckType());
    w.TimeLimitFld()->SetValue(m_timeLimit->GetAsDate());
    // Post comes after every criterion is set and before Query runs.
    w.Post();
    m_list->Query();
}

// A spontaneous show, such as a restore coming from the window system, keeps the current position,
// and a finder with no parent has no owner to stand beside. Stopping the timer and zeroing the
// counter makes each showing start a hold of its own. Example: an owner window at (100, 50) gives
// m_at (120, 70).
void TbuOrderFinderFrm::showEvent(QShowEvent *event)
{
    TBillFinderFrm::showEvent(event);
    if (event->spontaneous() || !parentWidget())
        return;
    m_hold->stop();
    m_holdChecks = 0;
    m_at = parentWidget()->window()->pos() + QPoint(20, 20);
    move(*m_at);
}

// Clearing m_at and stopping the timer on a real hide keeps a pending timeout or a later move from
// acting on the hidden window or on its next showing.
void TbuOrderFinderFrm::hideEvent(QHideEvent *event)
{
    TBillFinderFrm::hideEvent(event);
    if (event->spontaneous())
        return;
    m_hold->stop();
    m_at.reset();
}

// The timer may fire after a hide or after the hold has ended; m_at is empty then, and nothing
// happens.
void TbuOrderFinderFrm::endHold()
{
    if (!m_at)
        return;
    // On a busy desktop the window manager may still be placing it: the hold lasts until it
    // stands where it belongs, a few tries at most.
    if (pos() != *m_at && ++m_holdChecks < 10) {
        move(*m_at);
        m_hold->start();
        return;
    }
    // Once m_at is cleared, event() no longer snaps the window back, so later moves stay where the
    // clerk puts them.
    m_at.reset();
}

bool TbuOrderFinderFrm::event(QEvent *event)
{
    // The base class handles the event first, and its result is returned unchanged; the snapping
    // only adds moves. The move() call raises a Move of its own, but that one finds pos() equal to
    // m_at and stops, so it cannot loop.
    const bool done = TBillFinderFrm::event(event);
    // A window manager places a dialog over its owner some time after it was shown, now and
    // then only after it became active: until a moment after that it goes back where it
    // belongs; from then on where it stands is the clerk's.
    if (m_at && event->type() == QEvent::Move && pos() != *m_at)
        move(*m_at);
    else if (m_at && event->type() == QEvent::WindowActivate) {
        if (pos() != *m_at)
            move(*m_at);
        // Every activation restarts the timer, so the hold lasts at least one interval beyond the
        // latest activation.
        m_hold->start();
    }
    return done;
}

// --- inquiry finder ------------------------------------------------------------------------

TInquiryFinderFrm::TInquiryFinderFrm(QWidget *owner) : TBillFinderFrm(owner, u"InquiryFinderFrm"_s)
{
    const TLabels labels;
    AddDates(u"时间段"_s, u"至"_s);
    m_oldCode = AddEdit(u"edtOldCode1"_s, u"lblOldCode1"_s, labels.GetLabel(u"InquiryBillCode"_s));
    m_code = AddEdit(u"edtCode1"_s, {}, u"编号"_s);
    m_dept = AddCombo(u"cmbDept1"_s, {}, u"部门"_s);
    m_supplier =
        AddPickEdit(u"edtSupplier1"_s, {}, u"供货商"_s, [](TEdit *e) { e->PickSupplier(); });
    m_checks = AddCombo(u"cmbChecks1"_s, {}, u"审核"_s);
    m_wareS01 = AddEdit(u"edtWareS01"_s, {}, LblWareS01);
    m_wareS02 = AddEdit(u"edtWareS02"_s, {}, LblWareS02);
    m_wareS03 = AddEdit(u"edtWareS03"_s, {}, LblWareS03);
    m_dept->FillDepts();
    m_checks->FillCheckTypes();
    m_list = new TInquirySet;
    InitFinder(m_list, 1262);
}

// Unlike the order finder, this finder queries on every call. Without the controls it passes an
// empty RInquiryWhere, and `top` always reaches Query.
void TInquiryFinderFrm::openList(bool fromControls, int top)
{
    RInquiryWhere w;
    if (fromControls) {
        w.BeginDate = BeginDate();
        w.EndDate = EndDate();
        w.OldCode = m_oldCode->text().trimmed();
        w.Code = m_code->text().trimmed();
        RDept dept;
        m_dept->GetDept(dept);
        w.DeptId = dept.Id;
        RSupplier supplier;
        m_supplier->GetSupplier(supplier);
        w.SupplierId = supplier.Id;
        w.Checks = m_checks->GetCheckType();
        w.WareS01 = m_wareS01->text().trimmed();
        w.WareS02 = m_wareS02->text().trimmed();
        w.WareS03 = m_wareS03->text().trimmed();
    }
    m_list->Query(w, top);
}

// --- pickers -------------------------------------------------------------------------------

TInquiryPage::TInquiryPage() : m_rows(std::make_unique<TInquiryDetails>()) {}

TInquiryPage::~TInquiryPage() = default;

QWidget *TInquiryPage::Build(QWidget *parent, QHBoxLayout *row)
{
    // The supplier edit and the 刷新 button go into the row's parent widget, while the grid goes
    // into `parent`.
    m_supplier.AddTo(row->parentWidget(), row, u"供货商"_s);
    auto *refresh = new QPushButton(u"刷新"_s, row->parentWidget());
    refresh->setObjectName(u"btnRefresh1"_s);
    // The button is the connection's context, so the connection ends when the button is destroyed.
    QObject::connect(refresh, &QPushButton::clicked, refresh, [this] { Refresh(); });
    row->addWidget(refresh);
    m_grid = new TzdDBGrid(parent);
    m_grid->setObjectName(u"grdInquiry1"_s);
    m_grid->SetTag(1276);
    // The query runs before the grid gets the set, so the set already holds rows when the grid
    // attaches and loads its layout.
    Refresh();
    m_grid->SetDataSet(m_rows.get());
    m_grid->LoadLayout(1276);
    return m_grid;
}

// This returns true only when it queried again. Before Build, m_grid is null and only the edit
// changes. Example: if the last query was for supplier 7, setting 7 again returns false, while
// setting 9 runs Refresh and returns true.
bool TInquiryPage::SetSupplier(const RSupplier &supplier)
{
    m_supplier.Set(supplier);
    // Only a shown page asks; a new supplier asks again.
    if (!m_grid || m_rows->Where().SupplierIdFld()->AsInteger() == m_supplier.Id())
        return false;
    Refresh();
    return true;
}

void TInquiryPage::Refresh()
{
    // Re-applying the stored category filter keeps the clerk's filter in place after each new
    // query.
    m_rows->QueryFor(m_supplier.Id());
    ApplyFilter(m_cata, m_value);
}

void TInquiryPage::ApplyFilter(const QString &cataCode, const QString &value)
{
    // The values are saved even when the set is closed, so the next Refresh still applies them.
    m_cata = cataCode;
    m_value = value;
    TInquiryDetails &r = *m_rows;
    if (!r.Active())
        return;
    FilterTyped(r, cataCode, r.FieldByName(u"CataCode"_s), r.FieldByName(u"CataCode"_s), value);
}

// With no callback set, nothing is read; otherwise the current row goes to the callback, and its
// answer is the result.
bool TInquiryPage::Pick()
{
    if (!OnPick)
        return false;
    RInquiryDetail row;
    m_rows->GetAsData(row);
    return OnPick(row);
}

TOrderProgressPage::TOrderProgressPage()
    : TProgressPage({true, false, u"状态"_s}, 1255, "Checks", "Finished")
{
    // Open lines of the receipt's supplier, checked or not, until the user chooses otherwise.
}

void TOrderProgressPage::addRowControls(QWidget *panel, QHBoxLayout *row)
{
    m_supplier.AddTo(panel, row, u"供应商"_s);
}

bool TOrderProgressPage::SetSupplier(const RSupplier &supplier)
{
    // The comparison uses the SupplierId that the page's where-object last held, so only a
    // supplier that differs from it causes a new query.
    m_supplier.Set(supplier);
    // Only a built page asks; another supplier asks again.
    if (!Grid() || where().Fld("SupplierId")->AsInteger() == m_supplier.Id())
        return false;
    Refresh();
    return true;
}

bool TOrderProgressPage::Pick()
{
    return OnPick && OnPick(m_rows.AsData());
}

TbuOrderPickerFrm::TbuOrderPickerFrm(QWidget *owner) : TPagedPickerFrm(owner, u"buOrderPickerFrm"_s)
{
    auto inquiry = std::make_unique<TInquiryPage>();
    // Each page's lambda looks up the picker's callback at the moment of the pick, so a callback
    // assigned after construction still receives picks, and an unset one yields false.
    inquiry->OnPick = [this](const RInquiryDetail &r) { return OnPickInquiry && OnPickInquiry(r); };
    // Open lines of checked plans and applications until the user chooses otherwise.
    auto plan = std::make_unique<TPlanProgressPage>(TProgressPage::TChoices{true, true});
    plan->OnPick = [this](const RPlanProgress &r) { return OnPickPlan && OnPickPlan(r); };
    auto app = std::make_unique<TAppProgressPage>(TProgressPage::TChoices{true, true});
    app->OnPick = [this](const RAppProgress &r) { return OnPickApp && OnPickApp(r); };
    auto wares = std::make_unique<TWarePage>();
    wares->OnPick = [this](const RWare &w) { return OnPickWare && OnPickWare(w); };
    // The pages are added in the enum's order (InquiryPage, PlanPage, AppPage, WarePage), which
    // the PageAs accessors index by.
    AddPage(std::move(inquiry), u"来自询价"_s, u"RadioButton1"_s);
    AddPage(std::move(plan), u"来自计划"_s, u"RadioButton2"_s);
    AddPage(std::move(app), u"来自申请"_s, u"RadioButton3"_s);
    AddPage(std::move(wares), u"其他订货"_s, u"RadioButton4"_s);
    InitPages(true);
}

void TbuOrderPickerFrm::Open(const RSupplier &supplier)
{
    // SetSupplier always runs, whatever page is checked. If it did not query again and the inquiry
    // page is the one checked, ShowPageAfresh rereads it anyway. Example: with the same supplier
    // and the inquiry page checked, the page is read afresh; with a new supplier it has just been
    // refreshed, so a plain ShowPage follows.
    const int page = CheckedPage();
    // The inquiry page shown again reads what is open now, once.
    if (!InquiryPage1().SetSupplier(supplier) && page == InquiryPage)
        ShowPageAfresh(page);
    else
        ShowPage(page);
    ShowPicker();
}

void TbuOrderPickerFrm::SetSupplier(const RSupplier &supplier)
{
    // Before the inquiry page is built this only fills its edit; after that, a different supplier
    // queries at once.
    InquiryPage1().SetSupplier(supplier);
}

TInquiryPickerFrm::TInquiryPickerFrm(QWidget *owner)
    : TPagedPickerFrm(owner, u"InquiryPickerFrm"_s, u"搜索(&F)"_s)
{
    auto plan = std::make_unique<TPlanProgressPage>();
    // Every line of checked plans.
    plan->Prepare = [](TPurchaseWhere &w) { w.Fld("CheckStatus")->SetAsBoolean(true); };
    plan->OnPick = [this](const RPlanProgress &r) { return OnPickPlan && OnPickPlan(r); };
    auto app = std::make_unique<TAppProgressPage>();
    // Open lines of checked applications.
    app->Prepare = [](TPurchaseWhere &w) {
        w.Fld("Checks")->SetAsBoolean(true);
        w.Fld("Finished")->SetAsInteger(1);
    };
    app->OnPick = [this](const RAppProgress &r) { return OnPickApp && OnPickApp(r); };
    auto wares = std::make_unique<TWarePage>();
    wares->OnPick = [this](const RWare &w) { return OnPickWare && OnPickWare(w); };
    // The pages follow the enum's order (PlanPage, AppPage, WarePage), as the accessors expect.
    AddPage(std::move(plan), u"来自计划"_s, u"RadioButton1"_s);
    AddPage(std::move(app), u"来自申请"_s, u"RadioButton2"_s);
    AddPage(std::move(wares), u"其他询价"_s, u"RadioButton3"_s);
    InitPages(true);
}

void TInquiryPickerFrm::Open()
{
    // No supplier reaches this picker; it just shows whichever page is checked.
    ShowPage(CheckedPage());
    ShowPicker();
}
