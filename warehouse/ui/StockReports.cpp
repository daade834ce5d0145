/*
 * Builds the stock and ledger report windows on TWhReportFrm and registers their openers. The
 * stock window shows stock up to an end date, either for all warehouses or per warehouse, and
 * draws rows red when their stock rounds below zero; its menu opens the ware's detail ledger or
 * its properties. The ledger window shows a warehouse's or a department's movements between two
 * dates. The ware detail window shows one picked ware's movements and opens the bill behind a row.
 * Each window owns its set, binds the grid only after creating it, and reads its panel controls
 * into the query's criteria when query runs.
 */
#include "warehouse/ui/StockReports.h"

#include "core/DataSetModel.h"
#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "core/masterdata/WareSet.h"
#include "ui/Mall.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "warehouse/stock/HouseDetailSet.h"
#include "warehouse/stock/PeriodWhere.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareDetailSetH.h"
#include "warehouse/stock/WareStockSet.h"
#include "warehouse/stock/WareStockWhere.h"
#include "warehouse/ui/WarePropFrm.h"
#include "warehouse/ui/WhPickers.h"
#include "core/Rights.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QLineEdit *edit(QWidget *parent, const QString &name, bool readOnly = false)
{
    // A criteria edit at most 110 pixels wide, optionally read-only.
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->setMaximumWidth(110);
    return e;
}

TzdDateTimePicker *picker(QWidget *parent, const QString &name, const QDate &date)
{
    auto *p = new TzdDateTimePicker(parent);
    p->setObjectName(name);
    p->SetAsDate(date);
    return p;
}

TComboBox *combo(QWidget *parent, const QString &name)
{
    auto *c = new TComboBox(parent);
    c->setObjectName(name);
    return c;
}

RHouse houseOf(const TComboBox *c)
{
    // The result starts as EmptyHouse() and is handed to the combo's GetHouse.
    RHouse h = EmptyHouse();
    c->GetHouse(h);
    return h;
}

QDate monthStart()
{
    const QDate d = QDate::currentDate();
    return QDate(d.year(), d.month(), 1);
}

QDate monthEnd()
{
    // The 1st of next month minus one day, so a 30-day month ends on the 30th and a 31-day month
    // on the 31st.
    return monthStart().addMonths(1).addDays(-1);
}

TReportKind stockKind(bool perHouse)
{
    // Fields are caption, title, print group, then layout; multiSelect and figureRights keep their
    // defaults. The stock views share one id for print and layout, while the ledgers use separate
    // ids.
    return perHouse ? TReportKind{u"分仓库存"_s, u"分仓库存"_s, 2103, 2103}
                    : TReportKind{u"库存一览表"_s, u"库存一览表"_s, 2128, 2128};
}

TReportKind ledgerKind(bool byDept)
{
    return byDept ? TReportKind{u"部门收发明细账"_s, u"部门收发明细账"_s, 2313, 2319}
                  : TReportKind{u"仓库收发明细账"_s, u"仓库收发明细账"_s, 2309, 2315};
}

} // namespace

TWareStockReportFrm::TWareStockReportFrm(QWidget *owner, bool perHouse)
    : TWhReportFrm(owner, stockKind(perHouse)), m_perHouse(perHouse)
{
    setObjectName(perHouse ? u"WareStockReportHFrm"_s : u"WareStockReportFrm"_s);
    // Only the per-warehouse view creates a warehouse combo; Reset tests m_house before touching
    // it.
    if (perHouse) {
        m_set = std::make_unique<TWareStockSetH>();
        m_house = combo(Panel1(), u"cmbHouse1"_s);
        m_house->FillHouses(true);
        addCriterion(u"仓库"_s, m_house);
    } else {
        m_set = std::make_unique<TWareStockSetAll>();
    }
    m_end = picker(Panel1(), u"dtpEndDate1"_s, QDate::currentDate());
    addCriterion(u"截止日期"_s, m_end);
    m_ware = addWareCriteria();
    m_hideZero = new QCheckBox(u"不显示零库存"_s, Panel1());
    m_hideZero->setObjectName(u"cbHideZero1"_s);
    addCriterion({}, m_hideZero);
    m_warning = new QCheckBox(u"不在安全库存内"_s, Panel1());
    m_warning->setObjectName(u"cbWarning1"_s);
    addCriterion({}, m_warning);
    auto *reset = new QPushButton(u"重置"_s, Panel1());
    reset->setObjectName(u"btnReset1"_s);
    connect(reset, &QPushButton::clicked, this, &TWareStockReportFrm::Reset);
    addCriterion({}, reset);

    // Progress events of the set feed the base window's progress dialog.
    m_set->OnProgress = [this](int total, int current) { ShowProgress(total, current); };
    // Bound only now, once m_set exists.
    bindGrid();
    // Short wares show red.
    DBGrid1()->OnDrawColumnCell = [this](const TGridCell &cell, QStyleOptionViewItem &opt) {
        // A cell that is both selected and focused keeps its default colours.
        if (cell.selected && cell.focused)
            return;
        // The stock column is looked up on every draw; when the stock field has no grid column,
        // nothing is recoloured.
        const int col = DBGrid1()->FindColumn(m_set->StockFld());
        if (col < 0)
            return;
        TDataSetModel *model = DBGrid1()->Model();
        const QVariant stock = model->data(model->index(cell.row, DBGrid1()->Column(col).logical),
                                           TDataSetModel::ValueRole);
        // The figure is rounded first: -0.4 rounds to 0 and stays black, while -0.6 rounds to -1
        // and turns red.
        if (qRound(stock.toDouble()) < 0)
            opt.palette.setColor(QPalette::Text, Qt::red);
    };
    addTopItem(u"Action3"_s, u"存货明细帐"_s, [this] { OpenRow(); });
    addTopItem(u"Action2"_s, u"货品属性"_s, [this] { Action2Execute(); });
    // Sets the criteria to their starting values once the whole panel exists.
    Reset();
}

TWareStockReportFrm::~TWareStockReportFrm() = default;

TDataSet *TWareStockReportFrm::ReportSet() const
{
    return m_set.get();
}

TDataSet *TWareStockReportFrm::CriteriaSet() const
{
    return m_set->Where();
}

void TWareStockReportFrm::Reset()
{
    if (m_house)
        m_house->setCurrentIndex(0);
    m_end->SetAsDate(QDate::currentDate());
    m_ware.Clear();
    // Only the all-warehouse view clears the two check boxes; the per-warehouse view keeps their
    // state.
    if (!m_perHouse) {
        m_hideZero->setChecked(false);
        m_warning->setChecked(false);
    }
}

void TWareStockReportFrm::query()
{
    // Both views fill the same criteria type; House is set only for the per-warehouse view.
    RWareStockHWhere w;
    w.EndDate = m_end->GetAsDate().toDate();
    m_ware.cata->GetWareCata(w.Cata);
    w.Name = m_ware.name->text();
    w.PartNo = m_ware.partNo->text();
    w.LookId = m_ware.lookId->text();
    w.Code = m_ware.code->text();
    w.HideZero = m_hideZero->isChecked();
    w.Warning = m_warning->isChecked();
    if (m_perHouse) {
        w.House = houseOf(m_house);
        // m_perHouse chose which set type the constructor created, so this cast matches it.
        static_cast<TWareStockSetH *>(m_set.get())->Query(w);
    } else {
        static_cast<TWareStockSetAll *>(m_set.get())->Query(w);
    }
    showTime(m_set->LostTime());
}

void TWareStockReportFrm::OpenRow()
{
    // Needs a query run on this set and at least one row.
    if (!CheckDataSetActive(Queried()) || m_set->IsEmpty())
        return;
    // The warehouse of the last query, not of the combo as it is now.
    const int house = m_perHouse ? m_set->Where()->HouseIdFld()->AsInteger() : -1;
    // Without a warehouse, -1 is passed.
    TWareDetailReportFrm::ShowWare(house, m_set->WareIdFld()->AsInteger());
}

void TWareStockReportFrm::Action2Execute()
{
    if (!CheckDataSetActive(Queried()) || m_set->IsEmpty())
        return;
    // The second argument is passed as -1.
    TWarePropFrm::ShowWare(m_set->WareIdFld()->AsInteger(), -1);
}

void TWareStockReportFrm::btnWareClass1Click()
{
    m_ware.PickCata();
}

TBillLedgerReportFrm::TBillLedgerReportFrm(QWidget *owner, bool byDept)
    : TWhReportFrm(owner, ledgerKind(byDept)), m_byDept(byDept)
{
    Button2()->setText(u"操作▼"_s);
    if (byDept) {
        setObjectName(u"DeptDetailReportFrm"_s);
        m_set = std::make_unique<TDeptDetailSet>();
        // Only the department set reports progress here, through CalcProgressEvent; the warehouse
        // set has no hook.
        static_cast<TDeptDetailSet *>(m_set.get())->CalcProgressEvent =
            [this](int total, int current) { ShowProgress(total, current); };
        m_combo = combo(Panel1(), u"edtDept1"_s);
        m_combo->FillDepts();
        // Selects the first department when there is any, and nothing (-1) when the list is empty.
        m_combo->setCurrentIndex(m_combo->count() ? 0 : -1);
        addCriterion(u"部门"_s, m_combo);
    } else {
        setObjectName(u"HouseDetailReportFrm"_s);
        m_set = std::make_unique<THouseDetailSet>();
        m_combo = combo(Panel1(), u"edtHouse1"_s);
        m_combo->FillHouses(true);
        addCriterion(u"分仓"_s, m_combo);
    }
    m_begin = picker(Panel1(), byDept ? u"edtBizDate1"_s : u"dtpBeginDate1"_s, monthStart());
    addCriterion(u"本期"_s, m_begin);
    m_end = picker(Panel1(), byDept ? u"edtBizDate2"_s : u"dtpEndDate1"_s, monthEnd());
    addCriterion(u"至"_s, m_end);
    bindGrid();
}

TBillLedgerReportFrm::~TBillLedgerReportFrm() = default;

TDataSet *TBillLedgerReportFrm::ReportSet() const
{
    return m_set.get();
}

TDataSet *TBillLedgerReportFrm::CriteriaSet() const
{
    return m_set->Where();
}

void TBillLedgerReportFrm::query()
{
    const QDate begin = m_begin->GetAsDate().toDate();
    const QDate end = m_end->GetAsDate().toDate();
    if (m_byDept) {
        RDept dept = EmptyDept();
        m_combo->GetDept(dept);
        static_cast<TDeptDetailSet *>(m_set.get())->Query({dept, begin, end});
    } else {
        // The two criteria lists take their parts in different orders: department, begin, end
        // versus begin, end, warehouse.
        static_cast<THouseDetailSet *>(m_set.get())->Query({begin, end, houseOf(m_combo)});
    }
}

TBillLedgerReportFrm *TBillLedgerReportFrm::ShowDetail(int houseId, const QDate &begin,
                                                       const QDate &end)
{
    // A warehouse ledger with no owner; the criteria are set before Find, so the first query uses
    // them.
    auto *frm = new TBillLedgerReportFrm(nullptr, false);
    frm->m_combo->SelectHouse(houseId);
    frm->m_begin->SetAsDate(begin);
    frm->m_end->SetAsDate(end);
    // The query runs before show, so the window opens with its rows filled.
    frm->Find();
    frm->show();
    return frm;
}

TWareDetailReportFrm::TWareDetailReportFrm(QWidget *owner)
    : TWhReportFrm(owner, {u"存货明细账"_s, u"存货明细账"_s, 2107, 2107}),
      m_set(std::make_unique<TWareDetailSetH>())
{
    setObjectName(u"WareDetailReportFrm"_s);
    m_house = combo(Panel1(), u"edtHouse1"_s);
    m_house->FillHouses(true);
    addCriterion(u"分仓"_s, m_house);
    m_begin = picker(Panel1(), u"edtBizDate1"_s, monthStart());
    addCriterion(u"本期"_s, m_begin);
    m_end = picker(Panel1(), u"edtBizDate2"_s, monthEnd());
    addCriterion(u"至"_s, m_end);
    m_code = edit(Panel1(), u"edtWareCode1"_s, true);
    addCriterion(u"货号"_s, m_code);
    m_name = edit(Panel1(), u"edtWareName1"_s, true);
    addCriterion(LblWareS02, m_name);
    m_partNo = edit(Panel1(), u"edtWarePartNo1"_s, true);
    addCriterion(LblWareS04, m_partNo);
    m_unit = edit(Panel1(), u"edtWareUnit1"_s, true);
    addCriterion(u"单位"_s, m_unit);
    auto *pick = new QPushButton(u"..."_s, Panel1());
    pick->setObjectName(u"btnWare1"_s);
    connect(pick, &QPushButton::clicked, this, &TWareDetailReportFrm::btnWare1Click);
    addCriterion({}, pick);
    m_set->OnProgress = [this](int total, int current) { ShowProgress(total, current); };
    bindGrid();
    addTopItem(u"ActionOpenBill"_s, u"查看单据"_s, [this] { OpenRow(); });
}

TWareDetailReportFrm::~TWareDetailReportFrm() = default;

TDataSet *TWareDetailReportFrm::ReportSet() const
{
    return m_set.get();
}

TDataSet *TWareDetailReportFrm::CriteriaSet() const
{
    return m_set->Where();
}

bool TWareDetailReportFrm::WarePicked(const RWare &ware)
{
    m_name->setText(ware.Name);
    m_partNo->setText(ware.PartNo);
    m_code->setText(ware.Code);
    m_unit->setText(ware.Unit);
    // The picked ware is copied and kept for query; the four read-only edits only display it.
    m_ware = std::make_unique<RWare>(ware);
    // Accepts every pick handed back by the picker.
    return true;
}

void TWareDetailReportFrm::btnWare1Click()
{
    TWarePickerWhFrm::Execute([this](const RWare &w) { return WarePicked(w); });
}

void TWareDetailReportFrm::query()
{
    RWareDetailWhereH w;
    w.House = houseOf(m_house);
    w.BeginDate = m_begin->GetAsDate().toDate();
    w.EndDate = m_end->GetAsDate().toDate();
    // With no ware picked yet, the query runs for EmptyWare().
    w.Ware = m_ware ? *m_ware : EmptyWare();
    m_set->Query(w);
    showTime(m_set->LostTime());
}

TWareDetailReportFrm *TWareDetailReportFrm::ShowWare(int houseId, int wareId)
{
    // Checks the ledger right before creating anything; a refusal returns nullptr and opens no
    // window.
    if (!CurrentOperator().CheckRight(Right::Ledger, false))
        return nullptr;
    auto *frm = new TWareDetailReportFrm(nullptr);
    frm->m_house->SelectHouse(houseId);
    RWare ware;
    // When the ware can't be loaded (wareId 0, as the registration passes), the window opens with
    // empty ware criteria and no query.
    if (TWareSet::Load(wareId, ware)) {
        frm->WarePicked(ware);
        frm->Find();
    }
    frm->show();
    return frm;
}

void TWareDetailReportFrm::OpenRow()
{
    // Rows with a negative type id open nothing.
    if (!Queried() || m_set->IsEmpty() || m_set->TypeIdFld()->AsInteger() < 0)
        return;
    openBill(m_set->TypeIdFld()->AsInteger(), m_set->BillIdFld()->AsInteger());
}

void RegisterStockReports(const TWindowRegistrar &registerWindow)
{
    // Both stock windows require the stock-query right, and the opener returns false when it is
    // refused.
    registerWindow(TMallWindow::StockAll, [](const TOpenRequest &r) {
        if (!CurrentOperator().CheckRight(Right::StockQuery, false))
            return false;
        (new TWareStockReportFrm(r.owner, false))->show();
        return true;
    });
    registerWindow(TMallWindow::StockH, [](const TOpenRequest &r) {
        if (!CurrentOperator().CheckRight(Right::StockQuery, false))
            return false;
        (new TWareStockReportFrm(r.owner, true))->show();
        return true;
    });
    // The two ledger windows are opened here without a rights check.
    registerWindow(TMallWindow::HouseDetail, [](const TOpenRequest &r) {
        (new TBillLedgerReportFrm(r.owner, false))->show();
        return true;
    });
    registerWindow(TMallWindow::DeptDetail, [](const TOpenRequest &r) {
        (new TBillLedgerReportFrm(r.owner, true))->show();
        return true;
    });
    registerWindow(TMallWindow::WareDetail, [](const TOpenRequest &) {
        // Opens for any warehouse (-1) and no ware (0), so only the ledger right decides whether a
        // window appears.
        return TWareDetailReportFrm::ShowWare(-1, 0) != nullptr;
    });
}
