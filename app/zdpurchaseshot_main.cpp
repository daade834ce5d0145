// Pictures of the purchase windows (scripts/screenshot-purchase) on a sample database: a
// receipt with lines and the line picker it opens from 增加明细, a plan with lines
// and its ware picker with the purchase statistics, an order with lines and its picker on
// the inquiry lines of the order's supplier (来自询价), and an invoice on two of the
// receipt's lines with the picker of the supplier's receipt lines.
#include "app/SaveShot.h"
#include "core/Labels.h"
#include "core/Operator.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/PlanBill2.h"
#include "purchasing/ui/InvBillFrms.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/OrderPickers.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "purchasing/ui/PurchaseFinders.h"
#include "purchasing/ui/PurchasePickers.h"
#include "ui/MessageBoxes.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdDBGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void sampleRows(TDatabase &db)
{
    // All bills below point their department, type, supplier and buyer fields at Id 1, and their
    // wares at Ids 1 to 3 by line.
    const QStringList rows{
        u"insert into supplier(Id, Name) values (1, '华东五金')"_s,
        u"insert into departments(Id, Name) values (1, '采购部')"_s,
        u"insert into employee(Id, Name) values (1, '张三')"_s,
        u"insert into buordertype(Id, Name) values (1, '常规采购')"_s,
        u"insert into wareclass(Id, Code, Name) values (1, '01', '紧固件')"_s,
        u"insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Unit) values "
        "(1, 1, 'LS-0408', '十字螺丝', 'SZLS', 'M4x8', '包')"_s,
        u"insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Unit) values "
        "(2, 1, 'LM-04', '六角螺母', 'LJLM', 'M4', '包')"_s,
        u"insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Unit) values "
        "(3, 1, 'DP-04', '平垫圈', 'PDQ', 'φ4', '包')"_s};
    for (const QString &sql : rows)
        db.ExecSQL(sql);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = ShotFolder(argc, argv);
    InstallMessageBoxes();
    const TShotDatabase db;
    CurrentOperator().LoginId = u"sa"_s;
    sampleRows(AppDatabase());
    // The inquiry's captions as a company would store them.
    TLabels labels;
    // The inquiry captions are saved before any window opens, so windows that read them find them.
    for (const auto &[key, caption] :
         {std::pair{u"InquiryBillName"_s, u"询价单"_s}, std::pair{u"InquiryBillCode"_s, u"单号"_s},
          std::pair{u"InquiryDate"_s, u"询价日期"_s}, std::pair{u"InquiryBuyman"_s, u"询价人"_s},
          std::pair{u"InquiryNote"_s, u"备注"_s}})
        labels.SetLabel(key, caption);
    labels.Save();

    RBuy doc;
    doc.BizDate = QDate(2026, 12, 12);
    doc.DeptId = doc.TypeId = doc.SupplierId = doc.BuymanId = 1;
    doc.TaxRate = 17;
    doc.OldCode = u"HD-1212"_s;
    doc.Note = u"月末到货"_s;
    doc.Billman = u"sa"_s;
    // The line amounts are 20 × 11.7 = 234, 15 × 5.85 = 87.75 and 30 × 2.34 = 70.2. Their sum,
    // 391.95, becomes the receipt's TotalFund.
    const double qty[] = {20, 15, 30}, price[] = {11.7, 5.85, 2.34};
    double total = 0;
    for (int i = 0; i < 3; ++i) {
        RBuydl l;
        l.WareId = i + 1;
        l.Qty = qty[i];
        l.Price = price[i];
        l.Fund = qty[i] * price[i];
        total += l.Fund.toDouble();
        doc.Lines << l;
    }
    doc.TotalFund = total;
    QString msg;
    // On a failed save the program exits with 1 without printing msg. LoadBill below reads doc.Id
    // after this call.
    if (!TBuyBill2::Save(doc, msg))
        return 1;

    RPlan plan;
    plan.BizDate = QDate(2026, 12, 1);
    plan.TimeLimit = QDate(2027, 1, 15);
    plan.DeptId = 1;
    plan.PlanName = u"一月备货"_s;
    plan.BatchNo = u"2027-01"_s;
    plan.Note = u"春节前备齐"_s;
    plan.Billman = u"sa"_s;
    // The plan reuses the receipt's prices, so its amounts are 40 × 11.7 = 468, 25 × 5.85 = 146.25
    // and 60 × 2.34 = 140.4. The plan's TotalFund is not set.
    const double planned[] = {40, 25, 60};
    for (int i = 0; i < 3; ++i) {
        RPlandl l;
        l.WareId = i + 1;
        l.Qty = planned[i];
        l.Price = price[i];
        l.Fund = planned[i] * price[i];
        plan.Lines << l;
    }
    if (!TPlanBill2::Save(plan, msg))
        return 1;
    auto *planFrm = new TbuPlanBillFrm(nullptr);
    planFrm->resize(900, 560);
    planFrm->LoadBill(plan.Id);
    planFrm->show();
    SaveShot(*planFrm, out + u"/purchase-plan.png"_s);
    planFrm->findChild<QAction *>(u"DetailsAddAction1"_s)->trigger();
    // The picker is widened to 1240 px and its grid scrolled fully right, so the statistics
    // columns come into view.
    planFrm->Picker()->resize(1240, planFrm->Picker()->height());
    // The statistics stand after the ware's texts.
    QScrollBar *across = planFrm->Picker()->Grid()->horizontalScrollBar();
    across->setValue(across->maximum());
    SaveShot(*planFrm->Picker(), out + u"/purchase-plan-picker.png"_s);
    // Each bill window is deleted before the next is built, so no two are open at once.
    delete planFrm;

    // Checked, the plan's lines are what the receipt picker offers first.
    if (!TPlanBill2::ToggleCheck(plan))
        return 1;
    auto *frm = new TBuyBillFrm(nullptr);
    frm->resize(900, 560);
    frm->LoadBill(doc.Id);
    frm->show();
    SaveShot(*frm, out + u"/purchase-receipt.png"_s);
    frm->findChild<QAction *>(u"DetailsAddAction1"_s)->trigger();
    // No order yet: the plan lines' page.
    frm->Picker()->ShowPage(frm->Picker()->PlanPage());
    SaveShot(*frm->Picker(), out + u"/purchase-picker.png"_s);
    delete frm;

    // A checked inquiry of the supplier, and an order made from it.
    RInquiry inquiry;
    inquiry.BizDate = QDate(2026, 12, 1);
    inquiry.DeptId = inquiry.SupplierId = inquiry.BuymanId = 1;
    inquiry.OldCode = u"XJ-1201"_s;
    inquiry.Note = u"年末备货询价"_s;
    inquiry.Billman = u"sa"_s;
    // The inquiry amounts are 40 × 11.2 = 448, 25 × 5.6 = 140 and 60 × 2.2 = 132.
    const double asked[] = {40, 25, 60}, offered[] = {11.2, 5.6, 2.2};
    for (int i = 0; i < 3; ++i) {
        RInquirydl l;
        l.WareId = i + 1;
        l.Qty = asked[i];
        l.Price = offered[i];
        l.Fund = asked[i] * offered[i];
        inquiry.Lines << l;
    }
    // Both the save and the check must succeed before an order can be made from the inquiry.
    if (!TInquiryBill2::Save(inquiry, msg) || !TInquiryBill2::ToggleCheck(inquiry))
        return 1;
    RbuOrder order;
    // The order is filled from the checked inquiry, then its tax rate, codes, payment terms and
    // due date are overridden. Lines[1] is the second line, which the inquiry's three lines
    // provide.
    TOrderBill2::MakeFromInquiry(inquiry, order);
    order.TaxRate = 13;
    order.OldCode = u"DD-1212"_s;
    order.Paymethod = u"月结30天"_s;
    order.TimeLimit = QDate(2026, 12, 28);
    order.Lines[1].Discount = 0.95;
    // Every line's Fund is recomputed as Qty × Price after the discount is set.
    for (RbuOrderdl &l : order.Lines)
        l.Fund = l.Qty.toDouble() * l.Price.toDouble();
    if (!TOrderBill2::Save(order, msg))
        return 1;
    auto *orderFrm = new TbuOrderBillFrm(nullptr);
    orderFrm->resize(900, 560);
    orderFrm->LoadBill(order.Id);
    orderFrm->show();
    SaveShot(*orderFrm, out + u"/purchase-order.png"_s);
    orderFrm->findChild<QAction *>(u"DetailsAddAction1"_s)->trigger();
    // Picker() may return null, so the picture is taken only when a picker exists. Events are
    // pumped first so its rows are loaded and painted.
    if (TbuOrderPickerFrm *picker = orderFrm->Picker()) {
        QApplication::processEvents();
        SaveShot(*picker, out + u"/purchase-order-picker.png"_s);
    }
    delete orderFrm;

    auto *inv = new TbuInvBillFrm(nullptr);
    inv->resize(900, 560);
    inv->show();
    inv->NewAction1Execute();
    // Index 0 is the single supplier and the single employee inserted above.
    inv->findChild<QComboBox *>(u"lkpSupplier1"_s)->setCurrentIndex(0);
    inv->findChild<QComboBox *>(u"lkpHandman1"_s)->setCurrentIndex(0);
    // The invoice code and number are entered as text before the picker is opened.
    inv->findChild<QLineEdit *>(u"edtInvCode1"_s)->setText(u"3100241130"_s);
    inv->findChild<QLineEdit *>(u"edtInvNo1"_s)->setText(u"08812345"_s);
    inv->findChild<QAction *>(u"DetailsAddAction1"_s)->trigger();
    TbuInvPickerFrm *picker = inv->Picker();
    picker->resize(760, 300);
    // The quantities and amounts in sight.
    picker->Grid()->SetSelectedIndex(picker->Grid()->FindColumn(u"Fund"_s));
    SaveShot(*picker, out + u"/purchase-invoice-picker.png"_s);
    // Two receipt lines, rows 1 and 2 by record number, are picked onto the invoice.
    for (int row : {1, 2}) {
        picker->Lines().SetRecNo(row);
        picker->PickCurrent();
    }
    // The picker is hidden and the invoice saved before its own picture is taken. Selecting dlNote
    // scrolls the grid to its last columns.
    picker->hide();
    inv->findChild<QAction *>(u"SaveAction1"_s)->trigger();
    inv->Grid()->SetSelectedIndex(inv->Grid()->FindColumn(u"dlNote"_s));
    SaveShot(*inv, out + u"/purchase-invoice.png"_s);
    delete inv;

    // The quality check's picker of arrival lines with its 供货方 choice.
    auto *qua = new TbuQualiBillFrm(nullptr);
    qua->resize(900, 560);
    qua->show();
    qua->NewAction1Execute();
    qua->findChild<QAction *>(u"DetailsAddAction1"_s)->trigger();
    // The arrivals picker is pictured only when the quality bill returns one.
    if (TbuQualiPickerFrm *arrivals = qua->Picker()) {
        arrivals->resize(860, 300);
        QApplication::processEvents();
        SaveShot(*arrivals, out + u"/purchase-quality-picker.png"_s);
    }
    delete qua;
    return 0;
}
