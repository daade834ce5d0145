// The settlement windows offscreen: opening by kind, the New right and the required fields,
// payments picking open receipts, receipts refusing a sale twice, the one-row bills saved,
// checked and deleted, a bill checked by another program meanwhile, printing, the finders
// and Prior/Next; every box answered by script.

#include "core/Field.h"
#include "core/Variants.h"
#include "finance/FinanceReports.h"
#include "finance/ui/FinanceBillFrms.h"
#include "finance/ui/FinanceWindows.h"
#include "purchasing/BuyQueries.h"
#include "report/DefaultReports.h"
#include "report/Rep.h"
#include "sales/SaleQueries.h"
#include "tests/finance/FinanceFixture.h"
#include "tests/support/Children.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"
#include "ui/Mall.h"
#include "ui/TzdEdit.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupCombo.h"
#include "ui/report/ReporterFrm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <tuple>

using namespace Qt::StringLiterals;
using zdtest::actionEnabled;
using zdtest::child;
using namespace fintest;

namespace {

void trigger(QWidget *w, const char *action)
{
    child<QAction>(w, QLatin1String(action))->trigger();
}

void choose(QWidget *w, std::initializer_list<const char *> combos)
{
    for (const char *c : combos)
        child<TComboBox>(w, QLatin1String(c))->setCurrentIndex(0);
}

TBillFrm *openedWindow()
{
    TBillFrm *frm = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<TBillFrm *>(w); b && b->isVisible())
            frm = b;
    return frm;
}

// The report group Print offers, and whether a ready template is there.
std::pair<int, int> printed(QWidget *frm)
{
    RegisterFinanceReports();
    RefreshDefaultReports(AppDatabase());
    int group = 0, templates = 0;
    zdtest::WhenModal<TReporterFrm> chooser([&](TReporterFrm *f) {
        group = f->GroupId();
        templates = f->findChild<QListWidget *>(u"ListBox1"_s)->count();
    });
    trigger(frm, "PrintAction1");
    return {group, templates};
}

RBuyGathering openRow(const RBuy &r, double balance)
{
    RBuyGathering g;
    g.BillId = r.Id;
    g.Code = r.Code;
    g.BizDate = r.BizDate;
    g.TotalFund = r.TotalFund;
    g.BalanceFund = balance;
    return g;
}

// A sale of 100 and a return of 40 to client 1, both open.
void addOpenSales(TDatabase &db)
{
    for (const auto &[id, type, fund] : {std::tuple{1, 1, 100.0}, std::tuple{2, 2, 40.0}}) {
        db.ExecSQL(u"insert into sale(Id, Code, BizDate, ClientId, TypeId, TotalFund, "
                   "Billman) values (:i, :c, '2024-04-01', 1, :t, :f, 'sa')"_s,
                   {DBParam(u"i"_s, id), DBParam(u"c"_s, u"CG2404000%1"_s.arg(id)),
                    DBParam(u"t"_s, type), DBParam(u"f"_s, fund)});
        db.ExecSQL(u"insert into saledl(dlId, MastId, WareId, Qty, Price) values (:i, :i, 1, "
                   "1, :f)"_s,
                   {DBParam(u"i"_s, id), DBParam(u"f"_s, fund)});
    }
}

// A new payment (receipt) window with every header choice made, kept when closed.
TBillFrm *newSettlingBill(bool payment)
{
    TBillFrm *frm =
        payment ? static_cast<TBillFrm *>(new TPayBillFrm(nullptr)) : new TReceiptBillFrm(nullptr);
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    frm->NewAction1Execute();
    zdtest::chooseEveryHeaderChoice(frm);
    return frm;
}

} // namespace

class TestFinanceWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        loginAs(u"sa"_s);
        CurrentOperator().Rights += u"10002,"_s;
        Tmall::ClearOpeners();
        RegisterFinanceWindows();
    }
    void cleanup() { zdtest::deleteWindows<TBillFrm>(); }

    void newRightAndRequired_data();
    void newRightAndRequired();
    void paymentPicksOpenReceipts();
    void receiptRefusesASaleTwice();
    void receiptPicksOpenSales();
    void repeatedPickLeavesWhatIsOpen_data();
    void repeatedPickLeavesWhatIsOpen();
    void pickerKeys();
    void oneRowBills_data();
    void oneRowBills();
    void expenseNeedsDirection();
    void checkedMeanwhile_data();
    void checkedMeanwhile();
    void findersAndSteps();
    void receiptFinderShowsNewest();
    void pickedLineTakesTypedFigure_data();
    void pickedLineTakesTypedFigure();
    void nothingCarriedIsRefused_data();
    void nothingCarriedIsRefused();
    void minusTypedIsRefused_data();
    void minusTypedIsRefused();
    void storedAgainstRuleToldAfterSave();
};

void TestFinanceWindows::newRightAndRequired_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("right"); // 0: New needs none
    QTest::addColumn<QString>("missing");
    // The choices with no rows yet, each told where it is made (its "..." button).
    QTest::addColumn<QStringList>("toCreate");
    QTest::newRow("payment") << 2 << u"付款单"_s << 1024 << u"单位, 帐户, 经手人"_s
                             << QStringList{u"单位"_s, u"帐户"_s, u"经手人"_s};
    QTest::newRow("other payables") << 3 << u"其他应付"_s << 0 << u"单位, 项目, 金额, 经手人"_s
                                    << QStringList{u"单位"_s, u"项目"_s, u"经手人"_s};
    QTest::newRow("receipt") << 11 << u"收款单"_s << 24 << u"单位, 帐户, 经手人"_s
                             << QStringList{u"单位"_s, u"帐户"_s, u"经手人"_s};
    QTest::newRow("other receivables") << 12 << u"其他应收"_s << 23 << u"项目, 单位, 经手人"_s
                                       << QStringList{u"项目"_s, u"单位"_s, u"经手人"_s};
    QTest::newRow("expense") << 16 << u"费用开支"_s << 63 << u"项目, 相关客户, 帐户, 经手人, 方向"_s
                             << QStringList{u"项目"_s, u"相关客户"_s, u"帐户"_s, u"经手人"_s};
}

void TestFinanceWindows::newRightAndRequired()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(int, right);
    QFETCH(QString, missing);
    QFETCH(QStringList, toCreate);
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    QVERIFY(Tmall::HasBillOpener(kind));
    // On an empty table the window opens on a new bill, closed when the operator may not
    // make one (the rights message says why).
    CurrentOperator().LoginId = u"lee"_s;
    CurrentOperator().Rights = u","_s;
    messages.clear();
    Tmall::OpenBill(kind, nullptr, 0);
    TBillFrm *frm = openedWindow();
    QVERIFY(frm);
    QCOMPARE(frm->BillState(), right ? int(bsClosed) : int(bsNew));
    QCOMPARE(frm->windowTitle(), caption + (right ? u" - 关闭"_s : u" - 新建"_s));
    if (right)
        QVERIFY(messages.last().contains(QString::number(right)));
    else
        QCOMPARE(messages.count(), 0);
    loginAs(u"sa"_s);
    trigger(frm, "NewAction1");
    QCOMPARE(frm->BillState(), int(bsNew));
    trigger(frm, "SaveAction1");
    QString where;
    for (const QString &field : toCreate)
        where += u"\r\n\"%1\" 还没有可选的项目,请先用它右边的\"...\"按钮建立."_s.arg(field);
    QCOMPARE(messages.last(), u"\r\n\r\n必须填写以下项目: %1%2\t"_s.arg(missing, where));
    QCOMPARE(frm->BillState(), int(bsNew));
}

void TestFinanceWindows::paymentPicksOpenReceipts()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    const RBuy normal = purtest::savedReceipt({1});  // 20 to pay
    const RBuy back = purtest::savedReceipt({2}, 2); // a return: 20 back
    auto *frm = new TPayBillFrm(nullptr);
    frm->show();
    trigger(frm, "NewAction1");
    trigger(frm, "DetailsAddAction1");
    QCOMPARE(messages.last(), u"\r\n请先选择往来单位.\t"_s);
    QVERIFY(!frm->Picker());

    choose(frm, {"lkpClient1", "lkpSign1", "lkpBank1", "lkpHandman1"});
    trigger(frm, "DetailsAddAction1");
    QVERIFY(frm->Picker() && frm->Picker()->isVisible());
    // An increasing payment is offered what is owed; the return only on 减少, at once.
    TBuyGathering &rows = frm->Picker()->Rows();
    QCOMPARE(rows.RecordCount(), 1);
    QCOMPARE(rows.AsData().BillId, normal.Id);
    auto *sign = child<TComboBox>(frm, u"lkpSign1"_s);
    sign->setCurrentIndex(sign->findText(u"减少"_s));
    QCOMPARE(rows.RecordCount(), 1);
    QCOMPARE(rows.AsData().BillId, back.Id);
    sign->setCurrentIndex(sign->findText(u"增加"_s));
    QCOMPARE(rows.RecordCount(), 1);
    // The return's whole balance in minus, as the picker offered it before.
    QVERIFY(frm->AddBuyLine(openRow(back, -20)));
    frm->Picker()->PickCurrent();
    QVERIFY(frm->Picker()->isVisible()); // open for the next pick, as every line picker
    // Taken whole by the bill, the receipt is offered no more; its line removed gives it back.
    QCOMPARE(rows.RecordCount(), 0);
    trigger(frm, "DetailsDeleteAction1");
    QCOMPARE(rows.RecordCount(), 1);
    // With 自动隐藏 a taken pick hides it.
    frm->Picker()->CheckBox2()->setChecked(true);
    frm->Picker()->PickCurrent();
    QVERIFY(!frm->Picker()->isVisible());
    child<TzdEdit>(frm, u"edtPrefund1"_s)->setText(u"0.1"_s);
    child<TzdEdit>(frm, u"edtOtherFund1"_s)->setText(u"0.2"_s);
    QCOMPARE(frm->Lines().Totalfund(), 0.0);
    QCOMPARE(child<TzdEdit>(frm, u"edtTotalFund1"_s)->text(), u"0.3"_s);

    // The same receipt twice would count twice against its balance.
    frm->AddBuyLine(openRow(normal, 20));
    trigger(frm, "SaveAction1");
    QCOMPARE(messages.last(), u"\r\n\r\n明细第 2 行与第 3 行的记录重复\t"_s);
    QCOMPARE(frm->BillState(), int(bsNew));
    trigger(frm, "DetailsDeleteAction1");
    // A minus on 增加 would take back: the return goes on a 减少 payment.
    trigger(frm, "SaveAction1");
    QVERIFY2(messages.last().contains(
                 u"明细第 1 行(收货单%1)的本次结算为-20.00,不能为负数;本单方向\"增加\""_s.arg(
                     back.Code)),
             qPrintable(messages.last()));
    QCOMPARE(frm->BillState(), int(bsNew));
    frm->Lines().First();
    trigger(frm, "DetailsDeleteAction1");
    trigger(frm, "SaveAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));
    RPayment saved;
    saved.Id = frm->HeldBill().Id;
    QVERIFY(TPaymentSet::Load(saved));
    QCOMPARE(saved.Lines.size(), 1);
    QCOMPARE(saved.PayFund.toDouble(), 20.0);
    QCOMPARE(saved.TotalFund.toDouble(), 20.3);
    TBuyGathering g;
    g.Execute();
    g.FilterUnsettled();
    QCOMPARE(g.RecordCount(), 1); // the return is left open
    QCOMPARE(g.AsData().BillId, back.Id);

    // Changing 预付 of a stored bill makes it 修改 and the total follows at once.
    child<TzdEdit>(frm, u"edtPrefund1"_s)->setText(u"1"_s);
    QCOMPARE(frm->BillState(), int(bsModified));
    QCOMPARE(child<TzdEdit>(frm, u"edtTotalFund1"_s)->text(), u"21.2"_s);
    trigger(frm, "SaveAction1");
    trigger(frm, "CheckAction1");
    QCOMPARE(frm->BillState(), int(bsChecked));
    QVERIFY(!frm->AddBuyLine(openRow(normal, 1)));
    const auto [group, templates] = printed(frm);
    QCOMPARE(group, 1005);
    QCOMPARE(templates, 1);
}

void TestFinanceWindows::receiptRefusesASaleTwice()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    // The sale the lines name (a receipt settles only a sale that stands).
    t.db().ExecSQL(u"insert into sale(Id, Code, BizDate, ClientId, TypeId, TotalFund, Billman) "
                   "values (7, 'CG24040001', '2024-04-01', 1, 1, 1, 'sa')"_s);
    auto *frm = new TReceiptBillFrm(nullptr);
    frm->show();
    trigger(frm, "NewAction1");
    QVERIFY(child<QRadioButton>(frm, u"rbSignUp1"_s)->isChecked());
    choose(frm, {"lkpClient1", "lkpBank1", "lkpHandman1"});
    RReceiptdl sale;
    sale.SaleId = 7;
    sale.SaleCode = u"CG24040001"_s;
    sale.dlPayFund = 0.1;
    QVERIFY(frm->AddSaleLine(sale));
    // Picked again with 0.2 open: the first line takes 0.1 of it, 0.1 is left.
    sale.dlPayFund = 0.2;
    QVERIFY(frm->AddSaleLine(sale));
    QCOMPARE(frm->Lines().AsDatas().value(1).dlPayFund.toDouble(), 0.1);
    QCOMPARE(child<TzdEdit>(frm, u"edtTotalFund1"_s)->text(), u"0.2"_s);
    trigger(frm, "SaveAction1");
    QCOMPARE(messages.last(), u"\r\n\r\n明细第 1 行与第 2 行的记录重复\t"_s);
    trigger(frm, "DetailsDeleteAction1");
    trigger(frm, "SaveAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QVERIFY(frm->HeldBill().Code.startsWith(u"FK"_s));
    const auto [group, templates] = printed(frm);
    QCOMPARE(group, 5);
    QCOMPARE(templates, 1);
}

void TestFinanceWindows::receiptPicksOpenSales()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    addOpenSales(t.db());
    auto *frm = new TReceiptBillFrm(nullptr);
    frm->show();
    trigger(frm, "NewAction1");
    trigger(frm, "DetailsAddAction1"); // no client: nothing listed
    QCOMPARE(frm->Picker()->Rows().RecordCount(), 0);
    choose(frm, {"lkpClient1", "lkpBank1", "lkpHandman1"});
    trigger(frm, "DetailsAddAction1");
    TReceiptPickerFrm *picker = frm->Picker();
    // 收入 is offered the sale; the return only on 退回, refunded in plus, at once.
    QCOMPARE(picker->Rows().RecordCount(), 1);
    QCOMPARE(picker->Rows().FieldByName(u"Code"_s)->AsString(), u"CG24040001"_s);
    child<QRadioButton>(frm, u"rbSignDown1"_s)->click();
    QCOMPARE(picker->Rows().RecordCount(), 1);
    QCOMPARE(picker->Rows().FieldByName(u"Code"_s)->AsString(), u"CG24040002"_s);
    picker->PickCurrent();
    QCOMPARE(frm->Lines().AsDatas().value(0).dlPayFund.toDouble(), 40.0);
    trigger(frm, "DetailsDeleteAction1");
    child<QRadioButton>(frm, u"rbSignUp1"_s)->click();
    child<QPushButton>(picker, u"btnSelect1"_s)->click();
    // The return as the picker offered it on 收入 before: what would clear it, in minus.
    RReceiptdl back;
    back.SaleId = 2;
    back.SaleCode = u"CG24040002"_s;
    back.ShldFund = -40.0;
    back.dlPayFund = -40.0;
    QVERIFY(frm->AddSaleLine(back));
    QVERIFY(picker->isVisible()); // stays for more
    const RReceiptdls lines = frm->Lines().AsDatas();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).dlPayFund.toDouble(), 100.0);
    QCOMPARE(lines.at(1).dlPayFund.toDouble(), -40.0);
    QCOMPARE(child<TzdEdit>(frm, u"edtTotalFund1"_s)->text(), u"60"_s);
    // A minus on 收入 would pay out: a return is refunded on 退回.
    trigger(frm, "SaveAction1");
    QVERIFY2(messages.last().contains(
                 u"明细第 2 行(销货单CG24040002)的本次结算为-40.00,不能为负数;本单方向\"收入\""_s),
             qPrintable(messages.last()));
    QCOMPARE(frm->BillState(), int(bsNew));
    frm->Lines().Last();
    trigger(frm, "DetailsDeleteAction1");
    trigger(frm, "SaveAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));
    trigger(frm, "DetailsAddAction1");
    QCOMPARE(picker->Rows().RecordCount(), 0); // the sale settled, the return left for 退回

    // The line panel serves a receipt open for changes only: a checked one opens no sale.
    auto *open = child<QPushButton>(frm, u"btnOpenBill1"_s);
    QVERIFY(open->isEnabled());
    trigger(frm, "CheckAction1");
    QCOMPARE(frm->BillState(), int(bsChecked));
    for (const char *b : {"btnOpenBill1", "btnWareInfos1", "btnAddLine1", "btnDelLine1"})
        QVERIFY2(!child<QPushButton>(frm, QLatin1String(b))->isEnabled(), b);
    trigger(frm, "UnchkAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QVERIFY(open->isEnabled());
}

void TestFinanceWindows::repeatedPickLeavesWhatIsOpen_data()
{
    QTest::addColumn<bool>("payment");
    QTest::addColumn<bool>("back");    // the return, on 减少 (退回)
    QTest::addColumn<double>("typed"); // what the first line is typed down to; 0: as picked
    QTest::addColumn<bool>("stored");  // the bill saved with its first line, then picked again
    // 本次结算 of each pick, by hand; 0: the bill clears the document, the pane offers it no
    // more.
    QTest::addColumn<QList<double>>("settled");
    // A receipt of 20 to pay and a return of 20; a sale of 100 and a return of 40.
    QTest::newRow("payment once") << true << false << 0.0 << false << QList<double>{20};
    QTest::newRow("payment twice") << true << false << 0.0 << false << QList<double>{20, 0};
    QTest::newRow("payment three times")
        << true << false << 5.0 << false << QList<double>{5, 15, 0};
    QTest::newRow("payment return") << true << true << 8.0 << false << QList<double>{8, 12, 0};
    QTest::newRow("payment stored") << true << false << 5.0 << true << QList<double>{5, 15};
    QTest::newRow("payment stored return") << true << true << 8.0 << true << QList<double>{8, 12};
    QTest::newRow("receipt once") << false << false << 0.0 << false << QList<double>{100};
    QTest::newRow("receipt twice") << false << false << 0.0 << false << QList<double>{100, 0};
    QTest::newRow("receipt three times")
        << false << false << 30.0 << false << QList<double>{30, 70, 0};
    QTest::newRow("receipt return") << false << true << 10.0 << false << QList<double>{10, 30, 0};
    QTest::newRow("receipt stored") << false << false << 30.0 << true << QList<double>{30, 70};
    QTest::newRow("receipt stored return")
        << false << true << 10.0 << true << QList<double>{10, 30};
}

// A document picked again on the same bill is proposed for what the bill leaves open of it,
// in either direction and whether the bill was stored meanwhile, until the bill clears it;
// the refusal of the repeated lines names each pair once.
void TestFinanceWindows::repeatedPickLeavesWhatIsOpen()
{
    QFETCH(bool, payment);
    QFETCH(bool, back);
    QFETCH(double, typed);
    QFETCH(bool, stored);
    QFETCH(QList<double>, settled);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    if (payment) {
        purtest::savedReceipt({1});
        purtest::savedReceipt({2}, 2);
    } else {
        addOpenSales(t.db());
    }
    TBillFrm *frm = newSettlingBill(payment);
    frm->show();
    if (back && payment) {
        auto *sign = child<TComboBox>(frm, u"lkpSign1"_s);
        sign->setCurrentIndex(sign->findText(u"减少"_s));
    } else if (back) {
        child<QRadioButton>(frm, u"rbSignDown1"_s)->click();
    }
    const auto pick = [&](bool offered) {
        trigger(frm, "DetailsAddAction1");
        TLinePickerFrm *picker = zdtest::shownPicker(frm);
        QVERIFY(picker);
        QCOMPARE(picker->findChild<TzdDBGrid *>(u"DBGrid1"_s)->DataSet()->RecordCount(),
                 offered ? 1 : 0);
        picker->PickCurrent();
    };
    TDataSet &lines = *frm->LineData();
    pick(true);
    if (typed != 0) {
        lines.First();
        lines.Edit();
        lines.FieldByName(u"dlPayFund"_s)->SetAsFloat(typed);
        lines.Post();
    }
    if (stored) {
        trigger(frm, "SaveAction1");
        QCOMPARE(frm->BillState(), int(bsBrowse));
    }
    for (int i = 1; i < settled.size(); ++i)
        pick(settled.at(i) != 0);
    QList<double> shown;
    TField *pay = lines.FieldByName(u"dlPayFund"_s);
    for (int row = 0; row < lines.RecordCount(); ++row)
        shown << lines.ValueAt(row, pay).toDouble();
    settled.removeAll(0.0);
    QCOMPARE(shown, settled);
    if (settled.size() < 2)
        return;
    QString pairs;
    for (int i = 1; i <= settled.size(); ++i)
        for (int j = i + 1; j <= settled.size(); ++j)
            pairs += u"\r\n明细第 %1 行与第 %2 行的记录重复"_s.arg(i).arg(j);
    trigger(frm, "SaveAction1");
    QCOMPARE(messages.last(), u"\r\n"_s + pairs + u"\t"_s);
}

// The picker as the keyboard meets it: the number search always there and focused on
// activation, typing in the grid starts it, Enter in it picks (with nothing found it selects
// its text), F3 comes back to it, Esc closes the picker, which opens again unfiltered.
void TestFinanceWindows::pickerKeys()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    addOpenSales(t.db());
    // Two deliveries, both offered on 收入.
    t.db().ExecSQL(u"update sale set TypeId=1 where Id=2"_s);
    auto *frm = new TReceiptBillFrm(nullptr);
    frm->show();
    trigger(frm, "NewAction1");
    choose(frm, {"lkpClient1", "lkpBank1", "lkpHandman1"});
    trigger(frm, "DetailsAddAction1");
    TReceiptPickerFrm *picker = frm->Picker();
    QVERIFY(QTest::qWaitForWindowActive(picker));
    QLineEdit *value = picker->edtValue1();
    QVERIFY(value->isVisible());
    QVERIFY(!picker->CheckBox1()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(value->hasFocus(), 60000);

    picker->Grid()->setFocus();
    QTest::keyClicks(picker->Grid(), u"0"_s);
    QVERIFY(value->hasFocus());
    QCOMPARE(value->text(), u"0"_s);
    QTest::keyClicks(value, u"2"_s); // the numbers end 0001 and 0002
    QCOMPARE(picker->Rows().RecordCount(), 1);
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(frm->LineData()->RecordCount(), 1);
    QVERIFY(picker->isVisible());
    QTest::keyClicks(value, u"x"_s);
    QCOMPARE(picker->Rows().RecordCount(), 0);
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(value->selectedText(), u"02x"_s);
    QCOMPARE(frm->LineData()->RecordCount(), 1);
    // The sale taken whole is offered again once its line is gone.
    trigger(frm, "DetailsDeleteAction1");
    QTest::keyClicks(value, u"02"_s);
    QCOMPARE(picker->Rows().RecordCount(), 1);

    QTest::keyClick(value, Qt::Key_Down);
    QVERIFY(picker->Grid()->hasFocus());
    QTest::keyClick(picker->Grid(), Qt::Key_F3);
    QVERIFY(value->hasFocus());
    QCOMPARE(value->selectedText(), u"02"_s);

    QTest::keyClick(picker->Grid(), Qt::Key_Escape);
    QVERIFY(!picker->isVisible());
    QVERIFY(frm->isVisible());
    trigger(frm, "DetailsAddAction1");
    QVERIFY(picker->isVisible());
    QVERIFY(value->text().isEmpty());
    QCOMPARE(picker->Rows().RecordCount(), 2);
}

void TestFinanceWindows::oneRowBills_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("group");
    QTest::newRow("other payables") << 3 << u"shouldout"_s << 1006;
    QTest::newRow("other receivables") << 12 << u"shouldin"_s << 6;
    QTest::newRow("expense") << 16 << u"outlay"_s << 59;
}

void TestFinanceWindows::oneRowBills()
{
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(int, group);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    Tmall::OpenBill(kind, nullptr, 0);
    TBillFrm *frm = openedWindow();
    QVERIFY(!frm->findChild<TzdBillGrid *>()); // no lines
    trigger(frm, "NewAction1");
    for (TComboBox *c : frm->findChildren<TComboBox *>())
        c->setCurrentIndex(0);
    if (auto *up = frm->findChild<QRadioButton *>(u"rbSignUp1"_s))
        up->setChecked(true);
    child<TzdEdit>(frm, u"edtFund1"_s)->setText(u"12.5"_s);
    trigger(frm, "SaveAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from %1 where Fund=12.5 and Sign=1 and "
                                      "Billman='sa' and ItemId=1"_s.arg(table)),
             1);

    // A second save updates the same row.
    child<TzdEdit>(frm, u"edtNote1"_s)->setText(u"再存"_s);
    QCOMPARE(frm->BillState(), int(bsModified));
    trigger(frm, "SaveAction1");
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from %1"_s.arg(table)), 1);

    const auto [printedGroup, templates] = printed(frm);
    QCOMPARE(printedGroup, group);
    QCOMPARE(templates, 1);
    if (table == u"shouldout"_s) {
        // Its department prints with the rest of it.
        QString dept;
        zdtest::WhenModal<TReporterFrm> chooser([&dept](TReporterFrm *f) {
            QVariant v;
            f->Reper()->ReportGetValue(u"Dept"_s, v);
            dept = v.toString();
        });
        trigger(frm, "PrintAction1");
        QVERIFY(!dept.isEmpty());
        QCOMPARE(dept, child<TComboBox>(frm, u"lkpDept1"_s)->currentText());
    }

    // Only the maker deletes.
    loginAs(u"lee"_s);
    trigger(frm, "DropAction1");
    // In an information box, or as the kind's Part says, in a warning box of its own text.
    QVERIFY(messages.last() == u"\r\n对不起, 您不是该单据的编制人,不允许删除.\t"_s ||
            messages.last() == u"对不起, 您不是该单据的编制人,不允许删除."_s);
    loginAs(u"sa"_s);
    trigger(frm, "CheckAction1");
    QCOMPARE(frm->BillState(), int(bsChecked));
    QVERIFY(!actionEnabled(frm, "DropAction1"));
    trigger(frm, "UnchkAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));
    messages.expect(MsgAnswer::Ok);
    trigger(frm, "DropAction1");
    QCOMPARE(frm->BillState(), int(bsClosed));
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from %1"_s.arg(table)), 0);
}

void TestFinanceWindows::expenseNeedsDirection()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *frm = new TOutlayBillFrm(nullptr);
    frm->show();
    trigger(frm, "NewAction1");
    choose(frm, {"lkpItem1", "lkpClient1", "lkpBank1", "lkpHandman1"});
    child<TzdEdit>(frm, u"edtFund1"_s)->setText(u"5"_s);
    trigger(frm, "SaveAction1");
    QCOMPARE(messages.last(), u"\r\n\r\n必须填写以下项目: 方向\t"_s);
    child<TComboBox>(frm, u"lkpSign1"_s)->setCurrentIndex(1);
    trigger(frm, "SaveAction1");
    QCOMPARE(zdtest::queryInt(t.db(), u"select Sign from outlay"_s), -1);

    // A changed direction of other payables is a change to save.
    auto *out = new TShldoutBillFrm(nullptr);
    out->show();
    trigger(out, "NewAction1");
    choose(out, {"lkpClient1", "lkpItem1", "lkpHandman1"});
    child<TzdEdit>(out, u"edtFund1"_s)->setText(u"5"_s);
    trigger(out, "SaveAction1");
    QCOMPARE(out->BillState(), int(bsBrowse));
    child<TComboBox>(out, u"lkpSign1"_s)->setCurrentIndex(1);
    QCOMPARE(out->BillState(), int(bsModified));
}

void TestFinanceWindows::checkedMeanwhile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::newRow("other receivables") << 12 << u"shouldin"_s;
    QTest::newRow("expense") << 16 << u"outlay"_s;
}

void TestFinanceWindows::checkedMeanwhile()
{
    QFETCH(int, kind);
    QFETCH(QString, table);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    QString msg;
    if (kind == 12) {
        RShldin b = shldin(3);
        QVERIFY(TShldinBill::Save(b, msg));
    } else {
        ROutlay b = outlay(3);
        QVERIFY(TOutlayBill::Save(b, msg));
    }
    Tmall::OpenBill(kind, nullptr, 0);
    TBillFrm *frm = openedWindow();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    auto other = t.secondConnection();
    other->ExecSQL(u"update %1 set Checkman='boss', CheckTime=%2"_s.arg(
        table, other->Dialect().nowExpression()));

    child<TzdEdit>(frm, u"edtNote1"_s)->setText(u"晚了"_s);
    trigger(frm, "SaveAction1");
    QVERIFY2(messages.last().contains(u"单据已经被用户boss在"_s), qPrintable(messages.last()));
    QVERIFY(messages.last().startsWith(u"\r\n对不起,保存操作失败"_s));
    messages.expect(MsgAnswer::Ok);
    trigger(frm, "CancelAction1");
    messages.expect(MsgAnswer::Ok);
    trigger(frm, "DropAction1");
    QVERIFY(messages.last() == u"\r\n单据已经被其他用户boss审核,不允许删除.\t"_s ||
            messages.last() == u"单据已经被其他用户boss审核,不允许删除."_s);
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from %1 where Note is null"_s.arg(table)),
             1);
}

void TestFinanceWindows::findersAndSteps()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    QString msg;
    QList<int> ids;
    for (const QDate &d : {QDate(2024, 4, 1), QDate(2024, 4, 2), QDate(2024, 4, 3)}) {
        ROutlay b = outlay(1, d);
        QVERIFY(TOutlayBill::Save(b, msg));
        ids << b.Id;
        RPayment p = payment(1, {}, d);
        p.Prefund = 1.0; // one without lines carries an advance
        QVERIFY(TPaymentSet::Save(p, msg));
        RShldin s = shldin(1, d);
        QVERIFY(TShldinBill::Save(s, msg));
    }

    // Expense: a search from the second day, opened on its first row; Prior stays there.
    auto *frm = new TOutlayBillFrm(nullptr);
    frm->show();
    frm->LoadBill(ids.last());
    {
        zdtest::WhenModal<TFnBillFinderFrm> finder([](TFnBillFinderFrm *f) {
            auto *begin = child<TzdDateTimePicker>(f, u"dtpBeginDate1"_s);
            begin->SetChecked(true);
            begin->SetAsDate(QDate(2024, 4, 2));
            child<QPushButton>(f, u"Button2"_s)->click();
            QCOMPARE(f->DBGrid1()->DataSet()->RecordCount(), 2);
            child<QPushButton>(f, u"btnOk1"_s)->click();
        });
        trigger(frm, "FindAction1");
        QVERIFY(finder.seen());
    }
    QCOMPARE(frm->HeldBill().Id, ids.at(1));
    trigger(frm, "PriorAction1");
    QCOMPARE(frm->HeldBill().Id, ids.at(1));
    trigger(frm, "NextAction1");
    QCOMPARE(frm->HeldBill().Id, ids.at(2));

    // Other receivables: before any search Prior walks the table.
    auto *in = new TShldinBillFrm(nullptr);
    in->show();
    QVERIFY(in->LoadBill(3 - 0));
    trigger(in, "PriorAction1");
    QCOMPARE(in->HeldBill().Id, 2);
    {
        zdtest::WhenModal<TFnBillFinderFrm> finder([](TFnBillFinderFrm *f) {
            child<QPushButton>(f, u"Button2"_s)->click();
            child<QPushButton>(f, u"btnOk1"_s)->click();
        });
        trigger(in, "FindAction1");
    }
    QCOMPARE(in->HeldBill().Id, 1);
    trigger(in, "NextAction1");
    QCOMPARE(in->HeldBill().Id, 2);

    // Payment: the kept finder's list drives Prior and Next from the bill shown.
    auto *pay = new TPayBillFrm(nullptr);
    pay->show();
    pay->LoadBill(2);
    {
        zdtest::WhenModal<TPaymentFinderFrm> finder([](TPaymentFinderFrm *f) {
            f->btnFind1Click();
            QCOMPARE(f->List().RecordCount(), 3);
            f->List().Last();
            f->btnOk1Click();
        });
        trigger(pay, "FindAction1");
    }
    QCOMPARE(pay->HeldBill().Id, 3);
    trigger(pay, "NextAction1");
    QCOMPARE(pay->HeldBill().Id, 3);
    trigger(pay, "PriorAction1");
    QCOMPARE(pay->HeldBill().Id, 2);
}

// The receipt window's first 查找 lists the newest receipts first, before any search, as the
// other finders do; 打开 opens the newest.
void TestFinanceWindows::receiptFinderShowsNewest()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    for (int id = 1; id <= 12; ++id)
        t.db().ExecSQL(u"insert into receipt(Id, Code, BizDate, ClientId, Sign, Billman) values "
                       "(:Id, :Code, '2024-04-01', 1, 1, 'sa')"_s,
                       {DBParam(u"Id"_s, id), DBParam(u"Code"_s, u"FK%1"_s.arg(id))});
    auto *frm = new TReceiptBillFrm(nullptr);
    frm->show();
    QList<int> listed;
    {
        zdtest::WhenModal<TFnBillFinderFrm> finder([&listed](TFnBillFinderFrm *f) {
            TDataSet *list = f->DBGrid1()->DataSet();
            for (list->First(); !list->Eof(); list->Next())
                listed << list->FieldByName(u"Id"_s)->AsInteger();
            list->First();
            child<QPushButton>(f, u"btnOk1"_s)->click();
        });
        trigger(frm, "FindAction1");
        QVERIFY(finder.seen());
    }
    QCOMPARE(listed, (QList<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    QCOMPARE(frm->HeldBill().Id, 12);
}

// The clerk clicks 增加明细, picks an open bill with Enter in the picker, which hides itself
// or is closed, and types the amount straight away: it replaces the open balance in the
// line's payment cell, which shows, and stays there after 保存.
void TestFinanceWindows::pickedLineTakesTypedFigure_data()
{
    QTest::addColumn<bool>("payment");
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<bool>("leaveOpen");
    QTest::addColumn<QString>("search"); // typed into the picker's search, where Enter picks
    QTest::newRow("payment") << true << true << false << QString();
    QTest::newRow("payment, Enter in the search") << true << true << false << u"AR"_s;
    QTest::newRow("receipt") << false << false << false << QString();
    QTest::newRow("receipt, picker left open") << false << false << true << u"0001"_s;
}

void TestFinanceWindows::pickedLineTakesTypedFigure()
{
    QFETCH(bool, payment);
    QFETCH(bool, autoHide);
    QFETCH(bool, leaveOpen);
    QFETCH(QString, search);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    if (payment)
        purtest::savedReceipt({1}); // 20 to pay
    else
        addOpenSales(t.db());
    TBillFrm *frm = newSettlingBill(payment);
    zdtest::TPickRoad road;
    road.autoHide = autoHide;
    road.leaveOpen = leaveOpen;
    road.search = search;
    road.entryField = u"dlPayFund"_s;
    zdtest::pickThenTypeAndSave(frm, road);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(messages.unscripted(), false);
    QCOMPARE(zdtest::queryInt(t.db(), payment ? u"select dlPayFund from paymentdl"_s
                                              : u"select dlPayFund from receiptdl"_s),
             7);
}

void TestFinanceWindows::minusTypedIsRefused_data()
{
    QTest::addColumn<bool>("payment");
    QTest::newRow("payment") << true;
    QTest::newRow("receipt") << false;
}

// "-5" typed into 本次结算 of a line picked on a new 增加 (收入) bill, of a document already
// partly settled, and 保存: the store refuses it naming the line, nothing is stored and the
// balance stays.
void TestFinanceWindows::minusTypedIsRefused()
{
    QFETCH(bool, payment);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    QString code, msg;
    if (payment) {
        const RBuy r = purtest::savedReceipt({1}); // 20 to pay
        code = r.Code;
        RPayment p = fintest::payment(1, {payLine(r, 5.0)});
        QVERIFY2(TPaymentSet::Save(p, msg), qPrintable(msg));
    } else {
        t.db().ExecSQL(u"insert into sale(Id, Code, BizDate, ClientId, TypeId, TotalFund, "
                       "Billman) values (1, 'CG24040001', '2024-04-01', 1, 1, 100, 'sa')"_s);
        t.db().ExecSQL(
            u"insert into saledl(dlId, MastId, WareId, Qty, Price) values (1, 1, 1, 1, 100)"_s);
        code = u"CG24040001"_s;
        RReceipt r = receiptOf(1, code, 1, 25.0);
        QVERIFY2(TReceiptBill::Save(r, msg), qPrintable(msg));
    }
    TBillFrm *frm = newSettlingBill(payment);
    zdtest::TPickRoad road;
    road.entryField = u"dlPayFund"_s;
    road.autoHide = payment; // the receipt's picker is closed by the clerk
    road.typed = u"-5"_s;
    road.saves = false;
    zdtest::pickThenTypeAndSave(frm, road);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(messages.last().contains(u"明细第 1 行(%1%2)的本次结算为-5.00,不能为负数"_s.arg(
                 payment ? u"收货单"_s : u"销货单"_s, code)),
             qPrintable(messages.last()));
    QCOMPARE(frm->BillState(), int(bsNew));
    const QString table = payment ? u"paymentdl"_s : u"receiptdl"_s;
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from %1"_s.arg(table)), 1);
}

void TestFinanceWindows::nothingCarriedIsRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("caption");
    QTest::newRow("payment") << 2 << u"payment"_s << u"付款单"_s;
    QTest::newRow("receipt") << 11 << u"receipt"_s << u"收款单"_s;
}

// 保存 of a bill without lines, advance or other money says why nothing is stored; the same
// bill with an advance saves.
void TestFinanceWindows::nothingCarriedIsRefused()
{
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(QString, caption);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    Tmall::OpenBill(kind, nullptr, 0);
    TBillFrm *frm = openedWindow();
    trigger(frm, "NewAction1");
    for (TComboBox *c : frm->findChildren<TComboBox *>())
        c->setCurrentIndex(0);
    trigger(frm, "SaveAction1");
    QVERIFY(messages.last().startsWith(u"\r\n对不起,保存操作失败"_s));
    QVERIFY2(messages.last().contains(caption + u"没有明细,预付和其他款也都为零,不能保存."_s),
             qPrintable(messages.last()));
    QCOMPARE(frm->BillState(), int(bsNew));
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from %1"_s.arg(table)), 0);

    child<TzdEdit>(frm, u"edtPrefund1"_s)->setText(u"0.5"_s);
    trigger(frm, "SaveAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from %1 where Prefund=0.5"_s.arg(table)),
             1);
    frm->close();
}

// A receipt an earlier build stored with a return netted in as a minus line saves again with
// a changed 备注; the window tells which line stands against the rule once the save is
// committed (another program already reads the new 备注 while the box is up).
void TestFinanceWindows::storedAgainstRuleToldAfterSave()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    addOpenSales(t.db());
    RReceipt r = fintest::receiptOf(1, u"CG24040001"_s, 1, 100.0);
    QString msg;
    QVERIFY2(TReceiptBill::Save(r, msg), qPrintable(msg));
    t.db().ExecSQL(u"insert into receiptdl(dlId, MastId, SaleId, SaleCode, dlPayFund, dlDisFund) "
                   "values (99, %1, 2, 'CG24040002', -40, 0)"_s.arg(r.Id));
    Tmall::OpenBill(BillKindReceipt, nullptr, r.Id);
    TBillFrm *frm = openedWindow();
    QVERIFY(frm);
    QCOMPARE(frm->BillState(), int(bsBrowse));
    const auto other = t.secondConnection();
    QString seenWhileShown;
    MsgRequest shown;
    const MessageHandler previous = SetMessageHandler([&](const MsgRequest &request) {
        shown = request;
        seenWhileShown = other->FirstValue(u"select Note from receipt"_s, {}).toString();
        return MsgAnswer::Ok;
    });
    child<TzdEdit>(frm, u"edtNote1"_s)->setText(u"补记"_s);
    trigger(frm, "SaveAction1");
    SetMessageHandler(previous);
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(shown.kind, MsgKind::Warning);
    QVERIFY2(shown.text.startsWith(u"单据已保存."_s), qPrintable(shown.text));
    QVERIFY2(shown.text.contains(u"明细第 2 行(销货单CG24040002)的本次结算为-40.00"_s),
             qPrintable(shown.text));
    QCOMPARE(seenWhileShown, u"补记"_s);
}

QTEST_MAIN(TestFinanceWindows)
#include "test_financewindows.moc"
