/*
 * Builds the period totals windows: the kind picks a report group and layout for all warehouses or
 * for one warehouse, and the form creates the all-warehouse set and, for wares and categories, a
 * one-warehouse set as well. Changing the warehouse combo empties both sets, forgets earlier
 * queries and switches the report kind, so ReportSet, CriteriaSet and query all follow oneHouse.
 * query fills the criteria of the set in use and runs it. OpenRow then reads the period back from
 * that set's criteria and opens the matching ledger window.
 */
#include "warehouse/ui/TotalReports.h"

#include "core/Field.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "ui/Mall.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "warehouse/stock/HouseTotalSet.h"
#include "warehouse/stock/PeriodWhere.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareTotalSet.h"
#include "warehouse/stock/WclassTotalSet.h"
#include "warehouse/ui/StockReports.h"
#include "core/Rights.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Report kind for the all-warehouse sets; only the warehouse totals are kept to a single selected
// row.
TReportKind allKind(TTotalReportFrm::TBy by)
{
    TReportKind k;
    switch (by) {
    case TTotalReportFrm::ByHouse:
        k = {u"仓库汇总"_s, u"仓库汇总"_s, 2305, 2311};
        k.multiSelect = false;
        break;
    case TTotalReportFrm::ByWare:
        k = {u"存货汇总"_s, u"存货汇总"_s, 2307, 2313};
        break;
    default:
        k = {u"存货分类汇总"_s, u"存货分类汇总"_s, 2315, 2321};
        break;
    }
    return k;
}

// Same titles as allKind, with only the group and layout ids swapped for the one-warehouse sets;
// the warehouse totals have no such set and keep theirs.
TReportKind oneKind(TTotalReportFrm::TBy by)
{
    TReportKind k = allKind(by);
    if (by == TTotalReportFrm::ByWare) {
        k.group = 2308;
        k.layout = 2314;
    } else if (by == TTotalReportFrm::ByClass) {
        k.group = 2316;
        k.layout = 2322;
    }
    return k;
}

QDate monthStart()
{
    const QDate d = QDate::currentDate();
    return QDate(d.year(), d.month(), 1);
}

// Last day of the current month: in April, 1 April plus one month is 1 May, and one day less is 30
// April; going through the first of the month keeps short months such as February right.
QDate monthEnd()
{
    return monthStart().addMonths(1).addDays(-1);
}

} // namespace

TTotalReportFrm::TTotalReportFrm(TBy by, QWidget *owner)
    : TWhReportFrm(owner, allKind(by)), m_by(by)
{
    // Indexed by the enum value, so the order here must follow ByHouse, ByWare, ByClass.
    static const char *const names[] = {"HouseTotalReportFrm", "WareTotalReportFrm",
                                        "WclassTotalReportFrm"};
    setObjectName(QString::fromLatin1(names[by]));
    Button2()->setText(u"操作▼"_s);
    switch (by) {
    case ByHouse:
        m_all = std::make_unique<THouseTotalSet>();
        break;
    case ByWare:
        m_all = std::make_unique<TWareTotalSet>();
        m_one = std::make_unique<TWareTotalSetH>();
        break;
    case ByClass:
        m_all = std::make_unique<TWclassTotalSet>();
        m_one = std::make_unique<TWclassTotalSetH>();
        break;
    }
    // Only the per-ware and per-category windows get a warehouse combo; for the warehouse totals
    // m_house stays null, and oneHouse and query then treat the window as all-warehouse.
    if (m_one) {
        m_house = new TComboBox(Panel1());
        m_house->setObjectName(u"edtHouse1"_s);
        // "(全部)" comes last; the first warehouse is chosen at the start.
        m_house->FillHouses(true);
        m_house->setCurrentIndex(0);
        connect(m_house, &QComboBox::currentIndexChanged, this, &TTotalReportFrm::houseChanged);
        addCriterion(u"分仓"_s, m_house);
    }
    m_begin = new TzdDateTimePicker(Panel1());
    m_begin->setObjectName(u"edtBizDate1"_s);
    m_begin->SetAsDate(monthStart());
    addCriterion(by == ByHouse ? u"业务期间"_s : u"本期"_s, m_begin);
    m_end = new TzdDateTimePicker(Panel1());
    m_end->setObjectName(u"edtBizDate2"_s);
    m_end->SetAsDate(monthEnd());
    addCriterion(u"至"_s, m_end);
    if (by == ByWare) {
        m_ware = addWareCriteria();
        auto *reset = new QPushButton(u"重置"_s, Panel1());
        reset->setObjectName(u"btnReset1"_s);
        connect(reset, &QPushButton::clicked, this, &TTotalReportFrm::btnReset1Click);
        addCriterion({}, reset);
    }
    // Progress reporting is attached to each set that exists, except in the warehouse totals
    // window.
    for (TZdClientDataSet *set : {m_all.get(), m_one.get()})
        if (set && by != ByHouse)
            set->OnProgress = [this](int total, int current) { ShowProgress(total, current); };
    bindGrid();
    // Called once by hand because setCurrentIndex(0) above ran before the signal was connected, so
    // that change never reached houseChanged and the kind would not match the starting warehouse.
    if (m_house)
        houseChanged(); // the grid of the warehouse chosen
    // The category totals get no 明细 item; OpenRow also returns early for them.
    if (by != ByClass)
        addTopItem(u"ActionDetail"_s, u"明细"_s, [this] { OpenRow(); });
}

void TTotalReportFrm::btnReset1Click()
{
    // Choosing the first warehouse brings its grid to the front, so the next 查询 runs
    // the set that is shown.
    m_house->setCurrentIndex(0);
    m_begin->SetAsDate(monthStart());
    m_end->SetAsDate(monthEnd());
    m_ware.Clear();
}

TTotalReportFrm::~TTotalReportFrm() = default;

// True only for a window that has a one-warehouse set and whose combo holds a warehouse with a
// positive id; the warehouse totals have no one-warehouse set and always answer false.
bool TTotalReportFrm::oneHouse() const
{
    RHouse h = EmptyHouse();
    if (m_house)
        m_house->GetHouse(h);
    return m_one && h.Id > 0;
}

void TTotalReportFrm::houseChanged()
{
    // No rows under another warehouse's name: the grid stays empty until 查询.
    for (TZdClientDataSet *set : {m_all.get(), m_one.get()})
        if (set && set->Active())
            set->EmptyDataSet();
    ForgetQueries();
    switchKind(oneHouse() ? oneKind(m_by) : allKind(m_by));
}

TDataSet *TTotalReportFrm::ReportSet() const
{
    return oneHouse() ? m_one.get() : m_all.get();
}

// The criteria of the set that ReportSet returns, cast by m_by to that set's own type, since each
// set type keeps its own Where.
TDataSet *TTotalReportFrm::CriteriaSet() const
{
    if (oneHouse())
        return m_by == ByWare ? static_cast<TWareTotalSetH *>(m_one.get())->Where()
                              : static_cast<TWclassTotalSetH *>(m_one.get())->Where();
    switch (m_by) {
    case ByHouse:
        return static_cast<THouseTotalSet *>(m_all.get())->Where();
    case ByWare:
        return static_cast<TWareTotalSet *>(m_all.get())->Where();
    default:
        return static_cast<TWclassTotalSet *>(m_all.get())->Where();
    }
}

void TTotalReportFrm::query()
{
    const QDate begin = m_begin->GetAsDate().toDate();
    const QDate end = m_end->GetAsDate().toDate();
    RHouse house = EmptyHouse();
    if (m_house)
        m_house->GetHouse(house);
    switch (m_by) {
    // The warehouse totals take only the period; there is no combo to read.
    case ByHouse:
        static_cast<THouseTotalSet *>(m_all.get())->Query({begin, end});
        break;
    // The combo's warehouse and the ware criteria edits go into one where, run on the set that
    // ReportSet picks for that warehouse.
    case ByWare: {
        RWareTotalWhere w;
        w.House = house;
        w.BeginDate = begin;
        w.EndDate = end;
        w.Cata = EmptyWareCata();
        m_ware.cata->GetWareCata(w.Cata);
        w.WareCode = m_ware.code->text();
        w.WareName = m_ware.name->text();
        w.PartNo = m_ware.partNo->text();
        w.LookId = m_ware.lookId->text();
        static_cast<TWareTotalSet *>(ReportSet())->Query(w);
        break;
    }
    case ByClass:
        // Only the one-warehouse set takes the warehouse; the all-warehouse set gets the period
        // alone.
        if (oneHouse())
            static_cast<TWclassTotalSetH *>(m_one.get())->Query({house, begin, end});
        else
            static_cast<TWclassTotalSet *>(m_all.get())->Query({begin, end});
        break;
    }
}

void TTotalReportFrm::OpenRow()
{
    TDataSet *set = ReportSet();
    // Nothing happens for category rows, for a window not yet queried, or for an empty result.
    if (m_by == ByClass || !CheckDataSetActive(Queried()) || set->IsEmpty())
        return;
    // The ledgers need their own right on this way too.
    if (!CurrentOperator().CheckRight(Right::Ledger, false))
        return;
    // The period comes from the criteria of the set shown, not from the date pickers, so dates
    // edited after the last query do not change the ledger's dates.
    const TPeriodWhere *where = static_cast<TPeriodWhere *>(CriteriaSet());
    const QDate begin = where->BeginDateFld()->AsDate();
    const QDate end = where->EndDateFld()->AsDate();
    if (m_by == ByHouse) {
        TBillLedgerReportFrm::ShowDetail(set->FieldByName(u"HouseId"_s)->AsInteger(), begin, end);
        return;
    }
    // A ware row opens the ware ledger on the queried warehouse when one warehouse was shown, and
    // on -1 for all warehouses otherwise.
    TWareDetailReportFrm::ShowWare(oneHouse() ? where->HouseIdFld()->AsInteger() : -1,
                                   set->FieldByName(u"WareId"_s)->AsInteger());
}

// Each window id is bound to a kind. Opening checks the totals right first and returns false,
// creating no window, when that check fails.
void RegisterTotalReports(const TWindowRegistrar &registerWindow)
{
    for (auto [window, by] : {std::pair{TMallWindow::HouseTotal, TTotalReportFrm::ByHouse},
                              std::pair{TMallWindow::WareTotal, TTotalReportFrm::ByWare},
                              std::pair{TMallWindow::WcataTotal, TTotalReportFrm::ByClass}}) {
        registerWindow(window, [by](const TOpenRequest &r) {
            if (!CurrentOperator().CheckRight(Right::Totals, false))
                return false;
            (new TTotalReportFrm(by, r.owner))->show();
            return true;
        });
    }
}
