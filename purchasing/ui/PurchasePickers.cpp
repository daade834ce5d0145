/*
 * Implements the purchasing pickers and the pages they share. TPageSupplier keeps a bill's
 * supplier and shows it in a read-only edit. TProgressPage builds a tracker page whose choices and
 * 刷新 button rebuild the criteria row (reset, the kind's Prepare, then the choices) and rerun the
 * tracker, showing progress in a throttled label and reapplying the last category filter; the plan
 * and application kinds only name their layout, choice fields and pick callback. TAppPickerFrm and
 * TBuyPickerFrm combine these pages with a ware page and forward picks to their own callbacks, and
 * TBuyPickerFrm keeps its plan page on the receipt's department. TbuPlanPickerFrm reads the ware
 * statistics once and filters them by the category tree.
 */
#include "purchasing/ui/PurchasePickers.h"

#include "purchasing/ui/OrderPickers.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/SettingsKeys.h"
#include "core/masterdata/RowFilter.h"
#include "core/masterdata/WareSet.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/Lists.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "ui/lists/Trees.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

void TPageSupplier::AddTo(QWidget *panel, QHBoxLayout *row, const QString &caption)
{
    // The edit is created before Set runs, so a supplier given before the page was built shows as
    // soon as the edit exists.
    m_edit = new TEdit(panel);
    m_edit->setObjectName(u"edtSupplier1"_s);
    m_edit->setReadOnly(true);
    Set(m_supplier);
    row->addWidget(new QLabel(caption, panel));
    row->addWidget(m_edit, 1);
}

void TPageSupplier::Set(const RSupplier &supplier)
{
    m_supplier = supplier;
    // Before AddTo there is no edit, so the supplier is only kept here and AddTo shows it later.
    if (!m_edit)
        return;
    m_edit->SetSupplier(supplier);
    // Ids of 0 or below mean no supplier, so the edit is blanked instead of showing a name.
    m_edit->setText(supplier.Id > 0 ? supplier.Name : QString());
}

int TPageSupplier::Id() const
{
    // Negative ids clamp to 0, so callers see a single "none" value; for example, -1 gives 0.
    return std::max(m_supplier.Id, 0);
}

TProgressPage::TProgressPage(TChoices choices, int layout, const char *checkField,
                             const char *arrivalField)
    : m_choices(choices), m_layout(layout), m_checkField(checkField), m_arrivalField(arrivalField)
{
}

TProgressPage::~TProgressPage() = default;

QWidget *TProgressPage::Build(QWidget *parent, QHBoxLayout *row)
{
    auto *panel = new QWidget(parent);
    auto *box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    // With neither choice enabled the row gets no combos and no 刷新 button, and the page is filled
    // only here at build and by Reread.
    if (m_choices.arrival || m_choices.checks) {
        QWidget *controls = row->parentWidget();
        // The kind's own controls go in first, so they sit ahead of the combos on the row's parent
        // widget.
        addRowControls(controls, row);
        auto combo = [&](const QString &name, const QString &caption) {
            auto *c = new TComboBox(controls);
            c->setObjectName(name);
            row->addWidget(new QLabel(caption, controls));
            row->addWidget(c);
            return c;
        };
        if (m_choices.arrival) {
            m_arrive = combo(u"cmbArrive1"_s, m_choices.arrivalCaption);
            m_arrive->FillArvTypes();
            m_arrive->SelectArvType(ArrivalChoice);
        }
        if (m_choices.checks) {
            m_checks = combo(u"cmbChecks1"_s, u"审核"_s);
            m_checks->FillCheckTypes();
            m_checks->SelectCheckType(CheckChoice);
        }
        m_refresh = new QPushButton(u"刷新"_s, controls);
        m_refresh->setObjectName(u"btnRefresh1"_s);
        // The panel is the connection's context, so the click handler is dropped when the panel is
        // destroyed.
        QObject::connect(m_refresh, &QPushButton::clicked, panel, [this] { Refresh(); });
        row->addWidget(m_refresh);
    }
    m_progress = new QLabel(panel);
    m_progress->setObjectName(u"lblProgress1"_s);
    m_progress->hide();
    box->addWidget(m_progress);
    m_grid = new TzdDBGrid(panel);
    // Layout 1275 names the grid grdPlan1 and 1255 names it grdOrder1; any other layout, such as
    // the application page's 1291, names it grdApp1.
    m_grid->setObjectName(m_layout == 1275   ? u"grdPlan1"_s
                          : m_layout == 1255 ? u"grdOrder1"_s
                                             : u"grdApp1"_s);
    m_grid->SetTag(m_layout);
    box->addWidget(m_grid, 1);
    // The rows are read before the grid is bound, so the grid gets a data set that is already open
    // when its saved layout is loaded.
    Refresh();
    m_grid->SetDataSet(&rows());
    m_grid->LoadLayout(m_layout);
    return panel;
}

void TProgressPage::Refresh()
{
    TPurchaseWhere &w = where();
    // Reset drops the previous refresh's criteria. Prepare's fixed criteria come next, and the
    // user's choices are written after them, so a choice wins on a shared field.
    w.Reset();
    if (Prepare)
        Prepare(w);
    if (m_checks)
        w.Fld(m_checkField)->SetValue(m_checks->GetCheckType());
    if (m_arrive)
        w.Fld(m_arrivalField)->SetValue(m_arrive->GetArvType());
    w.Post();
    // The handler is set again on every refresh, and each row read calls ShowProgress.
    rows().OnProgress = [this](int count, int position) { ShowProgress(count, position); };
    execute();
    // The last category and search text are reapplied, so a refresh keeps the user's filter.
    ApplyFilter(m_cata, m_value);
}

void TProgressPage::ShowProgress(int count, int position)
{
    // A position at or past the count means the read is done; an empty result (count 0, position
    // 0) also lands here. Resetting the throttle lets the next read show its first report.
    if (position >= count) {
        m_progress->hide();
        m_shown.Reset();
        return;
    }
    if (!m_shown.Due())
        return;
    // repaint paints at once, without waiting for the event loop, while the tracker is still
    // reading.
    m_progress->setText(u"请稍候,正在提取 %1 / %2"_s.arg(position).arg(count));
    m_progress->show();
    m_progress->repaint();
}

void TProgressPage::ApplyFilter(const QString &cataCode, const QString &value)
{
    // The values are stored even when the rows are not yet read, so the Refresh after the read
    // applies them.
    m_cata = cataCode;
    m_value = value;
    TLineProgress &r = rows();
    if (!r.Active())
        return;
    FilterTyped(r, cataCode, r.Fld("CataCode"), r.Fld("CataCode"), value);
}

TPlanProgressPage::TPlanProgressPage(TChoices choices)
    : TProgressPage(choices, 1275, "CheckStatus", "Arrive")
{
}

bool TPlanProgressPage::Pick()
{
    // Without a handler the pick fails; otherwise the handler gets the current row as a record.
    return OnPick && OnPick(m_rows.AsData());
}

TAppProgressPage::TAppProgressPage(TChoices choices)
    : TProgressPage(choices, 1291, "Checks", "Finished")
{
}

bool TAppProgressPage::Pick()
{
    return OnPick && OnPick(m_rows.AsData());
}

// --- application -----------------------------------------------------------------------

TAppPickerFrm::TAppPickerFrm(QWidget *owner)
    : TPagedPickerFrm(owner, u"AppPickerFrm"_s, u"搜索(F3)"_s)
{
    setWindowTitle(u"选择货物"_s);
    // Plan lines of every department, open or completed, of the chosen check state.
    auto plan = std::make_unique<TPlanProgressPage>(TProgressPage::TChoices{false, true});
    // The lambda reads OnPickPlan at pick time, so the window's handler can be set after
    // construction.
    plan->OnPick = [this](const RPlanProgress &row) { return OnPickPlan && OnPickPlan(row); };
    auto wares = std::make_unique<TWarePage>();
    wares->OnPick = [this](const RWare &ware) { return OnPickWare && OnPickWare(ware); };
    // Page indices follow AddPage order and so match the PlanPage (0) and WarePage (1) enum.
    AddPage(std::move(plan), u"来自计划"_s, u"RadioButton1"_s);
    AddPage(std::move(wares), u"其他申请"_s, u"RadioButton2"_s);
    InitPages();
}

void TAppPickerFrm::Open()
{
    // The first open shows the plan page; later opens keep the page the user last chose.
    ShowPage(CurrentPage() < 0 ? PlanPage : CurrentPage());
    ShowPicker();
}

// --- receipt -----------------------------------------------------------------------------

TBuyPickerFrm::TBuyPickerFrm(QWidget *owner) : TPagedPickerFrm(owner, u"BuyPickerFrm"_s)
{
    // Open lines of the receipt's supplier, checked or not, until the user chooses otherwise.
    auto order = std::make_unique<TOrderProgressPage>();
    order->OnPick = [this](const RbuOrderProgress &r) { return OnPickOrder && OnPickOrder(r); };
    // 0, because the order page is added first.
    m_orderPage = 0;
    AddPage(std::move(order), u"订单到货"_s, u"RadioButton1"_s);
    auto plan = std::make_unique<TPlanProgressPage>();
    // Lines of checked plans of the receipt's department.
    plan->Prepare = [this](TPurchaseWhere &w) {
        // The department the rows were read for is recorded here, so SetDept can tell whether a
        // reread is needed.
        m_planDeptId = m_deptId;
        w.Fld("DeptId")->SetAsInteger(m_deptId);
        w.Fld("CheckStatus")->SetAsBoolean(true);
    };
    plan->OnPick = [this](const RPlanProgress &row) { return OnPickPlan && OnPickPlan(row); };
    auto wares = std::make_unique<TWarePage>();
    wares->OnPick = [this](const RWare &ware) { return OnPickWare && OnPickWare(ware); };
    m_planPage = 1;
    AddPage(std::move(plan), u"计划到货"_s, u"RadioButton2"_s);
    m_warePage = 2;
    AddPage(std::move(wares), u"其他到货"_s, u"RadioButton3"_s);
    InitPages(true);
}

TOrderProgressPage &TBuyPickerFrm::OrderPage1() const
{
    return PageAs<TOrderProgressPage>(m_orderPage);
}

void TBuyPickerFrm::Open(const RSupplier &supplier, const RDept &dept)
{
    // The department is set first, so the plan page already follows the receipt when the picker
    // shows.
    SetDept(dept);
    // The order page shown again reads what is open now, once.
    if (OrderPage1().SetSupplier(supplier))
        ShowPage(m_orderPage);
    else
        ShowPageAfresh(m_orderPage);
    ShowPicker();
}

void TBuyPickerFrm::SetSupplier(const RSupplier &supplier)
{
    OrderPage1().SetSupplier(supplier);
}

void TBuyPickerFrm::SetDept(const RDept &dept)
{
    // A negative id becomes 0; for example, dept.Id -1 reads plan lines with DeptId 0.
    m_deptId = std::max(dept.Id, 0);
    // Another department's plan lines are none of the receipt's.
    if (Built(m_planPage) && m_planDeptId != m_deptId)
        PlanPage1().Refresh();
}

// --- plan wares ----------------------------------------------------------------------------

TbuPlanPickerFrm::TbuPlanPickerFrm(QWidget *owner)
    : TLinePickerFrm(owner, u"buPlanPickerFrm"_s,
                     {.autoHide = SettingsKey::PickerAutoHide, .quickSearch = u"快速搜索(F3)"_s}),
      m_aprices(std::make_unique<TBuyAprice>())
{
    m_tree = new TWarecataTree(this);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->LoadTree();
    m_grid = new TzdDBGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetDataSet(m_aprices.get());
    m_grid->SetTag(1285);
    m_grid->LoadLayout(1285);
    // From the top: 新增, -, 修改, 删除..., -, the grid's own items.
    TzdPopupMenu *menu = m_grid->PopupMenuZd();
    // Items are added bottom-up, 新增 last, to come out in the order given above.
    menu->AddItem(u"-"_s, true);
    menu->AddItem(u"删除..."_s, true, [this] { DeleteWare(); })->setObjectName(u"mniDelete1"_s);
    menu->AddItem(u"修改"_s, true, [this] { EditWare(); })->setObjectName(u"mniEdit1"_s);
    menu->AddItem(u"-"_s, true);
    menu->AddItem(u"新增"_s, true, [this] { NewWare(); })->setObjectName(u"mniNew1"_s);
    m_hint = new QLabel(this);
    m_hint->setObjectName(u"pnlHint1"_s);
    m_hint->hide();
    // The hint goes to the end of the picker's layout and stays hidden until a read is running.
    layout()->addWidget(m_hint);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        // A category starts a new search.
        edtValue1()->clear();
        ApplyFilter();
    });
    InitPicker(m_tree, m_grid, u"货物资料"_s, {});
}

TbuPlanPickerFrm::~TbuPlanPickerFrm()
{
    // The tree empties itself on the way out; no filter by then.
    disconnect(m_tree, nullptr, this, nullptr);
}

void TbuPlanPickerFrm::Open()
{
    // The picker is shown before the read, so the hint can report progress while the statistics
    // are computed.
    ShowPicker();
    if (m_computed)
        return;
    m_computed = true;
    m_hint->setText(u"正在查询数据,请稍候..."_s);
    m_hint->show();
    m_aprices->OnProgress = [this](int count, int position) { ShowProgress(count, position); };
    // A reset criteria row, posted unchanged, reads the statistics without any criteria.
    m_aprices->Where().Reset();
    m_aprices->Where().Post();
    m_aprices->Execute();
    // Shows only the category currently chosen in the tree.
    ApplyFilter();
}

void TbuPlanPickerFrm::ShowProgress(int count, int position)
{
    if (position >= count) {
        m_hint->clear();
        m_hint->hide();
        m_painted.Reset();
        return;
    }
    if (!m_painted.Due())
        return;
    m_hint->setText(u"请稍候,正在提取 %1 / %2"_s.arg(position).arg(count));
    // Events other than user input are processed so the hint repaints, while clicks and keys wait
    // until the read ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TbuPlanPickerFrm::applyFilter(int, const QString &value)
{
    if (!m_aprices->Active())
        return;
    RWareCata cata;
    m_tree->GetRecord(cata);
    // When no tree item is current, the category code passed is empty, whatever GetRecord filled.
    FilterTyped(*m_aprices, m_tree->currentItem() ? cata.Code : QString(),
                m_aprices->FieldByName(u"CataId"_s), m_aprices->FieldByName(u"CataCode"_s), value);
}

bool TbuPlanPickerFrm::pickCurrent()
{
    // With no handler set, picking fails.
    if (!OnPickAprice)
        return false;
    RBuyAprice row;
    m_aprices->GetAsData(row);
    return OnPickAprice(row);
}

bool TbuPlanPickerFrm::WareSaved(RWare &ware)
{
    // SaveWare's result goes back through the editor callbacks of NewWare and EditWare.
    return m_aprices->SaveWare(ware);
}

void TbuPlanPickerFrm::NewWare()
{
    RWare ware;
    NullWare(ware);
    RWareCata cata;
    m_tree->GetRecord(cata);
    // With no category chosen the class id is -1, so the new ware starts without a category.
    if (!m_tree->currentItem())
        cata.Id = -1;
    ware.ClassId = cata.Id;
    ware.CataCode = cata.Code;
    ware.CataName = cata.Name;
    ware.CataPath = cata.Path;
    EditWareWith(ware, [this](RWare &w) { return WareSaved(w); });
}

void TbuPlanPickerFrm::EditWare()
{
    // There is nothing to edit when the rows are not read or empty.
    if (!m_aprices->Active() || m_aprices->IsEmpty())
        return;
    RWare ware;
    // The editor gets the ware as stored, loaded by the row's WareId; if loading fails, nothing
    // opens.
    if (TWareSet::Load(m_aprices->FieldByName(u"WareId"_s)->AsInteger(), ware))
        EditWareWith(ware, [this](RWare &w) { return WareSaved(w); });
}

void TbuPlanPickerFrm::DeleteWare()
{
    if (!m_aprices->Active() || m_aprices->IsEmpty())
        return;
    RWare ware;
    // The grid row is deleted only after the ware loads and the user confirms.
    if (TWareSet::Load(m_aprices->FieldByName(u"WareId"_s)->AsInteger(), ware) &&
        DeleteWareAsked(ware))
        m_aprices->Delete();
}
