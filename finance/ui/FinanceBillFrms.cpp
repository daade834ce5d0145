/*
 * Provides the windows for the settlement documents. Payments and receipts share TSettleBillFrm:
 * header controls, a line grid filled from a picker of open purchase receipts or sales, and a
 * total that follows the typed amounts. The three one-row bills (other payables, other
 * receivables, expenses) have header controls only. Every window moves a record into its controls
 * with writeHeader and reads it back with readHeader. A new bill is seeded by newDefaults, and
 * requiredControls lists the controls that must be filled. Prior and Next step either over a
 * finder's list or over the store's own order. TFnFinderOrder decides which of the two by
 * remembering whether the last finder session opened a bill.
 */
#include "finance/ui/FinanceBillFrms.h"

#include "core/Field.h"
#include "core/FormatFloat.h"
#include "core/Messages.h"
#include "core/SettingsKeys.h"
#include "core/Variants.h"
#include "core/docs/ListStep.h"
#include "core/masterdata/RowFilter.h"
#include "finance/ui/FinanceLists.h"
#include "purchasing/BuyQueries.h"
#include "sales/SaleQueries.h"
#include "ui/Mall.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdEdit.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupCombo.h"
#include "ui/report/ProjRep.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString text(const QVariant &v)
{
    // A value that VarIsClear reports becomes an empty string; any other value becomes its
    // toString, so 0.0 prints as "0".
    return VarIsClear(v) ? QString() : v.toString();
}

// An amount as the edit shows it: empty for none or 0.
void showAmount(TzdEdit *e, const QVariant &v)
{
    // VarToFloat turns the variant into a number first, so SetAsDouble always receives a double,
    // whatever variant type the record held.
    e->SetAsDouble(VarToFloat(v));
}

// Returns the edit it was given, so the call can wrap AddEdit directly where the control is
// created.
TzdEdit *amountEdit(TzdEdit *e)
{
    e->SetEditType(TEditType::etNumber);
    e->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// The typed amount while it is being typed: a text that is no number yet counts 0.
double typedAmount(const TzdEdit *e)
{
    bool ok = false;
    const double v = e->text().toDouble(&ok);
    return ok ? v : 0.0;
}

// The chosen direction of a 增加/减少 combo, 0 when none.
int chosenSign(const TComboBox *c)
{
    RSign s;
    c->GetSign(s);
    // GetSign reports -1 both for the 减少 row and when nothing is chosen. The current index tells
    // the two apart: -1 at index -1 gives 0, while -1 at index 0 or above stays -1.
    return s.Id == -1 && c->currentIndex() < 0 ? 0 : s.Id;
}

// The id of a record chosen in a combo, Null when none.
template <class Rec> QVariant chosenId(const QComboBox *c)
{
    QVariant id;
    QString name;
    // ReadChoice fills both the id and the name; the name is dropped here.
    ReadChoice<Rec>(c, id, name);
    return id;
}

// The supplier's variables of a printed bill.
void supplierVariables(TRep &rep, const TComboBox *combo)
{
    RSupplier s;
    combo->GetSupplier(s);
    // The supplier is read from the combo, not from the held bill, so the print shows the supplier
    // currently on screen.
    AddSupplierVariables(rep, s);
}

// Prints the one-row list of a bill (its Id as criterion) with the report group.
template <class Set> void printOneRow(int id, int group)
{
    Set set;
    // The BillId criterion is set before Query, so the query returns only that bill's row.
    set.Where().FieldByName(u"BillId"_s)->SetAsInteger(id);
    set.Query();
    TProjRep::PrintDataSets({&set}, group);
}

// The store's bill before (way < 0) or after a bill by number.
template <class Store> TStoreNeighbour storeNeighbour()
{
    // Adapts Store::NeighbourId to the TStoreNeighbour callable that StepOverList takes alongside
    // a list.
    return [](int fromId, int way) { return Store::NeighbourId(fromId, way); };
}

// A kept finder's step from bill `fromId` over its list (see StepOverList).
template <class Store> int stepList(TDataSet &list, int fromId, int by)
{
    // The list is passed by address, and the store's order is passed with it as the neighbour
    // function.
    return StepOverList(&list, fromId, by, TListEnd::Stay, false, storeNeighbour<Store>());
}

// The kept finder's step from the bill `doc`, loaded into it; bills that cannot be loaded
// are passed.
template <class Store, class R> bool stepDocument(TDataSet &list, R &doc, int by)
{
    // The walk writes each candidate into a copy, so doc stays unchanged when no bill in that
    // direction can be loaded.
    R found = doc;
    // WalkToLoadable steps from doc.Id through stepList. It asks the loader each time and moves on
    // past ids that Store::Load rejects.
    const int id = WalkToLoadable(
        doc.Id, [&list, by](int fromId) { return stepList<Store>(list, fromId, by); },
        [&found](int id) {
            found.Id = id;
            return Store::Load(found);
        });
    // A positive id means the last Load succeeded, so found now holds that bill.
    if (id > 0)
        doc = found;
    return id > 0;
}

// Prior and Next of a window with a kept finder: its list once it exists, else the store's
// Id order.
template <class Store, class F> int keptFinderStep(TBillFinderFrm *finder, int fromId, int by)
{
    // A static_cast of a null pointer stays null, so this test only checks whether the window has
    // created its finder yet.
    if (auto *f = static_cast<F *>(finder))
        return stepList<Store>(f->List(), fromId, by);
    // Without a finder, the step runs over the store's neighbours in Id order.
    return Store::NeighbourId(fromId, by);
}

} // namespace

std::function<bool(int)> TFnFinderOrder::Opener(std::function<bool(int)> load)
{
    // The returned loader forwards to load and records any success during the current finder
    // session.
    return [this, load = std::move(load)](int id) {
        const bool loaded = load(id);
        // The || keeps m_opened true once any bill has loaded, even if a later open attempt fails.
        m_opened = m_opened || loaded;
        return loaded;
    };
}

void TFnFinderOrder::Closed(IBillFinder *finder, int heldId)
{
    // When a bill was opened from the finder, Prior and Next follow the finder's rows from now on.
    if (m_opened)
        m_on = true;
    else if (m_on)
        m_on = finder && finder->GoTo(heldId);
    // The flag is cleared so that the next session starts counting from no opens.
    m_opened = false;
}

int TFnFinderOrder::Step(IBillFinder *finder, int fromId, int by,
                         const TStoreNeighbour &byStore) const
{
    // Without list order or a finder, a null list is passed along with byStore.
    return StepOverList(m_on && finder ? &finder->Rows() : nullptr, fromId, by, TListEnd::Stay,
                        false, byStore);
}

// --- finance bill finder -------------------------------------------------------------------

TFnBillFinderFrm::TFnBillFinderFrm(QWidget *owner) : TModalWindow(owner)
{
    setObjectName(u"FnBillFinderFrm"_s);
    setWindowTitle(u"查找"_s);
    resize(700, 460);
    auto *box = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"时间段"_s, this));
    m_begin = new TzdDateTimePicker(this);
    m_begin->setObjectName(u"dtpBeginDate1"_s);
    m_end = new TzdDateTimePicker(this);
    m_end->setObjectName(u"dtpEndDate1"_s);
    // The checkbox on each date carries into ROptionalDate, which Button2Click passes to Find.
    for (TzdDateTimePicker *d : {m_begin, m_end})
        d->SetShowCheckbox(true);
    top->addWidget(m_begin);
    top->addWidget(new QLabel(u"至"_s, this));
    top->addWidget(m_end);
    top->addStretch();
    auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        top->addWidget(b);
        return b;
    };
    QPushButton *find = button(u"Button2"_s, u"查询"_s);
    // The search button is the default, so pressing Enter in the dates runs a search.
    find->setDefault(true);
    QPushButton *open = button(u"btnOk1"_s, u"打开"_s);
    QPushButton *reset = button(u"Button3"_s, u"重置"_s);
    QPushButton *cancel = button(u"Button4"_s, u"取消"_s);
    box->addLayout(top);
    m_grid = new TDBGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetReadOnly(true);
    m_grid->HideUncaptionedColumns();
    box->addWidget(m_grid, 1);
    connect(find, &QPushButton::clicked, this, &TFnBillFinderFrm::Button2Click);
    connect(reset, &QPushButton::clicked, this, &TFnBillFinderFrm::Button3Click);
    connect(open, &QPushButton::clicked, this, &TFnBillFinderFrm::btnOk1Click);
    // A double click on a grid row opens that bill, as 打开 does.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TFnBillFinderFrm::btnOk1Click);
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });
}

TFnBillFinderFrm::~TFnBillFinderFrm()
{
    // The grid is detached from its data set; this window deletes no data set of its own.
    m_grid->SetDataSet(nullptr);
}

void TFnBillFinderFrm::SetDataSet(TDataSet *dataSet)
{
    // Setting a data set also clears the dates, so every new list starts with an empty period.
    m_grid->SetDataSet(dataSet);
    Button3Click();
    // The layout is loaded only when a grid id was set first. Together with SetGridId, this loads
    // the layout whichever of the two calls comes second.
    if (m_grid->Tag() > 0)
        m_grid->LoadLayout(m_grid->Tag());
}

void TFnBillFinderFrm::SetGridId(int gridId)
{
    m_grid->SetTag(gridId);
    // Loads the layout now only if a data set is already attached; otherwise SetDataSet will load
    // it.
    if (m_grid->DataSet())
        m_grid->LoadLayout(gridId);
}

void TFnBillFinderFrm::Execute(IBillFinder *finder, TDataSet *dataSet,
                               const std::function<bool(int)> &onOpen, int gridId)
{
    // The dialog lives on the stack for one modal run; the finder and the data set belong to the
    // caller.
    TFnBillFinderFrm dlg;
    dlg.Finder = finder;
    dlg.SetDataSet(dataSet);
    // The data set is attached before the grid id, so the layout is loaded by this call.
    dlg.SetGridId(gridId);
    dlg.OnOpen = onOpen;
    dlg.ShowModal();
    // Clears the finder pointer once the modal run returns, so the dialog keeps no pointer to the
    // caller's finder.
    dlg.Finder = nullptr;
}

void TFnBillFinderFrm::Button2Click()
{
    if (!Finder)
        return;
    // An unchecked picker still passes its date, but with Checked false, so Find can leave that
    // bound open.
    const ROptionalDate begin{VarToDateTime(m_begin->GetAsDateTime()), m_begin->Checked()};
    const ROptionalDate end{VarToDateTime(m_end->GetAsDateTime()), m_end->Checked()};
    Finder->Find(begin, end);
}

void TFnBillFinderFrm::Button3Click()
{
    m_begin->Clear();
    m_end->Clear();
}

void TFnBillFinderFrm::btnOk1Click()
{
    TDataSet *list = m_grid->DataSet();
    // Nothing happens without a finder, an open handler, or an active, non-empty list.
    if (!Finder || !OnOpen || !list || !list->Active() || list->IsEmpty())
        return;
    int id = 0;
    // The dialog closes only when the handler reports that the bill loaded; a failed load leaves
    // the list open for another choice.
    if (Finder->Current(id) && OnOpen(id))
        CloseWith(mrOk);
}

TReceiptFinderFrm::TReceiptFinderFrm(QWidget *owner) : TFnBillFinderFrm(owner)
{
    setObjectName(u"ReceiptFinderFrm"_s);
    // The window's own m_finder is both the finder and the grid's data set.
    Finder = &m_finder;
    // The grid id is set before the data set, so SetDataSet loads layout 229.
    SetGridId(229);
    SetDataSet(&m_finder);
    // Before any search, as the other finders: the newest receipts, newest first.
    m_finder.Newest(10);
}

TOutlayFinderFrm::TOutlayFinderFrm(QWidget *owner) : TFnBillFinderFrm(owner)
{
    setObjectName(u"OutlayFinderFrm"_s);
    // Same wiring as the receipt finder, with layout 281, but no list is opened before the first
    // search.
    Finder = &m_finder;
    SetGridId(281);
    SetDataSet(&m_finder);
}

// --- payment -------------------------------------------------------------------------------

TPaymentFinderFrm::TPaymentFinderFrm(QWidget *owner) : TBillFinderFrm(owner, u"PaymentFinderFrm"_s)
{
    setWindowTitle(u"查找"_s);
    AddDates(u"时间段"_s, u"至"_s);
    m_list = new TPaymentSet;
    // The finder window keeps the list it was given as m_list, and PriorDocument and NextDocument
    // step over it.
    InitFinder(m_list, 1229);
}

void TPaymentFinderFrm::openList(bool fromControls, int)
{
    // A search from the controls is bounded by the chosen dates; any other opening passes two
    // default dates.
    if (fromControls)
        m_list->Query(BeginDate(), EndDate());
    else
        m_list->Query({}, {});
}

bool TPaymentFinderFrm::PriorDocument(RPayment &doc)
{
    // Steps back from doc over this finder's list and loads the bill it lands on into doc.
    return stepDocument<TPaymentSet>(*m_list, doc, -1);
}

bool TPaymentFinderFrm::NextDocument(RPayment &doc)
{
    return stepDocument<TPaymentSet>(*m_list, doc, 1);
}

TOpenBillsPickerFrm::TOpenBillsPickerFrm(QWidget *owner, const QString &name, const QString &title,
                                         const QString &source, TDataSet *rows, int layoutId,
                                         int billKind)
    : TLinePickerFrm(owner, name,
                     {.autoHide = SettingsKey::PickerAutoHide, .quickSearch = u"搜索(&L)"_s}),
      m_list(rows), m_owned(rows)
{
    setWindowTitle(title);
    m_grid = new TzdDBGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetReadOnly(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->SetDataSet(rows);
    m_grid->SetTag(layoutId);
    // The grid takes its tag and layout from layoutId before InitPicker hooks it up.
    m_grid->LoadLayout(layoutId);
    InitPicker(nullptr, m_grid, source, {});
    auto *pick = new QPushButton(u"选入"_s, this);
    pick->setObjectName(u"btnSelect1"_s);
    layout()->addWidget(pick);
    connect(pick, &QPushButton::clicked, this, &TOpenBillsPickerFrm::PickCurrent);
    m_grid->PopupMenuZd()->AddItem(u"-"_s, true);
    m_grid->PopupMenuZd()->AddItem(u"调出单据"_s, true, [this, billKind] {
        // 调出单据 opens the bill of the current row as billKind, and only while the list is active
        // and has a row.
        if (m_list->Active() && !m_list->IsEmpty())
            Tmall::OpenBill(billKind, this, m_list->FieldByName(u"Id"_s)->AsInteger());
    });
}

TOpenBillsPickerFrm::~TOpenBillsPickerFrm()
{
    m_grid->SetDataSet(nullptr);
}

void TOpenBillsPickerFrm::applyFilter(int, const QString &value)
{
    // The open rows stay filtered; the typed text narrows them, found in any text column.
    if (!m_list->Active())
        return;
    QStringList any;
    if (!value.isEmpty())
        for (const TSearchedField &f : m_grid->ShownTextFields())
            any << TDataSet::FilterContains(f.field->FieldName(), value);
    // The conditions are joined with or, so a row matches when any shown column contains the text.
    // For example, text "A1" over Code and BuymanName gives two conditions joined by or. Empty
    // text gives an empty filter string.
    m_list->SetFilter(any.join(u" or "_s));
}

void TOpenBillsPickerFrm::Run(int partyId, int sign)
{
    // Records the party and direction and marks the picker as shown before the rows are read.
    m_party.Show(partyId, sign);
    refill();
    ShowPicker();
}

void TOpenBillsPickerFrm::SetParty(int partyId, int sign)
{
    // Refills only when m_party.Follow reports that it should; otherwise the rows stay as they
    // are.
    if (m_party.Follow(partyId, sign))
        refill();
}

void TOpenBillsPickerFrm::Reread()
{
    // A picker that has never been shown is not refilled.
    if (m_party.shown)
        refill();
}

void TOpenBillsPickerFrm::refill()
{
    // The order matters: fill reopens the rows, Read takes the balances from those new rows, and
    // Recount adjusts them for the bill on screen.
    fill();
    m_figures.Read(*m_list);
    Recount();
}

void TOpenBillsPickerFrm::Recount()
{
    // Nothing is recounted while the picker has never been shown.
    if (!m_party.shown)
        return;
    // Without a Beyond source, an empty TSettledByDocument is used, so the balances stay as read.
    // ApplyFilter then re-applies the typed text to the recounted rows.
    m_figures.Recount(*m_list, Beyond ? Beyond() : TSettledByDocument{}, m_party.sign);
    ApplyFilter();
}

TPayPickerFrm::TPayPickerFrm(QWidget *owner)
    : TOpenBillsPickerFrm(owner, u"PayPickerFrm"_s, u"选择单据"_s, u"收货单"_s, new TBuyGathering,
                          1250, 1)
{
    // Keeps a typed pointer to the same rows that the base holds as m_list.
    m_rows = static_cast<TBuyGathering *>(m_list);
}

void TPayPickerFrm::fill()
{
    // Opens the purchase receipts of the held party in the held direction.
    m_rows->OpenFor(m_party.id, m_party.sign);
}

bool TPayPickerFrm::pickCurrent()
{
    // Without an OnPick handler nothing is picked and false is returned.
    if (!OnPick)
        return false;
    // The window proposes from the balance as stored, counting its bill itself.
    RBuyGathering row = m_rows->AsData();
    row.BalanceFund = m_figures.ReadBalance(row.BillId);
    return OnPick(row);
}

template <class Store, class TLineSet>
void TSettleBillFrm<Store, TLineSet>::addSettleFields(const std::function<void()> &amountsChanged)
{
    // The arguments are row and column in the header grid, shared by the payment and receipt
    // layouts.
    m_prefund = amountEdit(this->AddEdit(u"edtPrefund1"_s, u"预付"_s, 2, 0));
    m_otherFund = amountEdit(this->AddEdit(u"edtOtherFund1"_s, u"其他款"_s, 3, 0));
    m_dept = this->AddCombo(u"lkpDept1"_s, u"lblDept1"_s, u"部门"_s, 0, 6);
    this->AddPickButton(u"btnDept1"_s, 0, 8, [this] { m_dept->PickDept(); });
    m_bank = this->AddCombo(u"lkpBank1"_s, u"lblBank1"_s, u"帐户"_s, 1, 6);
    this->AddPickButton(u"btnBank1"_s, 1, 8, [this] { m_bank->PickBank(); });
    m_handman = this->AddCombo(u"lkpHandman1"_s, u"lblHandman1"_s, u"经手人"_s, 2, 6);
    this->AddPickButton(u"btnHandman1"_s, 2, 8, [this] { m_handman->PickEmployee(); });
    m_total = amountEdit(this->AddEdit(u"edtTotalFund1"_s, u"合计"_s, 3, 6));
    // 合计 is read-only; UpdateTotal writes it.
    m_total->setReadOnly(true);
    m_dept->FillDepts();
    m_bank->FillBanks();
    m_handman->FillEmployees();
    // Every change of the text in the two amount edits calls amountsChanged, so the total follows
    // while the user types.
    QObject::connect(m_prefund, &QLineEdit::textChanged, this, amountsChanged);
    QObject::connect(m_otherFund, &QLineEdit::textChanged, this, amountsChanged);
}

template <class Store, class TLineSet>
TSettledByDocument TSettleBillFrm<Store, TLineSet>::takenBeyondStored(int sign,
                                                                      QVariant Line::*document,
                                                                      const QString &field) const
{
    TSettledByDocument taken;
    // Adds the lines on screen, keyed by the document id in field and signed by the direction held
    // on screen.
    AddSettled(taken, this->m_lineSet, field, sign);
    if (const auto *stored = this->ShownStored())
        AddSettled(taken, stored->Lines, document, stored->Sign, -1);
    return taken;
}

template <class Store, class TLineSet>
void TSettleBillFrm<Store, TLineSet>::followInPicker(
    TOpenBillsPickerFrm *picker, const std::function<TSettledByDocument()> &beyond)
{
    // Beyond is read on each recount, so it always reflects the lines on screen at that moment.
    picker->Beyond = beyond;
    const QAbstractItemModel *model = this->Grid()->model();
    // Every change to the line grid's model recounts the picker, so its open balances track edits.
    // The picker is the connection context, so these links end when the picker is destroyed.
    const auto recount = [picker] { picker->Recount(); };
    QObject::connect(model, &QAbstractItemModel::dataChanged, picker, recount);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, picker, recount);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, picker, recount);
    QObject::connect(model, &QAbstractItemModel::modelReset, picker, recount);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, picker, recount);
}

TPayBillFrm::TPayBillFrm(QWidget *owner)
    : TSettleBillFrm(owner, u"PayBillFrm"_s, [] {
          TBillKind k;
          k.title = u"付款单"_s;
          k.entryField = u"dlPayFund"_s;
          // The right to create a payment comes from the finance kind table entry for kind 2.
          k.newRight = FinanceKind(BillKindPayment).makeRight;
          k.notMaker = u"不能改变该单据,因为您不是该单据的编制人."_s;
          k.reportGroup = 1052;
          k.userCode = false;
          // These line columns come from the purchase receipt and cannot be edited.
          k.readOnly = {u"BuyId"_s, u"BuyCode"_s, u"BuyDate"_s, u"Buyman"_s, u"ShldFund"_s};
          k.sums = {u"dlPayFund"_s, u"dlDisFund"_s};
          k.copy = false;
          return k;
      }())
{
    m_supplier = AddCombo(u"lkpClient1"_s, u"lblClient1"_s, u"单位"_s, 0, 0);
    AddPickButton(u"btnClient1"_s, 0, 2, [this] { m_supplier->PickSupplier(); });
    m_sign = AddCombo(u"lkpSign1"_s, u"lblSign1"_s, u"方向"_s, 1, 0);
    addSettleFields([this] { UpdateTotal(); });
    m_supplier->FillSuppliers();
    m_sign->FillSigns();
    // The picker offers the receipts of the supplier and direction shown, whatever changed
    // them (a choice, 新建, another bill).
    for (QComboBox *c : {m_supplier, m_sign})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_picker)
                return;
            RSupplier s;
            m_supplier->GetSupplier(s);
            // The direction can be 0 here when the combo has no choice.
            m_picker->SetParty(s.Id, chosenSign(m_sign));
        });
    // InitBill runs after all header controls exist.
    InitBill(&m_lineSet);
    // The total is recomputed whenever the line sums change, as well as on typing in the amount
    // edits.
    FollowLineSums([this] { UpdateTotal(); });
    auto *open = new QPushButton(u"调出单据"_s, this);
    open->setObjectName(u"btnOpenBill1"_s);
    findChild<QWidget *>(u"Panel3"_s)->layout()->addWidget(open);
    connect(open, &QPushButton::clicked, this, [this] {
        // Opens the purchase receipt (bill kind 1) behind the current line.
        if (!m_lineSet.IsEmpty())
            Tmall::OpenBill(1, this, m_lineSet.CurrentLine().BuyId.toInt());
    });
}

bool TPayBillFrm::OpenBill(QWidget *owner, int id)
{
    // ShowBillWindow is given the new window, the id and TWhenNone::New.
    return ShowBillWindow<TPaymentSet>(new TPayBillFrm(owner), id, TWhenNone::New);
}

void TPayBillFrm::UpdateTotal()
{
    // The discount is not taken off: 合计 is what went out.
    m_total->SetAsDouble(
        SettledTotal(LineSum(u"dlPayFund"_s), typedAmount(m_prefund), typedAmount(m_otherFund)));
}

void TPayBillFrm::writeHeader(const RPayment &b)
{
    // Each id goes through VarToInt before selection, and each amount goes through showAmount.
    m_supplier->SelectSupplier(VarToInt(b.SupplierId));
    m_sign->SelectSign(b.Sign);
    showAmount(m_prefund, b.Prefund);
    showAmount(m_otherFund, b.OtherFund);
    m_dept->SelectDept(VarToInt(b.DeptId));
    m_bank->SelectBank(VarToInt(b.BankId));
    m_handman->SelectEmployee(VarToInt(b.HandmanId));
    edtNote1()->setText(b.Note);
}

void TPayBillFrm::readHeader(RPayment &b) const
{
    ReadChoice<RSupplier>(m_supplier, b.SupplierId, b.SupplierName);
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    ReadChoice<RBank>(m_bank, b.BankId, b.BankName);
    ReadChoice<REmployee>(m_handman, b.HandmanId, b.HandmanName);
    b.Sign = chosenSign(m_sign);
    // Stored amounts use GetAsDouble, whereas the live total uses typedAmount.
    b.Prefund = m_prefund->GetAsDouble();
    b.OtherFund = m_otherFund->GetAsDouble();
    // PayFund and DisFund are taken from the line set's totals, not from the header controls.
    b.PayFund = m_lineSet.Totalfund();
    b.DisFund = m_lineSet.Disfund();
    // The total is computed the same way as UpdateTotal, but from the line set's total instead of
    // the grid's column sum.
    b.TotalFund = SettledTotal(b.PayFund, b.Prefund, b.OtherFund);
    b.Note = edtNote1()->text();
}

void TPayBillFrm::newDefaults(RPayment &b) const
{
    b.Sign = 1;
    // Direction 1 (增加) and ids of -1 for supplier, bank and handler; every other field keeps its
    // record default.
    b.SupplierId = b.BankId = b.HandmanId = -1;
}

QList<QWidget *> TPayBillFrm::requiredControls() const
{
    // The direction combo comes first in this list.
    return {m_sign, m_supplier, m_bank, m_handman};
}

QString TPayBillFrm::lineFindings() const
{
    // Two lines on one receipt would both count against its balance.
    QList<int> receipts;
    // AsDatas is called on a const_cast copy of the line set, because this method is const.
    for (const RPaymentdl &l : const_cast<TPaymentdlSet &>(m_lineSet).AsDatas())
        receipts << VarToInt(l.BuyId);
    return RepeatedLineFindings(receipts);
}

bool TPayBillFrm::mayAddLines()
{
    // The picker lists one supplier's receipts, so a supplier must be chosen first, and focus is
    // sent to that combo.
    if (m_supplier->currentIndex() >= 0)
        return true;
    ShowInfo(u"请先选择往来单位."_s);
    m_supplier->setFocus();
    return false;
}

void TPayBillFrm::pickLines()
{
    // The picker is built once and reused; later calls only rerun it for the current supplier and
    // direction.
    if (!m_picker) {
        m_picker = new TPayPickerFrm(this);
        m_picker->OnPick = [this](const RBuyGathering &row) { return AddBuyLine(row); };
        followInPicker(m_picker, [this] {
            // When no direction is chosen (0), the settled amounts count as 增加.
            return takenBeyondStored(chosenSign(m_sign) < 0 ? -1 : 1, &RPaymentdl::BuyId,
                                     u"BuyId"_s);
        });
    }
    RSupplier s;
    m_supplier->GetSupplier(s);
    // Run receives the raw direction, which can be 0.
    m_picker->Run(s.Id, chosenSign(m_sign));
}

bool TPayBillFrm::AddBuyLine(const RBuyGathering &row)
{
    // RefuseLines is checked first, so a bill that may not take lines gets no new row.
    if (RefuseLines())
        return false;
    RPaymentdl l;
    // Ids of -1 mark a line that has never been stored.
    l.dlId = -1;
    l.MastId = -1;
    l.BuyId = row.BillId;
    l.BuyCode = row.Code;
    l.BuyDate = row.BizDate;
    l.BuymanName = row.BuymanName;
    l.ShldFund = row.TotalFund;
    // Proposed for what the bill on screen leaves of it, as the picker shows it.
    const int sign = chosenSign(m_sign) < 0 ? -1 : 1;
    // The proposal is the receipt's balance in the direction, reduced by what this bill already
    // takes of that receipt beyond its stored version. For example, a balance of 100 with 30
    // already taken on screen proposes 70.
    l.dlPayFund = LeftOpenAmount(
        sign, SettlingAmount(sign, row.BalanceFund),
        takenBeyondStored(sign, &RPaymentdl::BuyId, u"BuyId"_s).value(row.BillId).total());
    // Append, SetLine and Post must run in this order; the line is written into the appended row
    // and then posted.
    m_lineSet.Append();
    m_lineSet.SetLine(l);
    m_lineSet.Post();
    FocusGrid();
    return true;
}

void TPayBillFrm::printHeld()
{
    const RPayment &b = HeldBill();
    TProjRep rep;
    AddStampVariables(rep, b);
    supplierVariables(rep, m_supplier);
    // The variable names match those of the payment form template registered for group 1005. The
    // direction is printed as the combo's current text.
    rep.AddVariables({{u"Sign"_s, u"方向"_s, m_sign->currentText()},
                      {u"Prefund"_s, u"预付款"_s, text(b.Prefund)},
                      {u"OtherFund"_s, u"其他款"_s, text(b.OtherFund)},
                      {u"TotalFund"_s, u"合计"_s, text(b.TotalFund)},
                      {u"BankName"_s, u"帐户"_s, b.BankName},
                      {u"Handman"_s, u"经手人"_s, b.HandmanName},
                      {u"BizDate"_s, u"日期"_s, text(b.BizDate)},
                      {u"Note"_s, u"备注"_s, b.Note},
                      {u"Dept"_s, u"部门"_s, b.DeptName}});
    // The lines are printed from the set on screen, not reread from the store.
    rep.AddDataSets({&m_lineSet});
    TProjRep::ShowReports(&rep, 1005);
}

TBillFinderFrm *TPayBillFrm::makeFinder()
{
    return new TPaymentFinderFrm(this);
}

int TPayBillFrm::stepInOrder(int fromId, int by)
{
    // Payments use the kept finder's list once the finder exists, otherwise the store's Id order.
    return keptFinderStep<TPaymentSet, TPaymentFinderFrm>(Finder(), fromId, by);
}

// --- receipt -------------------------------------------------------------------------------

namespace {

// The 收入/退回 (增加/减少) radio pair of a header, in its own row.
std::pair<QRadioButton *, QRadioButton *> signRadios(QGroupBox *header, const QString &up,
                                                     const QString &down, int row, int column,
                                                     const std::function<void()> &changed)
{
    auto *holder = new QWidget(header);
    // The holder's object name rgSign1 is how requiredControls later finds this radio pair.
    holder->setObjectName(u"rgSign1"_s);
    auto *l = new QHBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    auto *a = new QRadioButton(up, holder);
    a->setObjectName(u"rbSignUp1"_s);
    auto *b = new QRadioButton(down, holder);
    b->setObjectName(u"rbSignDown1"_s);
    // The button group makes the two radios exclusive, so checking one unchecks the other.
    auto *group = new QButtonGroup(holder);
    group->addButton(a);
    group->addButton(b);
    l->addWidget(a);
    l->addWidget(b);
    auto *label = new QLabel(u"方向"_s, header);
    label->setBuddy(holder);
    // The header's layout is taken to be a QGridLayout, and the label and radios go into adjacent
    // columns of the given row.
    auto *grid = static_cast<QGridLayout *>(header->layout());
    grid->addWidget(label, row, column);
    grid->addWidget(holder, row, column + 1);
    // Only the first radio is connected. Its toggled signal fires on both checking and unchecking,
    // so a switch either way calls changed once.
    QObject::connect(a, &QRadioButton::toggled, header, changed);
    return {a, b};
}

// Which radio holds the direction; 0 when none.
int radioSign(const QRadioButton *up, const QRadioButton *down)
{
    // With neither radio checked the result is 0.
    return up->isChecked() ? 1 : down->isChecked() ? -1 : 0;
}

void showRadioSign(QRadioButton *up, QRadioButton *down, int sign)
{
    (sign == 1 ? up : down)->setChecked(true);
}

} // namespace

TReceiptBillFrm::TReceiptBillFrm(QWidget *owner)
    : TSettleBillFrm(owner, u"ReceiptBillFrm"_s, [] {
          TBillKind k;
          k.title = u"收款单"_s;
          k.entryField = u"dlPayFund"_s;
          k.newRight = FinanceKind(BillKindReceipt).makeRight;
          // Receipts set warnRefusals, which payments leave at its default.
          k.warnRefusals = true;
          k.reportGroup = 52;
          k.userCode = false;
          k.readOnly = {u"SaleCode"_s, u"SaleDate"_s, u"Saleman"_s, u"ShldFund"_s, u"RecpFund"_s};
          k.sums = {u"dlPayFund"_s, u"dlDisFund"_s};
          k.copy = false;
          return k;
      }())
{
    // Not placed by the main window: the base placement.
    m_client = AddCombo(u"lkpClient1"_s, u"lblClient1"_s, u"单位"_s, 0, 0);
    AddPickButton(u"btnClient1"_s, 0, 2, [this] { m_client->PickClient(); });
    std::tie(m_in, m_back) =
        signRadios(GroupBox1(), u"收入"_s, u"退回"_s, 1, 0, [this] { EditCtrlChanged(); });
    addSettleFields([this] { UpdateTotal(); });
    m_client->FillClients();
    // The picker offers the sales of the client and direction shown, whatever changed them.
    const auto follow = [this] {
        if (m_picker)
            m_picker->SetParty(heldClient(), HeldSign());
    };
    connect(m_client, &QComboBox::currentIndexChanged, this, follow);
    // As in signRadios, watching only 收入 catches a switch in either direction.
    connect(m_in, &QRadioButton::toggled, this, follow);
    InitBill(&m_lineSet);
    FollowLineSums([this] { UpdateTotal(); });
    auto *open = new QPushButton(u"调出单据"_s, this);
    open->setObjectName(u"btnOpenBill1"_s);
    findChild<QWidget *>(u"Panel3"_s)->layout()->addWidget(open);
    connect(open, &QPushButton::clicked, this, [this] {
        if (!m_lineSet.IsEmpty())
            Tmall::OpenBill(10, this, m_lineSet.CurrentLine().SaleId.toInt());
    });
    // The line panel serves states 0 to 2 only: a checked receipt neither takes lines nor
    // opens the sale behind one.
    QWidget *panel = findChild<QWidget *>(u"Panel3"_s);
    QAction *lines = findChild<QAction *>(u"DetailsAddAction1"_s);
    panel->setEnabled(lines->isEnabled());
    connect(lines, &QAction::enabledChanged, panel, &QWidget::setEnabled);
}

bool TReceiptBillFrm::OpenBill(QWidget *owner, int id)
{
    // Receipt windows load through the TReceiptBill store, while the finder and printing read
    // TReceiptSet lists.
    return ShowBillWindow<TReceiptBill>(new TReceiptBillFrm(owner), id, TWhenNone::New);
}

void TReceiptBillFrm::UpdateTotal()
{
    m_total->SetAsDouble(
        SettledTotal(LineSum(u"dlPayFund"_s), typedAmount(m_prefund), typedAmount(m_otherFund)));
}

void TReceiptBillFrm::writeHeader(const RReceipt &b)
{
    m_client->SelectClient(VarToInt(b.ClientId));
    // A sign of 0 shows as 退回.
    showRadioSign(m_in, m_back, b.Sign);
    showAmount(m_prefund, b.Prefund);
    showAmount(m_otherFund, b.OtherFund);
    m_dept->SelectDept(VarToInt(b.DeptId));
    m_bank->SelectBank(VarToInt(b.BankId));
    m_handman->SelectEmployee(VarToInt(b.HandmanId));
    edtNote1()->setText(b.Note);
}

void TReceiptBillFrm::readHeader(RReceipt &b) const
{
    ReadChoice<RClient>(m_client, b.ClientId, b.ClientName);
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    ReadChoice<RBank>(m_bank, b.BankId, b.BankName);
    ReadChoice<REmployee>(m_handman, b.HandmanId, b.HandmanName);
    b.Sign = radioSign(m_in, m_back);
    b.Prefund = m_prefund->GetAsDouble();
    b.OtherFund = m_otherFund->GetAsDouble();
    // Line amounts are summed as qint64 money units and converted back once, so many fractional
    // amounts add without the drift of repeated double addition.
    qint64 pay = 0, dis = 0;
    TReceiptdlSet &lines = const_cast<TReceiptdlSet &>(m_lineSet);
    for (const RReceiptdl &l : lines.AsDatas()) {
        pay += MoneyUnits(VarToFloat(l.dlPayFund));
        dis += MoneyUnits(VarToFloat(l.dlDisFund));
    }
    b.PayFund = FromMoneyUnits(pay);
    b.DisFund = FromMoneyUnits(dis);
    b.TotalFund = SettledTotal(b.PayFund, b.Prefund, b.OtherFund);
    b.Note = edtNote1()->text();
}

void TReceiptBillFrm::newDefaults(RReceipt &b) const
{
    b.Sign = 1;
    // A new receipt starts at 收入 with zero amounts, so its amount edits show no stale values.
    b.Prefund = b.OtherFund = b.TotalFund = 0.0;
}

QList<QWidget *> TReceiptBillFrm::requiredControls() const
{
    // The radio holder stands for the direction in the required list.
    return {findChild<QWidget *>(u"rgSign1"_s), m_client, m_bank, m_handman};
}

QString TReceiptBillFrm::lineFindings() const
{
    // Each line adds its sale id, as VarToInt gives it, to the list RepeatedLineFindings checks
    // for repeats.
    QList<int> sales;
    for (const RReceiptdl &l : const_cast<TReceiptdlSet &>(m_lineSet).AsDatas())
        sales << VarToInt(l.SaleId);
    return RepeatedLineFindings(sales);
}

bool TReceiptBillFrm::mayAddLines()
{
    // Lines can be added without a client; heldClient then passes -1.
    return true;
}

void TReceiptBillFrm::pickLines()
{
    if (!m_picker) {
        m_picker = new TReceiptPickerFrm(this);
        m_picker->OnPick = [this](const RReceiptdl &line) { return AddSaleLine(line); };
        followInPicker(m_picker, [this] {
            // HeldSign never returns 0, so the stored-versus-screen count always has a direction.
            return takenBeyondStored(HeldSign(), &RReceiptdl::SaleId, u"SaleId"_s);
        });
    }
    // Run receives the held client, or -1 when none is chosen, and the held direction.
    m_picker->Run(heldClient(), HeldSign());
}

// The client id comes from the combo when it has a value; otherwise -1, which the picker receives
// as the party.
int TReceiptBillFrm::heldClient() const
{
    // Without a client nothing is listed.
    const QVariant client = chosenId<RClient>(m_client);
    return VarHasValue(client) ? client.toInt() : -1;
}

TReceiptPickerFrm::TReceiptPickerFrm(QWidget *owner)
    : TOpenBillsPickerFrm(owner, u"ReceiptPickerFrm"_s, u"选择"_s, u"销货单"_s, new TSaleGathering,
                          250, 10)
{
    // Keeps a typed pointer to the sales rows behind m_list.
    m_rows = static_cast<TSaleGathering *>(m_list);
}

void TReceiptPickerFrm::fill()
{
    // Opens the sales of the held client in the held direction.
    m_rows->OpenFor(m_party.id, m_party.sign);
}

bool TReceiptPickerFrm::pickCurrent()
{
    if (!OnPick)
        return false;
    // The line is built from the current row of the sales list.
    RReceiptdl l;
    l.SaleId = m_rows->BillIdFld()->AsInteger();
    l.SaleCode = m_rows->FieldByName(u"Code"_s)->AsString();
    l.SaleDate = m_rows->FieldByName(u"BizDate"_s)->AsVariant();
    l.Saleman = m_rows->FieldByName(u"SalemanName"_s)->AsString();
    l.ShldFund = m_rows->ShldFundFld()->AsVariant();
    // RecpFund is set to 0.0 on every picked line.
    l.RecpFund = 0.0;
    // Settles exactly: the direction × the open balance clears it (the rows offered lie in
    // the direction, so the amount is never negative).
    l.dlPayFund = SettlingAmount(m_party.sign, m_figures.ReadBalance(VarToInt(l.SaleId)));
    l.dlDisFund = 0.0;
    // Without 自动隐藏 the picker stays for further picks whatever the answer.
    return OnPick(l);
}

int TReceiptBillFrm::HeldSign() const
{
    // Only a checked 退回 gives -1; with neither radio checked, 1 is returned.
    return m_back->isChecked() ? -1 : 1;
}

bool TReceiptBillFrm::AddSaleLine(const RReceiptdl &line)
{
    if (RefuseLines())
        return false;
    RReceiptdl l = line;
    // Picked receipt lines start with ids of 0, while payment lines start at -1.
    l.dlId = 0;
    l.MastId = 0;
    // Proposed for what the bill on screen leaves of it, as the picker shows it.
    const int sign = HeldSign();
    // The picker's settling amount is reduced by what the screen already takes of that sale beyond
    // the stored bill.
    l.dlPayFund = LeftOpenAmount(sign, VarToFloat(line.dlPayFund),
                                 takenBeyondStored(sign, &RReceiptdl::SaleId, u"SaleId"_s)
                                     .value(VarToInt(line.SaleId))
                                     .total());
    // The discount and note from the picked line are not kept.
    l.dlDisFund = 0.0;
    l.dlNote.clear();
    m_lineSet.Append();
    m_lineSet.SetLine(l);
    m_lineSet.Post();
    FocusGrid();
    return true;
}

void TReceiptBillFrm::printHeld()
{
    TReceiptSet head;
    // The header printed is the stored receipt row for the held id, while the lines come from the
    // screen.
    head.Where().FieldByName(u"BillId"_s)->SetAsInteger(HeldBill().Id);
    head.Query();
    // Group 5 is the receipt template registered in the report setup.
    TProjRep::PrintDataSets({&head, &m_lineSet}, 5);
}

void TReceiptBillFrm::showFinder()
{
    // The opener records whether any bill loaded while the finder was shown.
    m_finder.Show(this, m_order.Opener([this](int id) { return LoadBill(id); }));
    // Closed is called once Show returns, so it sees the opens made during that session.
    m_order.Closed(m_finder.Finder(), HeldBill().Id);
}

int TReceiptBillFrm::stepInOrder(int fromId, int by)
{
    // Steps over the finder's rows while list order is on, otherwise over TReceiptBill's
    // neighbours.
    return m_order.Step(m_finder.Finder(), fromId, by, storeNeighbour<TReceiptBill>());
}

// --- other payables ------------------------------------------------------------------------

TShldoutFinderFrm::TShldoutFinderFrm(QWidget *owner) : TBillFinderFrm(owner, u"ShldoutFinderFrm"_s)
{
    setWindowTitle(u"查找"_s);
    AddDates(u"时间段"_s, u"至"_s);
    m_supplier = AddCombo(u"cmbSupplier1"_s, {}, u"单位"_s);
    m_item = AddCombo(u"cmbItem1"_s, {}, u"项目"_s);
    m_dept = AddCombo(u"cmbDept1"_s, {}, u"部门"_s);
    m_supplier->FillSuppliers();
    // The item combo is filled from the payable item list.
    m_item->FillFrom<TShldoutItemSet>();
    m_dept->FillDepts();
    m_list = new TShldoutSet;
    InitFinder(m_list, 1230);
}

void TShldoutFinderFrm::openList(bool fromControls, int)
{
    TShldoutWhere &w = m_list->Where();
    // The criteria are reset first, so a query opened without the controls carries no earlier
    // filters.
    w.Reset();
    if (fromControls) {
        w.FieldByName(u"BeginDate"_s)->SetValue(BeginDate());
        w.FieldByName(u"EndDate"_s)->SetValue(EndDate());
        // An empty combo gives a Null id, which is written into the criterion as it is.
        w.FieldByName(u"SupplierId"_s)->SetValue(chosenId<RSupplier>(m_supplier));
        w.FieldByName(u"ItemId"_s)->SetValue(chosenId<RShldoutItem>(m_item));
        w.FieldByName(u"DeptId"_s)->SetValue(chosenId<RDept>(m_dept));
    }
    m_list->Query();
}

bool TShldoutFinderFrm::PriorDocument(RShldout &doc)
{
    // Steps back from doc over the finder's list.
    return stepDocument<TShldoutSet>(*m_list, doc, -1);
}

bool TShldoutFinderFrm::NextDocument(RShldout &doc)
{
    return stepDocument<TShldoutSet>(*m_list, doc, 1);
}

namespace {

TBillKind oneRowKind(const QString &title, int newRight, bool warnRefusals = false)
{
    TBillKind k;
    k.title = title;
    k.newRight = newRight;
    // userCode is false for all three one-row bill kinds, and warnRefusals defaults to false.
    k.userCode = false;
    k.warnRefusals = warnRefusals;
    return k;
}

} // namespace

TShldoutBillFrm::TShldoutBillFrm(QWidget *owner)
    : TDocBillFrm(owner, u"ShldoutBillFrm"_s,
                  oneRowKind(u"其他应付"_s, FinanceKind(BillKindShldout).makeRight))
{
    m_supplier = AddCombo(u"lkpClient1"_s, u"lblClient1"_s, u"单位"_s, 0, 0);
    AddPickButton(u"btnClient1"_s, 0, 2, [this] { m_supplier->PickSupplier(); });
    m_item = AddCombo(u"lkpItem1"_s, u"lblItem1"_s, u"项目"_s, 1, 0);
    AddPickButton(u"btnItem1"_s, 1, 2,
                  [this] { m_item->PickWith<TShldoutItemList>(1296, false, EmptyShldoutItem); });
    m_fund = amountEdit(AddEdit(u"edtFund1"_s, u"金额"_s, 2, 0));
    m_handman = AddCombo(u"lkpHandman1"_s, u"lblHandman1"_s, u"经手人"_s, 3, 0);
    AddPickButton(u"btnHandman1"_s, 3, 2, [this] { m_handman->PickEmployee(); });
    m_sign = AddCombo(u"lkpSign1"_s, u"lblSign1"_s, u"方向"_s, 3, 4);
    m_dept = AddCombo(u"lkpDept1"_s, u"lblDept1"_s, u"部门"_s, 5, 0);
    AddPickButton(u"btnDept1"_s, 5, 2, [this] { m_dept->PickDept(); });
    m_supplier->FillSuppliers();
    m_item->FillFrom<TShldoutItemSet>();
    m_handman->FillEmployees();
    m_sign->FillSigns();
    m_dept->FillDepts();
    // A null line set: the bill has a header only.
    InitBill(nullptr);
}

bool TShldoutBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TShldoutSet>(new TShldoutBillFrm(owner), id, TWhenNone::New);
}

void TShldoutBillFrm::writeHeader(const RShldout &b)
{
    m_supplier->SelectSupplier(VarToInt(b.SupplierId));
    m_item->SelectRecord<RShldoutItem>(VarToInt(b.ItemId));
    // The amount is shown as plain text, so a stored 0 shows as "0" while Null, the new-bill
    // default, shows empty.
    m_fund->setText(text(b.Fund));
    m_handman->SelectEmployee(VarToInt(b.HandmanId));
    m_sign->SelectSign(b.Sign);
    m_dept->SelectDept(VarToInt(b.DeptId));
    edtNote1()->setText(b.Note);
}

void TShldoutBillFrm::readHeader(RShldout &b) const
{
    ReadChoice<RSupplier>(m_supplier, b.SupplierId, b.SupplierName);
    ReadChoice<RShldoutItem>(m_item, b.ItemId, b.ItemName);
    ReadChoice<REmployee>(m_handman, b.HandmanId, b.HandmanName);
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    b.Fund = m_fund->GetAsDouble();
    b.Sign = chosenSign(m_sign);
    b.Note = edtNote1()->text();
}

void TShldoutBillFrm::newDefaults(RShldout &b) const
{
    b.Sign = 1;
    // Fund starts as Null, so a new bill's amount edit is empty rather than "0".
    b.Fund = Null();
}

QList<QWidget *> TShldoutBillFrm::requiredControls() const
{
    // Unlike the other one-row bills, the amount edit is among the required controls here.
    return {m_sign, m_supplier, m_item, m_fund, m_handman};
}

void TShldoutBillFrm::printHeld()
{
    const RShldout &b = HeldBill();
    TProjRep rep;
    AddStampVariables(rep, b);
    supplierVariables(rep, m_supplier);
    // The variable names match the other-payables form template registered for group 1006.
    rep.AddVariables({{u"Sign"_s, u"方向"_s, m_sign->currentText()},
                      {u"BizDate"_s, u"日期"_s, text(b.BizDate)},
                      {u"Item"_s, u"项目"_s, b.ItemName},
                      {u"Dept"_s, u"部门"_s, b.DeptName},
                      {u"Fund"_s, u"金额"_s, text(b.Fund)},
                      {u"Handman"_s, u"经手人"_s, b.HandmanName},
                      {u"Note"_s, u"备注"_s, b.Note}});
    TProjRep::ShowReports(&rep, 1006);
}

TBillFinderFrm *TShldoutBillFrm::makeFinder()
{
    return new TShldoutFinderFrm(this);
}

int TShldoutBillFrm::stepInOrder(int fromId, int by)
{
    // Other payables use the kept finder's list once it exists, otherwise the store's Id order.
    return keptFinderStep<TShldoutSet, TShldoutFinderFrm>(Finder(), fromId, by);
}

// --- other receivables ---------------------------------------------------------------------

TShldinBillFrm::TShldinBillFrm(QWidget *owner)
    : TDocBillFrm(owner, u"ShldinBillFrm"_s,
                  oneRowKind(u"其他应收"_s, FinanceKind(BillKindShldin).makeRight, true))
{
    m_client = AddCombo(u"lkpClient1"_s, u"lblClient1"_s, u"单位"_s, 0, 0);
    AddPickButton(u"btnClient1"_s, 0, 2, [this] { m_client->PickClient(); });
    m_item = AddCombo(u"lkpItem1"_s, u"lblItem1"_s, u"项目"_s, 1, 0);
    AddPickButton(u"btnItem1"_s, 1, 2, [this] {
        // Item picks use layout 1296, passing false and TComboBox::idMinusOne, where expense items
        // pass true.
        m_item->PickWith<TShldinItemList>(1296, false, TComboBox::idMinusOne);
    });
    m_fund = amountEdit(AddEdit(u"edtFund1"_s, u"金额"_s, 2, 0));
    m_handman = AddCombo(u"lkpHandman1"_s, u"lblHandman1"_s, u"经手人"_s, 3, 0);
    AddPickButton(u"btnHandman1"_s, 3, 2, [this] { m_handman->PickEmployee(); });
    m_dept = AddCombo(u"lkpDept1"_s, u"lblDept1"_s, u"部门"_s, 5, 0);
    AddPickButton(u"btnDept1"_s, 5, 2, [this] { m_dept->PickDept(); });
    std::tie(m_up, m_down) =
        signRadios(GroupBox1(), u"增加"_s, u"减少"_s, 3, 4, [this] { EditCtrlChanged(); });
    m_client->FillClients();
    m_item->FillFrom<TShldinItemSet>();
    m_handman->FillEmployees();
    m_dept->FillDepts();
    InitBill(nullptr);
}

bool TShldinBillFrm::OpenBill(QWidget *owner, int id)
{
    // Loads through the TShldinBill store.
    return ShowBillWindow<TShldinBill>(new TShldinBillFrm(owner), id, TWhenNone::New);
}

void TShldinBillFrm::writeHeader(const RShldin &b)
{
    m_client->SelectClient(VarToInt(b.ClientId));
    m_item->SelectRecord<RShldinItem>(VarToInt(b.ItemId));
    // Unlike other payables, the amount goes through showAmount.
    showAmount(m_fund, b.Fund);
    m_handman->SelectEmployee(VarToInt(b.HandmanId));
    m_dept->SelectDept(VarToInt(b.DeptId));
    showRadioSign(m_up, m_down, b.Sign);
    edtNote1()->setText(b.Note);
}

void TShldinBillFrm::readHeader(RShldin &b) const
{
    ReadChoice<RClient>(m_client, b.ClientId, b.ClientName);
    ReadChoice<RShldinItem>(m_item, b.ItemId, b.ItemName);
    ReadChoice<REmployee>(m_handman, b.HandmanId, b.HandmanName);
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    b.Fund = m_fund->GetAsDouble();
    b.Sign = radioSign(m_up, m_down);
    b.Note = edtNote1()->text();
}

void TShldinBillFrm::newDefaults(RShldin &b) const
{
    // Only the direction is defaulted; Fund keeps its record default.
    b.Sign = 1;
}

QList<QWidget *> TShldinBillFrm::requiredControls() const
{
    return {m_item, m_client, findChild<QWidget *>(u"rgSign1"_s), m_handman};
}

void TShldinBillFrm::printHeld()
{
    // Prints the stored row of the held bill with group 6, the same group as the registered
    // template.
    printOneRow<TShldinSet>(HeldBill().Id, 6);
}

void TShldinBillFrm::showFinder()
{
    // The finder is created on first use and kept, so its rows survive between sessions.
    if (!m_finder)
        m_finder = std::make_unique<TShldinFinder>();
    // The same object is passed as both the finder and the grid's data set. The dialog uses layout
    // 230.
    TFnBillFinderFrm::Execute(m_finder.get(), m_finder.get(),
                              m_order.Opener([this](int id) { return LoadBill(id); }), 230);
    m_order.Closed(m_finder.get(), HeldBill().Id);
}

int TShldinBillFrm::stepInOrder(int fromId, int by)
{
    // Before the first search m_finder is null, so Step gets no finder and passes no list.
    return m_order.Step(m_finder.get(), fromId, by, storeNeighbour<TShldinBill>());
}

// --- expenses ------------------------------------------------------------------------------

TOutlayBillFrm::TOutlayBillFrm(QWidget *owner)
    : TDocBillFrm(owner, u"OutlayBillFrm"_s,
                  oneRowKind(u"费用开支"_s, FinanceKind(BillKindOutlay).makeRight, true))
{
    // The expense window sets its own size before adding its header controls.
    resize(726, 441);
    m_item = AddCombo(u"lkpItem1"_s, u"lblItem1"_s, u"项目"_s, 0, 0);
    // The expense item picker passes true where the other item pickers pass false.
    AddPickButton(u"btnItem1"_s, 0, 2,
                  [this] { m_item->PickWith<TOutlayItemList>(1296, true, TComboBox::idMinusOne); });
    m_fund = amountEdit(AddEdit(u"edtFund1"_s, u"金额"_s, 1, 0));
    m_handman = AddCombo(u"lkpHandman1"_s, u"lblHandman1"_s, u"经手人"_s, 2, 0);
    AddPickButton(u"btnHandman1"_s, 2, 2, [this] { m_handman->PickEmployee(); });
    m_bank = AddCombo(u"lkpBank1"_s, u"lblBank1"_s, u"帐户"_s, 3, 0);
    AddPickButton(u"btnBank1"_s, 3, 2, [this] { m_bank->PickBank(); });
    m_client = AddCombo(u"lkpClient1"_s, u"lblClient1"_s, u"相关客户"_s, 5, 0);
    AddPickButton(u"btnClient1"_s, 5, 2, [this] { m_client->PickClient(); });
    m_saleman = AddCombo(u"lkpSaleman1"_s, u"lblSaleman1"_s, u"相关业务员"_s, 6, 0);
    AddPickButton(u"btnSaleman1"_s, 6, 2, [this] { m_saleman->PickEmployee(); });
    m_dept = AddCombo(u"lkpDept1"_s, u"lblDept1"_s, u"相关部门"_s, 7, 0);
    AddPickButton(u"btnDept1"_s, 7, 2, [this] { m_dept->PickDept(); });
    // The direction combo sits in row 3, column 4, beside the bank account.
    m_sign = AddCombo(u"lkpSign1"_s, u"lblSign1"_s, u"方向"_s, 3, 4);
    m_item->FillFrom<TOutlayItemSet>();
    m_handman->FillEmployees();
    m_bank->FillBanks();
    m_client->FillClients();
    m_saleman->FillEmployees();
    m_dept->FillDepts();
    m_sign->FillSigns();
    InitBill(nullptr);
}

bool TOutlayBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TOutlayBill>(new TOutlayBillFrm(owner), id, TWhenNone::New);
}

void TOutlayBillFrm::writeHeader(const ROutlay &b)
{
    m_item->SelectRecord<ROutlayItem>(VarToInt(b.ItemId));
    showAmount(m_fund, b.Fund);
    m_handman->SelectEmployee(VarToInt(b.HandmanId));
    m_bank->SelectBank(VarToInt(b.BankId));
    m_client->SelectClient(VarToInt(b.ClientId));
    m_saleman->SelectEmployee(VarToInt(b.SalemanId));
    m_dept->SelectDept(VarToInt(b.DeptId));
    // A sign of 0 clears the combo, so no direction shows; chosenSign then reads it back as 0.
    if (b.Sign == 0)
        m_sign->setCurrentIndex(-1);
    else
        m_sign->SelectSign(b.Sign);
    edtNote1()->setText(b.Note);
}

void TOutlayBillFrm::readHeader(ROutlay &b) const
{
    ReadChoice<ROutlayItem>(m_item, b.ItemId, b.ItemName);
    ReadChoice<REmployee>(m_handman, b.HandmanId, b.HandmanName);
    ReadChoice<RBank>(m_bank, b.BankId, b.BankName);
    ReadChoice<RClient>(m_client, b.ClientId, b.ClientName);
    ReadChoice<REmployee>(m_saleman, b.SalemanId, b.SalemanName);
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    b.Fund = m_fund->GetAsDouble();
    b.Sign = chosenSign(m_sign);
    b.Note = edtNote1()->text();
}

void TOutlayBillFrm::newDefaults(ROutlay &b) const
{
    b.Sign = 0; // the direction is chosen, never assumed
}

QList<QWidget *> TOutlayBillFrm::requiredControls() const
{
    // The direction combo, left empty for a new bill, is among the required controls.
    return {m_item, m_client, m_bank, m_handman, m_sign};
}

void TOutlayBillFrm::printHeld()
{
    // Prints the stored row of the held bill with group 59, the same group as the registered
    // template.
    printOneRow<TOutlaySet>(HeldBill().Id, 59);
}

void TOutlayBillFrm::showFinder()
{
    // As for receipts, Closed runs after the finder returns and decides whether Prior and Next
    // follow its rows.
    m_finder.Show(this, m_order.Opener([this](int id) { return LoadBill(id); }));
    m_order.Closed(m_finder.Finder(), HeldBill().Id);
}

int TOutlayBillFrm::stepInOrder(int fromId, int by)
{
    // Falls back to TOutlayBill's neighbours when list order is off or there is no finder.
    return m_order.Step(m_finder.Finder(), fromId, by, storeNeighbour<TOutlayBill>());
}
