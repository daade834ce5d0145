// Speed of the purchasing queries and the receipt store against bare statements doing the
// same work in the same run, on SQLite and (when ZD_TEST_PG_HOST is set) PostgreSQL, over
// the data set of PurchasingData.h:
//   receipt lines no check covers (TBuyDetails, QuaType 3), per-ware statistics
//   (TBuyAprice), open balances (TBuyGathering) and one month of the receipt list
//   (TBuyBillSums), each against its statement run bare with every value read;
//   saving a 500-line receipt and saving it again, against the same statements as bare
//   prepared inserts and updates in one transaction; with 150,000 invoice lines, the
//   invoice picker's lines of one supplier (TBuyDetails, InvType 1) and one month of the
//   invoice list (TbuInvSet) against their statements run bare, and saving a 300-line
//   invoice with its check of lines other invoices hold against bare prepared inserts; the plan
//   progress of one department's checked plans and of all plans and the open lines of checked
//   applications, each against one bare grouped statement computing the same sums;
//   over the orders of OrderChainData.h in a database of its own, the open order lines of
//   one supplier and of all suppliers (TbuOrderProgress), the order list without criteria
//   (TbuOrderSet) and one supplier's inquiry lines (TInquiryDetails), each against a bare
//   statement giving the same rows and sums.
#include "BenchSupport.h"
#include "OrderChainData.h"
#include "PlanChainData.h"
#include "PurchasingData.h"

#include "core/Operator.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/InvBill2.h"
#include "purchasing/OrderQueries.h"
#include "purchasing/PlanQueries.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

using namespace zdbench;

namespace {

const int kRuns = 3;
const int kSaveLines = 500;
const int kInvoiceLines = 300;

double bareRead(TDatabase &db, const QString &sql, const TDBParameters &params, int *rows)
{
    return timeMs([&] {
        QSqlQuery q = db.OpenQuery(sql, params);
        *rows = readEveryValue(q);
    });
}

void queryRow(const char *what, int rows, double ms, double bare)
{
    printTableRow(what, rows, ms, bare, "1.5");
}

void bindAll(QSqlQuery &q, std::initializer_list<QVariant> values)
{
    int i = 0;
    for (const QVariant &v : values)
        q.bindValue(i++, v);
}

RBuy bigReceipt()
{
    RBuy b;
    b.BizDate = QDate(2024, 12, 30);
    b.DeptId = 1;
    b.TypeId = 1;
    b.SupplierId = 1;
    b.BuymanId = 1;
    b.TaxRate = 17;
    b.TotalFund = 5000.0;
    b.Billman = QStringLiteral("sa");
    for (int i = 0; i < kSaveLines; ++i) {
        RBuydl l;
        l.WareId = i * 37 % 20000 + 1;
        l.Qty = 2.0;
        l.Price = 5.0;
        l.Fund = 10.0;
        l.Tax = 17;
        b.Lines << l;
    }
    return b;
}

// The rows the store writes for a new receipt, as bare prepared statements.
double bareInsert(TDatabase &db)
{
    const RBuy b = bigReceipt();
    const SqlDialect &dia = db.Dialect();
    return timeMs([&] {
        QSqlQuery(db.Db()).exec(dia.beginStatement());
        QSqlQuery maxId(db.Db());
        maxId.exec(QStringLiteral("select max(Id) from buy"));
        maxId.next();
        const int id = maxId.value(0).toInt() + 1;
        maxId.finish();
        QSqlQuery master(db.Db());
        master.prepare(QStringLiteral(
            "insert into buy(Id, Code, OldCode, SupplierId, BuymanId, BizDate, DeptId, TypeId, "
            "TaxRate, TotalFund, Billman, BillTime, Note) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        bindAll(master,
                {id, QStringLiteral("BB%1").arg(id), QString(), 1, 1, dia.toDb(b.BizDate), 1, 1, 17,
                 5000.0, b.Billman, dia.toDb(QDateTime::currentDateTime()), QString()});
        master.exec();
        QSqlQuery maxDl(db.Db());
        maxDl.exec(QStringLiteral("select max(dlId) from buydl"));
        maxDl.next();
        int dl = maxDl.value(0).toInt() + 1;
        maxDl.finish();
        QSqlQuery line(db.Db());
        line.prepare(QStringLiteral(
            "insert into buydl(MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, Tax, "
            "Fund, dlNote, OrdlId, PlandlId, AppdlId, dlId) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        for (const RBuydl &l : b.Lines) {
            bindAll(line, {id, l.WareId, QString(), QString(), QString(), l.Qty, l.Price, l.Tax,
                           l.Fund, QString(), QVariant(QMetaType::fromType<int>()),
                           QVariant(QMetaType::fromType<int>()),
                           QVariant(QMetaType::fromType<int>()), dl++});
            line.exec();
        }
        QSqlQuery(db.Db()).exec(QStringLiteral("commit"));
    });
}

// The statements of a save of a stored 500-line receipt, bare.
double bareUpdate(TDatabase &db, const RBuy &stored)
{
    const SqlDialect &dia = db.Dialect();
    return timeMs([&] {
        QSqlQuery(db.Db()).exec(dia.beginStatement());
        QSqlQuery master(db.Db());
        master.prepare(QStringLiteral(
            "update buy set OldCode=?, SupplierId=?, BuymanId=?, BizDate=?, DeptId=?, TypeId=?, "
            "TaxRate=?, TotalFund=?, Note=? where Id=? and Billman=? and CheckTime is null"));
        bindAll(master, {QString(), 1, 1, dia.toDb(stored.BizDate), 1, 1, 17, 5000.0, QString(),
                         stored.Id, stored.Billman});
        master.exec();
        QStringList kept;
        for (const RBuydl &l : stored.Lines)
            kept << QString::number(l.dlId);
        QSqlQuery(db.Db()).exec(QStringLiteral("delete from buydl where MastId=%1 and dlId not "
                                               "in (%2)")
                                    .arg(stored.Id)
                                    .arg(kept.join(QLatin1Char(','))));
        QSqlQuery line(db.Db());
        line.prepare(QStringLiteral(
            "update buydl set MastId=?, WareId=?, WareColor=?, WareSize=?, WareProp=?, Qty=?, "
            "Price=?, Tax=?, Fund=?, dlNote=?, OrdlId=?, PlandlId=?, AppdlId=? where dlId=? and "
            "MastId=?"));
        for (const RBuydl &l : stored.Lines) {
            bindAll(line, {stored.Id, l.WareId, QString(), QString(), QString(), l.Qty, l.Price,
                           l.Tax, l.Fund, QString(), QVariant(QMetaType::fromType<int>()),
                           QVariant(QMetaType::fromType<int>()),
                           QVariant(QMetaType::fromType<int>()), l.dlId, stored.Id});
            line.exec();
        }
        QSqlQuery(db.Db()).exec(QStringLiteral("commit"));
    });
}

// The tracker's sums as one bare grouped statement over plan (or application) lines `d`
// of headers `m`, every value read.
double bareProgress(TDatabase &db, const QString &link, const QString &lines, const QString &heads,
                    const QString &where, int *rows)
{
    QString sums;
    if (link == QLatin1String("PlandlId"))
        sums = QStringLiteral(" left join (select l.PlandlId, sum(l.Qty) as Qty from buappfrmdl l "
                              "left join buappcom x on x.AppdlId=l.dlId where x.AppdlId is null "
                              "group by l.PlandlId) ap on ap.PlandlId=d.dlId");
    const QString sql =
        QStringLiteral("select d.dlId, d.Qty, %1 od.Qty, ar.Qty, ar.ArrDate from %2 d inner join "
                       "%3 m on m.Id=d.MastId%4 left join (select l.%5, sum(l.Qty) as Qty from "
                       "buorderfrmdl l left join buordercom x on x.OrdlId=l.dlId where x.OrdlId "
                       "is null group by l.%5) od on od.%5=d.dlId left join (select l.%5, "
                       "sum(l.Qty*t.Sign) as Qty, max(s.BizDate) as ArrDate from buydl l inner "
                       "join buy s on s.Id=l.MastId left join buytype t on t.Id=s.TypeId group "
                       "by l.%5) ar on ar.%5=d.dlId%6")
            .arg(sums.isEmpty() ? QString() : QStringLiteral("ap.Qty,"), lines, heads, sums, link,
                 where);
    return bareRead(db, sql, {}, rows);
}

void runProgress(TDatabase &db)
{
    std::printf("\n   loading 100,000 plan lines, 50,000 application lines and 200,000 order "
                "lines...\n");
    std::fflush(stdout);
    const double loadMs = timeMs([&] { loadPlanChain(db); });
    std::printf("   (%.1f s)\n", loadMs / 1000);
    printTableHeader();
    int rows = 0, bareRows = 0, ownRows = 0;
    int reports = 0;
    // The tracker's own statement of the last run, read bare: what loading the set adds
    // is the tracker's time less this.
    QString ownSql;
    TDBParameters ownParams;
    auto ownRow = [&](const char *what, double bare) {
        const double own = best(kRuns, [&] { return bareRead(db, ownSql, ownParams, &ownRows); });
        queryRow(what, ownRows, own, bare);
    };
    auto plans = [&](bool oneDept) {
        TPlanProgress p;
        p.OnProgress = [&reports](int, int) { ++reports; };
        if (oneDept) {
            p.Where().Fld("DeptId")->SetAsInteger(1);
            p.Where().Fld("CheckStatus")->SetAsBoolean(true);
        }
        const double m = timeMs([&] { p.Execute(); });
        rows = p.RecordCount();
        ownSql = p.SqlText();
        ownParams = p.Params();
        return m;
    };
    double ms = best(kRuns, [&] { return plans(true); });
    double bare = best(kRuns, [&] {
        return bareProgress(db, QStringLiteral("PlandlId"), QStringLiteral("buplanfrmdl"),
                            QStringLiteral("buplanfrm"),
                            QStringLiteral(" where m.DeptId=1 and m.CheckTime is not null"),
                            &bareRows);
    });
    queryRow("plan progress, checked, one department", rows, ms, bare);
    ownRow("  its own statement, bare", bare);
    ms = best(kRuns, [&] { return plans(false); });
    bare = best(kRuns, [&] {
        return bareProgress(db, QStringLiteral("PlandlId"), QStringLiteral("buplanfrmdl"),
                            QStringLiteral("buplanfrm"), QString(), &bareRows);
    });
    queryRow("plan progress, all plans", rows, ms, bare);
    ownRow("  its own statement, bare", bare);

    ms = best(kRuns, [&] {
        TAppProgress p;
        p.OnProgress = [&reports](int, int) { ++reports; };
        p.Where().Fld("Checks")->SetAsBoolean(true);
        p.Where().Fld("Finished")->SetAsInteger(1);
        const double m = timeMs([&] { p.Execute(); });
        rows = p.RecordCount();
        ownSql = p.SqlText();
        ownParams = p.Params();
        return m;
    });
    bare = best(kRuns, [&] {
        return bareProgress(db, QStringLiteral("AppdlId"), QStringLiteral("buappfrmdl"),
                            QStringLiteral("buappfrm"),
                            QStringLiteral(" left join buappcom c on c.AppdlId=d.dlId where "
                                           "m.CheckTime is not null and c.AppdlId is null and "
                                           "coalesce(d.Qty,0)-coalesce(ar.Qty,0)>0"),
                            &bareRows);
    });
    queryRow("application progress, checked, open lines", rows, ms, bare);
    ownRow("  its own statement, bare", bare);
    std::printf("   progress reports reaching the window: %d over %d runs\n", reports, 3 * kRuns);
}

// The tracking's rows and sums as one bare statement: open, not terminated lines.
double bareOrderProgress(TDatabase &db, const QString &where, int *rows)
{
    return bareRead(
        db,
        QStringLiteral("select d.dlId, d.Qty, ar.Qty, coalesce(d.Qty,0)-coalesce(ar.Qty,0), "
                       "ar.ArrDate, d.Qty*d.Price*coalesce(d.Discount,1) from buorderfrmdl d "
                       "inner join buorderfrm m on m.Id=d.MastId left join buordercom c on "
                       "c.OrdlId=d.dlId left join (select l.OrdlId, sum(l.Qty*t.Sign) as Qty, "
                       "max(s.BizDate) as ArrDate from buydl l inner join buy s on s.Id=l.MastId "
                       "left join buytype t on t.Id=s.TypeId where l.OrdlId is not null group by "
                       "l.OrdlId) ar on ar.OrdlId=d.dlId where c.OrdlId is null and "
                       "coalesce(d.Qty,0)-coalesce(ar.Qty,0)>0") +
            where,
        {}, rows);
}

void runOrders(const QString &engine)
{
    zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
    TDatabase &db = t.db();
    std::printf("\n   loading 400,000 receipt lines, 200,000 order lines and 50,000 inquiry "
                "lines...\n");
    std::fflush(stdout);
    const double loadMs = timeMs([&] {
        TPurchasingSize size;
        size.receipts = 40000;
        loadPurchasing(db, size);
        loadOrderChain(db);
    });
    std::printf("   (%.1f s)\n", loadMs / 1000);
    printTableHeader();
    int rows = 0, bareRows = 0;
    auto progress = [&](int supplier) {
        TbuOrderProgress p;
        if (supplier > 0)
            p.Where().SupplierIdFld()->SetAsInteger(supplier);
        p.Where().FinishedFld()->SetAsInteger(1);
        const double m = timeMs([&] { p.Execute(); });
        rows = p.RecordCount();
        return m;
    };
    double ms = best(kRuns, [&] { return progress(1); });
    double bare = best(kRuns, [&] {
        return bareOrderProgress(db, QStringLiteral(" and m.SupplierId=1"), &bareRows);
    });
    queryRow("order tracking, open lines, one supplier", rows, ms, bare);
    ms = best(kRuns, [&] { return progress(0); });
    bare = best(kRuns, [&] { return bareOrderProgress(db, QString(), &bareRows); });
    queryRow("order tracking, all open lines", rows, ms, bare);
    ms = best(kRuns, [&] {
        TbuOrderSet list;
        const double m = timeMs([&] { list.Query(); });
        rows = list.RecordCount();
        return m;
    });
    bare = best(kRuns, [&] {
        return bareRead(db,
                        QStringLiteral("select m.Id, sum(d.Qty), "
                                       "sum(d.Qty*d.Price*coalesce(d.Discount,1)), count(*) from "
                                       "buorderfrm m inner join buorderfrmdl d on m.Id=d.MastId "
                                       "group by m.Id"),
                        {}, &bareRows);
    });
    queryRow("order list, no criteria (TbuOrderSet)", rows, ms, bare);
    ms = best(kRuns, [&] {
        TInquiryDetails d;
        d.Where().Edit();
        d.Where().SupplierIdFld()->SetAsInteger(1);
        d.Where().Post();
        const double m = timeMs([&] { d.Query(); });
        rows = d.RecordCount();
        return m;
    });
    bare = best(kRuns, [&] {
        return bareRead(db,
                        QStringLiteral("select m.Id, d.dlId, d.Qty, d.Price, d.Fund, w.Code from "
                                       "buinquiryfrm m inner join buinquiryfrmdl d on "
                                       "m.Id=d.MastId inner join ware w on w.Id=d.WareId where "
                                       "m.SupplierId=1"),
                        {}, &bareRows);
    });
    queryRow("inquiry lines, one supplier (TInquiryDetails)", rows, ms, bare);
}

// A second invoice on every 4th receipt (index 4k+2) beside the data set's (4k): 150,000
// invoice lines in all.
void addInvoices(TDatabase &db)
{
    const TPurchasingSize s;
    const int invoices = s.receipts / 4, first = invoices + 1;
    db.BeginTrans();
    // Numbers as the numbering reads them ("IV" + yymm + four digits) or none of its own.
    db.ExecSQL(QStringLiteral("update buinvfrm set Code=InvNo"));
    insertChunked(db,
                  QStringLiteral("insert into buinvfrm(Id, Code, InvNo, SupplierId, InvDate, "
                                 "Billman, BillTime) values "),
                  invoices, [&](int i) {
                      const int receipt = i * 4 + 2;
                      const QString d =
                          receiptDate(receipt, s).toString(QStringLiteral("yyyy-MM-dd"));
                      return QStringLiteral("(%1,'M%1','M%1',%2,'%3','sa','%3 11:00:00')")
                          .arg(first + i)
                          .arg(receipt % 50 + 1)
                          .arg(d);
                  });
    const int lines = invoices * s.linesPerReceipt;
    insertChunked(
        db, QStringLiteral("insert into buinvfrmdl(dlId, MastId, BuydlId) values "), lines,
        [&](int i) {
            const int inv = i / s.linesPerReceipt;
            const int line = (inv * 4 + 2) * s.linesPerReceipt + i % s.linesPerReceipt + 1;
            return QStringLiteral("(%1,%2,%3)").arg(lines + i + 1).arg(first + inv).arg(line);
        });
    db.CommitTrans();
    db.ExecSQL(QStringLiteral("analyze"));
}

// 300 receipt lines no invoice names: those of the receipts 4k+1.
RInv bigInvoice()
{
    RInv v;
    v.InvNo = QStringLiteral("B-1");
    v.InvDate = QDate(2024, 12, 30);
    v.SupplierId = 1;
    v.HandmanId = 1;
    v.TotalFund = 3000.0;
    v.Billman = QStringLiteral("sa");
    const TPurchasingSize s;
    for (int i = 0; i < kInvoiceLines; ++i) {
        RInvdl l;
        l.BuydlId =
            ((i / s.linesPerReceipt) * 4 + 1) * s.linesPerReceipt + i % s.linesPerReceipt + 1;
        v.Lines << l;
    }
    return v;
}

// Leaves the receipt lines free again for the next run.
void dropInvoice(TDatabase &db, int id)
{
    db.ExecSQL(QStringLiteral("delete from buinvfrmdl where MastId=%1").arg(id));
    db.ExecSQL(QStringLiteral("delete from buinvfrm where Id=%1").arg(id));
}

// The rows the store writes for a new invoice, as bare prepared statements.
double bareInvoiceInsert(TDatabase &db, int *id)
{
    const RInv v = bigInvoice();
    const SqlDialect &dia = db.Dialect();
    return timeMs([&] {
        QSqlQuery(db.Db()).exec(dia.beginStatement());
        QSqlQuery maxId(db.Db());
        maxId.exec(QStringLiteral("select max(Id) from buinvfrm"));
        maxId.next();
        *id = maxId.value(0).toInt() + 1;
        maxId.finish();
        QSqlQuery master(db.Db());
        master.prepare(QStringLiteral("insert into buinvfrm(Id, Code, InvCode, InvNo, SupplierId, "
                                      "InvDate, TotalFund, HandmanId, Note, Billman, BillTime) "
                                      "values (?,?,?,?,?,?,?,?,?,?,?)"));
        bindAll(master,
                {*id, QStringLiteral("B%1").arg(*id), QString(), v.InvNo, 1, dia.toDb(v.InvDate),
                 3000.0, 1, QString(), v.Billman, dia.toDb(QDateTime::currentDateTime())});
        master.exec();
        QSqlQuery maxDl(db.Db());
        maxDl.exec(QStringLiteral("select max(dlId) from buinvfrmdl"));
        maxDl.next();
        int dl = maxDl.value(0).toInt() + 1;
        maxDl.finish();
        QSqlQuery line(db.Db());
        line.prepare(QStringLiteral(
            "insert into buinvfrmdl(MastId, BuydlId, dlNote, dlId) values (?,?,?,?)"));
        for (const RInvdl &l : v.Lines) {
            bindAll(line, {*id, l.BuydlId, QString(), dl++});
            line.exec();
        }
        QSqlQuery(db.Db()).exec(QStringLiteral("commit"));
    });
}

void runInvoices(TDatabase &db)
{
    std::printf("\n   adding 75,000 invoice lines (150,000 in all)...\n");
    std::fflush(stdout);
    addInvoices(db);
    int rows = 0, bareRows = 0;
    auto picker = [] {
        auto d = std::make_unique<TBuyDetails>();
        d->Where().SupplierIdFld()->SetAsInteger(2);
        d->Where().InvTypeFld()->SetAsInteger(1);
        d->Where().Post();
        return d;
    };
    // The picker keeps its one line query and runs it again on every Add line; taken in
    // turns with the bare statement, so that neither side has the warmer cache.
    auto lines = picker();
    lines->Execute();
    double ms = 1e30, bare = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        ms = std::min(ms, timeMs([&] { lines->Execute(); }));
        rows = lines->RecordCount();
        bare = std::min(bare, bareRead(db, lines->SqlText(), lines->Params(), &bareRows));
    }
    queryRow("invoice picker, one supplier (TBuyDetails, InvType 1)", rows, ms, bare);

    RInvWhere month;
    month.BeginDate = QDate(2024, 3, 1);
    month.EndDate = QDate(2024, 3, 31);
    TbuInvSet list;
    ms = best(kRuns, [&] {
        const double m = timeMs([&] { list.Query(month); });
        rows = list.RecordCount();
        return m;
    });
    bare = best(kRuns, [&] { return bareRead(db, list.SqlText(), list.Params(), &bareRows); });
    queryRow("invoice list, one month (TbuInvSet)", rows, ms, bare);

    const double bareNew = best(kRuns, [&] {
        int id = 0;
        const double m = bareInvoiceInsert(db, &id);
        dropInvoice(db, id);
        return m;
    });
    bool refused = false;
    const double storeNew = best(kRuns, [&] {
        RInv v = bigInvoice();
        QString msg;
        const double m = timeMs([&] { refused |= !TbuInvBill2::Save(v, msg); });
        dropInvoice(db, v.Id);
        return m;
    });
    printTableRow("save a 300-line invoice (TbuInvBill2::Save)", kInvoiceLines, storeNew, bareNew,
                  "1.5");
    if (refused)
        std::printf("   an invoice save was refused\n");
}

void run(zdtest::TestDb &t, const char *engine)
{
    TDatabase &db = t.db();
    std::printf("\n%s: loading 20,000 wares and 300,000 receipt lines...\n", engine);
    std::fflush(stdout);
    const double loadMs = timeMs([&] { loadPurchasing(db); });
    std::printf("   (%.1f s)\n", loadMs / 1000);
    printTableHeader();

    int rows = 0, bareRows = 0;
    double ms = best(kRuns, [&] {
        TBuyDetails q;
        q.Where().QuaTypeFld()->SetAsInteger(3);
        const double m = timeMs([&] { q.Execute(); });
        rows = q.RecordCount();
        return m;
    });
    TBuyDetails probe;
    probe.Where().QuaTypeFld()->SetAsInteger(3);
    probe.Execute();
    double bare =
        best(kRuns, [&] { return bareRead(db, probe.SqlText(), probe.Params(), &bareRows); });
    queryRow("unchecked lines (TBuyDetails, QuaType 3)", rows, ms, bare);

    TBuyAprice a;
    ms = best(kRuns, [&] {
        const double m = timeMs([&] { a.Execute(); });
        rows = a.RecordCount();
        return m;
    });
    bare = best(kRuns, [&] { return bareRead(db, a.SqlText(), a.Params(), &bareRows); });
    queryRow("per-ware statistics (TBuyAprice)", rows, ms, bare);

    TBuyGathering g;
    ms = best(kRuns, [&] {
        const double m = timeMs([&] { g.Execute(); });
        rows = g.RecordCount();
        return m;
    });
    bare = best(kRuns, [&] { return bareRead(db, g.SqlText(), g.Params(), &bareRows); });
    queryRow("open balances (TBuyGathering)", rows, ms, bare);

    TBuyBillSums list;
    list.Where().BeginDateFld()->SetValue(QDate(2024, 3, 1));
    list.Where().EndDateFld()->SetValue(QDate(2024, 3, 31));
    ms = best(kRuns, [&] {
        const double m = timeMs([&] { list.Execute(); });
        rows = list.RecordCount();
        return m;
    });
    bare = best(kRuns, [&] { return bareRead(db, list.SqlText(), list.Params(), &bareRows); });
    queryRow("receipt list, one month (TBuyBillSums)", rows, ms, bare);

    const double bareNew = best(kRuns, [&] { return bareInsert(db); });
    RBuy doc;
    const double storeNew = best(kRuns, [&] {
        doc = bigReceipt();
        QString msg;
        return timeMs([&] { TBuyBill2::Save(doc, msg); });
    });
    printTableRow("save a 500-line receipt (TBuyBill2::Save)", kSaveLines, storeNew, bareNew,
                  "1.5");
    const double storeAgain = best(kRuns, [&] {
        QString msg;
        return timeMs([&] { TBuyBill2::Save(doc, msg); });
    });
    const double bareAgain = best(kRuns, [&] { return bareUpdate(db, doc); });
    printTableRow("save it again (updates)", kSaveLines, storeAgain, bareAgain, "1.5");
    runInvoices(db);

    runProgress(db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CurrentOperator().LoginId = QStringLiteral("sa");
    std::printf("Purchasing benchmark (best of %d)\n", kRuns);
    for (const QString &engine : engines()) {
        zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
        run(t, engine == QLatin1String("pg") ? "PostgreSQL" : "SQLite");
    }
    for (const QString &engine : engines()) {
        std::printf("\n%s, orders and inquiries:\n",
                    engine == QLatin1String("pg") ? "PostgreSQL" : "SQLite");
        runOrders(engine);
    }
    return 0;
}
