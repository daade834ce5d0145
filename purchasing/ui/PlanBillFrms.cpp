/*
 * Defines the purchase plan and purchase application bill windows, both on the document bill
 * scheme, with a kind built by kindOf. Each constructor lays out the header controls, fills a
 * generate menu that pops up under the 生成▼ button, and calls InitBill with its line set last.
 * writeHeader and readHeader move header values between the held bill and the controls. pickLines
 * creates its picker once, and picks reach AppendPicked through the AddWareLine or AddPlanLine
 * overloads. Receipts are made only from a checked bill and shown through ShowMadeBill, and
 * printHeld hands the header values to printWith as report variables.
 */
#include "purchasing/ui/PlanBillFrms.h"

#include "core/Messages.h"
#include "core/Variants.h"
#include "purchasing/PurchaseTypeSets.h"
#include "purchasing/SuppwareSet.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "purchasing/ui/PurchaseFinders.h"
#include "purchasing/ui/PurchaseLists.h"
#include "purchasing/ui/PurchasePickers.h"
#include "ui/TzdBillGrid.h"
#include "ui/lists/Lists.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/PickerFrm.h"
#include "ui/report/ProjRep.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Together with Fund and PlanCode, these are the line columns that kindOf makes read-only.
const QStringList kWareTexts{u"WareId"_s,  u"WareS01"_s, u"WareS02"_s, u"WareS03"_s, u"WareS04"_s,
                             u"WareS05"_s, u"WareS06"_s, u"WareS07"_s, u"WareS08"_s, u"WareS09"_s,
                             u"WareS10"_s, u"WareS11"_s, u"WareS12"_s};

QString text(const QVariant &v)
{
    // A cleared value becomes an empty string, so an unset date reaches the report blank.
    return VarIsClear(v) ? QString() : v.toString();
}

void printWith(TDataSet &lines, int group, const RDocStamp &stamp,
               const QList<TReportVariable> &own)
{
    // Stamp variables go in first, then the window's own variables, and the lines are the report's
    // only dataset; `group` selects the reports that ShowReports offers.
    TProjRep rep;
    AddStampVariables(rep, stamp);
    rep.AddVariables(own);
    rep.AddDataSets({&lines});
    TProjRep::ShowReports(&rep, group);
}

// 生成▼ drops its menu below itself.
void popupGenerateMenu(QWidget *frm, QMenu *menu)
{
    // kindOf names the generate button btnInquiry1, so the menu opens at the button's lower-left
    // corner. If no such button is found, it opens at the window's position.
    auto *button = frm->findChild<QPushButton *>(u"btnInquiry1"_s);
    menu->popup(button ? button->mapToGlobal(QPoint(0, button->height())) : frm->pos());
}

QAction *addGenerateItem(QMenu *menu, const QString &name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

// A new window of the made document beside `from`, in state 新建; nothing is saved.
TBillKind kindOf(const QString &title, int group, int layout, bool generate)
{
    TBillKind k;
    k.title = title;
    k.reportGroup = group;
    k.layoutId = layout;
    k.generate = generate;
    k.generateText = u"生成▼"_s;
    k.generateName = u"btnInquiry1"_s;
    // Both windows share these settings: the same button text and name, read-only ware columns,
    // and sums of Fund and Qty.
    k.readOnly = kWareTexts + QStringList{u"Fund"_s, u"PlanCode"_s};
    k.sums = {u"Fund"_s, u"Qty"_s};
    k.finderPerSearch = true;
    return k;
}

} // namespace

// --- purchase plan ---------------------------------------------------------------------

TbuPlanBillFrm::TbuPlanBillFrm(QWidget *owner)
    : TDocBillFrm(owner, u"buPlanBillFrm"_s, kindOf(u"采购计划"_s, 1054, 1261, true))
{
    // The trailing numbers give each control's row and column; the pick buttons sit in column 2,
    // beside the combos in rows 0 and 1.
    m_dept = AddCombo(u"lkpHouse1"_s, u"lblDept1"_s, u"部门"_s, 0, 0);
    AddPickButton(u"btnDept1"_s, 0, 2, [this] { m_dept->PickDept(); });
    m_type = AddCombo(u"edtType1"_s, u"lblType1"_s, u"类别"_s, 1, 0);
    AddPickButton(u"btnType1"_s, 1, 2, [this] { m_type->PickWith<TbuPlanTypeList>(1294, true, EmptybuPlanType); });
    m_name = AddEdit(u"edtPlanName1"_s, u"名称"_s, 2, 0);
    m_timeLimit = AddDate(u"edtTimeLimit1"_s, u"期限"_s, 3, 0);
    // The number edit of the scheme holds the batch number.
    edtUserCode1()->setObjectName(u"edtBatchNo1"_s);
    LabelOf(edtUserCode1())->setText(u"批号"_s);
    m_dept->FillDepts();
    m_type->FillFrom<TbuPlanTypeSet>();
    // The menu lists its items in the order they are added: 生成申请单, then the inquiry and order
    // items from AddFollowUps, then 生成采购收货单.
    m_generateMenu = new QMenu(this);
    connect(addGenerateItem(m_generateMenu, u"mniMakeApp1"_s, u"生成申请单"_s), &QAction::triggered,
            this, &TbuPlanBillFrm::MakeApplication);
    // These lambdas run when an item fires, so they read the bill held at that moment, not the one
    // present at construction.
    AddFollowUps(
        this, m_generateMenu,
        [this] { return NothingToMake(u"计划单"_s, HeldBill().Code, HeldBill().Lines.size()); },
        [this](RInquiry &q) { TInquiryBill2::MakeFromPlan(HeldBill(), q); },
        [this](RbuOrder &o) { TOrderBill2::MakeFromPlan(HeldBill(), o); });
    connect(addGenerateItem(m_generateMenu, u"mniMakeBuy1"_s, u"生成采购收货单"_s),
            &QAction::triggered, this, &TbuPlanBillFrm::MakeReceipt);
    // InitBill is called after every header control and the menu exist.
    InitBill(&m_lineSet);
}

bool TbuPlanBillFrm::OpenBill(QWidget *owner, int id)
{
    // The newest plan, or none: either way the window stands as asked.
    const bool loaded =
        ShowBillWindow<TPlanBill2>(new TbuPlanBillFrm(owner), id, TWhenNone::Closed);
    return loaded || id <= 0;
}

void TbuPlanBillFrm::writeHeader(const RPlan &b)
{
    m_dept->SelectDept(VarToInt(b.DeptId));
    m_type->SelectRecord<RbuPlanType>(VarToInt(b.TypeId));
    m_name->setText(b.PlanName);
    m_timeLimit->SetAsDate(b.TimeLimit);
    edtUserCode1()->setText(b.BatchNo);
    edtNote1()->setText(b.Note);
}

void TbuPlanBillFrm::readHeader(RPlan &b) const
{
    // ReadChoice fills both the id and the name from the combo's selection.
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    ReadChoice<RbuPlanType>(m_type, b.TypeId, b.TypeName);
    b.PlanName = m_name->text();
    b.TimeLimit = m_timeLimit->GetAsDate();
    b.BatchNo = edtUserCode1()->text();
    b.Note = edtNote1()->text();
}

QList<QWidget *> TbuPlanBillFrm::requiredControls() const
{
    return {m_dept};
}

QString TbuPlanBillFrm::lineFindings() const
{
    return BuyLineFindings(m_lineSet);
}

bool TbuPlanBillFrm::mayDeleteLine()
{
    return LineMayGo(m_lineSet);
}

void TbuPlanBillFrm::pickLines()
{
    // The picker is created once and reused, and its callback is set only then. Plans take their
    // lines only from OnPickAprice.
    if (!m_picker) {
        m_picker = new TbuPlanPickerFrm(this);
        m_picker->OnPickAprice = [this](const RBuyAprice &row) { return AddWareLine(row); };
    }
    m_picker->Open();
}

bool TbuPlanBillFrm::AddWareLine(const RWare &w, const QVariant &lastPrice)
{
    RPlandl l;
    l.WareId = w.Id;
    SetWareTexts(l, w);
    // A cleared last price is stored as Null(), so the line starts with no price.
    l.Price = VarIsClear(lastPrice) ? Null() : lastPrice;
    return AppendPicked(l);
}

bool TbuPlanBillFrm::AddWareLine(const RBuyAprice &row)
{
    RPlandl l;
    // This copies only the ware-text part of the row into the line's RWareTexts base; WareId and
    // Price are set separately.
    static_cast<RWareTexts &>(l) = row;
    l.WareId = row.WareId;
    l.Price = VarIsClear(row.Lprice) ? Null() : row.Lprice;
    return AppendPicked(l);
}

void TbuPlanBillFrm::generateBill()
{
    popupGenerateMenu(this, m_generateMenu);
}

void TbuPlanBillFrm::MakeApplication()
{
    // If the plan is unchecked this returns without a message, whereas MakeReceipt tells the
    // clerk.
    if (BillState() != bsChecked)
        return;
    RApp app;
    TAppBill2::MakeFromPlan(HeldBill(), app);
    // The NothingToMake text is what the clerk reads when the plan has no line to carry over.
    ShowMadeBill<TAppBillFrm>(this, app,
                              NothingToMake(u"计划单"_s, HeldBill().Code, HeldBill().Lines.size()));
}

void TbuPlanBillFrm::MakeReceipt()
{
    if (BillState() != bsChecked) {
        ShowInfo(u"计划单必须审核后才能生成采购收货单"_s);
        return;
    }
    RBuy buy;
    TBuyBill2::MakeFromPlan(HeldBill(), buy);
    ShowMadeBill<TBuyBillFrm>(this, buy,
                              NothingToMake(u"计划单"_s, HeldBill().Code, HeldBill().Lines.size()));
}

TBillFinderFrm *TbuPlanBillFrm::makeFinder()
{
    return new TbuPlanFinderFrm(this);
}

void TbuPlanBillFrm::printHeld()
{
    // The header values go to the report under these names, and dates go through text() so that
    // unset ones print blank.
    const RPlan &b = HeldBill();
    printWith(m_lineSet, 1054, b,
              {{u"PlanName"_s, u"计划名称"_s, b.PlanName},
               {u"Type"_s, u"类别"_s, b.TypeName},
               {u"Dept"_s, u"部门"_s, b.DeptName},
               {u"BizDate"_s, u"日期"_s, text(b.BizDate)},
               {u"TimeLimit"_s, u"期限"_s, text(b.TimeLimit)},
               {u"BatchNo"_s, u"批号"_s, b.BatchNo},
               {u"Note"_s, u"备注"_s, b.Note}});
}

// --- purchase application --------------------------------------------------------------

TAppBillFrm::TAppBillFrm(QWidget *owner)
    : TDocBillFrm(owner, u"AppBillFrm"_s, kindOf(u"采购申请"_s, 1065, 1280, true))
{
    m_dept = AddCombo(u"lkpDept1"_s, u"lblDept1"_s, u"部门"_s, 0, 0);
    AddPickButton(u"btnDept1"_s, 0, 2, [this] { m_dept->PickDept(); });
    m_appman = AddCombo(u"lkpAppman1"_s, u"lblAppman1"_s, u"申请人"_s, 1, 0);
    AddPickButton(u"btnAppman1"_s, 1, 2, [this] { m_appman->PickEmployee(); });
    m_name = AddEdit(u"edtAppName1"_s, u"名称"_s, 2, 0);
    m_timeLimit = AddDate(u"edtTimeLimit1"_s, u"期限"_s, 3, 0);
    m_dept->FillDepts();
    m_appman->FillEmployees();
    m_generateMenu = new QMenu(this);
    AddFollowUps(
        this, m_generateMenu,
        [this] { return NothingToMake(u"申请单"_s, HeldBill().Code, HeldBill().Lines.size()); },
        [this](RInquiry &q) { TInquiryBill2::MakeFromApp(HeldBill(), q); },
        [this](RbuOrder &o) { TOrderBill2::MakeFromApp(HeldBill(), o); });
    connect(addGenerateItem(m_generateMenu, u"mniMakeBuy1"_s, u"生成采购收货单"_s),
            &QAction::triggered, this, &TAppBillFrm::MakeReceipt);
    // This ties the number edit to the AppCode column.
    BindColumn(edtUserCode1(), u"AppCode"_s);
    InitBill(&m_lineSet);
    // The call comes after InitBill and expects the button to exist, since the findChild result is
    // used directly.
    findChild<QPushButton *>(u"btnWareInfos1"_s)->hide();
}

bool TAppBillFrm::OpenBill(QWidget *owner, int id)
{
    // Unlike the plan window, a missing application opens a new one, and ShowBillWindow's result
    // is returned as it is.
    return ShowBillWindow<TAppBill2>(new TAppBillFrm(owner), id, TWhenNone::New);
}

void TAppBillFrm::writeHeader(const RApp &b)
{
    m_dept->SelectDept(VarToInt(b.DeptId));
    m_appman->SelectEmployee(VarToInt(b.AppmanId));
    m_name->setText(b.AppName);
    m_timeLimit->SetAsDate(b.TimeLimit);
    edtUserCode1()->setText(b.AppCode);
    edtNote1()->setText(b.Note);
}

void TAppBillFrm::readHeader(RApp &b) const
{
    ReadChoice<RDept>(m_dept, b.DeptId, b.DeptName);
    ReadChoice<REmployee>(m_appman, b.AppmanId, b.AppmanName);
    b.AppName = m_name->text();
    b.TimeLimit = m_timeLimit->GetAsDate();
    b.AppCode = edtUserCode1()->text();
    b.Note = edtNote1()->text();
}

QList<QWidget *> TAppBillFrm::requiredControls() const
{
    // An application needs both a department and an applicant, while a plan needs only a
    // department.
    return {m_dept, m_appman};
}

QString TAppBillFrm::lineFindings() const
{
    return BuyLineFindings(m_lineSet);
}

bool TAppBillFrm::mayAddLines()
{
    // Lines can be added only once a department is chosen.
    return DeptChosen(m_dept);
}

bool TAppBillFrm::mayDeleteLine()
{
    return LineMayGo(m_lineSet);
}

void TAppBillFrm::pickLines()
{
    if (!m_picker) {
        m_picker = new TAppPickerFrm(this);
        m_picker->OnPickWare = [this](const RWare &w) { return AddWareLine(w); };
        m_picker->OnPickPlan = [this](const RPlanProgress &row) { return AddPlanLine(row); };
    }
    m_picker->Open();
}

// The line is taken by value so TakeWareBuyer can fill in the buyer on this copy. When RefuseLines
// answers true, nothing is added.
bool TAppBillFrm::addLine(RAppdl l)
{
    if (RefuseLines())
        return false;
    TakeWareBuyer(l);
    return AppendPicked(l);
}

void TAppBillFrm::copyDefaults(RApp &b) const
{
    // A copied application starts without a number, and each line's buyer is taken again.
    b.AppCode.clear();
    // The buyers as the wares' categories name them now, as new lines take them.
    for (RAppdl &l : b.Lines)
        TakeWareBuyer(l);
}

bool TAppBillFrm::AddWareLine(const RWare &w)
{
    RAppdl l;
    l.WareId = w.Id;
    SetWareTexts(l, w);
    return addLine(l);
}

bool TAppBillFrm::AddPlanLine(const RPlanProgress &row)
{
    // A plan row becomes an application line and passes the same RefuseLines and buyer steps as a
    // ware line.
    return addLine(LineFromPlanRow<RAppdl>(row));
}

void TAppBillFrm::generateBill()
{
    popupGenerateMenu(this, m_generateMenu);
}

void TAppBillFrm::MakeReceipt()
{
    // An unchecked application makes no receipt; the clerk is told why instead.
    if (BillState() != bsChecked) {
        ShowInfo(u"申请单必须审核后才能生成采购收货单"_s);
        return;
    }
    RBuy buy;
    TBuyBill2::MakeFromApp(HeldBill(), buy);
    ShowMadeBill<TBuyBillFrm>(this, buy,
                              NothingToMake(u"申请单"_s, HeldBill().Code, HeldBill().Lines.size()));
}

TBillFinderFrm *TAppBillFrm::makeFinder()
{
    return new TAppFinderFrm(this);
}

void TAppBillFrm::printHeld()
{
    // The report gets the header values under these names, with unset dates printed blank through
    // text().
    const RApp &b = HeldBill();
    printWith(m_lineSet, 1065, b,
              {{u"AppName"_s, u"申请名称"_s, b.AppName},
               {u"Dept"_s, u"部门"_s, b.DeptName},
               {u"BizDate"_s, u"日期"_s, text(b.BizDate)},
               {u"TimeLimit"_s, u"期限"_s, text(b.TimeLimit)},
               {u"AppCode"_s, u"申请单号"_s, b.AppCode},
               {u"AppmanName"_s, u"申请人"_s, b.AppmanName},
               {u"Note"_s, u"备注"_s, b.Note}});
}
