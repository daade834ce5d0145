#include "purchasing/ui/OrderPickers.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/Labels.h"
#include "core/SettingsKeys.h"
#include "core/Variants.h"
#include "core/masterdata/WareSet.h"
#include "core/masterdata/WareWhere.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/OrderQueries.h"
#include "purchasing/PlanQueries.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "ui/lists/Trees.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

void setId(TField *f, int id)
{
    if (id > 0)
        f->SetAsInteger(id);
}

TzdDBGrid *pageGrid(QWidget *owner, const QString &name)
{
    auto *g = new TzdDBGrid(owner);
    g->setObjectName(name);
    g->SetReadOnly(true);
    return g;
}

void bindGrid(TzdDBGrid *grid, TDataSet *set, int layout)
{
    grid->SetDataSet(set);
    grid->SetTag(layout);
    grid->LoadLayout(layout);
}

// The category filter of a page's rows and the search text on one of their fields.
void filterRows(TDataSet &set, const QString &cata, const QString &field, const QString &value)
{
    if (!set.Active())
        return;
    FilterByCategory(set, cata, u"CataCode"_s);
    if (value.isEmpty() || field.isEmpty())
        return;
    const QString contains = TDataSet::FilterContains(field, value);
    const QString before = set.Filtered() ? set.Filter() : QString();
    set.SetFilter(before.isEmpty() ? contains : u"(%1) and %2"_s.arg(before, contains));
    set.SetFiltered(true);
}

} // namespace

// --- order finder --------------------------------------------------------------------------

TbuOrderFinderFrm::TbuOrderFinderFrm(QWidget *owner) : TBillFinderFrm(owner, u"buOrderFinderFrm"_s)
{
    AddDates(u"时间段"_s, u"至"_s);
    m_userCode = AddEdit(u"edtUserCode1"_s, {}, u"单号"_s);
    m_buyman = AddCombo(u"cmbBuyman1"_s, {}, u"采购员"_s);
    m_dept = AddCombo(u"cmbDept1"_s, {}, u"部门"_s);
    m_supplier =
        AddPickEdit(u"edtSupplier1"_s, {}, u"供货商"_s, [](TEdit *e) { e->PickSupplier(); });
    m_ware = AddPickEdit(u"edtWare1"_s, {}, u"货物"_s, [](TEdit *e) { e->PickWare(); });
    m_cata = AddPickEdit(u"edtCata1"_s, {}, u"货品类别"_s, [](TEdit *e) { e->PickWareCata(); });
    const TLabels labels;
    m_wareS01 = AddEdit(u"edtWareS01"_s, {}, labels.GetLabel(u"WareS01"_s));
    m_wareS02 = AddEdit(u"edtWareS02"_s, {}, labels.GetLabel(u"WareS02"_s));
    m_wareS03 = AddEdit(u"edtWareS03"_s, {}, labels.GetLabel(u"WareS03"_s));
    m_type = AddCombo(u"cmbType1"_s, {}, u"类别"_s);
    m_checks = AddCombo(u"cmbChecks1"_s, {}, u"审核"_s);
    m_buyman->FillEmployees();
    m_dept->FillDepts();
    m_type->FillBuOrderTypes();
    m_checks->FillCheckTypes();
    m_list = new TbuOrderSet;
    InitFinder(m_list, 1253);
}

void TbuOrderFinderFrm::openList(bool fromControls, int)
{
    if (!fromControls)
        return;
    TbuOrderWhere &w = m_list->Where();
    w.Reset();
    w.BeginDateFld()->SetValue(BeginDate());
    w.EndDateFld()->SetValue(EndDate());
    w.UserCodeFld()->SetAsString(m_userCode->text().trimmed());
    REmployee buyman;
    m_buyman->GetEmployee(buyman);
    setId(w.BuymanIdFld(), buyman.Id);
    RDept dept;
    m_dept->GetDept(dept);
    setId(w.DeptIdFld(), dept.Id);
    RSupplier supplier;
    m_supplier->GetSupplier(supplier);
    setId(w.SupplierIdFld(), supplier.Id);
    RWare ware;
    m_ware->GetWare(ware);
    if (!m_ware->text().isEmpty())
        setId(w.WareIdFld(), ware.Id);
    RWareCata cata;
    m_cata->GetWareCata(cata);
    if (!m_cata->text().isEmpty())
        w.CataCodeFld()->SetAsString(cata.Code);
    w.Fld("WareS01")->SetAsString(m_wareS01->text().trimmed());
    w.Fld("WareS02")->SetAsString(m_wareS02->text().trimmed());
    w.Fld("WareS03")->SetAsString(m_wareS03->text().trimmed());
    RbuOrderType type;
    m_type->GetBuOrderType(type);
    setId(w.OrderTypeIdFld(), type.Id);
    w.CheckStatusFld()->SetValue(m_checks->GetCheckType());
    w.Post();
    m_list->Query();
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

void TInquiryFinderFrm::openList(bool fromControls, int)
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
    m_list->Query(w);
}

// --- pickers -------------------------------------------------------------------------------

TSourcePickerFrm::TSourcePickerFrm(QWidget *owner, const QString &name,
                                   const QList<std::pair<TSource, QString>> &pages, bool bars)
    : TLinePickerFrm(owner, name, {0, 0, SettingsKey::PickerAutoHide}), m_bars(bars),
      m_wareWhere(std::make_unique<TWareWhere>())
{
    m_tree = new TWarecataTree(this);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->LoadTree();
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TSourcePickerFrm::ApplyFilter);
    static const char *const radios[] = {"rbInquiry1", "rbPlan1", "rbApp1", "rbWare1"};
    static const char *const grids[] = {"grdInquiry1", "grdPlan1", "grdApp1", "grdWare1"};
    for (const auto &[source, caption] : pages) {
        TzdDBGrid *grid = pageGrid(this, QLatin1String(grids[source]));
        m_sources << source;
        m_grids << grid;
        AddPage(QLatin1String(radios[source]), caption, grid, bar(source));
    }
    InitPages(m_tree, {LblWareS01, LblWareS02, LblWareS03});
}

TSourcePickerFrm::~TSourcePickerFrm()
{
    disconnect(m_tree, nullptr, this, nullptr);
    for (TzdDBGrid *g : m_grids)
        g->SetDataSet(nullptr);
}

QWidget *TSourcePickerFrm::bar(TSource source)
{
    if (!m_bars || source == srcWares)
        return nullptr;
    auto *w = new QWidget(this);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto *refresh = new QPushButton(u"刷新"_s, w);
    if (source == srcInquiries) {
        m_supplier = new TEdit(w);
        m_supplier->setObjectName(u"edtSupplier1"_s);
        m_supplier->setReadOnly(true);
        auto *pick = new QPushButton(u"..."_s, w);
        pick->setObjectName(u"btnSupplier1"_s);
        pick->setFixedWidth(24);
        connect(pick, &QPushButton::clicked, this, [this] { m_supplier->PickSupplier(); });
        row->addWidget(new QLabel(u"供货商"_s, w));
        row->addWidget(m_supplier, 1);
        row->addWidget(pick);
        refresh->setObjectName(u"btnInquiryRefresh1"_s);
        connect(refresh, &QPushButton::clicked, this, &TSourcePickerFrm::refreshInquiries);
    } else {
        const QString tag = source == srcPlans ? u"Plan"_s : u"App"_s;
        auto *arrive = new TComboBox(w);
        arrive->setObjectName(u"cmb%1Arrive1"_s.arg(tag));
        arrive->FillArvTypes();
        auto *checks = new TComboBox(w);
        checks->setObjectName(u"cmb%1Checks1"_s.arg(tag));
        checks->FillCheckTypes();
        row->addWidget(new QLabel(u"到货"_s, w));
        row->addWidget(arrive);
        row->addWidget(new QLabel(u"审核"_s, w));
        row->addWidget(checks);
        row->addStretch();
        refresh->setObjectName(u"btn%1Refresh1"_s.arg(tag));
        if (source == srcPlans) {
            m_planArrive = arrive;
            m_planChecks = checks;
            connect(refresh, &QPushButton::clicked, this, &TSourcePickerFrm::refreshPlans);
        } else {
            m_appArrive = arrive;
            m_appChecks = checks;
            connect(refresh, &QPushButton::clicked, this, &TSourcePickerFrm::refreshApps);
        }
    }
    row->addWidget(refresh);
    return w;
}

void TSourcePickerFrm::refreshInquiries()
{
    RSupplier supplier;
    if (m_supplier)
        m_supplier->GetSupplier(supplier);
    TInquiryDetailWhere &w = m_inquiries->Where();
    w.Edit();
    w.SupplierIdFld()->SetAsInteger(std::max(supplier.Id, 0));
    w.Post();
    m_inquiries->Query();
    ApplyFilter();
}

void TSourcePickerFrm::refreshPlans()
{
    TPlanProgressWhere &w = m_plans->Where();
    w.Reset();
    if (m_bars) {
        w.Fld("Arrive")->SetValue(m_planArrive->GetArvType());
        w.Fld("CheckStatus")->SetValue(m_planChecks->GetCheckType());
    } else {
        // Every line of checked plans.
        w.Fld("CheckStatus")->SetAsBoolean(true);
    }
    w.Post();
    m_plans->Execute();
    ApplyFilter();
}

void TSourcePickerFrm::refreshApps()
{
    TAppDetailWhere &w = m_apps->Where();
    w.Reset();
    if (m_bars) {
        w.Fld("Finished")->SetValue(m_appArrive->GetArvType());
        w.Fld("Checks")->SetValue(m_appChecks->GetCheckType());
    } else {
        // Open lines of checked applications.
        w.Fld("Finished")->SetAsInteger(1);
        w.Fld("Checks")->SetAsBoolean(true);
    }
    w.Post();
    m_apps->Execute();
    ApplyFilter();
}

void TSourcePickerFrm::pageShown(int page)
{
    TzdDBGrid *grid = m_grids.at(page);
    switch (m_sources.at(page)) {
    case srcInquiries: {
        const bool first = !m_inquiries;
        if (first) {
            m_inquiries = std::make_unique<TInquiryDetails>();
            bindGrid(grid, m_inquiries.get(), 1276);
        }
        RSupplier supplier;
        if (m_supplier)
            m_supplier->GetSupplier(supplier);
        // A new supplier in the edit asks the lines again.
        if (first || m_inquiries->Where().SupplierIdFld()->AsInteger() != std::max(supplier.Id, 0))
            refreshInquiries();
        break;
    }
    case srcPlans:
        if (!m_plans) {
            m_plans = std::make_unique<TPlanProgress>();
            bindGrid(grid, m_plans.get(), 1275);
            if (m_bars) {
                m_planArrive->SelectArvType(1);
                m_planChecks->SelectCheckType(true);
            }
            refreshPlans();
        }
        break;
    case srcApps:
        if (!m_apps) {
            m_apps = std::make_unique<TAppProgress>();
            bindGrid(grid, m_apps.get(), 1291);
            if (m_bars) {
                m_appArrive->SelectArvType(1);
                m_appChecks->SelectCheckType(true);
            }
            refreshApps();
        }
        break;
    case srcWares:
        if (!m_wares) {
            m_wares = std::make_unique<TWareSet>();
            m_wares->Query();
            bindGrid(grid, m_wares.get(), 1101);
        }
        break;
    }
}

void TSourcePickerFrm::applyFilter(int searchItem, const QString &value)
{
    if (Page() < 0)
        return;
    RWareCata cata;
    m_tree->GetRecord(cata);
    const QString code = m_tree->currentItem() ? cata.Code : QString();
    static const char *const fields[] = {"WareS01", "WareS02", "WareS03"};
    const QString field =
        searchItem >= 0 && searchItem < 3 ? QLatin1String(fields[searchItem]) : QString();
    switch (CurrentSource()) {
    case srcInquiries:
        if (m_inquiries)
            filterRows(*m_inquiries, code, field, value);
        break;
    case srcPlans:
        if (m_plans)
            filterRows(*m_plans, code, field, value);
        break;
    case srcApps:
        if (m_apps)
            filterRows(*m_apps, code, field, value);
        break;
    case srcWares:
        if (TWareSet *wares = m_wares.get()) {
            m_wareWhere->Reset();
            if (!code.isEmpty())
                m_wareWhere->CataCodeFld()->SetAsString(code);
            TField *const byItem[] = {m_wareWhere->WareCodeFld(), m_wareWhere->WareNameFld(),
                                      m_wareWhere->LookIdFld()};
            if (!field.isEmpty() && !value.isEmpty())
                byItem[searchItem]->SetAsString(value);
            m_wareWhere->Post();
            wares->FilterWhere(*m_wareWhere);
        }
        break;
    }
}

bool TSourcePickerFrm::pickCurrent()
{
    switch (CurrentSource()) {
    case srcApps:
        return OnPickApp && OnPickApp(m_apps->AsData());
    case srcInquiries: {
        if (!OnPickInquiry)
            return false;
        RInquiryDetail row;
        m_inquiries->GetAsData(row);
        return OnPickInquiry(row);
    }
    case srcPlans:
        return OnPickPlan && OnPickPlan(m_plans->AsData());
    case srcWares:
        return OnPickWare && OnPickWare(m_wares->AsData());
    }
    return false;
}

TbuOrderPickerFrm::TbuOrderPickerFrm(QWidget *owner)
    : TSourcePickerFrm(owner, u"buOrderPickerFrm"_s,
                       {{srcInquiries, u"来自询价"_s},
                        {srcPlans, u"来自计划"_s},
                        {srcApps, u"来自申请"_s},
                        {srcWares, u"其他订货"_s}},
                       true)
{
}

void TbuOrderPickerFrm::Open(const RSupplier &supplier)
{
    m_supplier->SetSupplier(supplier);
    m_supplier->setText(supplier.Name);
    ShowPage(Page());
    ShowPicker();
}

TInquiryPickerFrm::TInquiryPickerFrm(QWidget *owner)
    : TSourcePickerFrm(
          owner, u"InquiryPickerFrm"_s,
          {{srcPlans, u"来自计划"_s}, {srcApps, u"来自申请"_s}, {srcWares, u"其他询价"_s}}, false)
{
}
