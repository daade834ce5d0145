/*
 * Implements the purchase receipt and quality-check windows on the bill window scheme. Each
 * constructor states a TBillKind with its title, read-only and summed columns, builds and fills
 * its header controls, then calls InitBill with its line set. writeHeader and readHeader move a
 * held bill's header to and from those controls. Lines arrive through a picker made on the first
 * pickLines; its callbacks reach the Add*Line methods, which stop when RefuseLines holds and
 * otherwise append with AppendPicked. Before a receipt is saved it is checked for quantities
 * beyond its order lines and the clerk's answer is kept, and a checked receipt can generate a
 * quality check.
 */
#include "purchasing/ui/PurchaseBillFrms.h"

#include "purchasing/OrderReceipts.h"
#include "purchasing/OrderRecords.h"
#include "purchasing/ui/PurchaseFinders.h"
#include "purchasing/ui/PurchasePickers.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/FormatFloat.h"
#include "core/Messages.h"
#include "core/Variants.h"
#include "purchasing/PurchaseTypeSets.h"
#include "ui/TzdBillGrid.h"
#include "ui/lists/Lists.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/PickerFrm.h"
#include "ui/report/ProjRep.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Both windows make these columns read-only: the ware id and the twelve text columns that
// SetWareTexts fills from a ware.
const QStringList kWareTexts{u"WareId"_s,  u"WareS01"_s, u"WareS02"_s, u"WareS03"_s, u"WareS04"_s,
                             u"WareS05"_s, u"WareS06"_s, u"WareS07"_s, u"WareS08"_s, u"WareS09"_s,
                             u"WareS10"_s, u"WareS11"_s, u"WareS12"_s};

// Gives reports an empty string for a cleared variant and the variant's toString for any other
// value.
QString text(const QVariant &v)
{
    return VarIsClear(v) ? QString() : v.toString();
}

} // namespace

bool DeptChosen(TComboBox *dept)
{
    // An index of -1 is the combo's no-selection state, so any listed entry, the first included,
    // counts as chosen.
    if (dept->currentIndex() >= 0)
        return true;
    ShowInfo(u"请先选择部门."_s);
    dept->setFocus();
    return false;
}

void SetWareTexts(RWareTexts &t, const RWare &w)
{
    // Pairs each ware field with a text column by position: Code goes to WareS01, Name to WareS02,
    // and so on until Unit goes to WareS12. Both arrays must keep twelve entries, in step with the
    // loop bound.
    const QString texts[] = {w.Code,    w.Name, w.LookId, w.PartNo, w.Brand, w.Package,
                             w.Barcode, w.S08,  w.S09,    w.S10,    w.S11,   w.Unit};
    // Pointers to members let one loop write twelve separately named fields.
    QString RWareTexts::*members[] = {
        &RWareTexts::WareS01, &RWareTexts::WareS02, &RWareTexts::WareS03, &RWareTexts::WareS04,
        &RWareTexts::WareS05, &RWareTexts::WareS06, &RWareTexts::WareS07, &RWareTexts::WareS08,
        &RWareTexts::WareS09, &RWareTexts::WareS10, &RWareTexts::WareS11, &RWareTexts::WareS12};
    for (int i = 0; i < 12; ++i)
        t.*members[i] = texts[i];
}

QString BuyLineFindings(const QList<QVariant> &quantities)
{
    // The template overload in the header gathers each line's Qty into this list, in line order,
    // before this call.
    return EmptyQtyFindings(quantities);
}

QString QuaLineFindings(const QList<int> &receiptLines)
{
    // The ids arrive in line order, one per check line, as lineFindings collects them.
    return LinkedLineFindings(receiptLines);
}

// --- purchase receipt ------------------------------------------------------------------

TBuyBillFrm::TBuyBillFrm(QWidget *owner)
    : TDocBillFrm(owner, u"BuyBillFrm"_s, [] {
          TBillKind k;
          k.title = u"采购收货"_s;
          k.reportGroup = 1002;
          k.generate = true;
          k.generateText = u"生成检验"_s;
          k.generateName = u"btnQuality1"_s;
          // Besides the ware texts, the amount and tax columns and the codes of the source plan,
          // order and application stay read-only; AddOrderLine writes those codes when it picks an
          // order line.
          k.readOnly =
              kWareTexts + QStringList{u"Fund"_s,     u"Tax"_s,       u"PurePrice"_s, u"PureFund"_s,
                                       u"PlanCode"_s, u"OrderCode"_s, u"AppCode"_s};
          // These three columns are summed over the lines.
          k.sums = {u"Fund"_s, u"Qty"_s, u"PureFund"_s};
          k.finderPerSearch = true;
          return k;
      }())
{
    m_dept = AddCombo(u"lkpDept1"_s, u"lblDept1"_s, u"部门"_s, 0, 0);
    AddPickButton(u"btnDept1"_s, 0, 2, [this] { m_dept->PickDept(); });
    m_type = AddCombo(u"lkpType1"_s, u"lblType1"_s, u"类型"_s, 1, 0);
    m_supplier = AddCombo(u"lkpSupplier1"_s, u"lblSupplier1"_s, u"供货"_s, 2, 0);
    AddPickButton(u"btnSupplier1"_s, 2, 2, [this] { m_supplier->PickSupplier(); });
    m_buyman = AddCombo(u"lkpBuyman1"_s, u"lblBuyman1"_s, u"采购"_s, 3, 0);
    AddPickButton(u"btnBuyman1"_s, 3, 2, [this] { m_buyman->PickEmployee(); });
    m_taxRate = AddEdit(u"edtTaxRate1"_s, u"含税(%)"_s, 3, 4);
    m_taxRate->SetEditType(TEditType::etInteger);
    m_taxRate->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The line set follows every edit of the rate, but TaxRateChanged returns while lines are
    // loading.
    connect(m_taxRate, &QLineEdit::textChanged, this, &TBuyBillFrm::TaxRateChanged);
    m_dept->FillDepts();
    m_type->FillFrom<TBuyTypeSet>();
    m_supplier->FillSuppliers();
    m_buyman->FillEmployees();
    FollowSupplier(m_supplier, m_picker);
    FollowDept(m_dept, m_picker);
    BindColumn(edtUserCode1(), u"OldCode"_s);
    InitBill(&m_lineSet);
}

bool TBuyBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TBuyBill2>(new TBuyBillFrm(owner), id, TWhenNone::New);
}

void TBuyBillFrm::writeHeader(const RBuy &b)
{
    m_dept->SelectDept(VarToInt(b.DeptId));
    m_type->SelectRecord<RBuyType>(VarToInt(b.TypeId));
    m_supplier->SelectSupplier(VarToInt(b.SupplierId));
    m_buyman->SelectEmployee(VarToInt(b.BuymanId));
    m_taxRate->SetAsInteger(b.TaxRate);
    edtUserCode1()->setText(b.OldCode);
    edtNote1()->setText(b.Note);
}

void TBuyBillFrm::readHeader(RBuy &b) const
{
    // ReadChoice sets both the id and the name from the combo's current entry.
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    ReadChoice<RBuyType>(m_type, b.TypeId, b.TypeName);
    ReadChoice<RSupplier>(m_supplier, b.SupplierId, b.SupplierName);
    ReadChoice<REmployee>(m_buyman, b.BuymanId, b.BuymanName);
    b.TaxRate = m_taxRate->GetAsInteger();
    b.OldCode = edtUserCode1()->text();
    b.Note = edtNote1()->text();
    // Carries what confirmSave accepted into the bill. The readHeader call inside confirmSave runs
    // after the map is cleared, so that call always writes an empty map.
    b.OverAccepted = m_overAccepted;
}

void TBuyBillFrm::newDefaults(RBuy &b) const
{
    // A new receipt starts at rate 0 and type id 1.
    b.TaxRate = 0;
    b.TypeId = 1;
}

QList<QWidget *> TBuyBillFrm::requiredControls() const
{
    return {m_type, m_supplier, m_dept, m_buyman};
}

QString TBuyBillFrm::lineFindings() const
{
    // Uses the header's template overload, which collects every line's Qty and reports the lines
    // that have none.
    return BuyLineFindings(m_lineSet);
}

bool TBuyBillFrm::mayAddLines()
{
    // No lines may be added until a department is chosen; pickLines hands the chosen department to
    // the picker.
    return DeptChosen(m_dept);
}

bool TBuyBillFrm::mayDeleteLine()
{
    return LineMayGo(m_lineSet);
}

bool TBuyBillFrm::confirmSave()
{
    // Cleared first, so that a cancelled save or a receipt without excess keeps nothing from an
    // earlier answer.
    m_overAccepted.clear();
    RBuy receipt;
    // Only a modified bill keeps its stored Id; a new one keeps the default Id of RBuy.
    if (BillState() == bsModified)
        receipt.Id = HeldBill().Id;
    readHeader(receipt);
    // The receipt is checked with every line as it will be stored, header included.
    receipt.Lines = m_lineSet.AsDatas();
    const QList<ROverReceipt> over = OverReceipts(receipt);
    // With no excess quantity the save goes ahead and the map stays empty.
    if (over.isEmpty())
        return true;
    // Any answer other than Yes stops the save.
    if (ShowMessage({MsgKind::Question, MsgButtons::YesNo, OverReceiptQuestion(over), {}}) !=
        MsgAnswer::Yes)
        return false;
    m_overAccepted = AcceptedOverReceipts(over);
    return true;
}

void TBuyBillFrm::pickLines()
{
    // The picker is made on the first call and then kept; each of its callbacks returns whether a
    // line was added.
    if (!m_picker) {
        m_picker = new TBuyPickerFrm(this);
        m_picker->OnPickWare = [this](const RWare &w) { return AddWareLine(w); };
        m_picker->OnPickPlan = [this](const RPlanProgress &row) { return AddPlanLine(row); };
        m_picker->OnPickOrder = [this](const RbuOrderProgress &row) { return AddOrderLine(row); };
    }
    RSupplier supplier;
    m_supplier->GetSupplier(supplier);
    RDept dept;
    m_dept->GetDept(dept);
    // Every opening passes the header's current supplier and department.
    m_picker->Open(supplier, dept);
}

bool TBuyBillFrm::addLine(RBuydl l)
{
    // All three Add*Line methods pass through here, so the refusal and the header's tax rate apply
    // to lines from every source.
    if (RefuseLines())
        return false;
    // A picked line takes the receipt's rate.
    l.Tax = m_taxRate->GetAsInteger();
    return AppendPicked(l);
}

bool TBuyBillFrm::AddWareLine(const RWare &w)
{
    RBuydl l;
    l.WareId = w.Id;
    // A ware line gets the ware's id and texts but no quantity or price.
    SetWareTexts(l, w);
    return addLine(l);
}

bool TBuyBillFrm::AddPlanLine(const RPlanProgress &row)
{
    return addLine(LineFromPlanRow<RBuydl>(row));
}

bool TBuyBillFrm::AddOrderLine(const RbuOrderProgress &row)
{
    RBuydl l;
    // Assigning to the RWareTexts part copies only the ware text members from the order row.
    static_cast<RWareTexts &>(l) = row;
    l.WareId = row.WareId;
    l.WareColor = row.WareColor;
    l.WareSize = row.WareSize;
    l.WareProp = row.WareProp;
    // The rest as it stands now: another clerk may have received some since the list was
    // read.
    const RLineRest rest = ReceiptRestOfOrderLine(row.OrderdlId);
    // A line that is no longer open is refused, and the message names the order's code.
    if (!rest.open) {
        ShowInfo(u"订单%1的这条记录已经到齐."_s.arg(row.Code));
        return false;
    }
    // Quantity and price come from the rest just read, not from the picker's row.
    l.Qty = rest.qty;
    l.Price = rest.price;
    // The new line names its order line and the plan and application lines behind it.
    l.OrderCode = row.Code;
    l.OrdlId = row.OrderdlId;
    l.PlanCode = row.PlanCode;
    l.PlandlId = row.PlandlId;
    l.AppCode = row.AppCode;
    l.AppdlId = row.AppdlId;
    return addLine(l);
}

void TBuyBillFrm::TaxRateChanged()
{
    // Returning here keeps the lines' own tax values while a bill's lines are loading.
    if (LinesLoading())
        return;
    m_lineSet.ApplyTaxRate(m_taxRate->GetAsInteger());
}

void TBuyBillFrm::btnQuality1Click()
{
    // Only a receipt in state bsChecked can generate a check.
    if (BillState() != bsChecked) {
        ShowInfo(u"必须审核后才能生成质检单"_s);
        return;
    }
    RQua check;
    TQuaBill2::MakeFromBuy(HeldBill(), check);
    // The message text covers two cases: a receipt with no lines, or a receipt whose lines all
    // have checks already.
    ShowMadeBill<TbuQualiBillFrm>(
        this, check,
        HeldBill().Lines.isEmpty()
            ? NothingToMake(u"收货单"_s, HeldBill().Code)
            : u"收货单%1的明细都已有质检单,不再生成."_s.arg(HeldBill().Code));
}

void TBuyBillFrm::printHeld()
{
    // The header values come from the held bill, but the supplier's details come from the supplier
    // now chosen in the combo.
    const RBuy &b = HeldBill();
    RSupplier s;
    m_supplier->GetSupplier(s);
    TProjRep rep;
    rep.AddVariables({{u"UserCode"_s, u"原单号"_s, b.OldCode},
                      {u"BizDate"_s, u"日期"_s, text(b.BizDate)},
                      {u"Dept"_s, u"部门"_s, b.DeptName},
                      {u"Type"_s, u"类型"_s, b.TypeName},
                      {u"Buyman"_s, u"采购员"_s, b.BuymanName},
                      {u"TotalFund"_s, u"合计"_s, text(b.TotalFund)},
                      {u"Note"_s, u"备注"_s, b.Note}});
    AddStampVariables(rep, b);
    AddSupplierVariables(rep, s);
    rep.AddDataSets({&m_lineSet});
    TProjRep::ShowReports(&rep, 1001);
}

// --- quality check ---------------------------------------------------------------------

TbuQualiBillFrm::TbuQualiBillFrm(QWidget *owner)
    : TDocBillFrm(owner, u"buQualiBillFrm"_s, [] {
          TBillKind k;
          k.title = u"采购质检单"_s;
          k.finderPerSearch = true;
          k.entryField = u"dlNote"_s;
          k.reportGroup = 1299;
          // Copying is switched off for checks.
          k.copy = false;
          // Every column that comes from the receipt line is read-only: ware texts, receipt date,
          // supplier, quantity, price, amount and source codes.
          k.readOnly = kWareTexts + QStringList{u"BuyDate"_s, u"SupplierName"_s, u"Qty"_s,
                                                u"Price"_s,   u"Fund"_s,         u"PlanCode"_s,
                                                u"AppCode"_s, u"OrderCode"_s};
          k.sums = {u"Fund"_s, u"Qty"_s};
          return k;
      }())
{
    m_handman = AddCombo(u"lkpHandman1"_s, u"lblHandman1"_s, u"经手"_s, 0, 0);
    AddPickButton(u"btnHandman1"_s, 0, 2, [this] { m_handman->PickEmployee(); });
    m_total = AddEdit(u"edtTotalFund1"_s, u"合计金额"_s, 1, 0);
    m_total->setReadOnly(true);
    // Relabels the base form's controls. The loop changes only a label whose text is exactly 日期,
    // so it depends on that text in the base form.
    LabelOf(edtUserCode1())->setText(u"检验单号"_s);
    for (QLabel *l : GroupBox1()->findChildren<QLabel *>())
        if (l->text() == u"日期"_s)
            l->setText(u"检验日期"_s);
    m_handman->FillEmployees();
    BindColumn(edtNote1(), u"Notes"_s);
    InitBill(&m_lineSet);
    // The total field is redrawn from the Fund column's sum whenever the line sums change.
    FollowLineSums([this] { m_total->setText(LineSumText(u"Fund"_s)); });
}

bool TbuQualiBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TQuaBill2>(new TbuQualiBillFrm(owner), id, TWhenNone::New);
}

void TbuQualiBillFrm::writeHeader(const RQua &b)
{
    m_handman->SelectEmployee(VarToInt(b.HandmanId));
    edtUserCode1()->setText(b.UserCode);
    edtNote1()->setText(b.Notes);
}

void TbuQualiBillFrm::readHeader(RQua &b) const
{
    ReadChoice<REmployee>(m_handman, b.HandmanId, b.HandmanName);
    b.UserCode = edtUserCode1()->text();
    b.Notes = edtNote1()->text();
}

void TbuQualiBillFrm::newDefaults(RQua &b) const
{
    b.HandmanId = -1;
}

QList<QWidget *> TbuQualiBillFrm::requiredControls() const
{
    return {m_handman};
}

QString TbuQualiBillFrm::lineFindings() const
{
    QList<int> receiptLines;
    // Collects the receipt line id named by each check line, in line order.
    for (const RQuadl &l : const_cast<TQuadlSet &>(m_lineSet).AsDatas())
        receiptLines << l.BuydlId;
    return QuaLineFindings(receiptLines);
}

void TbuQualiBillFrm::pickLines()
{
    if (!m_picker) {
        m_picker = new TbuQualiPickerFrm(this);
        // Each picked receipt row becomes a check line through AddArrivalLine.
        m_picker->OnPick = [this](const RBuyDetail &row) { return AddArrivalLine(row); };
    }
    m_picker->Open();
}

TBillFinderFrm *TbuQualiBillFrm::makeFinder()
{
    return new TbuQualiFinderFrm(this);
}

TBillFinderFrm *TBuyBillFrm::makeFinder()
{
    return new TBuyFinderFrm(this);
}

bool TbuQualiBillFrm::AddArrivalLine(const RBuyDetail &row)
{
    if (RefuseLines())
        return false;
    // LineOfReceiptLine makes the base of the line; the receipt date, supplier and unsigned
    // amounts are set on top of it.
    RQuadl l = LineOfReceiptLine<RQuadl>(row);
    l.BuyDate = row.BizDate;
    l.SupplierId = VarToInt(row.SupplierId);
    l.SupplierName = row.SupplierName;
    // The line as stored, whatever direction the receipt's type gives it: a re-save then
    // keeps the total.
    l.Qty = VarIsClear(row.Qty) ? Null() : QVariant(std::abs(row.Qty.toDouble()));
    l.Fund = VarIsClear(row.Fund) ? Null() : QVariant(std::abs(row.Fund.toDouble()));
    return AppendPicked(l);
}

void TbuQualiBillFrm::printHeld()
{
    const RQua &b = HeldBill();
    TProjRep rep;
    // The check's UserCode is printed under the label 原单号.
    rep.AddVariables({{u"UserCode"_s, u"原单号"_s, b.UserCode},
                      {u"BizDate"_s, u"日期"_s, text(b.BizDate)},
                      {u"HandmanName"_s, u"经手人"_s, b.HandmanName},
                      {u"TotalFund"_s, u"合计"_s, text(b.TotalFund)},
                      {u"Note"_s, u"备注"_s, b.Notes}});
    AddStampVariables(rep, b);
    rep.AddDataSets({&m_lineSet});
    TProjRep::ShowReports(&rep, 1072);
}
