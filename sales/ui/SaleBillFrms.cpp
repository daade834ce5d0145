/*
 * Builds the sale and sales invoice windows on the bill window scheme. The sale window adds type,
 * conveyancer, freight, waybill and allowance controls and takes its lines from wares or from the
 * client's open order lines, through a picker made on first use. Before a save, confirmSave looks
 * for deliveries beyond the order lines, asks the clerk and keeps the agreement in m_overAccepted,
 * which readHeader copies into the record. The invoice window takes its lines only from its
 * client's sale lines, through a picker made with the window.
 */
#include "sales/ui/SaleBillFrms.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/FormatFloat.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "core/Rights.h"
#include "core/Variants.h"
#include "sales/OrderDelivery.h"
#include "sales/SaleQueries.h"
#include "sales/SalesTypeSets.h"
#include "sales/ui/SaleFinders.h"
#include "ui/CursorGuard.h"
#include "ui/TzdBillGrid.h"
#include "ui/lists/LookupCombo.h"
#include "ui/report/ProjRep.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;

// --- sale ----------------------------------------------------------------------------------

TSaleBillFrm::TSaleBillFrm(QWidget *owner)
    : TSalesBillFrm(
          owner, u"SaleBillFrm"_s,
          [] {
              TBillKind k = SalesBillKind(u"销售发货单"_s, SalesKind(BillKindSale).makeRight, 2);
              // The order number is filled by AddOrderLine from the picked row, never typed.
              k.readOnly << u"OrdCode"_s;
              return k;
          }(),
          u"销售"_s, QString(), u"合计"_s)
{
    m_type = AddCombo(u"lkpType1"_s, u"lblType1"_s, u"类型"_s, 3, 0);
    m_conveyancer = AddCombo(u"cmbConveyancer1"_s, u"lblConveyancer1"_s, u"运输商"_s, 3, 4);
    // Editable, so a conveyancer missing from the list can be typed; typing is reported to
    // EditCtrlChanged, not only a choice from the list.
    m_conveyancer->setEditable(true);
    connect(m_conveyancer, &QComboBox::editTextChanged, this, &TBillFrm::EditCtrlChanged);
    m_transcosts = AddEdit(u"edtTranscosts1"_s, u"运费"_s, 5, 4);
    m_transcode = AddEdit(u"edtTranscode1"_s, u"运单号"_s, 6, 0);
    m_discount = AddEdit(u"edtDiscountFund1"_s, u"折让"_s, 6, 4);
    for (TzdEdit *e : {m_transcosts, m_discount, m_total}) {
        e->SetEditType(TEditType::etNumber);
        e->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The total follows the allowance and freight as they are typed, not only the lines.
    connect(m_transcosts, &QLineEdit::textChanged, this, [this] { ShowTotal(); });
    connect(m_discount, &QLineEdit::textChanged, this, [this] { ShowTotal(); });
    m_type->FillFrom<TSaleTypeSet>();
    m_conveyancer->FillPickList(2);
    m_lineSet.FundFld()->SetDisplayFormat(MoneyFormat);
    // Typing a price needs its right; a price chosen from the history does not.
    if (!HasRight(Right::SalePrice))
        Grid()->SetColumnReadOnly(u"Price"_s, true);
    // The order page offers the client's lines shown, whatever changed the client.
    connect(m_client, &QComboBox::currentIndexChanged, this, [this] {
        // The picker exists only after the first pickLines, so before that there is nothing to
        // follow.
        if (!m_salePicker)
            return;
        RClient client{};
        m_client->GetClient(client);
        m_salePicker->SetClient(client);
    });
    setWindowTitle(u"销售发货单"_s);
}

bool TSaleBillFrm::OpenBill(QWidget *owner, int id)
{
    // The right is checked before any window is built; the busy cursor lasts until this call
    // returns.
    CheckRight(SalesKind(BillKindSale).openRight);
    const TCursorGuard busy(Qt::BusyCursor);
    return ShowBillWindow<TSaleBill>(new TSaleBillFrm(owner), id, TWhenNone::New);
}

void TSaleBillFrm::writeHeader(const RSale &b)
{
    TSalesBillFrm::writeHeader(b);
    m_overAccepted.clear(); // agreed for one save of one bill
    m_type->SelectRecord<RSaleType>(VarToInt(b.TypeId));
    m_conveyancer->setEditText(b.Conveyancer);
    m_transcode->setText(b.Transcode);
    m_transcosts->SetAsDouble(b.Transcosts);
    m_discount->SetAsDouble(b.DiscountFund);
}

void TSaleBillFrm::readHeader(RSale &b) const
{
    TSalesBillFrm::readHeader(b);
    ReadChoice<RSaleType>(m_type, b.TypeId, b.TypeName);
    b.Conveyancer = m_conveyancer->currentText();
    b.Transcode = m_transcode->text();
    b.Transcosts = m_transcosts->GetAsDouble();
    b.DiscountFund = m_discount->GetAsDouble();
    // The map is copied as it stands: inside confirmSave it is still empty when readHeader runs,
    // so only a read after confirmSave returns carries the clerk's agreement.
    b.OverAccepted = m_overAccepted;
}

void TSaleBillFrm::ShowTotal()
{
    // The lines' sum is rounded to the money format first and the arithmetic is done in whole
    // money units, so 100.00 less 5.50 plus 12.00 shows exactly 106.50 with no floating drift.
    const double lines = RoundByFormat(MoneyFormat, LineSum(u"Fund"_s));
    const qint64 total = MoneyUnits(lines) - MoneyUnits(m_discount->GetAsDouble()) +
                         MoneyUnits(m_transcosts->GetAsDouble());
    m_total->setText(FormatFloat(MoneyFormat, FromMoneyUnits(total)));
}

void TSaleBillFrm::newDefaults(RSale &b) const
{
    b.TypeId = 1;
}

QList<QWidget *> TSaleBillFrm::requiredControls() const
{
    return {m_type, m_client, m_dept, m_saleman};
}

bool TSaleBillFrm::mayDeleteLine()
{
    QString msg;
    // CanDeleteLine fills msg with the reason when it refuses; the reason is shown and the line
    // stays.
    if (m_lineSet.CanDeleteLine(msg))
        return true;
    ShowInfo(msg);
    return false;
}

QString TSaleBillFrm::lineFindings() const
{
    // The base findings win; quantities are checked only when it has none.
    const QString none = TSalesBillFrm::lineFindings();
    if (!none.isEmpty())
        return none;
    QList<QVariant> quantities;
    for (const RSaledl &l : const_cast<TSaledlSet &>(m_lineSet).AsDatas())
        quantities << l.Qty;
    return EmptyQtyFindings(quantities);
}

bool TSaleBillFrm::confirmSave()
{
    // Cleared first, so an agreement from an earlier attempt never outlives a refused or changed
    // save.
    m_overAccepted.clear();
    RSale sale;
    // Only an edited bill carries its held Id into the checked record; a new one keeps the
    // record's default Id.
    if (BillState() == bsModified)
        sale.Id = HeldBill().Id;
    readHeader(sale);
    sale.Lines = m_lineSet.AsDatas();
    const QList<ROverDelivery> over = OverDeliveries(sale);
    if (over.isEmpty())
        return true;
    // Any answer but Yes stops the save with nothing agreed.
    if (ShowMessage({MsgKind::Question, MsgButtons::YesNo, OverDeliveryQuestion(over), {}}) !=
        MsgAnswer::Yes)
        return false;
    // Kept per order line with what the other sales had delivered of it, for readHeader to pass
    // into the record.
    m_overAccepted = AcceptedOverDeliveries(over);
    return true;
}

QVariant TSaleBillFrm::newLinePrice(const RWare &w) const
{
    return PriceByRule(priceRule(), w, m_client);
}

int TSaleBillFrm::priceRule() const
{
    return SalePriceRule;
}

TSaleBill::SaveCheck TSaleBillFrm::saveCheck()
{
    // Nothing further is written with a sale: it moves no stock.
    return [](QObject *, const RSale &) { return true; };
}

void TSaleBillFrm::pickLines()
{
    // Made on first use; its picks come back to AddWareLine for a ware and to AddOrderLine for an
    // order line.
    if (!m_salePicker) {
        m_salePicker = new TSalePickerFrm(this);
        m_salePicker->OnPick = [this](const RWare &w) { return AddWareLine(w); };
        m_salePicker->OnPickOrder = [this](const ROrderProgress &r) { return AddOrderLine(r); };
    }
    RClient client{};
    m_client->GetClient(client);
    m_salePicker->ShowForClient(client);
}

bool TSaleBillFrm::AddOrderLine(const ROrderProgress &row)
{
    if (RefuseLines())
        return false;
    RClient client{};
    m_client->GetClient(client);
    // Rows are matched to the header by client Id, so a row read for another client is refused
    // rather than moved.
    if (client.Id != row.ClientId) {
        ShowMessage({MsgKind::Warning,
                     MsgButtons::Ok,
                     u"\r\n订单与发货不是同一个客户, 请重新选择\t"_s,
                     {}});
        return false;
    }
    // The ware texts and the discount come from the row; quantity and the rest are left to
    // TakeRest with the freshly read rest.
    RSaledl l;
    l.WareId = row.WareId;
    l.WareCode = row.WareCode;
    l.WareName = row.WareName;
    l.WarePartNo = row.WarePartNo;
    l.WareBrand = row.WareBrand;
    l.WarePackage = row.WarePackage;
    l.WareUnit = row.WareUnit;
    l.WareColor = row.WareColor;
    l.WareSize = row.WareSize;
    l.WareProp = row.WareProp;
    l.UnitName = row.UnitName;
    l.Discount = row.Discount;
    // The rest as it stands now: another clerk may have delivered since the list was read.
    const RLineRest rest = SaleRestOfOrderLine(row.OrderdlId);
    // A line closed meanwhile is refused and the picker reread, so the stale row leaves its list.
    if (!rest.open) {
        ShowInfo(u"\r\n订单%1的这条记录已经发完.\t"_s.arg(row.Code));
        if (m_salePicker)
            m_salePicker->Reread();
        return false;
    }
    TakeRest(l, rest);
    l.OrdlId = row.OrderdlId;
    l.OrdCode = row.Code;
    l.CostPrice = row.WareCostPrice;
    l.InnerPrice = row.WareInnerPrice;
    l.ProfitRate = row.WareProfitRate;
    // Append opens a new row, SetLine fills it and Post stores it in the line set.
    m_lineSet.Append();
    m_lineSet.SetLine(l);
    m_lineSet.Post();
    FocusGrid();
    return true;
}

TBillFinderFrm *TSaleBillFrm::makeFinder()
{
    return new TSaleFinderFrm(this);
}

// --- sales invoice -------------------------------------------------------------------------

TSlInvBillFrm::TSlInvBillFrm(QWidget *owner)
    : TInvoiceBillFrm(
          owner, u"SlInvBillFrm"_s,
          [] {
              TBillKind k;
              k.title = u"销售发票"_s;
              k.finderPerSearch = true;
              // dlNote is the one line field the invoice stores besides SaledlId, so entry starts
              // there; every column taken from the sale line is read-only below.
              k.entryField = u"dlNote"_s;
              k.newRight = SalesKind(BillKindSlInv).makeRight;
              k.reportGroup = 295;
              k.readOnly = {u"WareId"_s,     u"WareCode"_s,    u"WareName"_s, u"WarePartNo"_s,
                            u"WareBrand"_s,  u"WarePackage"_s, u"WareUnit"_s, u"WareBarcode"_s,
                            u"WareLookId"_s, u"UnitRate"_s,    u"UnitName"_s, u"Qty"_s,
                            u"Price"_s,      u"Fund"_s};
              k.sums = {u"Fund"_s, u"Qty"_s};
              k.copy = false; // a copy would invoice the same sale lines twice
              return k;
          }(),
          {u"Client"_s, u"客户名称"_s, &RSlInv::ClientId, &RSlInv::ClientName,
           &TComboBox::FillClients, &TComboBox::PickClient, 2, false,
           u"\r\n请先选择客户,再添加明细.\t"_s, &RSlInvdl::SaledlId, &LinkedLineFindings})
{
    m_lineSet.FundFld()->SetDisplayFormat(u"0.00"_s);
    InitBill(&m_lineSet);
    // Unlike the sale's picker, this one is made with the window, so openPicker needs no null
    // check.
    m_picker = new TSlInvPickerFrm(this);
    m_picker->OnPick = [this](const RSaleDetail &row) { return AddSaleLine(row); };
    setWindowTitle(u"发票"_s);
}

bool TSlInvBillFrm::OpenBill(QWidget *owner, int id)
{
    const TCursorGuard busy(Qt::BusyCursor);
    return ShowBillWindow<TSlInvBill>(new TSlInvBillFrm(owner), id, TWhenNone::Closed);
}

void TSlInvBillFrm::readHeader(RSlInv &b) const
{
    TInvoiceBillFrm::readHeader(b);
    // The sales documents keep "none chosen" as -1.
    if (VarIsClear(b.ClientId))
        b.ClientId = -1;
    // The handler follows the same rule as the client: Null becomes -1, the record's own default.
    if (VarIsClear(b.HandmanId))
        b.HandmanId = -1;
}

void TSlInvBillFrm::openPicker(int clientId)
{
    m_picker->ShowForClient(clientId);
}

void TSlInvBillFrm::followParty(int clientId)
{
    if (m_picker)
        m_picker->SetClient(clientId);
}

bool TSlInvBillFrm::AddSaleLine(const RSaleDetail &row)
{
    return appendSourceLine(InvoiceLineOfSale(row));
}

void TSlInvBillFrm::printHeld()
{
    // The header is read afresh by the held bill's Id and printed with the lines under group 66,
    // the group RegisterSalesReports gives the invoice template.
    TSlInvSet head;
    TSlInvWhere where;
    where.BillIdFld()->SetAsInteger(HeldBill().Id);
    head.Query(where);
    TProjRep::PrintDataSets({&head, &m_lineSet}, 66);
}

TBillFinderFrm *TSlInvBillFrm::makeFinder()
{
    return new TSlInvFinderFrm(this);
}
