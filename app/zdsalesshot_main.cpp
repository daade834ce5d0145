// Pictures of the sales windows (scripts/screenshot-sales) on a sample database: an order
// with lines, a sale delivering part of it (sale-price.png: on its price cell), and the sale
// picker's page of open order lines; a new sales invoice with its title bar.
#include "app/SaveShot.h"
#include "core/Company.h"
#include "core/Database.h"
#include "core/Operator.h"
#include "core/schema/SchemaInstaller.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SaleFinders.h"
#include "sales/ui/SalesBillFrms.h"
#include "ui/MessageBoxes.h"
#include "ui/TzdBillGrid.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"/tmp/zdstore-shots"_s;
    QDir().mkpath(out);
    InstallMessageBoxes();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shot.db"_s);
    CreateDatabaseFile(path);
    AppDatabase().Open(SQLiteConnectionText(path));
    AppCompany().CompanyName = u"示例贸易有限公司"_s;
    CurrentOperator().LoginId = u"sa"_s;
    for (const QString &sql : {u"insert into client(Id, Name) values (1, '华南电器')"_s,
                               u"insert into departments(Id, Name) values (1, '销售部')"_s,
                               u"insert into employee(Id, Name) values (1, '李四')"_s,
                               u"insert into ware(Id, Code, Name, PartNo, Unit) values "
                               "(1, 'LS-0408', '十字螺丝', 'M4x8', '包')"_s,
                               u"insert into ware(Id, Code, Name, PartNo, Unit) values "
                               "(2, 'LM-04', '六角螺母', 'M4', '包')"_s})
        AppDatabase().ExecSQL(sql);

    ROrder doc;
    doc.BizDate = QDate(2026, 12, 12);
    doc.ClientId = doc.DeptId = doc.SalemanId = doc.TypeId = 1;
    doc.TimeLimit = QDate(2026, 12, 31);
    doc.OldCode = u"HN-1212"_s;
    doc.Note = u"年底交货"_s;
    doc.Billman = u"sa"_s;
    const double qty[] = {10, 24}, price[] = {14.5, 3.2}, discount[] = {1, 0.9}, rate[] = {12, 1};
    for (int i = 0; i < 2; ++i) {
        ROrderdl l;
        l.WareId = i + 1;
        l.UnitRate = rate[i];
        l.UnitName = rate[i] == 1 ? u"包"_s : u"箱"_s;
        l.Qty = qty[i];
        l.Price = price[i];
        l.Discount = discount[i];
        l.Fund = qty[i] * price[i] * discount[i];
        doc.TotalFund += l.Fund.toDouble();
        doc.Lines << l;
    }
    QString msg;
    if (!TOrderBill::Save(doc, msg))
        return 1;

    // A sale delivering the first line in part and the second in full, with a freight charge
    // and an allowance.
    RSale sale;
    sale.Note = u"第一批"_s;
    TSaleBill::MakeFromOrder(doc, sale);
    sale.BizDate = QDate(2026, 12, 14);
    sale.Lines[0].Qty = 4.0;
    sale.Lines[0].Fund = 4 * 14.5;
    sale.Conveyancer = u"顺达物流"_s;
    sale.Transcode = u"SD-778812"_s;
    sale.Transcosts = 30;
    sale.DiscountFund = 8;
    sale.TotalFund = 58 + sale.Lines[1].Fund.toDouble() + 30 - 8;
    if (!TSaleBill::Save(sale, msg))
        return 1;

    auto settle = [] {
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    };
    bool saved = true;
    auto shoot = [&](QWidget *w, const QString &name) {
        settle();
        const QString file = out + u"/"_s + name;
        const bool ok = w->grab().save(file);
        std::printf("%s\n", qPrintable(ok ? file : u"cannot save "_s + file));
        saved = saved && ok;
    };

    auto *frm = new TOrderBillFrm(nullptr);
    frm->resize(900, 560);
    frm->LoadBill(doc.Id);
    frm->show();
    shoot(frm, u"sales-order.png"_s);
    delete frm;

    auto *saleFrm = new TSaleBillFrm(nullptr);
    saleFrm->resize(900, 600);
    saleFrm->LoadBill(sale.Id);
    saleFrm->show();
    shoot(saleFrm, u"sale.png"_s);
    // The price cell: its editor opens with the "..." beside the figure.
    TzdBillGrid *grid = saleFrm->Grid();
    grid->SetSelectedIndex(grid->FindColumn(u"Price"_s));
    shoot(saleFrm, u"sale-price.png"_s);
    // The picker's order page: what is still open of the order for this client.
    saleFrm->DetailsAddAction1Execute();
    TSalePickerFrm *picker = saleFrm->Picker();
    picker->findChild<QRadioButton *>(u"RadioButton2"_s)->click();
    picker->resize(900, 360);
    shoot(picker, u"sale-picker-orders.png"_s);
    delete saleFrm;

    // A new sales invoice with its title bar.
    auto *inv = new TSlInvBillFrm(nullptr);
    inv->resize(900, 560);
    inv->show();
    inv->NewAction1Execute();
    SaveFramedShot(*inv, out + u"/sales-invoice-framed.png"_s);
    delete inv;
    return saved ? 0 : 1;
}
