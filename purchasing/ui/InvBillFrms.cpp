/*
 * Holds the purchase invoice window, its picker of receipt lines and its finder. The window is set
 * up by a TBillKind in which only the note column is typed and Fund and Qty are summed. A party
 * description ties the window to suppliers and their receipt lines. The picker is created on the
 * first openPicker; its OnPick feeds AddBuyLine, and followParty keeps it on the bill's supplier.
 * The finder turns its controls into an RInvWhere and queries its own TbuInvSet.
 */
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

// A cleared value prints as empty text.
QString text(const QVariant &v)
{
    return VarIsClear(v) ? QString() : v.toString();
}

} // namespace

TbuInvBillFrm::TbuInvBillFrm(QWidget *owner)
    : TInvoiceBillFrm(owner, u"buInvBillFrm"_s,
                      [] {
                          TBillKind k;
                          k.title = u"采购发票"_s;
                          k.finderPerSearch = true;
                          // The column typed on a new line; AddBuyLine moves the selection to it.
                          k.entryField = u"dlNote"_s;
                          k.reportGroup = 1284;
                          k.copy = false;
                          // Only the note is typed: the rest is the receipt line's.
                          k.readOnly = {u"WareId"_s,   u"WareS01"_s,   u"WareS02"_s, u"WareS03"_s,
                                        u"WareS04"_s,  u"WareS05"_s,   u"WareS06"_s, u"WareS07"_s,
                                        u"WareS08"_s,  u"WareS09"_s,   u"WareS10"_s, u"WareS11"_s,
                                        u"WareS12"_s,  u"Qty"_s,       u"Price"_s,   u"Fund"_s,
                                        u"PlanCode"_s, u"OrderCode"_s, u"AppCode"_s};
                          k.sums = {u"Fund"_s, u"Qty"_s};
                          return k;
                      }(),
                      {u"Supplier"_s, u"供货方"_s, &RInv::SupplierId, &RInv::SupplierName,
                       &TComboBox::FillSuppliers, &TComboBox::PickSupplier, 0, true,
                       u"请先选择供货商."_s, &RInvdl::BuydlId, &QuaLineFindings})
{
    // Runs after the base window exists, with the line set this window owns.
    InitBill(&m_lineSet);
}

bool TbuInvBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TbuInvBill2>(new TbuInvBillFrm(owner), id, TWhenNone::New);
}

void TbuInvBillFrm::openPicker(int supplierId)
{
    // Created and wired on first use only. Later calls reuse the same picker and its handler.
    if (!m_picker) {
        m_picker = new TbuInvPickerFrm(this);
        m_picker->OnPick = [this](const RBuyDetail &row) { return AddBuyLine(row); };
    }
    m_picker->Open(supplierId);
}

void TbuInvBillFrm::followParty(int supplierId)
{
    // Nothing to follow before the picker exists; its first Open reads the supplier then current.
    if (m_picker)
        m_picker->SetSupplier(supplierId);
}

bool TbuInvBillFrm::AddBuyLine(const RBuyDetail &row)
{
    // Signed by the receipt's type, as the invoice loads them again.
    if (!appendSourceLine(LineOfReceiptLine<RInvdl>(row)))
        return false;
    // Selects the note column, the only line column the kind leaves editable.
    Grid()->SetSelectedIndex(Grid()->FindColumn(u"dlNote"_s));
    return true;
}

void TbuInvBillFrm::printHeld()
{
    const RInv &b = HeldBill();
    TProjRep rep;
    AddStampVariables(rep, b);
    rep.AddVariables({{u"InvCode"_s, u"发票代码"_s, b.InvCode},
                      {u"InvNo"_s, u"发票号码"_s, b.InvNo},
                      {u"BizDate"_s, u"开票日期"_s, text(b.InvDate)},
                      {u"HandmanName"_s, u"经手人"_s, b.HandmanName},
                      {u"TotalFund"_s, u"合计"_s, text(b.TotalFund)},
                      {u"Note"_s, u"备注"_s, b.Note}});
    RSupplier s;
    // The supplier's details come from the party control, not from the held bill's fields.
    m_party->GetSupplier(s);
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
    // The supplier is shown before fill, because fill reads m_supplier.id.
    m_supplier.Show(supplierId);
    fill();
    ShowPicker();
}

void TbuInvPickerFrm::SetSupplier(int supplierId)
{
    // Refills only when Follow reports that the picker takes up the new supplier.
    if (m_supplier.Follow(supplierId))
        fill();
}

void TbuInvPickerFrm::fill()
{
    // Lines that no invoice line names yet.
    TBuyWhere &w = Lines().Where();
    // The criteria row is put into edit before its field is set; ExecuteFor then reads the rows
    // for the shown supplier.
    w.Edit();
    w.InvTypeFld()->SetAsInteger(1);
    Lines().ExecuteFor(m_supplier.id);
    // Applied after the rows are read, so the filter works on the new rows.
    ApplyFilter();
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

void TbuInvFinderFrm::openList(bool fromControls, int top)
{
    // Starts from a default RInvWhere each time, so a call not from the controls drops the earlier
    // criteria.
    m_where = RInvWhere();
    if (fromControls) {
        m_where.BeginDate = BeginDate();
        m_where.EndDate = EndDate();
        m_supplier->GetSupplier(m_where.Supplier);
        m_handman->GetEmployee(m_where.Handman);
        m_where.Checks = m_checks->GetCheckType();
    }
    // top is passed through as the count of newest rows.
    m_list->Query(m_where, top);
}
