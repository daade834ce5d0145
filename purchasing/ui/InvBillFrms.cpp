#include "purchasing/ui/InvBillFrms.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/FormatFloat.h"
#include "core/Messages.h"
#include "core/Variants.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "ui/TzdBillGrid.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "ui/report/ProjRep.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

QString text(const QVariant &v)
{
    return VarIsClear(v) ? QString() : v.toString();
}

} // namespace

TbuInvBillFrm::TbuInvBillFrm(QWidget *owner)
    : TDocBillFrm(owner, u"buInvBillFrm"_s, [] {
          TBillKind k;
          k.title = u"发票"_s;
          k.reportGroup = 1284;
          k.copy = false;
          // Only the note is typed: the rest is the receipt line's.
          k.readOnly = {u"WareId"_s,  u"WareS01"_s,  u"WareS02"_s,   u"WareS03"_s, u"WareS04"_s,
                        u"WareS05"_s, u"WareS06"_s,  u"WareS07"_s,   u"WareS08"_s, u"WareS09"_s,
                        u"WareS10"_s, u"WareS11"_s,  u"WareS12"_s,   u"Qty"_s,     u"Price"_s,
                        u"Fund"_s,    u"PlanCode"_s, u"OrderCode"_s, u"AppCode"_s};
          k.sums = {u"Fund"_s, u"Qty"_s};
          return k;
      }())
{
    m_supplier = AddCombo(u"lkpSupplier1"_s, u"lblSupplier1"_s, u"供货方"_s, 0, 0);
    AddPickButton(u"btnSupplier1"_s, 0, 2, [this] { m_supplier->PickSupplier(); });
    m_invCode = AddEdit(u"edtInvCode1"_s, u"发票代码"_s, 1, 0);
    m_invNo = AddEdit(u"edtInvNo1"_s, u"发票号码"_s, 2, 0);
    m_handman = AddCombo(u"lkpHandman1"_s, u"lblHandman1"_s, u"经手"_s, 3, 0);
    AddPickButton(u"btnHandman1"_s, 3, 2, [this] { m_handman->PickEmployee(); });
    // The amount as last saved, kept out of sight: a save sums the lines.
    m_total = AddEdit(u"edtTotalFund1"_s, u"发票金额"_s, 3, 4);
    m_total->setReadOnly(true);
    m_total->hide();
    LabelOf(m_total)->hide();
    // The invoice has its own numbers instead of the common one.
    edtUserCode1()->hide();
    LabelOf(edtUserCode1())->hide();
    for (QLabel *l : GroupBox1()->findChildren<QLabel *>())
        if (l->text() == u"日期"_s)
            l->setText(u"开票日期"_s);
    m_supplier->FillSuppliers();
    m_handman->FillEmployees();
    InitBill(&m_lineSet);
}

bool TbuInvBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TbuInvBill2>(new TbuInvBillFrm(owner), id);
}

void TbuInvBillFrm::writeHeader(const RInv &b)
{
    m_supplier->SelectSupplier(VarToInt(b.SupplierId));
    m_handman->SelectEmployee(VarToInt(b.HandmanId));
    m_invCode->setText(b.InvCode);
    m_invNo->setText(b.InvNo);
    m_total->setText(VarIsClear(b.TotalFund) ? QString()
                                             : FormatFloat(u"0.00"_s, b.TotalFund.toDouble()));
    edtNote1()->setText(b.Note);
}

void TbuInvBillFrm::readHeader(RInv &b) const
{
    ReadChoice<RSupplier>(m_supplier, b.SupplierId, b.SupplierName);
    ReadChoice<REmployee>(m_handman, b.HandmanId, b.HandmanName);
    b.InvCode = m_invCode->text();
    b.InvNo = m_invNo->text();
    b.Note = edtNote1()->text();
}

void TbuInvBillFrm::newDefaults(RInv &b) const
{
    b.SupplierId = -1;
    b.HandmanId = -1;
}

QList<QWidget *> TbuInvBillFrm::requiredControls() const
{
    return {m_supplier, m_invNo, m_handman};
}

QString TbuInvBillFrm::lineFindings() const
{
    QList<int> receiptLines;
    for (const RInvdl &l : const_cast<TbuInvdlSet &>(m_lineSet).AsDatas())
        receiptLines << l.BuydlId;
    return QuaLineFindings(receiptLines);
}

bool TbuInvBillFrm::mayAddLines()
{
    if (m_supplier->currentIndex() >= 0)
        return true;
    ShowInfo(u"请先选择供货商."_s);
    m_supplier->setFocus();
    return false;
}

void TbuInvBillFrm::pickLines()
{
    if (!m_picker) {
        m_picker = new TbuInvPickerFrm(this);
        m_picker->OnPick = [this](const RBuyDetail &row) { return AddBuyLine(row); };
    }
    RSupplier s;
    m_supplier->GetSupplier(s);
    m_picker->Open(s.Id);
}

bool TbuInvBillFrm::AddBuyLine(const RBuyDetail &row)
{
    if (BillState() == bsChecked)
        return false;
    // Signed by the receipt's type, as the invoice loads them again.
    const RInvdl l = LineOfReceiptLine<RInvdl>(row);
    m_lineSet.Append();
    m_lineSet.SetLine(l);
    m_lineSet.Post();
    Grid()->setFocus();
    Grid()->SetSelectedIndex(Grid()->FindColumn(u"dlNote"_s));
    return true;
}

void TbuInvBillFrm::printHeld()
{
    const RInv &b = HeldBill();
    TProjRep rep;
    const std::pair<QString, QString> vars[] = {{u"Code"_s, b.Code},
                                                {u"InvCode"_s, b.InvCode},
                                                {u"InvNo"_s, b.InvNo},
                                                {u"BizDate"_s, text(b.InvDate)},
                                                {u"HandmanName"_s, b.HandmanName},
                                                {u"TotalFund"_s, text(b.TotalFund)},
                                                {u"Billman"_s, b.Billman},
                                                {u"BillTime"_s, DateTimeText(b.BillTime)},
                                                {u"Checkman"_s, b.Checkman},
                                                {u"CheckTime"_s, DateTimeText(b.CheckTime)},
                                                {u"Note"_s, b.Note}};
    for (const auto &[name, value] : vars)
        rep.AddVariable(name, value);
    RSupplier s;
    m_supplier->GetSupplier(s);
    AddSupplierVariables(rep, s);
    rep.AddDataSets({&m_lineSet});
    TProjRep::ShowReports(&rep, 1068);
}

TBillFinderFrm *TbuInvBillFrm::makeFinder()
{
    return new TbuInvFinderFrm(this);
}

// --- picker ------------------------------------------------------------------------------

TbuInvPickerFrm::TbuInvPickerFrm(QWidget *owner)
    : TReceiptLinePickerFrm(owner, u"buInvPickerFrm"_s, 1283)
{
}

void TbuInvPickerFrm::Open(int supplierId)
{
    if (supplierId != 0) {
        // Lines that no invoice line names yet.
        TBuyWhere &w = Lines().Where();
        w.Edit();
        w.SupplierIdFld()->SetAsInteger(supplierId);
        w.InvTypeFld()->SetAsInteger(1);
        Reopen();
        return;
    }
    ShowPicker();
}

// --- finder ------------------------------------------------------------------------------

TbuInvFinderFrm::TbuInvFinderFrm(QWidget *owner) : TBillFinderFrm(owner, u"buInvFinderFrm"_s)
{
    AddDates(u"日期(始)"_s, u"日期(止)"_s);
    m_supplier =
        AddPickEdit(u"edtSupplier1"_s, {}, u"供货商"_s, [](TEdit *e) { e->PickSupplier(); });
    m_handman = AddCombo(u"cmbHandman1"_s, {}, u"经手人"_s);
    m_checks = AddCombo(u"cmbChecks1"_s, {}, u"审核"_s);
    // Offered with the other finders' ware texts; the invoice list does not search lines.
    AddEdit(u"edtWareS01"_s, {}, LblWareS01);
    AddEdit(u"edtWareS02"_s, {}, LblWareS02);
    AddEdit(u"edtWareS03"_s, {}, LblWareS03);
    m_handman->FillEmployees();
    m_checks->FillCheckTypes();
    m_list = new TbuInvSet;
    // Its own layout: arranging these columns leaves the receipt finder's alone.
    InitFinder(m_list, 1286);
}

void TbuInvFinderFrm::openList(bool fromControls, int)
{
    m_where = RInvWhere();
    if (fromControls) {
        m_where.BeginDate = BeginDate();
        m_where.EndDate = EndDate();
        m_supplier->GetSupplier(m_where.Supplier);
        m_handman->GetEmployee(m_where.Handman);
        m_where.Checks = m_checks->GetCheckType();
    }
    m_list->Query(m_where);
}
