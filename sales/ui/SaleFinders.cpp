/*
 * Provides the finders of sales and sales invoices and the line pickers those windows use. Each
 * finder resets its one-row criteria, fills it from its controls when asked, posts it and queries
 * its list. The sale picker has a ware page and an order page; it keeps the header's client in
 * m_clientId and whose order lines are loaded in m_ordersOf, and reads order lines again when
 * shown, refreshed or when the two differ. The invoice picker lists its client's uninvoiced sale
 * lines, narrowed by the search box.
 */
#include "sales/ui/SaleFinders.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/KeyValue.h"
#include "core/SettingsKeys.h"
#include "core/masterdata/RowFilter.h"
#include "sales/SaleQueries.h"
#include "sales/SalesQueries.h"
#include "sales/SalesTypeSets.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdEdit.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/Lists.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "ui/lists/Trees.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

void setId(TField *f, int id)
{
    // Ids of 0 or below set nothing, so the criterion stays Null; a combo read as -1 for no choice
    // adds no condition.
    if (id > 0)
        f->SetAsInteger(id);
}

TzdDBGrid *pickerGrid(QWidget *owner, const QString &name, TDataSet *rows, int layout)
{
    // The layout number serves both as the grid's tag and as the saved column layout it loads;
    // columns without a caption are hidden.
    auto *grid = new TzdDBGrid(owner);
    grid->setObjectName(name);
    grid->SetDataSet(rows);
    grid->SetTag(layout);
    grid->LoadLayout(layout);
    grid->SetReadOnly(true);
    grid->SetRowSelect(true);
    grid->HideUncaptionedColumns();
    return grid;
}

} // namespace

// --- sale finder ---------------------------------------------------------------------------

TSaleFinderFrm::TSaleFinderFrm(QWidget *owner)
    : TBillFinderFrm(owner, u"SaleFinderFrm"_s), m_where(std::make_unique<TSaleWhere>())
{
    AddDates(u"日期(始)"_s, u"日期(止)"_s);
    m_type = AddCombo(u"cmbType1"_s, {}, u"类型"_s);
    m_saleman = AddCombo(u"cmbSaleman1"_s, {}, u"业务员"_s);
    m_dept = AddCombo(u"cmbDept1"_s, {}, u"部门"_s);
    m_client = AddPickEdit(u"edtClient1"_s, {}, u"客户"_s, [](TEdit *e) { e->PickClient(); });
    m_ware = AddPickEdit(u"edtWare1"_s, {}, u"货物"_s, [](TEdit *e) { e->PickWare(); });
    m_cata = AddPickEdit(u"edtWareCata1"_s, {}, u"货品类别"_s, [](TEdit *e) { e->PickWareCata(); });
    m_lookId = AddEdit(u"edtLookId1"_s, {}, u"助查码"_s);
    m_name = AddEdit(u"edtWareName1"_s, {}, LblWareS02);
    m_code = AddEdit(u"edtWareCode1"_s, {}, u"货号"_s);
    m_type->FillFrom<TSaleTypeSet>();
    m_saleman->FillEmployees();
    m_dept->FillDepts();
    m_list = new TSaleSet;
    InitFinder(m_list, 212);
}

TSaleFinderFrm::~TSaleFinderFrm() = default;

void TSaleFinderFrm::openList(bool fromControls, int)
{
    TSaleWhere &w = *m_where;
    // Earlier criteria are cleared, so opening without controls queries with no criteria at all.
    w.Reset();
    if (fromControls) {
        w.BeginDateFld()->SetValue(BeginDate());
        w.EndDateFld()->SetValue(EndDate());
        RSaleType type;
        m_type->GetRecord(type, TComboBox::idMinusOne);
        setId(w.TypeIdFld(), type.Id);
        REmployee saleman;
        m_saleman->GetEmployee(saleman);
        setId(w.SalemanIdFld(), saleman.Id);
        RDept dept;
        m_dept->GetDept(dept);
        setId(w.DeptIdFld(), dept.Id);
        RClient client{};
        m_client->GetClient(client);
        setId(w.ClientIdFld(), client.Id);
        RWare ware{};
        m_ware->GetWare(ware);
        setId(w.WareIdFld(), ware.Id);
        RWareCata cata{};
        m_cata->GetWareCata(cata);
        // The category is matched by code, and set only when one is chosen.
        w.WareClassIdFld()->SetAsString(cata.Id > 0 ? cata.Code : QString());
        w.WareLookIdXFld()->SetAsString(m_lookId->text().trimmed());
        w.WareNameXFld()->SetAsString(m_name->text().trimmed());
        w.WareCodeXFld()->SetAsString(m_code->text().trimmed());
    }
    // The one-row criteria must be posted before Query reads it.
    w.Post();
    m_list->Query(w);
}

// --- invoice finder ------------------------------------------------------------------------

TSlInvFinderFrm::TSlInvFinderFrm(QWidget *owner)
    : TBillFinderFrm(owner, u"SlInvFinderFrm"_s), m_where(std::make_unique<TSlInvWhere>())
{
    AddDates(u"日期(始)"_s, u"日期(止)"_s);
    m_client = AddPickEdit(u"edtClient1"_s, {}, u"客户"_s, [](TEdit *e) { e->PickClient(); });
    m_handman = AddCombo(u"cmbHandman1"_s, {}, u"经手人"_s);
    m_checks = AddCombo(u"cmbChecks1"_s, {}, u"审核"_s);
    m_handman->FillEmployees();
    m_checks->FillCheckTypes();
    m_list = new TSlInvSet;
    InitFinder(m_list, 294);
}

TSlInvFinderFrm::~TSlInvFinderFrm() = default;

void TSlInvFinderFrm::openList(bool fromControls, int)
{
    TSlInvWhere &w = *m_where;
    w.Reset();
    if (fromControls) {
        w.BeginDateFld()->SetValue(BeginDate());
        w.EndDateFld()->SetValue(EndDate());
        RClient client{};
        m_client->GetClient(client);
        setId(w.ClientIdFld(), client.Id);
        REmployee handman;
        m_handman->GetEmployee(handman);
        setId(w.HandmanIdFld(), handman.Id);
        // Unlike the ids, the check type goes in as it is read, with no test for a choice.
        w.ChecksFld()->SetValue(m_checks->GetCheckType());
    }
    w.Post();
    m_list->Query(w);
}

// --- sale picker ---------------------------------------------------------------------------

TSalePickerFrm::TSalePickerFrm(QWidget *owner)
    : TLinePickerFrm(owner, u"SalePickerFrm"_s,
                     {.autoHide = SettingsKey::PickerAutoHide, .quickSearch = u"搜索(&L)"_s}),
      m_wares(std::make_unique<TWareList>()), m_orders(std::make_unique<TOrderProgress>())
{
    setWindowTitle(u"选择"_s);
    m_clientLabel = new QLabel(this);
    m_clientLabel->setObjectName(u"lblClient1"_s);
    // The client's name shows above the rest of the picker.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_clientLabel);
    m_tree = new TWarecataTree(this);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->LoadTree();
    // A category choice keeps its code and refilters the page shown.
    m_tree->OnCataChange = [this](const RWareCata &c) {
        m_cata = c.Code;
        ApplyFilter();
    };
    m_wareGrid = pickerGrid(this, u"DBGrid1"_s, m_wares.get(), 1101);
    // A separator, then edit and add items acting on the ware list.
    m_wareGrid->PopupMenuZd()->AddItem(u"-"_s, true);
    m_wareGrid->PopupMenuZd()->AddItem(u"修改"_s, true, [this] { m_wares->Edit(); });
    m_wareGrid->PopupMenuZd()->AddItem(u"新增"_s, true, [this] { m_wares->Add(); });
    m_orderGrid = pickerGrid(this, u"DBGrid2"_s, m_orders.get(), 255);
    // The 完成 mark ("√" or "中止") reads best in the middle of its narrow column.
    m_orderGrid->OnDrawColumnCell = [](const TGridCell &cell, QStyleOptionViewItem &option) {
        if (cell.field && cell.field->FieldName() == u"ComFlag"_s)
            option.displayAlignment = Qt::AlignCenter;
    };
    // Wares are read once here; only 刷新 on the ware page reads them again.
    m_wares->Query();
    // The ware page comes first; the order page is added second and its rows are first read when
    // it is chosen or shown.
    InitPicker(m_tree, m_wareGrid, u"其他发货"_s, {});
    AddPage(u"RadioButton2"_s, u"订单发货"_s, m_orderGrid, {});
    AddTreeToggle(m_tree, u"CheckBox3"_s, u"显示货物分类"_s, 2);
    auto *refresh = new QPushButton(u"刷新"_s, this);
    refresh->setObjectName(u"btnRefresh1"_s);
    auto *take = new QPushButton(u"选入"_s, this);
    take->setObjectName(u"Button1"_s);
    BottomRow()->addWidget(refresh);
    BottomRow()->addWidget(take);
    connect(refresh, &QPushButton::clicked, this, &TSalePickerFrm::RefreshClick);
    connect(take, &QPushButton::clicked, this, &TLinePickerFrm::PickCurrent);
}

TSalePickerFrm::~TSalePickerFrm() = default;

void TSalePickerFrm::ShowForClient(const RClient &client)
{
    // The client is held first, so the order lines read below are that client's, even when it has
    // not changed.
    holdClient(client);
    // Shown again: what is open now.
    if (Page() == OrderPage) {
        openOrders();
        ApplyFilter();
    }
    ShowPicker();
}

void TSalePickerFrm::SetClient(const RClient &client)
{
    holdClient(client);
    // Only loaded lines of a different client are reread at once; otherwise the read waits until
    // the order page is chosen. With lines of client 5 loaded and the header turning to 7, they
    // are reread; if never loaded, nothing happens.
    if (m_orders->Active() && m_ordersOf != m_clientId) {
        openOrders();
        ApplyFilter();
    }
}

void TSalePickerFrm::holdClient(const RClient &client)
{
    m_clientLabel->setText(client.Id > 0 ? client.Name : QString());
    m_clientId = client.Id;
}

void TSalePickerFrm::pageChosen(int page)
{
    // The order page reads lines when none are loaded or they belong to a client other than the
    // one last held.
    if (page == OrderPage && (!m_orders->Active() || m_ordersOf != m_clientId))
        openOrders();
}

void TSalePickerFrm::openOrders()
{
    // Recorded before the read, marking whose lines the set holds for SetClient and pageChosen.
    m_ordersOf = m_clientId;
    m_orders->ExecuteOpenFor(m_clientId);
}

void TSalePickerFrm::RefreshClick()
{
    if (Page() == OrderPage)
        openOrders();
    else
        m_wares->Query();
    ApplyFilter();
}

void TSalePickerFrm::Reread()
{
    // AddOrderLine calls this after finding a line closed; the order lines are reread only if they
    // were ever loaded.
    if (m_orders->Active())
        openOrders();
    ApplyFilter();
}

void TSalePickerFrm::applyFilter(int, const QString &value)
{
    if (Page() == OrderPage) {
        // Before the order page has been read there is nothing to filter.
        if (!m_orders->Active())
            return;
        // The order rows pass their WarecataCode field in both category places of the filter.
        TField *cata = m_orders->FieldByName(u"WarecataCode"_s);
        FilterTyped(*m_orders, m_cata, cata, cata, value);
        return;
    }
    if (m_wares->Active())
        FilterTyped(*m_wares, m_cata, m_wares->ClassIdFld(), m_wares->CataCodeFld(), value);
}

bool TSalePickerFrm::pickCurrent()
{
    // The current row goes to the page's callback; with no callback set nothing is picked and
    // false is returned.
    if (Page() == OrderPage)
        return OnPickOrder && OnPickOrder(m_orders->AsData());
    return OnPick && OnPick(m_wares->AsData());
}

// --- invoice picker ------------------------------------------------------------------------

TSlInvPickerFrm::TSlInvPickerFrm(QWidget *owner)
    : TLinePickerFrm(owner, u"SlInvPickerFrm"_s,
                     {.autoHide = SettingsKey::PickerAutoHide,
                      .quickSearch = u"搜索(&L)"_s,
                      .hideWhatever = true}),
      m_lines(std::make_unique<TSaleDetails>())
{
    setWindowTitle(u"选择"_s);
    // One grid of sale lines and no category tree.
    InitPicker(nullptr, pickerGrid(this, u"DBGrid1"_s, m_lines.get(), 293), u"发货记录"_s, {});
}

TSlInvPickerFrm::~TSlInvPickerFrm() = default;

void TSlInvPickerFrm::ShowForClient(int clientId)
{
    m_client.Show(clientId);
    query();
    ShowPicker();
}

void TSlInvPickerFrm::SetClient(int clientId)
{
    // Follow's result decides whether the lines are read again for the new client.
    if (m_client.Follow(clientId))
        query();
}

void TSlInvPickerFrm::Reread()
{
    // Lines are read again only while m_client.shown is set.
    if (m_client.shown)
        query();
}

void TSlInvPickerFrm::query()
{
    // Only the client's sale lines not yet invoiced are listed, and the current search is applied
    // again.
    m_lines->QueryUninvoiced(m_client.id);
    ApplyFilter();
}

void TSlInvPickerFrm::applyFilter(int, const QString &value)
{
    if (!m_lines->Active())
        return;
    // The search box narrows the lines, found in any text column.
    TRowFilter f;
    f.anyTextContains(*m_lines, value);
    f.applyTo(*m_lines, true);
}

bool TSlInvPickerFrm::pickCurrent()
{
    return OnPick && OnPick(m_lines->AsData());
}
