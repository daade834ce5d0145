/*
 * Builds the stock-in, stock-out and transfer report windows. Each window offers a drop-down of
 * three reports (sums per ware, lines, bills) over one shared criteria grid. A subclass
 * constructor adds its criteria with the add helpers, which place them in the grid and record them
 * for Reset. It then passes the reports made by threeReports to setReports. Choosing a report
 * moves m_current and rebinds the grid through switchKind. A query runs the current report's
 * lambda, which reads the criteria widgets at that moment, and then updates the cap note.
 */
#include "warehouse/ui/BillListReports.h"

#include "core/DataSet.h"
#include "core/DisplaySettings.h"
#include "core/Operator.h"
#include "ui/Mall.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "warehouse/InOutLists.h"
#include "warehouse/MoveLists.h"
#include "core/Rights.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Criteria per grid row. Each criterion takes two grid columns: its label and its control.
constexpr int kCriteriaPerRow = 6;

} // namespace

TBillListReportFrm::TBillListReportFrm(QWidget *owner, const QString &caption)
    : TWhReportFrm(owner, {caption, u"请选择一个报表"_s, 0, 0, true, false})
{
    m_reports = new QComboBox(Panel1());
    m_reports->setObjectName(u"ComboBox1"_s);
    m_reports->setMaxVisibleItems(12);
    connect(m_reports, &QComboBox::activated, this, &TBillListReportFrm::SelectReport);
    addCriterion({}, m_reports);
    auto *grid = new QWidget(Panel1());
    grid->setObjectName(u"CriteriaGrid"_s);
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    addCriterion({}, grid);
    auto *reset = new QPushButton(u"重置"_s, Panel1());
    reset->setObjectName(u"btnReset1"_s);
    connect(reset, &QPushButton::clicked, this, &TBillListReportFrm::Reset);
    addCriterion({}, reset);

    m_capped = new QLabel(m_status);
    m_capped->setObjectName(u"lblCapped1"_s);
    m_capped->hide();
    // The base class already inserted the time label at 0, so after this insert the status row
    // reads: cap note, time, stretch, progress bar.
    static_cast<QHBoxLayout *>(m_status->layout())->insertWidget(0, m_capped);

    // SelectReport shows this item only for reports whose rows open a bill.
    m_openBill = addTopItem(u"ActionOpenBill"_s, u"查看单据"_s, [this] { OpenRow(); });
}

// The lists in m_owned are destroyed right after this body. The grid is a child widget and lives
// on until the QWidget base destructor runs.
TBillListReportFrm::~TBillListReportFrm()
{
    // The grid lets go of the lists before they go.
    DBGrid1()->SetDataSet(nullptr);
}

void TBillListReportFrm::setReports(std::vector<TBillListReport> reports)
{
    // The captions go in in list order, so a drop-down index is also an index into m_list.
    m_list = std::move(reports);
    for (const TBillListReport &r : m_list)
        m_reports->addItem(r.kind.caption);
    m_reports->setCurrentIndex(0);
    // SelectReport binds the grid to the first list, and Reset then clears the criteria. The
    // subclass must therefore add its criteria before calling this.
    SelectReport(0);
    Reset();
}

namespace {

QWidget *criteriaGrid(QWidget *panel)
{
    return panel->findChild<QWidget *>(u"CriteriaGrid"_s);
}

void placeCriterion(QWidget *panel, const QString &label, QWidget *control)
{
    auto *grid = static_cast<QGridLayout *>(criteriaGrid(panel)->layout());
    // Every criterion placed so far added two layout items (a label and a control), so half the
    // count is the new criterion's position. Example: with seven placed, at is 7, which gives row
    // 1 and column 7 % 6 * 2 = 2. The label goes to (1, 2) and the control to (1, 3).
    const int at = grid->count() / 2;
    const int row = at / kCriteriaPerRow, col = at % kCriteriaPerRow * 2;
    auto *caption = new QLabel(label, grid->parentWidget());
    grid->addWidget(caption, row, col, Qt::AlignRight);
    control->setParent(grid->parentWidget());
    control->setMinimumWidth(90);
    grid->addWidget(control, row, col + 1);
}

} // namespace

TComboBox *TBillListReportFrm::addCombo(const QString &name, const QString &label)
{
    auto *c = new TComboBox(Panel1());
    c->setObjectName(name);
    placeCriterion(Panel1(), label, c);
    m_combos << c;
    return c;
}

QLineEdit *TBillListReportFrm::addEdit(const QString &name, const QString &label)
{
    auto *e = new QLineEdit(Panel1());
    e->setObjectName(name);
    placeCriterion(Panel1(), label, e);
    m_edits << e;
    return e;
}

TzdDateTimePicker *TBillListReportFrm::addDate(const QString &name, const QString &label)
{
    auto *p = new TzdDateTimePicker(Panel1());
    p->setObjectName(name);
    p->SetShowCheckbox(true);
    placeCriterion(Panel1(), label, p);
    // This runs after placeCriterion has set a minimum of 90, so date pickers end up at 120.
    p->setMinimumWidth(120);
    m_dates << p;
    return p;
}

TEdit *TBillListReportFrm::addLookup(const QString &name, const QString &label,
                                     void (TEdit::*pick)())
{
    auto *box = new QWidget(Panel1());
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *e = new TEdit(box);
    e->setObjectName(name);
    e->setReadOnly(true);
    auto *button = new QPushButton(u"..."_s, box);
    button->setObjectName(u"Button1"_s);
    button->setFixedWidth(24);
    // The button calls the given pick member on the edit, for example TEdit::PickSupplier in the
    // stock-in window.
    connect(button, &QPushButton::clicked, e, pick);
    row->addWidget(e, 1);
    row->addWidget(button);
    placeCriterion(Panel1(), label, box);
    // The edit, not its box, goes into m_edits. Reset tells it apart from a plain edit with
    // qobject_cast and calls TEdit::Clear on it.
    m_edits << e;
    return e;
}

void TBillListReportFrm::SelectReport(int item)
{
    // An index outside the list is ignored and leaves the current report as it was.
    if (item < 0 || item >= int(m_list.size()))
        return;
    // m_current changes before switchKind because bindGrid asks ReportSet, which reads the current
    // report. No query runs here, so a list keeps the rows of its last query.
    m_current = item;
    m_reports->setCurrentIndex(item);
    const TBillListReport &r = m_list.at(size_t(item));
    switchKind(r.kind);
    m_openBill->setVisible(r.billKind > 0);
    showCapped();
}

void TBillListReportFrm::Reset()
{
    for (TzdDateTimePicker *p : std::as_const(m_dates))
        p->Clear();
    for (QLineEdit *e : std::as_const(m_edits)) {
        if (auto *lookup = qobject_cast<TEdit *>(e))
            lookup->Clear();
        else
            e->clear();
    }
    for (TComboBox *c : std::as_const(m_combos))
        c->setCurrentIndex(-1);
}

TDataSet *TBillListReportFrm::ReportSet() const
{
    return CurrentReport().set;
}

TDataSet *TBillListReportFrm::CriteriaSet() const
{
    return CurrentReport().where;
}

void TBillListReportFrm::query()
{
    // The report's query lambda reads the criteria widgets now. Find calls this inside a batch
    // guard and marks the set as queried afterwards.
    CurrentReport().query();
    showCapped();
}

void TBillListReportFrm::showCapped()
{
    const TBillListReport &r = CurrentReport();
    // The sums report has no capped function, so it never shows the note.
    const bool capped = r.capped && r.capped();
    m_capped->setText(capped ? u"只列出最新的 %1 行, 合计只含列出的行"_s.arg(TopRows) : QString());
    m_capped->setVisible(capped);
    // While the list is capped, each footer sum's format appends the literal text (列出行).
    for (const TField *f : SummedFields())
        DBGrid1()->SetFooterFormat(f->FieldName(), capped ? u"0.##\"(列出行)\""_s : u"0.##"_s);
}

void TBillListReportFrm::OpenRow()
{
    const TBillListReport &r = CurrentReport();
    // Nothing happens for the sums report (bill kind 0), before the first query, or on an empty
    // list. Otherwise the bill of the row under the cursor is opened by its Id.
    if (r.billKind <= 0 || !Queried() || r.set->IsEmpty())
        return;
    openBill(r.billKind, r.set->FieldByName(u"Id"_s)->AsInteger());
}

TInOutReportFrm::TInOutReportFrm(QWidget *owner, bool takeout)
    : TBillListReportFrm(owner, takeout ? u"出库报表"_s : u"入库报表"_s)
{
    // The order of the add calls sets the grid places: these 17 criteria fill two rows of six and
    // five places of a third row. The takeout flag changes only the labels and the counterpart
    // lookup.
    m_begin = addDate(u"dtpBeginDate1"_s, takeout ? u"时间段"_s : u"日期(始)"_s);
    m_end = addDate(u"dtpEndDate1"_s, takeout ? u"至"_s : u"日期(止)"_s);
    m_house = addCombo(u"cmbHouse1"_s, u"仓库"_s);
    m_house->FillHouses(false);
    m_party = takeout ? addLookup(u"edtClient1"_s, LblClient, &TEdit::PickClient)
                      : addLookup(u"edtSupplier1"_s, u"供货商"_s, &TEdit::PickSupplier);
    m_dept = addCombo(u"cmbDept1"_s, u"部门"_s);
    m_dept->FillDepts(false);
    m_handman = addCombo(u"cmbHandman1"_s, u"经手人"_s);
    m_handman->FillEmployees();
    m_type = addCombo(u"cmbType1"_s, u"类型"_s);
    m_userCode = addEdit(u"edtBillCode1"_s, u"单号"_s);
    m_code = addEdit(u"edtCode1"_s, u"编号"_s);
    m_batchNo = addEdit(u"edtBatchNo1"_s, LblBatchNo);
    m_note = addEdit(u"edtNote1"_s, u"备注"_s);
    m_dlNote = addEdit(u"edtdlNote1"_s, u"明细备注"_s);
    m_wareCode = addEdit(u"edtWareCode1"_s, u"货号"_s);
    m_wareLookId = addEdit(u"edtWareLookId1"_s, u"助查码"_s);
    m_wareName = addEdit(u"edtWareName1"_s, LblWareS02);
    m_warePackage = addEdit(u"edtWarePackage1"_s, LblWareS06);
    m_wareLocation = addEdit(u"edtWareLocation1"_s, LblLocation);
}

// The record comes in by value, gets the criteria both windows share, and goes back out. The
// caller then adds the counterpart and the type. Each Get call writes the chosen entry into the
// record's field.
template <class W> W TInOutReportFrm::criteria(W w) const
{
    w.BeginDate = m_begin->GetAsDate();
    w.EndDate = m_end->GetAsDate();
    w.BatchNo = m_batchNo->text();
    m_house->GetHouse(w.House);
    m_dept->GetDept(w.Dept);
    m_handman->GetEmployee(w.Handman);
    w.UserCode = m_userCode->text();
    w.WareCode = m_wareCode->text();
    w.WareLookId = m_wareLookId->text();
    w.WareName = m_wareName->text();
    w.WarePackage = m_warePackage->text();
    w.WareLocation = m_wareLocation->text();
    w.Code = m_code->text();
    w.Note = m_note->text();
    w.dlNote = m_dlNote->text();
    return w;
}

// The three lists of a kind, their print groups and layouts.
template <class Sums, class Lines, class Bills, class Where>
std::vector<TBillListReport> TBillListReportFrm::threeReports(const QStringList &names,
                                                              const QList<int> &ids, int billKind,
                                                              std::function<Where()> criteria)
{
    // The window owns these sets, so the raw pointers the lambdas capture stay valid for the
    // window's lifetime.
    auto *sums = own<Sums>();
    auto *lines = own<Lines>();
    auto *bills = own<Bills>();
    // Each report's kind takes its name, an empty title, and its pair of ids as group and layout.
    // ids holds the pairs for the sums, lines and bills reports in that order. The sums report
    // opens no bill and has no cap. criteria is called anew on every query.
    return {{{names[0], {}, ids[0], ids[1]},
             0,
             sums,
             sums->Where(),
             [=] { sums->QueryWhere(criteria()); },
             {}},
            {{names[1], {}, ids[2], ids[3]},
             billKind,
             lines,
             lines->Where(),
             [=] {
                 lines->QueryWhere(criteria());
                 // Newest first so that the cap keeps the newest lines; read in date order.
                 lines->SetSort(u"BizDate, Id, dlId"_s);
                 lines->First();
             },
             [=] { return lines->Capped(); }},
            {{names[2], {}, ids[4], ids[5]},
             billKind,
             bills,
             bills->Where(),
             [=] { bills->QueryWhere(criteria()); },
             [=] { return bills->Capped(); }}};
}

TPutinReportFrm::TPutinReportFrm(QWidget *owner) : TInOutReportFrm(owner, false)
{
    setObjectName(u"PutinReportFrm"_s);
    m_type->FillPutinTypes();
    setReports(threeReports<TPutinWareSumSet, TPutinWareSet, TPutinSet, RPutinWhere>(
        {u"入库汇总表"_s, u"入库明细表"_s, u"入库单列表"_s}, {2130, 2130, 2200, 2200, 2302, 2302},
        BillKind::Putin, [this] {
            // Each query starts from an empty record, so no choice from an earlier query carries
            // over.
            RPutinWhere w = criteria(EmptyPutinWhere());
            m_party->GetSupplier(w.Supplier);
            m_type->GetPutinType(w.PutinType);
            return w;
        }));
}

TTakeoutReportFrm::TTakeoutReportFrm(QWidget *owner) : TInOutReportFrm(owner, true)
{
    setObjectName(u"TakeoutReportFrm"_s);
    m_type->FillTakeoutTypes();
    setReports(threeReports<TTakeoutWareSumSet, TTakeoutWareSet, TTakeoutSet, RTakeoutWhere>(
        {u"出库汇总表"_s, u"出库明细表"_s, u"出库单列表"_s}, {2131, 2131, 2202, 2202, 2304, 2304},
        BillKind::Takeout, [this] {
            RTakeoutWhere w = criteria(EmptyTakeoutWhere());
            m_party->GetClient(w.Client);
            m_type->GetTakeoutType(w.TakeoutType);
            return w;
        }));
}

TMoveReportFrm::TMoveReportFrm(QWidget *owner) : TBillListReportFrm(owner, u"调拨报表"_s)
{
    setObjectName(u"MoveReportFrm"_s);
    // These widgets are locals. The criteria lambda copies their pointers, and the widgets live as
    // long as the panel that holds them.
    TComboBox *outHouse = addCombo(u"cmbOutHouse1"_s, u"调出仓"_s);
    outHouse->FillHouses(false);
    TComboBox *inHouse = addCombo(u"cmbInHouse1"_s, u"调入仓"_s);
    inHouse->FillHouses(false);
    TzdDateTimePicker *begin = addDate(u"dtpBeginDate1"_s, u"时间段"_s);
    TzdDateTimePicker *end = addDate(u"dtpEndDate1"_s, u"至"_s);
    QLineEdit *wareCode = addEdit(u"edtWareCode1"_s, u"货号"_s);
    QLineEdit *wareLookId = addEdit(u"edtWareLookId1"_s, u"助查码"_s);
    QLineEdit *wareName = addEdit(u"edtWareName1"_s, LblWareS02);
    QLineEdit *code = addEdit(u"edtBillCode1"_s, u"单号"_s);
    TComboBox *handman = addCombo(u"cmbHandman1"_s, u"经手人"_s);
    handman->FillEmployees();
    setReports(threeReports<TMoveWareSumSet, TMoveWareQrySet, TMoveSet, RMoveWhere>(
        {u"调拨汇总表"_s, u"调拨明细表"_s, u"调拨单列表"_s}, {2317, 2325, 2318, 2324, 2319, 2323},
        BillKind::Move, [=] {
            RMoveWhere w = EmptyMoveWhere();
            w.BeginDate = begin->GetAsDate();
            w.EndDate = end->GetAsDate();
            outHouse->GetHouse(w.OutHouse);
            inHouse->GetHouse(w.InHouse);
            w.Code = code->text();
            handman->GetEmployee(w.Handman);
            w.WareCode = wareCode->text();
            w.WareLookId = wareLookId->text();
            w.WareName = wareName->text();
            return w;
        }));
}

TMoveReportFrm *TMoveReportFrm::Create(QWidget *owner)
{
    // Without the Ledger right no window is made, and the registered opener then returns false.
    if (!CurrentOperator().CheckRight(Right::Ledger, false))
        return nullptr;
    return new TMoveReportFrm(owner);
}

void RegisterBillListReports(const TWindowRegistrar &registerWindow)
{
    using TMaker = TBillListReportFrm *(*)(QWidget *);
    const TMaker putin = [](QWidget *o) -> TBillListReportFrm * { return new TPutinReportFrm(o); };
    const TMaker takeout = [](QWidget *o) -> TBillListReportFrm * {
        return new TTakeoutReportFrm(o);
    };
    const TMaker move = [](QWidget *o) -> TBillListReportFrm * {
        return TMoveReportFrm::Create(o);
    };
    // Each entry opens a new window of its kind and shows report 0 (sums) or 1 (lines). The bill
    // lists get no entry here.
    for (auto [window, make, item] : {std::tuple{TMallWindow::PutinSum, putin, 0},
                                      std::tuple{TMallWindow::PutinDetail, putin, 1},
                                      std::tuple{TMallWindow::TakeoutSum, takeout, 0},
                                      std::tuple{TMallWindow::TakeoutDetail, takeout, 1},
                                      std::tuple{TMallWindow::MoveSum, move, 0},
                                      std::tuple{TMallWindow::MoveDetail, move, 1}}) {
        registerWindow(window, [make, item](const TOpenRequest &r) {
            TBillListReportFrm *frm = make(r.owner);
            // The maker gives no window when the transfer right is missing.
            if (!frm)
                return false;
            frm->SelectReport(item);
            frm->show();
            return true;
        });
    }
}
