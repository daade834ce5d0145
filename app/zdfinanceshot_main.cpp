// Pictures of the receipt window (scripts/screenshot-finance): a receipt settling two sales
// of a client on a sample database, and the picker of open sales beside it.
#include "app/SaveShot.h"
#include "core/Operator.h"
#include "finance/ui/FinanceBillFrms.h"
#include "sales/SaleQueries.h"
#include "ui/MessageBoxes.h"
#include "ui/lists/LookupCombo.h"

#include <QAction>
#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

void sampleRows(TDatabase &db)
{
    // The three sale totals equal Qty × Price of their single line: 200 × 11.7 = 2340, 75 × 11.7 =
    // 877.5 and 10 × 11.7 = 117. Sale 3 has TypeId 2, while the other two have TypeId 1.
    const QStringList rows{
        u"insert into client(Id, Name) values (1, '华东五金')"_s,
        u"insert into fn_bank(Id, Name) values (1, '工行基本户')"_s,
        u"insert into employee(Id, Name) values (1, '张三')"_s,
        u"insert into departments(Id, Name) values (1, '销售部')"_s,
        u"insert into ware(Id, Code, Name, Unit) values (1, 'LS-0408', '十字螺丝', '包')"_s,
        u"insert into sale(Id, Code, BizDate, ClientId, SalemanId, TypeId, TotalFund, Billman) "
        "values (1, 'CG26120001', '2026-12-01', 1, 1, 1, 2340, 'sa')"_s,
        u"insert into sale(Id, Code, BizDate, ClientId, SalemanId, TypeId, TotalFund, Billman) "
        "values (2, 'CG26120002', '2026-12-05', 1, 1, 1, 877.5, 'sa')"_s,
        u"insert into sale(Id, Code, BizDate, ClientId, SalemanId, TypeId, TotalFund, Billman) "
        "values (3, 'CG26120003', '2026-12-08', 1, 1, 2, 117, 'sa')"_s,
        u"insert into saledl(dlId, MastId, WareId, Qty, Price) values (1, 1, 1, 200, 11.7)"_s,
        u"insert into saledl(dlId, MastId, WareId, Qty, Price) values (2, 2, 1, 75, 11.7)"_s,
        u"insert into saledl(dlId, MastId, WareId, Qty, Price) values (3, 3, 1, 10, 11.7)"_s};
    // The result of each insert is not checked.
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
    CurrentOperator().Rights = u",24,26,"_s;
    sampleRows(AppDatabase());

    // Allocated with new and deleted explicitly once both pictures are saved.
    auto *frm = new TReceiptBillFrm(nullptr);
    frm->resize(900, 560);
    frm->move(40, 20);
    frm->show();
    // A new receipt is started before its combos are set. Index 0 picks the single row each sample
    // table holds.
    frm->findChild<QAction *>(u"NewAction1"_s)->trigger();
    for (const char *c : {"lkpClient1", "lkpBank1", "lkpHandman1", "lkpDept1"})
        frm->findChild<TComboBox *>(QLatin1String(c))->setCurrentIndex(0);
    frm->findChild<TzdEdit *>(u"edtNote1"_s)->setText(u"月末对账收款"_s);
    // Adding lines opens the picker on the client's sales.
    frm->findChild<QAction *>(u"DetailsAddAction1"_s)->trigger();
    TReceiptPickerFrm *picker = frm->Picker();
    // The two sales; the return is offered to a 退回 receipt only.
    picker->Rows().First();
    picker->PickCurrent();
    picker->Rows().Next();
    picker->PickCurrent();
    picker->Rows().First();
    SaveShot(*frm, out + u"/finance-receipt.png"_s);
    SaveShot(*picker, out + u"/finance-receipt-picker.png"_s);
    // With both picks taken, this prints 2.
    std::printf("%d lines\n", frm->Lines().RecordCount());
    delete frm;
    return 0;
}
