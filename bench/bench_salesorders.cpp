// Speed of the sales order fulfilment, the quoted-price look-up and the order store against
// bare statements doing the same work in the same run, on SQLite and (when ZD_TEST_PG_HOST
// is set) PostgreSQL, over the data set of SalesData.h:
//   one client's open order lines (TOrderProgress with UnFinished, as the sale picker runs
//   it) and every order line of one month, each against one bare statement computing the
//   same rows with every value read; the newest quoted price of 100 wares for one client
//   (TQuotDetails::LastQuotedPrice) against one prepared statement run 100 times; saving a
//   new 20-line order against the same rows written by bare prepared inserts in one
//   transaction.
#include "BenchSupport.h"
#include "SalesData.h"

#include "core/Field.h"
#include "core/Operator.h"
#include "sales/SalesBills.h"
#include "sales/SalesQueries.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

using namespace zdbench;

namespace {

const int kRuns = 3;
const int kSaveLines = 20;
const int kPriceWares = 100;
const int kClient = 7;

// Times opening the statement and reading every value of every row, so the bare side pays for
// fetching just as the store does. The row count goes to *rows so that run can compare it with the
// store's count.
double bareRead(TDatabase &db, const QString &sql, const TDBParameters &params, int *rows)
{
    return timeMs([&] {
        QSqlQuery q = db.OpenQuery(sql, params);
        *rows = readEveryValue(q);
    });
}

// Order lines with their order, names, ware texts, what sales delivered of them (returns
// subtract), the last delivery, the amount and what is left, rounded, under `where` over
// order m and line d, `filter` over the computed rows q.
QString bareLines(const QString &where, const QString &filter = {})
{
    // The inner select joins head, line, names and ware texts. Two correlated subqueries give
    // Sent, the sum of Qty*UnitRate*Sign over the sale lines naming this order line, and LastDate.
    // The outer select adds the amount and what is left, rounded to 2 places. `filter` follows the
    // alias q, so it must begin with " where". For example, OrderQty 10 and Sent 4 leave 6.00. A
    // sale whose type row is missing gives a null product, which sum skips.
    return QStringLiteral(
               "select q.*, round(cast(q.Qty*q.Price*q.Discount as numeric), 2), "
               "round(cast(q.OrderQty-coalesce(q.Sent,0) as numeric), 2) from (select m.Id, "
               "m.Code, m.BizDate, m.DeptId, m.TypeId, m.ClientId, m.SalemanId, m.TimeLimit, "
               "m.Note, d.dlId, a.Code as CataCode, d.WareId, w.LookId, w.Code, w.Name, w.PartNo, "
               "w.Brand, w.Package, w.Unit, w.CostPrice, w.InnerPrice, w.ProfitRate, "
               "d.WareColor, d.WareSize, d.WareProp, d.UnitRate, d.UnitName, d.Qty, "
               "d.Qty*d.UnitRate as OrderQty, d.Price, d.Discount, d.dlNote, r.OrdlId as ComId, "
               "h.Name as DeptName, t.Name as TypeName, c.Name as ClientName, e.Name as "
               "SalemanName, (select sum(sd.Qty*sd.UnitRate*st.Sign) from saledl sd inner join "
               "sale sm on sm.Id=sd.MastId left join saletype st on st.Id=sm.TypeId where "
               "sd.OrdlId=d.dlId) as Sent, (select max(sm.BizDate) from saledl sd inner join "
               "sale sm on sm.Id=sd.MastId where sd.OrdlId=d.dlId) as LastDate from slorderfrm m "
               "inner join slorderfrmdl d on m.Id=d.MastId left join departments h on "
               "h.Id=m.DeptId left join client c on c.Id=m.ClientId left join employee e on "
               "e.Id=m.SalemanId left join slorderfrmtype t on t.Id=m.TypeId left join "
               "slordercom r on d.dlId=r.OrdlId left join ware w on w.Id=d.WareId left join "
               "wareclass a on a.Id=w.ClassId where %1) q%2 order by q.Id, q.dlId")
        .arg(where, filter);
}

// Installs a progress callback as the picker does, so that each per-line report costs a real call
// inside the timing.
double progress(TOrderWhere &where, int *rows)
{
    TOrderProgress p;
    // As the picker listens, a report per line.
    int reports = 0;
    p.OnProgress = [&reports](int, int) { ++reports; };
    // Only Execute is timed. RecordCount is read after the clock stops.
    const double ms = timeMs([&] { p.Execute(where); });
    *rows = p.RecordCount();
    return ms;
}

// Builds an identical order on every call, so the store save and the bare insert write alike rows.
ROrder newOrder()
{
    ROrder o;
    o.BizDate = QDate(2024, 12, 30);
    o.ClientId = kClient;
    o.DeptId = 1;
    o.SalemanId = 1;
    o.TypeId = 1;
    o.TotalFund = 200.0;
    o.Billman = QStringLiteral("sa");
    for (int i = 0; i < kSaveLines; ++i) {
        ROrderdl l;
        // Ware ids 1, 38, 75, …: 37*19 = 703 stays below 5000, so all 20 ids are distinct.
        l.WareId = i * 37 % 5000 + 1;
        l.UnitRate = 1;
        l.UnitName = QStringLiteral("个");
        l.Qty = 2.0;
        l.Price = 5.0;
        l.Discount = 1.0;
        // Fund 10 = Qty 2 * Price 5 * Discount 1; twenty such lines make the TotalFund of 200 set
        // above.
        l.Fund = 10.0;
        o.Lines << l;
    }
    return o;
}

// Binds by position in list order, so the list must follow the order of the statement's ?
// placeholders.
void bindAll(QSqlQuery &q, std::initializer_list<QVariant> values)
{
    int i = 0;
    for (const QVariant &v : values)
        q.bindValue(i++, v);
}

// The rows the store writes for a new order, as bare prepared statements.
double bareInsert(TDatabase &db)
{
    // Built outside the timed lambda, so only the statements are measured.
    const ROrder o = newOrder();
    const SqlDialect &dia = db.Dialect();
    // A null of string type, bound below for TimeLimit so that the column gets a typed null.
    const QVariant none(QMetaType::fromType<QString>());
    return timeMs([&] {
        // The dialect's begin statement opens a transaction that the plain commit at the end
        // closes, so every write lands in one transaction.
        QSqlQuery(db.Db()).exec(dia.beginStatement());
        QSqlQuery maxId(db.Db());
        maxId.exec(QStringLiteral("select max(Id) from slorderfrm"));
        maxId.next();
        // The new Id is max+1. On an empty table max is null, toInt gives 0, and id starts at 1.
        const int id = maxId.value(0).toInt() + 1;
        maxId.finish();
        // The month's highest number, as the store looks it up.
        const QString head =
            QStringLiteral("CD") + QDate::currentDate().toString(QStringLiteral("yyMM"));
        QSqlQuery code(db.Db());
        // The range bounds plus like keep codes beginning with head. Ordering by length first
        // ranks CD24121000 above CD2412999, which plain text order would not. The row is read, but
        // only the cost of the look-up enters the figure.
        code.prepare(QStringLiteral("select Code from slorderfrm where Code >= ? and Code < ? and "
                                    "Code like ? order by length(Code) desc, Code desc limit 1"));
        bindAll(code, {head, head + QStringLiteral("~"), head + QStringLiteral("%")});
        code.exec();
        code.next();
        code.finish();
        QSqlQuery master(db.Db());
        master.prepare(QStringLiteral(
            "insert into slorderfrm(Code, OldCode, BizDate, ClientId, SalemanId, DeptId, TypeId, "
            "TotalFund, Billman, BillTime, Note, TimeLimit, Id) values "
            "(?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        // Values follow the column list. The code is built from id, and TimeLimit gets the typed
        // null.
        bindAll(master,
                {QStringLiteral("CD2412%1").arg(id), QString(), dia.toDb(o.BizDate), kClient, 1, 1,
                 1, 200.0, o.Billman, dia.toDb(QDateTime::currentDateTime()), QString(), none, id});
        master.exec();
        QSqlQuery maxDl(db.Db());
        maxDl.exec(QStringLiteral("select max(dlId) from slorderfrmdl"));
        maxDl.next();
        // Line ids continue from the table's highest dlId, and each line takes the next one.
        int dl = maxDl.value(0).toInt() + 1;
        maxDl.finish();
        QSqlQuery line(db.Db());
        line.prepare(QStringLiteral(
            "insert into slorderfrmdl(MastId, WareId, WareColor, WareSize, WareProp, UnitName, "
            "UnitRate, Qty, Price, Discount, Fund, dlNote, dlId) values "
            "(?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        // One prepared statement is rebound and run for each of the 20 lines.
        for (const ROrderdl &l : o.Lines) {
            bindAll(line, {id, l.WareId, QString(), QString(), QString(), l.UnitName, l.UnitRate,
                           l.Qty, l.Price, l.Discount, l.Fund, QString(), dl++});
            line.exec();
        }
        QSqlQuery(db.Db()).exec(QStringLiteral("commit"));
    });
}

void run(zdtest::TestDb &t, const char *engine)
{
    TDatabase &db = t.db();
    std::printf("\n%s: loading 100,000 order lines, 300,000 sale lines and 50,000 quotation "
                "lines...\n",
                engine);
    std::fflush(stdout);
    const double loadMs = timeMs([&] { loadSales(db); });
    std::printf("   (%.1f s)\n", loadMs / 1000);
    printTableHeader();

    int rows = 0, bareRows = 0;
    // Filter values are set between Edit and Post.
    TOrderWhere open;
    open.Edit();
    open.ClientIdFld()->SetAsInteger(kClient);
    open.UnFinishedFld()->SetAsBoolean(true);
    open.Post();
    double ms = best(kRuns, [&] { return progress(open, &rows); });
    double bare = best(kRuns, [&] {
        return bareRead(db,
                        bareLines(QStringLiteral("m.ClientId=:c"),
                                  QStringLiteral(" where round(cast(q.OrderQty-coalesce(q.Sent,0) "
                                                 "as numeric), 2)>0 and q.ComId is null")),
                        {DBParam(QStringLiteral("c"), kClient)}, &bareRows);
    });
    printTableRow("one client's open lines (TOrderProgress)", rows, ms, bare, "1.5");
    // A mismatch is only printed; the run goes on.
    if (rows != bareRows)
        std::printf("   ! %d rows against %d bare\n", rows, bareRows);

    TOrderWhere month;
    month.Edit();
    // Both bounds are inclusive, as the bare >= and <= are.
    month.BeginDateFld()->SetValue(QDate(2024, 3, 1));
    month.EndDateFld()->SetValue(QDate(2024, 3, 31));
    month.Post();
    ms = best(kRuns, [&] { return progress(month, &rows); });
    bare = best(kRuns, [&] {
        return bareRead(db, bareLines(QStringLiteral("m.BizDate>=:b and m.BizDate<=:e")),
                        {DBParam(QStringLiteral("b"), QDate(2024, 3, 1)),
                         DBParam(QStringLiteral("e"), QDate(2024, 3, 31))},
                        &bareRows);
    });
    printTableRow("one month's order lines (TOrderProgress)", rows, ms, bare, "1.5");

    if (rows != bareRows)
        std::printf("   ! %d rows against %d bare\n", rows, bareRows);

    // Half the wares were quoted to the client, half not.
    QList<int> wares;
    {
        // Distinct wares quoted to the client, in ascending order.
        QSqlQuery q = db.OpenQuery(
            QStringLiteral("select distinct d.WareId from slquotfrmdl d inner join slquotfrm m "
                           "on m.Id=d.MastId where m.ClientId=:c order by d.WareId"),
            {DBParam(QStringLiteral("c"), kClient)});
        // Takes at most 50 from the quotations, even when more exist.
        while (q.next() && wares.size() < kPriceWares / 2)
            wares << q.value(0).toInt();
        // Fills up to 100 with wares 1, 98, 195, … and skips any already taken.
        for (int w = 1; wares.size() < kPriceWares; w += 97)
            if (!wares.contains(w))
                wares << w;
    }
    int found = 0;
    ms = best(kRuns, [&] {
        return timeMs([&] {
            // Reset inside the timed lambda, so each of the kRuns runs counts afresh.
            found = 0;
            for (int w : wares)
                found += TQuotDetails::LastQuotedPrice(kClient, w).isNull() ? 0 : 1;
        });
    });
    int bareFound = 0;
    bare = best(kRuns, [&] {
        return timeMs([&] {
            bareFound = 0;
            QSqlQuery q(db.Db());
            // Prepared once per run and ordered newest first. Only the first row per ware is
            // fetched, through next.
            q.prepare(QStringLiteral("select d.Price from slquotfrm m inner join slquotfrmdl d "
                                     "on m.Id=d.MastId where m.ClientId=? and d.WareId=? order "
                                     "by m.BizDate desc, d.dlId desc"));
            for (int w : wares) {
                bindAll(q, {kClient, w});
                q.exec();
                bareFound += q.next() ? 1 : 0;
                // finish releases the result before the next binding.
                q.finish();
            }
        });
    });
    printTableRow("newest quoted price, 100 wares", kPriceWares, ms, bare, "1.5");
    if (found != bareFound)
        std::printf("   ! %d prices against %d bare\n", found, bareFound);

    // The bare inserts run first. Both sides add orders to the same tables, so later saves see
    // higher maximum ids.
    const double bareNew = best(kRuns, [&] { return bareInsert(db); });
    const double storeNew = best(kRuns, [&] {
        // Built outside timeMs, so only Save is measured.
        ROrder o = newOrder();
        QString msg;
        return timeMs([&] { TOrderBill::Save(o, msg); });
    });
    printTableRow("save a 20-line order (TOrderBill::Save)", kSaveLines, storeNew, bareNew, "1.5");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CurrentOperator().LoginId = QStringLiteral("sa");
    std::printf("Sales benchmark (best of %d)\n", kRuns);
    for (const QString &engine : engines()) {
        // Each engine gets its own fresh database with the schema, and that database is loaded
        // anew.
        zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
        // "pg" is labelled PostgreSQL; any other engine name is labelled SQLite.
        run(t, engine == QLatin1String("pg") ? "PostgreSQL" : "SQLite");
    }
    return 0;
}
