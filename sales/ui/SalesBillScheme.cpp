/*
 * Implements the sales bill window template shared by the quotation, order and sale windows, and
 * instantiates it for those three at the end. The constructor builds the client, department,
 * salesman, optional time-limit and read-only total controls. It binds the line set to the grid
 * and wires the UnitName and Price "..." buttons to the unit list and the price history dialog.
 * Line prices follow a rule: rule 0 takes the ware's SalePrice1, rule 1 the last price quoted to
 * the shown client, and any other rule gives null. When the client changes, clientChanged either
 * reprices the ruled lines, restores their stored prices or leaves them alone. It does this
 * through forRuleLines, which walks the line set and then returns to the line that was current.
 */
#include "sales/ui/SalesBillScheme.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/FormatFloat.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "core/Rights.h"
#include "core/Variants.h"
#include "core/masterdata/WareSet.h"
#include "sales/SaleQueries.h"
#include "sales/SalesQueries.h"
#include "sales/ui/SalePricePickFrm.h"
#include "sales/ui/SalesFinders.h"
#include "sales/ui/SalesLists.h"
#include "sales/ui/SalesPickers.h"
#include "ui/TzdBillGrid.h"
#include "ui/lists/Lists.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/PickerFrm.h"
#include "ui/report/ProjRep.h"

#include <QLabel>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The columns every sales line shows as read, besides the amount.
const QStringList kReadOnly{u"WareId"_s,    u"WareCode"_s,    u"WareName"_s, u"WarePartNo"_s,
                            u"WareBrand"_s, u"WarePackage"_s, u"WareUnit"_s, u"UnitName"_s,
                            u"UnitRate"_s,  u"Fund"_s};

// The header list of each window's print.
template <class Store> struct TPrintHead;
template <> struct TPrintHead<TQuotBill>
{
    using List = TQuotSet;
};
template <> struct TPrintHead<TOrderBill>
{
    using List = TOrderSet;
};
template <> struct TPrintHead<TSaleBill>
{
    using List = TSaleSet;
};

} // namespace

// Builds the kind every sales window starts from. Quantity checks are off, the columns in
// kReadOnly are read-only, Fund and Qty are summed and refusals are warned of; the layout argument
// becomes the report group.
TBillKind SalesBillKind(const QString &title, int right, int layout)
{
    TBillKind k;
    k.title = title;
    k.newRight = right;
    k.reportGroup = layout;
    k.checkQty = false;
    k.readOnly = kReadOnly;
    k.sums = {u"Fund"_s, u"Qty"_s};
    k.warnRefusals = true;
    return k;
}

QVariant PriceByRule(int rule, const RWare &w, const TComboBox *clientCombo)
{
    // The client Id passed on is -1 when no client is chosen in the combo, and a rule other than 0
    // or 1 gives a null price.
    switch (rule) {
    case 0:
        return w.SalePrice1;
    case 1: {
        QVariant client;
        QString name;
        ReadChoice<RClient>(clientCombo, client, name);
        return TQuotDetails::LastQuotedPrice(VarIsClear(client) ? -1 : VarToInt(client), w.Id);
    }
    default:
        return Null();
    }
}

template <class Store, class TLineSet>
TSalesBillFrm<Store, TLineSet>::TSalesBillFrm(QWidget *owner, const QString &name,
                                              const TBillKind &kind, const QString &employee,
                                              const QString &limit, const QString &total)
    : TDocBillFrm<Store, TLineSet>(owner, name, kind)
{
    // The employee argument becomes the caption of the salesman combo, which differs between the
    // kinds of window.
    m_client = this->AddCombo(u"lkpClient1"_s, u"lblClient1"_s, u"客户"_s, 0, 0);
    this->AddPickButton(u"btnClient1"_s, 0, 2, [this] { m_client->PickClient(); });
    m_dept = this->AddCombo(u"lkpDept1"_s, u"lblDept1"_s, u"部门"_s, 1, 0);
    this->AddPickButton(u"btnDept1"_s, 1, 2, [this] { m_dept->PickDept(); });
    m_saleman = this->AddCombo(u"lkpSaleman1"_s, u"lblSaleman1"_s, employee, 2, 0);
    this->AddPickButton(u"btnSaleman1"_s, 2, 2, [this] { m_saleman->PickEmployee(); });
    // A window given an empty limit caption gets no date control.
    if (!limit.isEmpty())
        m_limit = this->AddDate(u"edtTimeLimit1"_s, limit, 3, 4);
    m_total = this->AddEdit(u"edtTotalFund1"_s, total, 5, 0);
    m_total->setReadOnly(true);
    m_client->FillClients();
    m_dept->FillDepts();
    m_saleman->FillEmployees();
    this->m_lineSet.FundFld()->SetDisplayFormat(MoneyFormat);
    this->BindColumn(this->edtUserCode1(), u"OldCode"_s);
    this->InitBill(&this->m_lineSet);
    TzdBillGrid *grid = this->Grid();
    grid->SetColumnEllipsis(u"UnitName"_s);
    grid->SetColumnEllipsis(u"Price"_s);
    // The edit-button signal carries the field of the clicked cell, and only UnitName and Price
    // react to it.
    QObject::connect(grid, &TzdDBGrid::EditButtonClick, this, [this](TField *f) {
        if (f && f->FieldName() == u"UnitName"_s)
            PickUnit();
        else if (f && f->FieldName() == u"Price"_s)
            PickPrice();
    });
    // A double click on a cell of a picker column picks as its "..." does.
    QObject::connect(grid, &QAbstractItemView::doubleClicked, this, [grid](const QModelIndex &i) {
        // Maps the view's column to the grid's own column, so only columns marked with an ellipsis
        // respond to a double click.
        const TColumnEh *c = grid->ColumnOfLogical(i.column());
        if (c && c->ellipsis)
            grid->ClickEditButton(i);
    });
    // The total is rewritten whenever the line sums change.
    this->FollowLineSums([this] { ShowTotal(); });
    // currentIndexChanged fires for selections made in code as well as by the user.
    QObject::connect(m_client, &QComboBox::currentIndexChanged, this, [this] { clientChanged(); });
}

template <class Store, class TLineSet> int TSalesBillFrm<Store, TLineSet>::shownClient() const
{
    QVariant client;
    QString name;
    ReadChoice<RClient>(m_client, client, name);
    // -1 stands for no client, the same value PriceByRule passes to LastQuotedPrice.
    return VarIsClear(client) ? -1 : VarToInt(client);
}

template <class Store, class TLineSet> void TSalesBillFrm<Store, TLineSet>::clientChanged()
{
    // m_ruleClient holds the client the prices last followed, so selecting the same client again
    // does nothing.
    const int was = m_ruleClient;
    m_ruleClient = shownClient();
    // A bill being shown holds its lines as stored; only the quotation rule reads the client.
    if (this->LinesLoading() || was == m_ruleClient || priceRule() != 1)
        return;
    // The held bill is the one shown only while it is browsed or modified: a new or copied
    // bill has nothing stored to keep.
    const int state = this->BillState();
    if (state != bsBrowse && state != bsModified) {
        followRule();
        return;
    }
    // Back on the stored client, the stored prices return. On another client, lines are repriced
    // only if the rule would move at least one price and the user answers Yes. For example, with
    // stored client 5, picking 7 may ask the question, and picking 5 again restores the stored
    // prices without asking.
    const QVariant &stored = this->HeldBill().ClientId;
    if (m_ruleClient == (VarIsClear(stored) ? -1 : VarToInt(stored)))
        showStoredPrices();
    else if (ruleMovesPrices() &&
             ShowMessage({MsgKind::Question,
                          MsgButtons::YesNo,
                          u"\r\n客户已改变, 是否按新客户的最近报价重新取单价?\r\n"
                          u"选择\"否\"则保留单据中原有的单价.\t"_s,
                          {}}) == MsgAnswer::Yes)
        followRule();
}

template <class Store, class TLineSet> void TSalesBillFrm<Store, TLineSet>::deriveLines()
{
    followRule();
}

template <class Store, class TLineSet>
template <class F>
void TSalesBillFrm<Store, TLineSet>::forRuleLines(F priced)
{
    TLineSet &s = this->m_lineSet;
    // Only line types with a RulePrice member take part; for any other line type the walk does
    // nothing.
    if constexpr (requires { &Line::RulePrice; }) {
        const int rule = priceRule();
        // Rules other than 0 and 1 leave every price alone, and a closed or empty set has nothing
        // to walk.
        if ((rule != 0 && rule != 1) || !s.Active() || s.IsEmpty())
            return;
        // The set is brought to browse mode before the cursor moves, and the bookmark returns the
        // user to the line that was current.
        s.CheckBrowseMode();
        const TBookmark mark = s.Bookmark();
        s.First();
        while (!s.Eof()) {
            bool ordered = false;
            if constexpr (requires { s.OrdlIdFld(); })
                ordered = !s.OrdlIdFld()->IsNull(); // priced by its order
            RWare w{};
            // A line is visited only when it has no order link, its flag says ruled or its price
            // is empty, and its ware loads. Any other line keeps its price.
            if (!ordered && (s.RuleFlag().Ruled() || VarIsClear(s.PriceFld()->Value())) &&
                TWareSet::Load(s.WareIdFld()->AsInteger(), w))
                priced(w);
            s.Next();
        }
        s.GotoBookmark(mark);
    }
}

template <class Store, class TLineSet> void TSalesBillFrm<Store, TLineSet>::followRule()
{
    TLineSet &s = this->m_lineSet;
    // Each visited line is put in edit, given the rule's price through RuleFlag().SetRuled and
    // posted in turn.
    forRuleLines([&](const RWare &w) {
        s.Edit();
        s.RuleFlag().SetRuled(newLinePrice(w));
        s.Post();
    });
}

template <class Store, class TLineSet> bool TSalesBillFrm<Store, TLineSet>::ruleMovesPrices()
{
    TLineSet &s = this->m_lineSet;
    bool moves = false;
    forRuleLines([&](const RWare &w) {
        // Prices are compared at the precision of PriceFormat, and a null on one side only counts
        // as a change. For example, if PriceFormat shows two decimals, 12.341 and 12.344 both
        // round to 12.34, so that line does not move.
        const QVariant now = s.PriceFld()->Value(), ruled = newLinePrice(w);
        if (VarIsClear(now) != VarIsClear(ruled) ||
            RoundByFormat(PriceFormat, now.toDouble()) !=
                RoundByFormat(PriceFormat, ruled.toDouble()))
            moves = true;
    });
    return moves;
}

template <class Store, class TLineSet> void TSalesBillFrm<Store, TLineSet>::showStoredPrices()
{
    TLineSet &s = this->m_lineSet;
    if constexpr (requires { &Line::RulePrice; }) {
        // Lines are matched to the held bill's stored lines by dlId. A line without a positive
        // dlId matches none and takes the rule's price. Otherwise the line gets back its stored
        // price, with the ruled flag set when RulePrice is 1.
        const QList<Line> &stored = this->HeldBill().Lines;
        forRuleLines([&](const RWare &w) {
            const int id = s.dlIdFld()->AsInteger();
            const auto it = std::find_if(stored.begin(), stored.end(),
                                         [id](const Line &l) { return id > 0 && l.dlId == id; });
            s.Edit();
            if (it == stored.end())
                s.RuleFlag().SetRuled(newLinePrice(w));
            else
                s.RuleFlag().SetStored(it->Price, it->RulePrice == 1);
            s.Post();
        });
    }
}

template <class Store, class TLineSet> void TSalesBillFrm<Store, TLineSet>::writeHeader(const R &b)
{
    m_client->SelectClient(VarToInt(b.ClientId));
    m_ruleClient = shownClient(); // whatever the client shown before
    m_dept->SelectDept(VarToInt(b.DeptId));
    m_saleman->SelectEmployee(VarToInt(b.SalemanId));
    if constexpr (requires { b.TimeLimit; }) {
        // A null TimeLimit unchecks the date control and leaves its date as it was.
        m_limit->SetChecked(!VarIsClear(b.TimeLimit));
        if (!VarIsClear(b.TimeLimit))
            m_limit->SetAsDate(b.TimeLimit);
    }
    this->edtUserCode1()->setText(b.OldCode);
    this->edtNote1()->setText(b.Note);
}

template <class Store, class TLineSet> void TSalesBillFrm<Store, TLineSet>::readHeader(R &b) const
{
    ReadChoice<RClient>(m_client, b.ClientId, b.ClientName);
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    ReadChoice<REmployee>(m_saleman, b.SalemanId, b.SalemanName);
    if constexpr (requires { b.TimeLimit; })
        b.TimeLimit = m_limit->Checked() ? m_limit->GetAsDate() : Null();
    b.OldCode = this->edtUserCode1()->text();
    b.Note = this->edtNote1()->text();
}

template <class Store, class TLineSet>
QList<QWidget *> TSalesBillFrm<Store, TLineSet>::requiredControls() const
{
    return {m_client, m_dept, m_saleman};
}

template <class Store, class TLineSet> QString TSalesBillFrm<Store, TLineSet>::lineFindings() const
{
    // IsEmpty is called on a non-const line set here.
    if (const_cast<TLineSet &>(this->m_lineSet).IsEmpty())
        return u"\r\n明细不能为空,至少需要添加一条记录"_s;
    return {};
}

template <class Store, class TLineSet> void TSalesBillFrm<Store, TLineSet>::pickLines()
{
    // The ware picker is created on first use, with this window as owner, and reused afterwards.
    if (!m_picker) {
        m_picker = new TWarePickerFrm(this);
        m_picker->OnPick = [this](const RWare &w) { return AddWareLine(w); };
    }
    m_picker->ShowPicker();
}

template <class Store, class TLineSet>
bool TSalesBillFrm<Store, TLineSet>::AddWareLine(const RWare &w)
{
    // When lines are refused, the picker's callback answers false.
    if (this->RefuseLines())
        return false;
    Line l;
    l.WareId = w.Id;
    l.WareCode = w.Code;
    l.WareName = w.Name;
    l.WarePartNo = w.PartNo;
    l.WareBrand = w.Brand;
    l.WarePackage = w.Package;
    l.WareUnit = w.Unit;
    // A new line starts in the ware's own unit at rate 1, and with Discount 1.0 where the line has
    // that field.
    l.UnitRate = 1;
    if constexpr (requires { l.Discount; })
        l.Discount = 1.0;
    if constexpr (requires { l.OrdlId; }) {
        l.OrdlId = Null();
        l.CostPrice = w.CostPrice;
        l.InnerPrice = w.InnerPrice;
        l.ProfitRate = w.ProfitRate;
    }
    l.Price = newLinePrice(w);
    if constexpr (requires { l.RulePrice; })
        l.RulePrice = priceRule() == 0 || priceRule() == 1 ? 1 : 0;
    this->m_lineSet.Append();
    this->m_lineSet.SetLine(l);
    this->m_lineSet.Post();
    this->FocusGrid();
    return true;
}

template <class Store, class TLineSet> void TSalesBillFrm<Store, TLineSet>::ShowTotal()
{
    m_total->setText(this->LineSumText(u"Fund"_s));
}

template <class Store, class TLineSet> void TSalesBillFrm<Store, TLineSet>::PickUnit()
{
    // Nothing is picked on a read-only grid or when there is no current line.
    if (this->Grid()->ReadOnly() || this->m_lineSet.IsEmpty())
        return;
    TUnitList list;
    list.OnSelectRecord = [this](const RUnit &u) { return UnitPicked(u); };
    list.OpenAll();
    const QString name = this->m_lineSet.UnitNameFld()->AsString();
    // The list opens on the line's current unit when it has one.
    if (!name.isEmpty())
        list.Locate(u"Name"_s, name);
    TPickerFrm::Execute(&list, &list, 280, this);
}

template <class Store, class TLineSet>
bool TSalesBillFrm<Store, TLineSet>::UnitPicked(const RUnit &u)
{
    TLineSet &s = this->m_lineSet;
    s.Edit();
    s.UnitRateFld()->SetAsFloat(u.Rate);
    s.UnitNameFld()->SetAsString(u.Name);
    this->FocusGrid();
    return true;
}

template <class Store, class TLineSet> void TSalesBillFrm<Store, TLineSet>::PickPrice()
{
    TLineSet &s = this->m_lineSet;
    if (s.IsEmpty())
        return;
    // The ware is rebuilt from the current line's columns rather than loaded, and the client is
    // taken from the combo.
    RWare w{};
    w.Id = s.WareIdFld()->AsInteger();
    w.Code = s.WareCodeFld()->AsString();
    w.Name = s.WareNameFld()->AsString();
    w.PartNo = s.WarePartNoFld()->AsString();
    w.Brand = s.WareBrandFld()->AsString();
    w.Package = s.WarePackageFld()->AsString();
    RClient client{};
    m_client->GetClient(client);
    TSlPricePickFrm::Execute(
        w, client, [this](const RSalePrice &row) { return PricePicked(row); }, this);
}

template <class Store, class TLineSet>
bool TSalesBillFrm<Store, TLineSet>::PricePicked(const RSalePrice &row)
{
    // Taking a price from the history needs no price right, only an editable bill.
    if (this->Grid()->ReadOnly()) {
        ShowInfo(u"\r\n不能选择价格来更改,请返回.\t"_s);
        return false;
    }
    TLineSet &s = this->m_lineSet;
    s.Edit();
    s.PriceFld()->SetValue(row.Price);
    return true;
}

template <class Store, class TLineSet> void TSalesBillFrm<Store, TLineSet>::printHeld()
{
    // The header list type comes from TPrintHead. The list is opened on the held bill's Id and
    // printed together with the line set under this window's print group.
    typename TPrintHead<Store>::List head;
    head.OpenById(this->HeldBill().Id);
    TProjRep::PrintDataSets({&head, &this->m_lineSet}, printGroup());
}

template <class Store, class TLineSet> TBillFinderFrm *TSalesBillFrm<Store, TLineSet>::makeFinder()
{
    // The quotation and order windows each get their own finder.
    if constexpr (std::is_same_v<Store, TQuotBill>)
        return new TQuotationFinderFrm(this);
    else if constexpr (std::is_same_v<Store, TOrderBill>)
        return new TOrderFinderFrm(this);
    else
        return nullptr; // the sale window has its own
}

// The template's members are defined only in this file, so each window's pair of bill and line set
// is instantiated here.
template class TSalesBillFrm<TQuotBill, TQuotdlSet>;
template class TSalesBillFrm<TOrderBill, TOrderdlSet>;
template class TSalesBillFrm<TSaleBill, TSaledlSet>;
