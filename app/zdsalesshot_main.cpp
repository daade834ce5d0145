// A picture of the sales order window (scripts/screenshot-sales): an order with lines on a
// sample database.
#include "core/Company.h"
#include "core/Database.h"
#include "core/Operator.h"
#include "core/schema/SchemaInstaller.h"
#include "sales/ui/SalesBillFrms.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QDir>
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

    auto *frm = new TOrderBillFrm(nullptr);
    frm->resize(900, 560);
    frm->LoadBill(doc.Id);
    frm->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const QString file = out + u"/sales-order.png"_s;
    const bool saved = frm->grab().save(file);
    std::printf("%s\n", qPrintable(saved ? file : u"cannot save "_s + file));
    delete frm;
    return saved ? 0 : 1;
}
