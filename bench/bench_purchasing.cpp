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
// The trackers, the order list, the inquiry lines and the invoice save are also printed
// beside their floor (best of 5): the narrow statement of the figures by key read bare, plus
// one read of the texts the window shows for the keys it returns (wares, heads, dictionaries),
// nothing kept; for the invoice save, the bare inserts of the same rows in one transaction with
// the month's next number and the statement finding lines other invoices hold.
//   bench_purchasing [S] [floor]   (or ZD_BENCH_SIZE=S: a tenth of the documents;
//                                   ZD_BENCH_ONLY=floor: only the figures with a floor;
//                                   ZD_BENCH_ONLY=plans: only the plan and application
//                                   trackers;
//                                   ZD_BENCH_ONLY=tracking: only the order tracking;
//                                   ZD_BENCH_ONLY=inquiry: only the inquiry lines)
#include "BenchSupport.h"
#include "OrderChainData.h"
#include "PlanChainData.h"
#include "PurchasingData.h"

#include "core/Operator.h"
#include "purchasing/PurchaseKinds.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/InvBill2.h"
#include "purchasing/OrderQueries.h"
#include "purchasing/PlanQueries.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>
#include <algorithm>
#include <cstdio>

using namespace zdbench;

namespace {

const int kRuns = 3;
const int kFloorRuns = 5;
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

// The data sizes of one run: today's full size (M) or a tenth of the documents (S).
struct TRunSize
{
    TPurchasingSize receipts;
    TPlanChainSize plans;
    TOrderChainSize orders;
    int orderReceipts = 40000;
    bool onlyFloors = false;
    bool onlyPlans = false; // the plan and application trackers alone
    bool onlyOrderTracking = false;
    bool onlyInquiries = false;

    void tenth()
    {
        receipts.receipts /= 10;
        receipts.payments /= 10;
        plans.plans /= 10;
        plans.appLines /= 10;
        plans.orderLines /= 10;
        orders.orders /= 10;
        orders.inquiries /= 10;
        orderReceipts /= 10;
    }
};

// One read of texts for the keys a figure returns: `sql` takes the distinct values of the
// key statement's column `keyColumn` as "%1" (a list of ids); -1 reads the whole table.
struct TTextRead
{
    const char *name;
    int keyColumn;
    QString sql;
};

// The floor of a figure: the figures by key read bare, then each text read once for the
// distinct keys they returned; every value read, nothing kept, each part the best of its runs.
struct TFloor
{
    double ms = 0;
    int rows = 0; // of the key statement
    QString note;
};

TFloor floorOf(TDatabase &db, const QString &keys, const QList<TTextRead> &texts)
{
    TFloor f;
    f.ms = best(kFloorRuns, [&] { return bareRead(db, keys, {}, &f.rows); });
    QStringList notes{QStringLiteral("keys %1 rows %2 ms").arg(f.rows).arg(f.ms, 0, 'f', 1)};
    // The distinct keys, gathered apart from the timed reads.
    QList<QSet<qint64>> ids(texts.size());
    QSqlQuery q = db.OpenQuery(keys);
    while (q.next())
        for (int i = 0; i < texts.size(); ++i)
            if (texts[i].keyColumn >= 0 && !q.value(texts[i].keyColumn).isNull())
                ids[i].insert(q.value(texts[i].keyColumn).toLongLong());
    q.finish();
    for (int i = 0; i < texts.size(); ++i) {
        const TTextRead &t = texts[i];
        if (t.keyColumn >= 0 && ids[i].isEmpty())
            continue;
        QStringList list;
        for (qint64 id : ids[i])
            list << QString::number(id);
        const QString sql = t.keyColumn >= 0 ? t.sql.arg(list.join(QLatin1Char(','))) : t.sql;
        int rows = 0;
        double ms = best(kFloorRuns, [&] { return bareRead(db, sql, {}, &rows); });
        // A long list of ids can cost more than reading the whole table: the cheaper counts.
        if (t.keyColumn >= 0) {
            QString whole = t.sql;
            whole.truncate(whole.lastIndexOf(QLatin1String(" where ")));
            int wholeRows = 0;
            const double wholeMs =
                best(kFloorRuns, [&] { return bareRead(db, whole, {}, &wholeRows); });
            if (wholeMs < ms) {
                ms = wholeMs;
                rows = wholeRows;
            }
        }
        f.ms += ms;
        notes << QStringLiteral("%1 %2 rows %3 ms")
                     .arg(QLatin1String(t.name))
                     .arg(rows)
                     .arg(ms, 0, 'f', 1);
    }
    f.note = notes.join(QStringLiteral(" + "));
    return f;
}

// With ZD_BENCH_EXPLAIN=1, where a statement's time goes: the server's plan with the time
// of each step (PostgreSQL) or the plan alone (SQLite).
void explain(TDatabase &db, const QString &sql, const TDBParameters &params)
{
    if (qEnvironmentVariable("ZD_BENCH_EXPLAIN") != QLatin1String("1"))
        return;
    const bool pg = db.Dialect().isPostgres();
    if (pg && !params.isEmpty())
        return; // the server does not prepare an explain
    QSqlQuery q = db.OpenQuery((pg ? QStringLiteral("explain analyze ")
                                   : QStringLiteral("explain query plan ")) +
                                   sql,
                               params);
    while (q.next())
        std::printf("      %s\n", qPrintable(q.value(q.record().count() - 1).toString()));
    std::fflush(stdout);
}

void floorRow(const char *what, int rows, double ms, const TFloor &f)
{
    printTableRow(what, rows, ms, f.ms, "1.5");
    std::printf("   floor: %s\n", qPrintable(f.note));
    if (rows != f.rows)
        std::printf("   ROW COUNTS DIFFER: %d against the floor's %d\n", rows, f.rows);
    std::fflush(stdout);
}

// The texts of the wares named by key column `column`, once per ware.
TTextRead wareTexts(int column)
{
    return {"wares", column,
            QStringLiteral("select w.Id, %1, c.Code, c.Name from ware w left join wareclass c on "
                           "c.Id=w.ClassId where w.Id in (%2)")
                .arg(WareTextsSql(), QStringLiteral("%1"))};
}

// The columns `columns` of the rows of `table` named by key column `column`.
TTextRead headTexts(const char *name, int column, const QString &table, const QString &columns)
{
    return {name, column,
            QStringLiteral("select Id, %1 from %2 where Id in (%3)")
                .arg(columns, table, QStringLiteral("%1"))};
}

// Id and name of every row of the small dictionaries the window names.
TTextRead dictionaries(const QStringList &tables)
{
    QStringList parts;
    for (const QString &t : tables)
        parts << QStringLiteral("select '%1' as T, Id, Name from %1").arg(t);
    return {"dictionaries", -1, parts.join(QStringLiteral(" union all "))};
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

// The tracker's figures by key as one bare grouped statement over plan (or application)
// lines `d` of headers `m`: the line's own columns and the sums of the lines made from it,
// every value read.
QString progressKeys(const QString &link, const QString &lines, const QString &heads,
                     const QString &lineColumns, const QString &joins, const QString &where)
{
    QString sums;
    if (link == QLatin1String("PlandlId"))
        sums = QStringLiteral(" left join (select l.PlandlId, sum(l.Qty) as Qty from buappfrmdl l "
                              "left join buappcom x on x.AppdlId=l.dlId where x.AppdlId is null "
                              "group by l.PlandlId) ap on ap.PlandlId=d.dlId");
    return QStringLiteral("select d.dlId, %1, d.Qty, %2 od.Qty, ar.Qty, ar.ArrDate from %3 d inner "
                          "join %4 m on m.Id=d.MastId%5%6 left join (select l.%7, sum(l.Qty) as "
                          "Qty from buorderfrmdl l left join buordercom x on x.OrdlId=l.dlId "
                          "where x.OrdlId is null group by l.%7) od on od.%7=d.dlId left join "
                          "(select l.%7, sum(l.Qty*t.Sign) as Qty, max(s.BizDate) as ArrDate from "
                          "buydl l inner join buy s on s.Id=l.MastId left join buytype t on "
                          "t.Id=s.TypeId group by l.%7) ar on ar.%7=d.dlId%8")
        .arg(lineColumns, sums.isEmpty() ? QString() : QStringLiteral("ap.Qty,"), lines, heads,
             joins, sums, link, where);
}

const QString kPlanHead = QStringLiteral("Code, BatchNo, BizDate, DeptId, TypeId, TimeLimit, Note, "
                                         "Billman, BillTime, Checkman, CheckTime");

TFloor planFloor(TDatabase &db, const QString &where)
{
    return floorOf(db,
                   progressKeys(QStringLiteral("PlandlId"), QStringLiteral("buplanfrmdl"),
                                QStringLiteral("buplanfrm"),
                                QStringLiteral("d.MastId, d.WareId, d.WareColor, d.WareSize, "
                                               "d.WareProp, d.Price, d.dlNote, pc.PlandlId"),
                                QStringLiteral(" left join buplancom pc on pc.PlandlId=d.dlId"),
                                where),
                   {headTexts("heads", 1, QStringLiteral("buplanfrm"), kPlanHead),
                    dictionaries({QStringLiteral("departments"), QStringLiteral("buplantype")}),
                    wareTexts(2)});
}

TFloor appFloor(TDatabase &db)
{
    return floorOf(
        db,
        progressKeys(QStringLiteral("AppdlId"), QStringLiteral("buappfrmdl"),
                     QStringLiteral("buappfrm"),
                     QStringLiteral("d.MastId, d.WareId, d.WareColor, d.WareSize, d.WareProp, "
                                    "d.Price, d.Deadline, d.BuymanId, d.dlNote, d.PlandlId, "
                                    "c.AppdlId, pd.MastId"),
                     QStringLiteral(" left join buappcom c on c.AppdlId=d.dlId left join "
                                    "buplanfrmdl pd on pd.dlId=d.PlandlId"),
                     QStringLiteral(" where m.CheckTime is not null and c.AppdlId is null and "
                                    "coalesce(d.Qty,0)-coalesce(ar.Qty,0)>0")),
        {headTexts("heads", 1, QStringLiteral("buappfrm"),
                   QStringLiteral("Code, AppCode, BizDate, DeptId, AppmanId, TimeLimit, Note, "
                                  "Billman, BillTime, Checkman, CheckTime")),
         headTexts("plans", 12, QStringLiteral("buplanfrm"), QStringLiteral("Code")),
         dictionaries({QStringLiteral("departments"), QStringLiteral("employee")}), wareTexts(2)});
}

void runProgress(TDatabase &db, const TRunSize &size)
{
    std::printf("\n   loading %d plan lines, %d application lines and %d order lines...\n",
                size.plans.plans * size.plans.linesPerDoc, size.plans.appLines,
                size.plans.orderLines);
    std::fflush(stdout);
    const double loadMs = timeMs([&] { loadPlanChain(db, size.plans); });
    std::printf("   (%.1f s)\n", loadMs / 1000);
    printTableHeader();
    int rows = 0, ownRows = 0;
    int reports = 0;
    // The tracker's own statement of the last run, read bare: what loading the set adds
    // is the tracker's time less this.
    QString ownSql;
    TDBParameters ownParams;
    auto ownRow = [&](const char *what, double floor) {
        const double own =
            best(kFloorRuns, [&] { return bareRead(db, ownSql, ownParams, &ownRows); });
        queryRow(what, ownRows, own, floor);
        explain(db, ownSql, ownParams);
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
    double ms = best(kFloorRuns, [&] { return plans(true); });
    TFloor fl = planFloor(db, QStringLiteral(" where m.DeptId=1 and m.CheckTime is not null"));
    floorRow("plan progress, checked, one department", rows, ms, fl);
    ownRow("  its own statement, bare", fl.ms);
    ms = best(kFloorRuns, [&] { return plans(false); });
    fl = planFloor(db, QString());
    floorRow("plan progress, all plans", rows, ms, fl);
    ownRow("  its own statement, bare", fl.ms);

    ms = best(kFloorRuns, [&] {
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
    fl = appFloor(db);
    floorRow("application progress, checked, open lines", rows, ms, fl);
    ownRow("  its own statement, bare", fl.ms);
    std::printf("   progress reports reaching the window: %d over %d runs\n", reports,
                3 * kFloorRuns);
}

// The tracking's figures by key as one bare statement: open, not terminated lines, with
// the line's own columns and the heads of the lines it came from, in the tracker's order.
// The receipts summed are those of the lines the head condition `where` ("m.SupplierId=1")
// picks, or all.
TFloor orderFloor(TDatabase &db, const QString &where)
{
    const QString picked =
        where.isEmpty() ? QString()
                        : QStringLiteral(" and l.OrdlId in (select d.dlId from buorderfrmdl d "
                                         "inner join buorderfrm m on m.Id=d.MastId where %1)")
                              .arg(where);
    return floorOf(
        db,
        QStringLiteral(
            "select d.dlId, d.MastId, d.WareId, d.WareColor, d.WareSize, d.WareProp, d.Qty, "
            "ar.Qty, coalesce(d.Qty,0)-coalesce(ar.Qty,0), ar.ArrDate, d.Price, d.Discount, "
            "d.Qty*d.Price*coalesce(d.Discount,1), d.dlNote, d.AppdlId, d.PlandlId, ad.MastId, "
            "pd.MastId from buorderfrmdl d inner join buorderfrm m on m.Id=d.MastId left join "
            "buordercom c on c.OrdlId=d.dlId left join buappfrmdl ad on ad.dlId=d.AppdlId left "
            "join buplanfrmdl pd on pd.dlId=d.PlandlId left join (select l.OrdlId, "
            "sum(l.Qty*t.Sign) as Qty, max(s.BizDate) as ArrDate from buydl l inner join buy s "
            "on s.Id=l.MastId left join buytype t on t.Id=s.TypeId where l.OrdlId is not "
            "null%1 group by l.OrdlId) ar on ar.OrdlId=d.dlId where c.OrdlId is null and "
            "coalesce(d.Qty,0)-coalesce(ar.Qty,0)>0%2 order by m.BizDate, d.dlId")
            .arg(picked, where.isEmpty() ? QString() : QStringLiteral(" and ") + where),
        {headTexts("heads", 1, QStringLiteral("buorderfrm"),
                   QStringLiteral("Code, OldCode, BizDate, TypeId, DeptId, SupplierId, BuymanId, "
                                  "TimeLimit, TaxRate, Note, Billman, BillTime, Checkman, "
                                  "CheckTime")),
         headTexts("applications", 16, QStringLiteral("buappfrm"), QStringLiteral("Code")),
         headTexts("plans", 17, QStringLiteral("buplanfrm"), QStringLiteral("Code")),
         dictionaries({QStringLiteral("departments"), QStringLiteral("supplier"),
                       QStringLiteral("buordertype"), QStringLiteral("employee")}),
         wareTexts(2)});
}

// One supplier's inquiry lines beside their floor.
void runInquiries(TDatabase &db)
{
    int rows = 0;
    const double ms = best(kFloorRuns, [&] {
        TInquiryDetails d;
        d.Where().Edit();
        d.Where().SupplierIdFld()->SetAsInteger(1);
        d.Where().Post();
        const double m = timeMs([&] { d.Query(); });
        rows = d.RecordCount();
        return m;
    });
    floorRow("inquiry lines, one supplier (TInquiryDetails)", rows, ms,
             floorOf(db,
                     QStringLiteral("select d.dlId, d.MastId, d.WareId, d.WareColor, "
                                    "d.WareSize, d.WareProp, d.Qty, d.Price, d.Fund, d.dlNote, "
                                    "d.PlandlId, d.AppdlId, pd.MastId, ad.MastId from "
                                    "buinquiryfrmdl d inner join buinquiryfrm m on "
                                    "m.Id=d.MastId left join buplanfrmdl pd on "
                                    "pd.dlId=d.PlandlId left join buappfrmdl ad on "
                                    "ad.dlId=d.AppdlId where m.SupplierId=1"),
                     {headTexts("heads", 1, QStringLiteral("buinquiryfrm"),
                                QStringLiteral("Code, OldCode, BizDate, DeptId, SupplierId, "
                                               "BuymanId, TimeLimit, Billman, BillTime, "
                                               "Checkman, CheckTime, Note")),
                      headTexts("plans", 12, QStringLiteral("buplanfrm"), QStringLiteral("Code")),
                      headTexts("applications", 13, QStringLiteral("buappfrm"),
                                QStringLiteral("Code")),
                      dictionaries({QStringLiteral("departments"), QStringLiteral("supplier"),
                                    QStringLiteral("employee")}),
                      wareTexts(2)}));
}

void runOrders(const QString &engine, const TRunSize &size)
{
    zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
    TDatabase &db = t.db();
    TPurchasingSize receipts = size.receipts;
    receipts.receipts = size.orderReceipts;
    std::printf("\n   loading %d receipt lines, %d order lines and %d inquiry lines...\n",
                receipts.receipts * receipts.linesPerReceipt,
                size.orders.orders * size.orders.linesPerDoc,
                size.orders.inquiries * size.orders.linesPerDoc);
    std::fflush(stdout);
    const double loadMs = timeMs([&] {
        loadPurchasing(db, receipts);
        loadOrderChain(db, size.orders);
    });
    std::printf("   (%.1f s)\n", loadMs / 1000);
    printTableHeader();
    int rows = 0;
    QString ownSql;
    TDBParameters ownParams;
    auto progress = [&](int supplier) {
        TbuOrderProgress p;
        if (supplier > 0)
            p.Where().SupplierIdFld()->SetAsInteger(supplier);
        p.Where().FinishedFld()->SetAsInteger(1);
        const double m = timeMs([&] { p.Execute(); });
        rows = p.RecordCount();
        ownSql = p.SqlText();
        ownParams = p.Params();
        return m;
    };
    if (size.onlyInquiries)
        return runInquiries(db);
    double ms = best(kFloorRuns, [&] { return progress(1); });
    floorRow("order tracking, open lines, one supplier", rows, ms,
             orderFloor(db, QStringLiteral("m.SupplierId=1")));
    ms = best(kFloorRuns, [&] { return progress(0); });
    const TFloor all = orderFloor(db, QString());
    floorRow("order tracking, all open lines", rows, ms, all);
    // Its statement of the lines read bare: what the texts and the set add is the rest.
    int ownRows = 0;
    const double own = best(kFloorRuns, [&] { return bareRead(db, ownSql, ownParams, &ownRows); });
    queryRow("  its statement of the lines, bare", ownRows, own, all.ms);
    explain(db, ownSql, ownParams);
    if (size.onlyOrderTracking)
        return;
    ms = best(kFloorRuns, [&] {
        TbuOrderSet list;
        const double m = timeMs([&] { list.Query(); });
        rows = list.RecordCount();
        return m;
    });
    floorRow("order list, no criteria (TbuOrderSet)", rows, ms,
             floorOf(db,
                     QStringLiteral("select d.MastId, sum(d.Qty), "
                                    "sum(d.Qty*d.Price*coalesce(d.Discount,1)), count(*) from "
                                    "buorderfrmdl d group by d.MastId"),
                     {headTexts("heads", 0, QStringLiteral("buorderfrm"),
                                QStringLiteral("Code, BizDate, DeptId, SupplierId, BuymanId, "
                                               "TotalFund, Note, TimeLimit")),
                      dictionaries({QStringLiteral("departments"), QStringLiteral("supplier"),
                                    QStringLiteral("employee")})}));
    runInquiries(db);
}

// A second invoice on every 4th receipt (index 4k+2) beside the data set's (4k): 150,000
// invoice lines in all.
void addInvoices(TDatabase &db, const TPurchasingSize &s)
{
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
RInv bigInvoice(const TPurchasingSize &s)
{
    RInv v;
    v.InvNo = QStringLiteral("B-1");
    v.InvDate = QDate(2024, 12, 30);
    v.SupplierId = 1;
    v.HandmanId = 1;
    v.TotalFund = 3000.0;
    v.Billman = QStringLiteral("sa");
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

// What any new invoice's save must do beside its inserts, through statements kept prepared
// as the store keeps its own: find the month's next number, and find the lines other
// invoices hold (one statement over the written lines).
struct TInvoiceFloor
{
    QSqlQuery last, held;
    explicit TInvoiceFloor(TDatabase &db) : last(db.Db()), held(db.Db())
    {
        last.prepare(QStringLiteral("select Code from buinvfrm where Code >= ? and Code < ? and "
                                    "Code like ? order by length(Code) desc, Code desc limit 1"));
        held.prepare(QStringLiteral("select o.BuydlId, m.Code from buinvfrmdl d inner join "
                                    "buinvfrmdl o on o.BuydlId=d.BuydlId and o.MastId<>d.MastId "
                                    "inner join buinvfrm m on m.Id=o.MastId where d.MastId=? "
                                    "order by m.Id"));
    }
};

// The rows the store writes for a new invoice, as bare prepared statements, with what any
// save must do besides (whole) or without.
double bareInvoiceInsert(TDatabase &db, const TPurchasingSize &s, int *id, TInvoiceFloor *whole)
{
    const RInv v = bigInvoice(s);
    const SqlDialect &dia = db.Dialect();
    return timeMs([&] {
        QSqlQuery(db.Db()).exec(dia.beginStatement());
        QSqlQuery maxId(db.Db());
        maxId.exec(QStringLiteral("select max(Id) from buinvfrm"));
        maxId.next();
        *id = maxId.value(0).toInt() + 1;
        maxId.finish();
        QString code = QStringLiteral("B%1").arg(*id);
        if (whole) {
            const QString month = QDate::currentDate().toString(QStringLiteral("yyMM"));
            const QString prefix = TbuInvBill2::Def().prefix, head = prefix + month;
            bindAll(whole->last, {head, prefix + QString::number(month.toInt() + 1),
                                  head + QLatin1Char('%')});
            whole->last.exec();
            const int next = whole->last.next()
                                 ? whole->last.value(0).toString().mid(head.size()).toInt() + 1
                                 : 1;
            whole->last.finish();
            code = head + QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'));
        }
        QSqlQuery master(db.Db());
        master.prepare(QStringLiteral("insert into buinvfrm(Id, Code, InvCode, InvNo, SupplierId, "
                                      "InvDate, TotalFund, HandmanId, Note, Billman, BillTime) "
                                      "values (?,?,?,?,?,?,?,?,?,?,?)"));
        bindAll(master, {*id, code, QString(), v.InvNo, 1, dia.toDb(v.InvDate), 3000.0, 1,
                         QString(), v.Billman, dia.toDb(QDateTime::currentDateTime())});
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
        if (whole) {
            bindAll(whole->held, {*id});
            whole->held.exec();
            readEveryValue(whole->held);
            whole->held.finish();
        }
        QSqlQuery(db.Db()).exec(QStringLiteral("commit"));
    });
}

void saveInvoice(TDatabase &db, const TPurchasingSize &s)
{
    TInvoiceFloor kept(db);
    auto bare = [&](TInvoiceFloor *whole) {
        return best(kFloorRuns, [&] {
            int id = 0;
            const double m = bareInvoiceInsert(db, s, &id, whole);
            dropInvoice(db, id);
            return m;
        });
    };
    const double bareNew = bare(nullptr), floor = bare(&kept);
    bool refused = false;
    const double storeNew = best(kFloorRuns, [&] {
        RInv v = bigInvoice(s);
        QString msg;
        const double m = timeMs([&] { refused |= !TbuInvBill2::Save(v, msg); });
        dropInvoice(db, v.Id);
        return m;
    });
    printTableRow("save a 300-line invoice (TbuInvBill2::Save)", kInvoiceLines, storeNew, bareNew,
                  "");
    printTableRow("  the same beside its floor", kInvoiceLines, storeNew, floor, "1.5");
    std::printf("   bare: the inserts of the same rows in one transaction; floor: with them the\n"
                "   month's next number and the one statement finding lines other invoices hold\n");
    if (refused)
        std::printf("   an invoice save was refused\n");
}

void runInvoices(TDatabase &db, const TRunSize &size)
{
    const TPurchasingSize &s = size.receipts;
    std::printf("\n   adding %d invoice lines (%d in all)...\n", s.receipts / 4 * s.linesPerReceipt,
                s.receipts / 2 * s.linesPerReceipt);
    std::fflush(stdout);
    addInvoices(db, s);
    if (size.onlyFloors) {
        printTableHeader();
        saveInvoice(db, s);
        return;
    }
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

    saveInvoice(db, s);
}

void run(zdtest::TestDb &t, const char *engine, const TRunSize &size)
{
    TDatabase &db = t.db();
    std::printf("\n%s: loading %d wares and %d receipt lines...\n", engine, size.receipts.wares,
                size.receipts.receipts * size.receipts.linesPerReceipt);
    std::fflush(stdout);
    const double loadMs = timeMs([&] { loadPurchasing(db, size.receipts); });
    std::printf("   (%.1f s)\n", loadMs / 1000);
    if (size.onlyPlans) {
        runProgress(db, size);
        return;
    }
    if (size.onlyFloors) {
        runInvoices(db, size);
        runProgress(db, size);
        return;
    }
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
    runInvoices(db, size);

    runProgress(db, size);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CurrentOperator().LoginId = QStringLiteral("sa");
    TRunSize size;
    QString sizeName = qEnvironmentVariable("ZD_BENCH_SIZE");
    size.onlyFloors = qEnvironmentVariable("ZD_BENCH_ONLY") == QLatin1String("floor");
    size.onlyOrderTracking = qEnvironmentVariable("ZD_BENCH_ONLY") == QLatin1String("tracking");
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("floor"))
            size.onlyFloors = true;
        else
            sizeName = arg;
    }
    size.onlyPlans = qEnvironmentVariable("ZD_BENCH_ONLY") == QLatin1String("plans");
    size.onlyInquiries = qEnvironmentVariable("ZD_BENCH_ONLY") == QLatin1String("inquiry");
    if (sizeName == QLatin1String("S"))
        size.tenth();
    std::printf("Purchasing benchmark (best of %d; best of %d beside a floor), size %s\n", kRuns,
                kFloorRuns, sizeName == QLatin1String("S") ? "S" : "M");
    for (const QString &engine :
         size.onlyOrderTracking || size.onlyInquiries ? QStringList() : engines()) {
        zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
        run(t, engine == QLatin1String("pg") ? "PostgreSQL" : "SQLite", size);
    }
    for (const QString &engine : engines()) {
        if (size.onlyPlans)
            break;
        std::printf("\n%s, orders and inquiries:\n",
                    engine == QLatin1String("pg") ? "PostgreSQL" : "SQLite");
        runOrders(engine, size);
    }
    return 0;
}
