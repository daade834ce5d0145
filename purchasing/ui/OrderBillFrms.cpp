/*
 * Holds the purchase order and inquiry windows, and AddFollowUps, which gives another bill menu
 * actions that make an inquiry or an order. Both windows build their TBillKind with kindOf, so
 * they share the read-only line columns and the summed Fund and Qty. The fromProgress, fromPlan,
 * fromApp and fromWare templates turn picked plan, application or ware rows into lines. Each
 * window's addLine refuses lines while RefuseLines says so, and otherwise appends the line and
 * focuses the grid. Pickers are created on the first pickLines and wired to the Add*Line methods.
 * A follow-up bill is made only from a checked bill and is shown through ShowMadeBill.
 */
#include "purchasing/ui/OrderBillFrms.h"

#include "core/FormatFloat.h"
#include "core/Labels.h"
#include "core/Messages.h"
#include "core/Variants.h"
#include "purchasing/ui/OrderPickers.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "purchasing/ui/PurchaseLists.h"
#include "ui/TzdBillGrid.h"
#include "ui/lists/LookupCombo.h"
#include "ui/report/ProjRep.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The ware texts, Fund and the source codes come from the picked row. Qty and Price are not
// listed, so they stay editable.
const QStringList kReadOnly{u"WareId"_s,  u"WareS01"_s, u"WareS02"_s,  u"WareS03"_s,
                            u"WareS04"_s, u"WareS05"_s, u"WareS06"_s,  u"WareS07"_s,
                            u"WareS08"_s, u"WareS09"_s, u"WareS10"_s,  u"WareS11"_s,
                            u"WareS12"_s, u"Fund"_s,    u"PlanCode"_s, u"AppCode"_s};

QString text(const QVariant &v)
{
    return VarIsClear(v) ? QString() : v.toString();
}

// Every kind built here can generate a follow-up bill from the button named by generateName.
TBillKind kindOf(const QString &title, int group, int layout, const QString &generateText,
                 const QString &generateName)
{
    TBillKind k;
    k.title = title;
    k.reportGroup = group;
    k.layoutId = layout;
    k.generate = true;
    k.generateText = generateText;
    k.generateName = generateName;
    k.readOnly = kReadOnly;
    k.sums = {u"Fund"_s, u"Qty"_s};
    return k;
}

// A line from a progress row: its ware and the plan line it names.
template <class L> L fromProgress(const RProgressRow &row)
{
    L l;
    // Assigns only the RWareTexts part of the line from the row's RWareTexts part, so every ware
    // text is copied in one step.
    static_cast<RWareTexts &>(l) = row;
    l.WareId = row.WareId;
    l.WareColor = row.WareColor;
    l.WareSize = row.WareSize;
    l.WareProp = row.WareProp;
    return l;
}

template <class L> L fromPlan(const RPlanProgress &row)
{
    L l = fromProgress<L>(row);
    l.Qty = row.PlanQty;
    l.PlanCode = row.Code;
    l.PlandlId = row.PlandlId;
    // A plan line names no application: AppdlId is Null, and AppCode keeps its default.
    l.AppdlId = Null();
    return l;
}

template <class L> L fromApp(const RAppProgress &row)
{
    L l = fromProgress<L>(row);
    // An application line names both its plan line and itself.
    l.Qty = row.AppQty;
    l.PlanCode = row.PlanCode;
    l.PlandlId = row.PlandlId;
    l.AppCode = row.Code;
    l.AppdlId = row.AppdlId;
    return l;
}

template <class L> L fromWare(const RWare &w)
{
    L l;
    l.WareId = w.Id;
    // A ware picked directly carries no quantity, price or source codes.
    SetWareTexts(l, w);
    return l;
}

// The order and the inquiry print their stamps, supplier and own header pieces.
void print(TDataSet &lines, int group, const RDocStamp &stamp, const RSupplier &supplier,
           const QList<TReportVariable> &own)
{
    TProjRep rep;
    AddStampVariables(rep, stamp);
    AddSupplierVariables(rep, supplier);
    rep.AddVariables(own);
    rep.AddDataSets({&lines});
    TProjRep::ShowReports(&rep, group);
}

// Whether a supplier is chosen; otherwise says so and puts the focus on its combo.
bool supplierChosen(TComboBox *supplier)
{
    // currentIndex is -1 while no supplier is chosen.
    if (supplier->currentIndex() >= 0)
        return true;
    ShowInfo(u"请先选择供货商."_s);
    supplier->setFocus();
    return false;
}

} // namespace

// Both actions are parented to the menu and tied to frm, so they stop firing once frm is
// destroyed. nothing is called only when an action fires, after the record is filled.
void AddFollowUps(TBillFrm *frm, QMenu *menu, const std::function<QString()> &nothing,
                  const std::function<void(RInquiry &)> &inquiry,
                  const std::function<void(RbuOrder &)> &order)
{
    QAction *a = menu->addAction(u"生成询价单"_s);
    a->setObjectName(u"mniMakeInquiry1"_s);
    QObject::connect(a, &QAction::triggered, frm, [frm, nothing, inquiry] {
        // Unlike MakeReceipt, an unchecked bill is ignored here without a message.
        if (frm->BillState() != bsChecked)
            return;
        RInquiry q;
        inquiry(q);
        ShowMadeBill<TInquiryBillFrm>(frm, q, nothing());
    });
    a = menu->addAction(u"生成采购订单"_s);
    a->setObjectName(u"mniMakeOrder1"_s);
    QObject::connect(a, &QAction::triggered, frm, [frm, nothing, order] {
        if (frm->BillState() != bsChecked)
            return;
        RbuOrder o;
        order(o);
        ShowMadeBill<TbuOrderBillFrm>(frm, o, nothing());
    });
}

// --- purchase order --------------------------------------------------------------------

TbuOrderBillFrm::TbuOrderBillFrm(QWidget *owner)
    : TDocBillFrm(owner, u"buOrderBillFrm"_s, [] {
          // The kind's report group, 1048, is the same group printHeld passes to print.
          TBillKind k = kindOf(u"采购订单"_s, 1048, 1254, u"生成到货"_s, u"btnArrive1"_s);
          k.finderOnly = true;
          return k;
      }())
{
    m_type = AddCombo(u"lkpType1"_s, u"lblType1"_s, u"类别"_s, 0, 0);
    AddPickButton(u"btnType1"_s, 0, 2,
                  [this] { m_type->PickWith<TbuOrderTypeList>(1292, true, EmptybuOrderType); });
    m_dept = AddCombo(u"lkpDept1"_s, u"lblDept1"_s, u"部门"_s, 1, 0);
    AddPickButton(u"btnDept1"_s, 1, 2, [this] { m_dept->PickDept(); });
    m_supplier = AddCombo(u"lkpSupplier1"_s, u"lblSupplier1"_s, u"供货商"_s, 2, 0);
    AddPickButton(u"btnSupplier1"_s, 2, 2, [this] { m_supplier->PickSupplier(); });
    m_buyman = AddCombo(u"lkpBuyman1"_s, u"lblBuyman1"_s, u"经手人"_s, 3, 0);
    AddPickButton(u"btnBuyman1"_s, 3, 2, [this] { m_buyman->PickEmployee(); });
    m_taxRate = AddEdit(u"edtTaxRate1"_s, u"含税(%)"_s, 3, 4);
    // The tax rate is typed as a whole percentage.
    m_taxRate->SetEditType(TEditType::etInteger);
    m_taxRate->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_paymethod = AddCombo(u"cmbPaymethod1"_s, u"lblPaymethod1"_s, u"付款方式"_s, 0, 6);
    // Pay methods may be typed freely. Edits to the text are reported like other control changes,
    // so typing alone marks the bill as changed.
    m_paymethod->setEditable(true);
    connect(m_paymethod, &QComboBox::editTextChanged, this, &TBillFrm::EditCtrlChanged);
    m_timeLimit = AddDate(u"edtTimeLimit1"_s, u"交货期"_s, 1, 6);
    m_type->FillFrom<TbuOrderTypeSet>();
    m_dept->FillDepts();
    m_supplier->FillSuppliers();
    m_buyman->FillEmployees();
    m_paymethod->FillPickList(3);
    FollowSupplier(m_supplier, m_picker);
    BindColumn(edtUserCode1(), u"OldCode"_s);
    // Called last, once every header control exists and is filled.
    InitBill(&m_lineSet);
}

bool TbuOrderBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TOrderBill2>(new TbuOrderBillFrm(owner), id, TWhenNone::New);
}

void TbuOrderBillFrm::writeHeader(const RbuOrder &b)
{
    m_type->SelectRecord<RbuOrderType>(VarToInt(b.TypeId));
    m_dept->SelectDept(VarToInt(b.DeptId));
    m_supplier->SelectSupplier(VarToInt(b.SupplierId));
    m_buyman->SelectEmployee(VarToInt(b.BuymanId));
    m_taxRate->SetAsInteger(b.TaxRate);
    // Clearing the index first lets a stored pay method that is not in the pick list still show as
    // text, and leaves no earlier selection behind.
    m_paymethod->setCurrentIndex(-1);
    m_paymethod->setEditText(b.Paymethod);
    m_timeLimit->SetAsDate(b.TimeLimit);
    edtUserCode1()->setText(b.OldCode);
    edtNote1()->setText(b.Note);
}

void TbuOrderBillFrm::readHeader(RbuOrder &b) const
{
    ReadChoice<RbuOrderType>(m_type, b.TypeId, b.TypeName);
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    ReadChoice<RSupplier>(m_supplier, b.SupplierId, b.SupplierName);
    ReadChoice<REmployee>(m_buyman, b.BuymanId, b.BuymanName);
    b.TaxRate = m_taxRate->GetAsInteger();
    // Trimmed so trailing blanks from typing are not stored.
    b.Paymethod = m_paymethod->currentText().trimmed();
    b.TimeLimit = m_timeLimit->GetAsDate();
    b.OldCode = edtUserCode1()->text();
    b.Note = edtNote1()->text();
}

void TbuOrderBillFrm::newDefaults(RbuOrder &b) const
{
    b.TaxRate = 0;
    // A new order starts with no delivery date and a tax rate of 0.
    b.TimeLimit = Null();
}

QList<QWidget *> TbuOrderBillFrm::requiredControls() const
{
    return {m_type, m_supplier, m_dept, m_buyman};
}

QString TbuOrderBillFrm::lineFindings() const
{
    return BuyLineFindings(m_lineSet);
}

bool TbuOrderBillFrm::mayAddLines()
{
    // Checks the supplier first. The department is checked only once a supplier is chosen, so at
    // most one message shows.
    return supplierChosen(m_supplier) && DeptChosen(m_dept);
}

bool TbuOrderBillFrm::mayDeleteLine()
{
    return LineMayGo(m_lineSet);
}

void TbuOrderBillFrm::pickLines()
{
    // Created once; each call reopens the picker with the supplier chosen now.
    if (!m_picker) {
        m_picker = new TbuOrderPickerFrm(this);
        m_picker->OnPickInquiry = [this](const RInquiryDetail &r) { return AddInquiryLine(r); };
        m_picker->OnPickPlan = [this](const RPlanProgress &r) { return AddPlanLine(r); };
        m_picker->OnPickApp = [this](const RAppProgress &r) { return AddAppLine(r); };
        m_picker->OnPickWare = [this](const RWare &w) { return AddWareLine(w); };
    }
    RSupplier supplier;
    m_supplier->GetSupplier(supplier);
    m_picker->Open(supplier);
}

bool TbuOrderBillFrm::addLine(const RbuOrderdl &line)
{
    // Nothing is added while the bill refuses lines, such as a checked bill.
    if (RefuseLines())
        return false;
    m_lineSet.AddLine(line);
    FocusGrid();
    return true;
}

bool TbuOrderBillFrm::AddInquiryLine(const RInquiryDetail &row)
{
    // Unlike the other sources, an inquiry line also brings its price.
    RbuOrderdl l;
    static_cast<RWareTexts &>(l) = row;
    l.WareId = row.WareId;
    l.WareColor = row.WareColor;
    l.WareSize = row.WareSize;
    l.WareProp = row.WareProp;
    l.Qty = row.Qty;
    l.Price = row.Price;
    l.PlanCode = row.PlanCode;
    l.PlandlId = row.PlandlId;
    l.AppCode = row.AppCode;
    l.AppdlId = row.AppdlId;
    // A picked line starts undiscounted, as a generated one does.
    l.Discount = 1.0;
    return addLine(l);
}

bool TbuOrderBillFrm::AddPlanLine(const RPlanProgress &row)
{
    // Plan, application and ware lines get the same full-price Discount of 1.0 as an inquiry line.
    auto l = fromPlan<RbuOrderdl>(row);
    l.Discount = 1.0;
    return addLine(l);
}

bool TbuOrderBillFrm::AddAppLine(const RAppProgress &row)
{
    auto l = fromApp<RbuOrderdl>(row);
    l.Discount = 1.0;
    return addLine(l);
}

bool TbuOrderBillFrm::AddWareLine(const RWare &ware)
{
    auto l = fromWare<RbuOrderdl>(ware);
    l.Discount = 1.0;
    return addLine(l);
}

void TbuOrderBillFrm::MakeReceipt()
{
    // Only a checked order can make a receipt; otherwise the user is told so.
    if (BillState() != bsChecked) {
        ShowInfo(u"订单必须审核后才能生成收货单"_s);
        return;
    }
    RBuy receipt;
    // left describes the lines not proposed; NothingOpenText uses it when no line remains.
    const RLinesLeftOut left = TBuyBill2::MakeFromOrder(HeldBill(), receipt);
    // Only the rests are proposed: an order received in full or stopped has none.
    ShowMadeBill<TBuyBillFrm>(this, receipt,
                              NothingOpenText(u"订单"_s, HeldBill().Code, u"已到齐"_s, left));
}

void TbuOrderBillFrm::printHeld()
{
    const RbuOrder &b = HeldBill();
    RSupplier s;
    m_supplier->GetSupplier(s);
    print(m_lineSet, 1048, b, s,
          {{u"UserCode"_s, u"原单号"_s, b.OldCode},
           {u"Dept"_s, u"部门"_s, b.DeptName},
           {u"BizDate"_s, u"日期"_s, text(b.BizDate)},
           {u"TypeName"_s, u"类别"_s, b.TypeName},
           {u"Paymethod"_s, u"付款方式"_s, b.Paymethod},
           {u"Buyman"_s, u"经手人"_s, b.BuymanName},
           {u"TotalFund"_s, u"合计"_s, text(b.TotalFund)},
           {u"TimeLimit"_s, u"交货期"_s, text(b.TimeLimit)},
           {u"Note"_s, u"备注"_s, b.Note}});
}

TBillFinderFrm *TbuOrderBillFrm::makeFinder()
{
    return new TbuOrderFinderFrm(this);
}

// --- inquiry ---------------------------------------------------------------------------

TInquiryBillFrm::TInquiryBillFrm(QWidget *owner)
    : TDocBillFrm(owner, u"InquiryBillFrm"_s, [] {
          // The title comes from the label settings, not from a fixed text.
          TBillKind k = kindOf(TLabels().GetLabel(u"InquiryBillName"_s), 1055, 1263, u"生成订单"_s,
                               u"btnOrder1"_s);
          // The inquiry does not check quantities.
          k.checkQty = false;
          k.finderPerSearch = true;
          return k;
      }())
{
    const TLabels labels;
    m_supplier = AddCombo(u"lkpSupplier1"_s, u"lblSupplier1"_s, u"供货商"_s, 0, 0);
    AddPickButton(u"btnSupplier1"_s, 0, 2, [this] { m_supplier->PickSupplier(); });
    m_dept = AddCombo(u"lkpDept1"_s, u"lblDept1"_s, u"部  门"_s, 1, 0);
    AddPickButton(u"btnDept1"_s, 1, 2, [this] { m_dept->PickDept(); });
    m_buyman =
        AddCombo(u"lkpBuyman1"_s, u"lblBuyman1"_s, labels.GetLabel(u"InquiryBuyman"_s), 2, 0);
    AddPickButton(u"btnBuyman1"_s, 2, 2, [this] { m_buyman->PickEmployee(); });
    m_taxRate = AddEdit(u"edtTaxRate1"_s, u"含税(%)"_s, 3, 4);
    m_taxRate->SetEditType(TEditType::etInteger);
    m_taxRate->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_timeLimit = AddDate(u"edtTimeLimit1"_s, u"期    限"_s, 3, 0);
    LabelOf(edtUserCode1())->setText(labels.GetLabel(u"InquiryBillCode"_s));
    LabelOf(edtNote1())->setText(labels.GetLabel(u"InquiryNote"_s));
    // Only the labels in GroupBox1 whose text is exactly 日期 take the configured inquiry date
    // caption.
    for (QLabel *l : GroupBox1()->findChildren<QLabel *>())
        if (l->text() == u"日期"_s)
            l->setText(labels.GetLabel(u"InquiryDate"_s));
    m_dept->FillDepts();
    m_buyman->FillEmployees();
    m_supplier->FillSuppliers();
    BindColumn(edtUserCode1(), u"OldCode"_s);
    InitBill(&m_lineSet);
}

bool TInquiryBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TInquiryBill2>(new TInquiryBillFrm(owner), id, TWhenNone::New);
}

void TInquiryBillFrm::writeHeader(const RInquiry &b)
{
    m_dept->SelectDept(VarToInt(b.DeptId));
    m_supplier->SelectSupplier(VarToInt(b.SupplierId));
    m_buyman->SelectEmployee(VarToInt(b.BuymanId));
    m_taxRate->SetAsInteger(b.TaxRate);
    m_timeLimit->SetAsDate(b.TimeLimit);
    edtUserCode1()->setText(b.OldCode);
    edtNote1()->setText(b.Note);
}

void TInquiryBillFrm::readHeader(RInquiry &b) const
{
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    ReadChoice<RSupplier>(m_supplier, b.SupplierId, b.SupplierName);
    ReadChoice<REmployee>(m_buyman, b.BuymanId, b.BuymanName);
    b.TaxRate = m_taxRate->GetAsInteger();
    b.TimeLimit = m_timeLimit->GetAsDate();
    b.OldCode = edtUserCode1()->text();
    b.Note = edtNote1()->text();
}

void TInquiryBillFrm::newDefaults(RInquiry &b) const
{
    b.TaxRate = 0;
    b.TimeLimit = Null();
}

QList<QWidget *> TInquiryBillFrm::requiredControls() const
{
    // An inquiry has no type, so only the supplier, department and buyer are required.
    return {m_supplier, m_dept, m_buyman};
}

bool TInquiryBillFrm::mayAddLines()
{
    // Unlike an order, an inquiry takes lines before a supplier is chosen.
    return DeptChosen(m_dept);
}

void TInquiryBillFrm::pickLines()
{
    if (!m_picker) {
        m_picker = new TInquiryPickerFrm(this);
        m_picker->OnPickPlan = [this](const RPlanProgress &r) { return AddPlanLine(r); };
        m_picker->OnPickApp = [this](const RAppProgress &r) { return AddAppLine(r); };
        m_picker->OnPickWare = [this](const RWare &w) { return AddWareLine(w); };
    }
    // Opened without a supplier, since inquiry lines do not depend on one.
    m_picker->Open();
}

bool TInquiryBillFrm::addLine(const RInquirydl &line)
{
    if (RefuseLines())
        return false;
    m_lineSet.AddLine(line);
    FocusGrid();
    return true;
}

bool TInquiryBillFrm::AddPlanLine(const RPlanProgress &row)
{
    // Inquiry lines get no Discount here.
    return addLine(fromPlan<RInquirydl>(row));
}

bool TInquiryBillFrm::AddAppLine(const RAppProgress &row)
{
    return addLine(fromApp<RInquirydl>(row));
}

bool TInquiryBillFrm::AddWareLine(const RWare &ware)
{
    return addLine(fromWare<RInquirydl>(ware));
}

void TInquiryBillFrm::MakeOrder()
{
    // Only a checked inquiry can make an order.
    if (BillState() != bsChecked) {
        ShowInfo(u"必须审核后才能生成订单"_s);
        return;
    }
    RbuOrder order;
    // Unlike making a receipt, no leftover lines are reported, so the message names only the
    // inquiry.
    TOrderBill2::MakeFromInquiry(HeldBill(), order);
    ShowMadeBill<TbuOrderBillFrm>(this, order, NothingToMake(u"询价单"_s, HeldBill().Code));
}

void TInquiryBillFrm::printHeld()
{
    const RInquiry &b = HeldBill();
    RSupplier s;
    m_supplier->GetSupplier(s);
    // Prints to the same report group, 1055, that the inquiry's kind is given.
    print(m_lineSet, 1055, b, s,
          {{u"UserCode"_s, u"原单号"_s, b.OldCode},
           {u"Dept"_s, u"部门"_s, b.DeptName},
           {u"BizDate"_s, u"询价日期"_s, text(b.BizDate)},
           {u"Buyman"_s, u"询价人"_s, b.BuymanName},
           {u"TimeLimit"_s, u"期限"_s, text(b.TimeLimit)},
           {u"TotalFund"_s, u"合计"_s, text(b.TotalFund)},
           {u"Note"_s, u"备注"_s, b.Note}});
}

TBillFinderFrm *TInquiryBillFrm::makeFinder()
{
    return new TInquiryFinderFrm(this);
}
