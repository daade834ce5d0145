/*
 * Implements the stock-in, stock-out, transfer and stocktake bill windows on the shared TWhBillFrm
 * template, together with the static helpers of TWhBillBase that they call. Each constructor
 * builds its header combos and edits and fills their lists. It then calls initLines, so the line
 * set is tied to the header's warehouse and date only after the header exists. writeHeader first
 * tells the line set which stored bill is shown and then selects each header choice from the
 * record, while readHeader copies the choices back into it. The findings methods return an empty
 * string when the operator's warehouse rights pass and a message line when they do not; printHeld
 * queries the held bill again and prints it with its lines.
 */
#include "warehouse/ui/WhBillFrms.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/KeyValue.h"
#include "core/Messages.h"
#include "ui/report/ProjRep.h"
#include "warehouse/InOutLists.h"
#include "warehouse/MoveLists.h"
#include "warehouse/WhWhere.h"
#include "warehouse/ui/StockNotEnoughDlgFrm.h"
#include "warehouse/ui/WarePropFrm.h"
#include "warehouse/ui/WhFinders.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;

// --- what the four share -------------------------------------------------------------

RWare TWhBillBase::LineWare(const RWhBillLine &line)
{
    // Copies the ware fields that a bill line carries into a ware record, and fields the line
    // lacks stay value-initialized. The save check in TWhBillFrm passes every line through here
    // into the negative-stock check before a save.
    RWare w{};
    w.Id = line.WareId;
    w.Code = line.WareCode;
    w.Name = line.WareName;
    w.PartNo = line.WarePartNo;
    w.Brand = line.WareBrand;
    w.Package = line.WarePackage;
    w.Unit = line.WareUnit;
    w.Location = line.WareLocation;
    w.InPrice = line.WareInPrice;
    w.OutPrice = line.WareOutPrice;
    w.CostId = line.WareCostId;
    return w;
}

// Asks the warehouse rights set whether the current operator's login may use the warehouse for the
// given bill type. The id is converted with QVariant::toInt, so a null or non-numeric id is
// checked as 0.
bool TWhBillBase::HouseAllowed(const QVariant &houseId, int billType)
{
    return THouseRightSet::CanUseHouse(CurrentOperator().LoginId, houseId.toInt(), billType);
}

QString TWhBillBase::HouseText(const TComboBox *combo)
{
    return combo->currentText();
}

void TWhBillBase::ShowWare(int wareId, int houseId)
{
    TWarePropFrm::ShowWare(wareId, houseId);
}

// Returns at once when the check found no shortage. Otherwise it shows the shortage data set in a
// modal dialog, so afterSave blocks until the clerk closes it.
void TWhBillBase::ShowShortage(TNegativeStockCheck &check)
{
    if (!check.Short())
        return;
    TStockNotEnoughDlgFrm dlg;
    dlg.SetDataSet(&check.Shortage());
    dlg.ShowModal();
}

// Prints the header query set and the line data set together under one report group.
void TWhBillBase::Print(TQuerySet &set, TDataSet *lines, int group)
{
    TProjRep::PrintDataSets({&set, lines}, group);
}

namespace {

// Builds the settings all four kinds share: totals over Fund and Qty, uniqueWares set, and a price
// rule read from the application key-value store under ruleKey when the window is constructed. The
// stock-in and stocktake constructors change fields on the returned copy afterwards.
TBillKind kind(const QString &title, int newRight, int group, int ruleKey)
{
    TBillKind k;
    k.title = title;
    k.newRight = newRight;
    k.reportGroup = group;
    k.priceRule = AppKeyValue2().GetInt(ruleKey);
    k.sums = {u"Fund"_s, u"Qty"_s};
    k.uniqueWares = true;
    return k;
}

} // namespace

// --- stock-in ------------------------------------------------------------------------

TPutinBillFrm::TPutinBillFrm(QWidget *owner)
    : TWhBillFrm(owner, u"PutinBillFrm"_s, [] {
          // Stock-in is the only kind with the generate action, labelled 生成出库. Its generateBill
          // override, declared in the header, calls btnTakeout1Click.
          TBillKind k = kind(u"入库单"_s, WhKind(BillKindPutin).makeRight, 2004, 2008);
          k.generate = true;
          k.generateText = u"生成出库"_s;
          return k;
      }())
{
    m_type = AddCombo(u"lkpType1"_s, u"lblType1"_s, u"类型"_s, 0, 0);
    m_sign = AddCombo(u"lkpSign1"_s, u"lblSign1"_s, u"方向"_s, 0, 2);
    m_house = AddCombo(u"lkpHouse1"_s, u"lblHouse1"_s, u"仓库"_s, 1, 0);
    m_handman = AddCombo(u"lkpHandman1"_s, u"lblHandman1"_s, u"经手"_s, 1, 2);
    m_dept = AddCombo(u"lkpDept1"_s, u"lblDept1"_s, u"部门"_s, 2, 0);
    m_supplier = AddCombo(u"lkpSupplier1"_s, u"lblSupplier1"_s, u"供方"_s, 2, 2);
    // The pick button beside the supplier combo runs btnCorp1Click, which acts only in the bill
    // states it allows.
    AddPickButtonTo(m_supplier, u"btnCorp1"_s, [this] { btnCorp1Click(); });
    m_batchNo = AddEdit(u"edtBatchNo1"_s, LblBatchNo, 3, 0);
    // The label that AddEdit creates gets the object name lblBatchNo1, the same name the stock-out
    // window gives it.
    LabelOf(m_batchNo)->setObjectName(u"lblBatchNo1"_s);
    // The combos are filled only after all of them exist. initLines comes last because it connects
    // to the warehouse combo that lineHouse returns, and that combo must already be built.
    m_house->FillHouses();
    m_type->FillPutinTypes();
    m_supplier->FillSuppliers();
    m_dept->FillDepts();
    m_sign->FillPutinSigns();
    m_handman->FillEmployees();
    initLines();
}

void TPutinBillFrm::btnCorp1Click()
{
    // The supplier list opens only while BillState() compares at or below bsBrowse; in any later
    // state the button does nothing.
    if (BillState() <= bsBrowse)
        m_supplier->PickSupplier();
}

bool TPutinBillFrm::OpenBill(QWidget *owner, int id)
{
    // Opens a new stock-in window on the bill id through TPutinBill2. TWhenNone::New is the choice
    // passed for the case where no bill is found.
    return ShowBillWindow<TPutinBill2>(new TPutinBillFrm(owner), id, TWhenNone::New);
}

void TPutinBillFrm::writeHeader(const RPutin &b)
{
    // This must run before the selects. Selecting the warehouse fires currentIndexChanged, which
    // runs the place handler from initLines, and the line set has to know the stored bill by then
    // so it reads stock without it.
    storedBill(b.Id);
    m_house->SelectHouse(b.HouseId.toInt());
    m_sign->SelectPutinSign(b.SignId.toInt());
    m_type->SelectPutinType(b.TypeId.toInt());
    m_supplier->SelectSupplier(b.SupplierId.toInt());
    m_handman->SelectEmployee(b.HandmanId.toInt());
    m_dept->SelectDept(b.DeptId.toInt());
    m_batchNo->setText(b.BatchNo);
}

void TPutinBillFrm::readHeader(RPutin &b) const
{
    // ReadChoice writes each combo's current record id and name into the matching pair of bill
    // fields.
    ReadChoice<RHouse>(m_house, b.HouseId, b.HouseName);
    ReadChoice<RPutinSign>(m_sign, b.SignId, b.SignName);
    ReadChoice<RPutinType>(m_type, b.TypeId, b.TypeName);
    ReadChoice<RSupplier>(m_supplier, b.SupplierId, b.SupplierName);
    ReadChoice<REmployee>(m_handman, b.HandmanId, b.HandmanName);
    // A cleared department is stored as none.
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    b.BatchNo = m_batchNo->text();
}

QList<QWidget *> TPutinBillFrm::requiredControls() const
{
    // The supplier is required on stock-in, whereas the stock-out window does not require its
    // client.
    return {m_type, m_sign, m_supplier, m_house, m_handman};
}

QString TPutinBillFrm::headerFindings() const
{
    RHouse h;
    m_house->GetHouse(h);
    // Only the warehouse right is checked, with bill type 17, which the transfer also uses for its
    // receiving warehouse. A refusal returns one line that starts with \r\n, so several findings
    // can be joined.
    if (!HouseAllowed(h.Id, 17))
        return u"\r\n您没有%1的入库操作权限"_s.arg(h.Name);
    return {};
}

QString TPutinBillFrm::checkFindings() const
{
    RHouse h;
    m_house->GetHouse(h);
    // Uses the same right and bill type as headerFindings, but with the wording for the check
    // step.
    if (!HouseAllowed(h.Id, 17))
        return u"\r\n您没有%1的入库审核权限"_s.arg(h.Name);
    return {};
}

void TPutinBillFrm::printHeld()
{
    TPutinSet set;
    // Queries the held bill's header again by id, so the print shows its stored header next to the
    // lines in m_lineSet.
    set.QueryById(HeldBill().Id);
    Print(set, &m_lineSet, Kind().reportGroup);
}

TBillFinderFrm *TPutinBillFrm::makeFinder()
{
    return new TPutinFinderFrm(this);
}

void TPutinBillFrm::btnTakeout1Click()
{
    // Returns silently when the operator lacks the stock-out make right. CheckRight is called with
    // false, as it is given.
    if (!CurrentOperator().CheckRight(WhKind(BillKindTakeout).makeRight, false))
        return;
    // The stock-out window has no owner. Its record is built from the held stock-in bill by
    // MakeFromPutin, and the window opens 30 pixels right and 30 pixels down from this one.
    auto *out = new TTakeoutBillFrm(nullptr);
    RTakeout bill;
    TTakeoutBill2::MakeFromPutin(HeldBill(), bill);
    out->ShowBill(bill);
    out->ShowAt(pos() + QPoint(30, 30));
}

// --- stock-out -----------------------------------------------------------------------

TTakeoutBillFrm::TTakeoutBillFrm(QWidget *owner)
    : TWhBillFrm(owner, u"TakeoutBillFrm"_s, kind(u"出库单"_s, WhKind(BillKindTakeout).makeRight, 2005, 2009))
{
    // Lays out the same header as stock-in, with the client in place of the supplier and the
    // stock-out type and sign lists.
    m_type = AddCombo(u"lkpType1"_s, u"lblType1"_s, u"类型"_s, 0, 0);
    m_sign = AddCombo(u"lkpSign1"_s, u"lblSign1"_s, u"方向"_s, 0, 2);
    m_house = AddCombo(u"lkpHouse1"_s, u"lblHouse1"_s, u"仓库"_s, 1, 0);
    m_handman = AddCombo(u"lkpHandman1"_s, u"lblHandman1"_s, u"经手"_s, 1, 2);
    m_dept = AddCombo(u"lkpDept1"_s, u"lblDept1"_s, u"部门"_s, 2, 0);
    m_client = AddCombo(u"lkpClient1"_s, u"lblClient1"_s, LblClient, 2, 2);
    AddPickButtonTo(m_client, u"btnCorp1"_s, [this] { btnCorp1Click(); });
    m_batchNo = AddEdit(u"edtBatchNo1"_s, LblBatchNo, 3, 0);
    LabelOf(m_batchNo)->setObjectName(u"lblBatchNo1"_s);
    m_house->FillHouses();
    m_type->FillTakeoutTypes();
    m_client->FillClients();
    m_dept->FillDepts();
    m_sign->FillTakeoutSigns();
    m_handman->FillEmployees();
    initLines();
}

void TTakeoutBillFrm::btnCorp1Click()
{
    if (BillState() <= bsBrowse)
        m_client->PickClient();
}

bool TTakeoutBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TTakeoutBill2>(new TTakeoutBillFrm(owner), id, TWhenNone::New);
}

void TTakeoutBillFrm::writeHeader(const RTakeout &b)
{
    storedBill(b.Id);
    m_house->SelectHouse(b.HouseId.toInt());
    m_sign->SelectTakeoutSign(b.SignId.toInt());
    m_type->SelectTakeoutType(b.TypeId.toInt());
    m_client->SelectClient(b.ClientId.toInt());
    m_handman->SelectEmployee(b.HandmanId.toInt());
    m_dept->SelectDept(b.DeptId.toInt());
    m_batchNo->setText(b.BatchNo);
}

void TTakeoutBillFrm::readHeader(RTakeout &b) const
{
    ReadChoice<RHouse>(m_house, b.HouseId, b.HouseName);
    ReadChoice<RTakeoutSign>(m_sign, b.SignId, b.SignName);
    ReadChoice<RTakeoutType>(m_type, b.TypeId, b.TypeName);
    ReadChoice<RClient>(m_client, b.ClientId, b.ClientName);
    ReadChoice<REmployee>(m_handman, b.HandmanId, b.HandmanName);
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    b.BatchNo = m_batchNo->text();
}

QList<QWidget *> TTakeoutBillFrm::requiredControls() const
{
    // Unlike stock-in, the counterpart (here the client) is not among the required controls.
    return {m_type, m_sign, m_house, m_handman};
}

QString TTakeoutBillFrm::headerFindings() const
{
    RHouse h;
    m_house->GetHouse(h);
    // Bill type 18 is the one the stock-out checks use, and the transfer also checks its sending
    // warehouse with it.
    if (!HouseAllowed(h.Id, 18))
        return u"\r\n您没有%1的出库操作权限"_s.arg(h.Name);
    return {};
}

QString TTakeoutBillFrm::checkFindings() const
{
    RHouse h;
    m_house->GetHouse(h);
    if (!HouseAllowed(h.Id, 18))
        return u"\r\n您没有%1的出库审核权限"_s.arg(h.Name);
    return {};
}

void TTakeoutBillFrm::printHeld()
{
    TTakeoutSet set;
    set.QueryById(HeldBill().Id);
    Print(set, &m_lineSet, Kind().reportGroup);
}

// Returns the header's warehouse, so showLineWare shows a line's ware properties for that
// warehouse instead of the base default of -1, which means all warehouses.
int TTakeoutBillFrm::propHouse() const
{
    RHouse h;
    m_house->GetHouse(h);
    return h.Id;
}

TBillFinderFrm *TTakeoutBillFrm::makeFinder()
{
    return new TTakeoutFinderFrm(this);
}

// --- transfer ------------------------------------------------------------------------

TMoveBillFrm::TMoveBillFrm(QWidget *owner)
    : TWhBillFrm(owner, u"MoveBillFrm"_s, kind(u"调拨单"_s, WhKind(BillKindMove).makeRight, 2013, 2018))
{
    // Both ends are warehouse combos filled from the same list. lineHouse and stockHouse both use
    // the sending side, so line prices, stock reading and the negative-stock check all follow the
    // sending warehouse.
    m_out = AddCombo(u"lkpHouse1"_s, u"lblHouse1"_s, u"调出"_s, 0, 0);
    m_in = AddCombo(u"lkpHouse2"_s, u"lblHouse2"_s, u"调入"_s, 0, 2);
    m_handman = AddCombo(u"lkpHandman1"_s, u"lblHandman1"_s, u"经手"_s, 1, 0);
    m_out->FillHouses();
    m_in->FillHouses();
    m_handman->FillEmployees();
    initLines();
}

bool TMoveBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TMoveBill2>(new TMoveBillFrm(owner), id, TWhenNone::New);
}

void TMoveBillFrm::writeHeader(const RMove &b)
{
    // The stored bill is marked before the sending warehouse is selected, because that selection
    // moves the line set's place.
    storedBill(b.Id);
    m_out->SelectHouse(b.OutId.toInt());
    m_in->SelectHouse(b.InId.toInt());
    m_handman->SelectEmployee(b.HandmanId.toInt());
}

void TMoveBillFrm::readHeader(RMove &b) const
{
    ReadChoice<RHouse>(m_out, b.OutId, b.OutName);
    ReadChoice<RHouse>(m_in, b.InId, b.InName);
    ReadChoice<REmployee>(m_handman, b.HandmanId, b.HandmanName);
}

QList<QWidget *> TMoveBillFrm::requiredControls() const
{
    return {m_out, m_in, m_handman};
}

QString TMoveBillFrm::headerFindings() const
{
    RHouse in, out;
    m_in->GetHouse(in);
    m_out->GetHouse(out);
    QString msg;
    // Collects both refusals, each on its own line: the receiving warehouse is checked with 17 and
    // the sending one with 18. If both are refused, the result holds two lines.
    if (!HouseAllowed(in.Id, 17))
        msg += u"\r\n您没有%1的调入操作权限"_s.arg(in.Name);
    if (!HouseAllowed(out.Id, 18))
        msg += u"\r\n您没有%1的调出操作权限"_s.arg(out.Name);
    return msg;
}

// Stops at the first refusal and checks the sending warehouse before the receiving one, so at most
// one message comes back.
QString TMoveBillFrm::checkFindings() const
{
    RHouse in, out;
    m_in->GetHouse(in);
    m_out->GetHouse(out);
    if (!HouseAllowed(out.Id, 18))
        return u"\r\n您没有%1的调出审核权限"_s.arg(out.Name);
    if (!HouseAllowed(in.Id, 17))
        return u"\r\n您没有%1的调入审核权限"_s.arg(in.Name);
    return {};
}

QString TMoveBillFrm::lineRightFindings() const
{
    // Until both warehouses are chosen there is no right to test, so lines are not blocked. For
    // example, with only the sending side chosen this returns an empty string; once both are set,
    // the header findings apply.
    return m_out->currentIndex() < 0 || m_in->currentIndex() < 0 ? QString() : headerFindings();
}

bool TMoveBillFrm::mayAddLines()
{
    // Checks the sending warehouse first and the receiving one second. The first unchosen combo
    // gets its message and the focus, and adding lines is refused.
    for (auto [combo, text] :
         {std::pair{m_out, u"请先选择调出仓库."_s}, std::pair{m_in, u"请先选择调入仓库."_s}})
        if (combo->currentIndex() < 0) {
            ShowInfo(text);
            combo->setFocus();
            return false;
        }
    return true;
}

void TMoveBillFrm::printHeld()
{
    TMoveSet set;
    set.QueryById(HeldBill().Id);
    Print(set, &m_lineSet, Kind().reportGroup);
}

TBillFinderFrm *TMoveBillFrm::makeFinder()
{
    return new TMoveFinderFrm(this);
}

// --- stocktake -----------------------------------------------------------------------

TRegulateBillFrm::TRegulateBillFrm(QWidget *owner)
    : TWhBillFrm(owner, u"RegulateBillFrm"_s, [] {
          // Stocktake entries go into ReguQty. Fund, BookQty and Qty are read-only, only Fund is
          // totalled, and checkQty is cleared.
          TBillKind k = kind(u"盘点单"_s, WhKind(BillKindRegulate).makeRight, 2015, 2019);
          k.checkQty = false;
          k.entryField = u"ReguQty"_s;
          k.readOnly = {u"Fund"_s, u"BookQty"_s, u"Qty"_s};
          k.sums = {u"Fund"_s};
          return k;
      }())
{
    m_house = AddCombo(u"lkpHouse1"_s, u"lblHouse1"_s, u"仓库"_s, 0, 0);
    m_handman = AddCombo(u"lkpHandman1"_s, u"lblHandman1"_s, u"经手人"_s, 0, 2);
    m_house->FillHouses();
    m_handman->FillEmployees();
    initLines();
}

bool TRegulateBillFrm::OpenBill(QWidget *owner, int id)
{
    return ShowBillWindow<TRegulateBill2>(new TRegulateBillFrm(owner), id, TWhenNone::New);
}

void TRegulateBillFrm::writeHeader(const RRegulate &b)
{
    storedBill(b.Id);
    m_house->SelectHouse(b.HouseId.toInt());
    m_handman->SelectEmployee(b.HandmanId.toInt());
}

void TRegulateBillFrm::readHeader(RRegulate &b) const
{
    ReadChoice<RHouse>(m_house, b.HouseId, b.HouseName);
    ReadChoice<REmployee>(m_handman, b.HandmanId, b.HandmanName);
}

QList<QWidget *> TRegulateBillFrm::requiredControls() const
{
    // The stocktake window defines no findings of its own, unlike the other three kinds.
    return {m_house, m_handman};
}

void TRegulateBillFrm::printHeld()
{
    TRegulateSet set;
    // The print query starts from an empty where record narrowed to the held bill's id, instead of
    // the QueryById the other kinds use.
    RRegulateWhere where = EmptyRegulateWhere();
    where.BillId = HeldBill().Id;
    set.QueryWhere(where);
    Print(set, &m_lineSet, Kind().reportGroup);
}

TBillFinderFrm *TRegulateBillFrm::makeFinder()
{
    return new TRegulateFinderFrm(this);
}
