// Speed of the sale store and what is read from sales, against bare statements doing the
// same work in the same run, on SQLite and (when ZD_TEST_PG_HOST is set) PostgreSQL, over a
// generated data set: 100,000 sales of 10 lines (1,000,000 lines) for 300 clients, 20,000
// receipts of 10 lines naming sales by number, 5,000 invoices of 10 lines, and quotations
// and orders of the busiest ware.
//   saving a 20-line sale, against its statements as bare prepared inserts in one
//   transaction; the balances of one client's sales (TSaleGathering, with FilterUnsettled),
//   against one grouped scan of its sales and receipt lines; the invoice picker's sale lines
//   of the client with 5,000 lines, against its statement run bare; the busiest ware's price
//   history, against its statement run bare.
//   bench_sales [S]     (or ZD_BENCH_SIZE=S: a tenth of the data)
#include "BenchSupport.h"

#include "core/Operator.h"
#include "sales/SaleQueries.h"
#include "sales/SalesBills.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <cstdio>

using namespace zdbench;
using namespace Qt::StringLiterals;

namespace {

// Every timed figure is the best of this many runs.
const int kRuns = 5;
const int kSaveLines = 20;

// The defaults are the full data set. Size S divides sales, receipts, invoices and quotes by ten,
// but keeps lines per sale, clients and wares.
struct TSalesSize
{
    int sales = 100000;
    int linesPerSale = 10;
    int clients = 300;
    int wares = 2000;
    int receipts = 20000; // of 10 lines
    int invoices = 5000;  // of 10 lines
    int quotes = 5000;    // quotations and orders, of 2 lines each
};

// Client 1 has the first 500 sales (5,000 lines); the others share the rest in turn.
int clientOf(int sale, const TSalesSize &s)
{
    // Sales 0 to 499 go to client 1. The rest get sale % 299 + 2, which falls in 2 to 300; for
    // example, sale 500 gives 201 + 2 = 203.
    return sale < 500 ? 1 : sale % (s.clients - 1) + 2;
}

// The first line of every 10th sale is of ware 1, the busiest.
int wareOf(int sale, int line, const TSalesSize &s)
{
    return line == 0 && sale % 10 == 0 ? 1 : (sale * 7 + line * 131) % (s.wares - 1) + 2;
}

QString saleCode(int sale)
{
    // Numbers are 1-based and zero-padded to eight digits, so sale 0 is CG00000001. Receipt lines
    // call the same function, so they name sale codes that exist.
    return u"CG%1"_s.arg(sale + 1, 8, 10, QLatin1Char('0'));
}

QString dayOf(int n, int count)
{
    // Spreads n evenly over 700 days from a fixed start; n = 50,000 of 100,000 lands on day 350.
    // The product is taken in 64 bits.
    return QDate(2024, 1, 1).addDays(qint64(n) * 700 / count).toString(u"yyyy-MM-dd"_s);
}

void load(TDatabase &db, const TSalesSize &s)
{
    // All rows go in under one transaction. Each callback is given a row index and returns one
    // values tuple for the prefix.
    db.BeginTrans();
    insertChunked(db, u"insert into client(Id, Name) values "_s, s.clients,
                  [](int i) { return u"(%1,'客户%1')"_s.arg(i + 1); });
    insertChunked(db, u"insert into departments(Id, Name) values "_s, 3,
                  [](int i) { return u"(%1,'部门%1')"_s.arg(i + 1); });
    insertChunked(db, u"insert into employee(Id, Name) values "_s, 10,
                  [](int i) { return u"(%1,'员工%1')"_s.arg(i + 1); });
    insertChunked(db, u"insert into ware(Id, Code, Name, Unit) values "_s, s.wares,
                  [](int i) { return u"(%1,'W%1','货品%1','个')"_s.arg(i + 1); });
    // Every 20th sale is a return.
    insertChunked(db,
                  u"insert into sale(Id, Code, BizDate, ClientId, SalemanId, DeptId, TypeId, "
                  "DiscountFund, TotalFund, Transcosts, Billman, BillTime) values "_s,
                  s.sales, [&](int i) {
                      // The BizDate text is argument %3 and is reused in BillTime. TotalFund is 10
                      // × 12.5 = 125, the sum of a sale's ten lines of Fund 12.5. Type 2 marks the
                      // return.
                      return u"(%1,'%2','%3',%4,%5,%6,%7,0,%8,0,'sa','%3 09:00:00')"_s.arg(i + 1)
                          .arg(saleCode(i), dayOf(i, s.sales))
                          .arg(clientOf(i, s))
                          .arg(i % 10 + 1)
                          .arg(i % 3 + 1)
                          .arg(i % 20 == 19 ? 2 : 1)
                          .arg(s.linesPerSale * 12.5);
                  });
    const int lines = s.sales * s.linesPerSale;
    insertChunked(db,
                  u"insert into saledl(dlId, MastId, WareId, UnitName, UnitRate, Qty, Price, "
                  "Discount, Fund) values "_s,
                  lines, [&](int k) {
                      // Line k belongs to sale k / 10 and is that sale's line k % 10, so line ids
                      // run in sale order.
                      const int sale = k / s.linesPerSale;
                      return u"(%1,%2,%3,'个',1,5,2.5,1,12.5)"_s.arg(k + 1).arg(sale + 1).arg(
                          wareOf(sale, k % s.linesPerSale, s));
                  });
    // Receipts pay the sales by number, spread over all of them; every 10th is a return's.
    insertChunked(db, u"insert into receipt(Id, Code, BizDate, ClientId, Sign, Billman) values "_s,
                  s.receipts, [&](int i) {
                      // Clients cycle 1 to 300 in turn. Every 10th receipt gets Sign -1.
                      return u"(%1,'SK%1','%2',%3,%4,'sa')"_s.arg(i + 1)
                          .arg(dayOf(i, s.receipts))
                          .arg(i % s.clients + 1)
                          .arg(i % 10 == 9 ? -1 : 1);
                  });
    insertChunked(db,
                  u"insert into receiptdl(dlId, MastId, SaleCode, dlPayFund, dlDisFund) values "_s,
                  s.receipts * 10, [&](int k) {
                      const int sale = int((qint64(k) * 7919) % s.sales);
                      return u"(%1,%2,'%3',%4,0.1)"_s.arg(k + 1)
                          .arg(k / 10 + 1)
                          .arg(saleCode(sale))
                          .arg(k % 3 == 0 ? 124.9 : 60.2);
                  });
    // Every invoice is client 1's.
    insertChunked(
        db, u"insert into slinvfrm(Id, Code, InvNo, ClientId, InvDate) values "_s, s.invoices,
        [&](int i) { return u"(%1,'IV%1','N%1',1,'%2')"_s.arg(i + 1).arg(dayOf(i, s.invoices)); });
    // Every 2nd sale's first line is invoiced.
    insertChunked(
        db, u"insert into slinvfrmdl(dlId, MastId, SaledlId) values "_s, s.invoices * 10,
        [&](int k) {
            // Line k points at saledl id k × 2 × 10 + 1, the first line of sale 2k: k = 0 gives 1
            // (sale 0), and k = 1 gives 21 (sale 2).
            return u"(%1,%2,%3)"_s.arg(k + 1).arg(k / 10 + 1).arg(k * 2 * s.linesPerSale + 1);
        });
    // Quotations and orders share one shape. The detail table name is the kind with dl appended.
    for (const QString &kind : {u"slquotfrm"_s, u"slorderfrm"_s}) {
        insertChunked(db, u"insert into %1(Id, Code, BizDate, ClientId) values "_s.arg(kind),
                      s.quotes, [&](int i) {
                          return u"(%1,'CD%1','%2',%3)"_s.arg(i + 1)
                              .arg(dayOf(i, s.quotes))
                              .arg(i % s.clients + 1);
                      });
        insertChunked(
            db, u"insert into %1dl(dlId, MastId, WareId, UnitName, Qty, Price) values "_s.arg(kind),
            s.quotes * 2, [&](int k) {
                // Two lines per master. Even lines are ware 1. Odd k makes k % 2000 odd, so odd
                // lines get even wares and never ware 1, leaving ware 1 exactly once in each
                // quotation and order.
                return u"(%1,%2,%3,'个',5,2.4)"_s.arg(k + 1).arg(k / 2 + 1).arg(
                    k % 2 == 0 ? 1 : k % s.wares + 1);
            });
    }
    db.CommitTrans();
}

double bareRead(TDatabase &db, const QString &sql, const TDBParameters &params, int *rows)
{
    // The bare side reads every value so that, like the store, it pays for fetching and not just
    // for opening. The count read comes back through rows.
    return timeMs([&] {
        QSqlQuery q = db.OpenQuery(sql, params);
        *rows = readEveryValue(q);
    });
}

// Binds positionally from 0 in list order, so the list must match the statement's placeholders one
// for one.
void bindAll(QSqlQuery &q, std::initializer_list<QVariant> values)
{
    int i = 0;
    for (const QVariant &v : values)
        q.bindValue(i++, v);
}

// Client 3 keeps the new sales off client 2, whose balances are timed, and off client 1, whose
// lines the invoice picker reads. Ware i × 37 % 1000 + 2 gives 2, 39, 76 and so on. Each line is 2
// × 5 = 10, so TotalFund reaches 200.
RSale newSale()
{
    RSale s;
    s.BizDate = QDate(2025, 12, 30);
    s.ClientId = 3; // not the client whose balances are read
    s.DeptId = 1;
    s.SalemanId = 1;
    s.TypeId = 1;
    s.Billman = u"sa"_s;
    for (int i = 0; i < kSaveLines; ++i) {
        RSaledl l;
        l.WareId = i * 37 % 1000 + 2;
        l.UnitName = u"个"_s;
        l.Qty = 2.0;
        l.Price = 5.0;
        l.Discount = 1.0;
        l.Fund = 10.0;
        s.TotalFund += 10;
        s.Lines << l;
    }
    return s;
}

// The rows the store writes for a new sale, as bare prepared statements.
double bareInsert(TDatabase &db)
{
    // The sale is built outside the timed span. Each run adds a real sale, so ids keep growing
    // across runs.
    const RSale s = newSale();
    const SqlDialect &dia = db.Dialect();
    return timeMs([&] {
        QSqlQuery(db.Db()).exec(dia.beginStatement());
        QSqlQuery maxId(db.Db());
        maxId.exec(u"select max(Id) from sale"_s);
        maxId.next();
        // The next id is max + 1, taken inside the transaction. finish() releases the read before
        // the inserts.
        const int id = maxId.value(0).toInt() + 1;
        maxId.finish();
        QSqlQuery master(db.Db());
        master.prepare(u"insert into sale(Id, Code, OldCode, BizDate, ClientId, SalemanId, DeptId, "
                       "TypeId, DiscountFund, TotalFund, Conveyancer, Transcosts, Transcode, "
                       "Billman, BillTime, Note) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
        bindAll(master, {id, u"XX%1"_s.arg(id), QString(), dia.toDb(s.BizDate), 3, 1, 1, 1, 0.0,
                         s.TotalFund, QString(), 0.0, QString(), s.Billman,
                         dia.toDb(QDateTime::currentDateTime()), QString()});
        master.exec();
        QSqlQuery maxDl(db.Db());
        maxDl.exec(u"select max(dlId) from saledl"_s);
        maxDl.next();
        int dl = maxDl.value(0).toInt() + 1;
        maxDl.finish();
        QSqlQuery line(db.Db());
        line.prepare(u"insert into saledl(MastId, WareId, WareColor, WareSize, WareProp, UnitName, "
                     "UnitRate, Qty, Price, Discount, Fund, dlNote, OrdlId, CostPrice, InnerPrice, "
                     "ProfitRate, dlId) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
        // A null QVariant typed as int, so the unset integer columns are bound as NULL.
        const QVariant none(QMetaType::fromType<int>());
        for (const RSaledl &l : s.Lines) {
            bindAll(line, {id, l.WareId, QString(), QString(), QString(), l.UnitName, 1.0, l.Qty,
                           l.Price, l.Discount, l.Fund, QString(), none, none, none, none, dl++});
            line.exec();
        }
        QSqlQuery(db.Db()).exec(u"commit"_s);
    });
}

void run(zdtest::TestDb &t, const char *engine, const TSalesSize &size)
{
    TDatabase &db = t.db();
    std::printf("\n%s: loading %d sales with %d lines, %d receipt lines, %d invoice lines...\n",
                engine, size.sales, size.sales * size.linesPerSale, size.receipts * 10,
                size.invoices * 10);
    std::fflush(stdout);
    // The load is timed once and printed in seconds.
    const double loadMs = timeMs([&] { load(db, size); });
    std::printf("   (%.1f s)\n", loadMs / 1000);
    printTableHeader();

    const double bareNew = best(kRuns, [&] { return bareInsert(db); });
    const double storeNew = best(kRuns, [&] {
        RSale doc = newSale();
        QString msg;
        return timeMs(
            [&] { TSaleBill::Save(doc, msg, [](QObject *, const RSale &) { return true; }); });
    });
    printTableRow("save a 20-line sale (TSaleBill::Save)", kSaveLines, storeNew, bareNew, "1.5");

    int rows = 0, bareRows = 0;
    // Execute and FilterUnsettled are timed together. The row count printed is what remains after
    // the filter.
    double ms = best(kRuns, [&] {
        TSaleWhere where;
        where.ClientIdFld()->SetAsInteger(2);
        TSaleGathering g;
        const double m = timeMs([&] {
            g.Execute(where);
            g.FilterUnsettled();
        });
        rows = g.RecordCount();
        return m;
    });
    // One grouped scan of the client's sales and the receipt lines naming them.
    double bare = best(kRuns, [&] {
        // Every non-aggregate column is listed in the group by, as PostgreSQL requires. t.Sign
        // flips the total of return sales, and rm.Sign flips the payments of return receipts.
        return bareRead(
            db,
            u"select m.Id, m.Code, m.BizDate, m.DeptId, h.Name, m.ClientId, c.Name, m.SalemanId, "
            "e.Name, m.TypeId, t.Name, m.Note, t.Sign*m.TotalFund, sum(rm.Sign*rd.dlPayFund), "
            "sum(rm.Sign*rd.dlDisFund) from sale m left join saletype t on t.Id=m.TypeId "
            "left join departments h on h.Id=m.DeptId left join client c on c.Id=m.ClientId "
            "left join employee e on e.Id=m.SalemanId left join receiptdl rd on "
            "rd.SaleCode=m.Code left join receipt rm on rm.Id=rd.MastId where m.ClientId=:c "
            "group by m.Id, m.Code, m.BizDate, m.DeptId, h.Name, m.ClientId, c.Name, "
            "m.SalemanId, e.Name, m.TypeId, t.Name, m.Note, t.Sign, m.TotalFund"_s,
            {DBParam(u"c"_s, 2)}, &bareRows);
    });
    printTableRow("balances of one client (TSaleGathering)", rows, ms, bare, "1.5");

    // The set lives outside the runs because the bare read reuses its SqlText and Params as left
    // by the last run, so the bare read must come after.
    TSaleDetails details;
    ms = best(kRuns, [&] {
        TSaleWhere where;
        where.ClientIdFld()->SetAsInteger(1);
        const double m = timeMs([&] {
            details.Query(where);
            // Keeps only lines on no invoice. The printed row count is all of client 1's lines
            // from the statement; the filtered count is printed on its own line.
            details.SetFilter(u"InvDate=null"_s);
            details.SetFiltered(true);
        });
        rows = details.RecordCount();
        return m;
    });
    bare =
        best(kRuns, [&] { return bareRead(db, details.SqlText(), details.Params(), &bareRows); });
    printTableRow("invoice picker, 5,000 lines (TSaleDetails)", bareRows, ms, bare, "1.5");
    std::printf("   of them on no invoice: %d\n", rows);

    TSalePriceSet prices;
    ms = best(kRuns, [&] {
        // Ware 1 is the busiest ware.
        const double m = timeMs([&] { prices.Query(1); });
        rows = prices.RecordCount();
        return m;
    });
    bare = best(kRuns, [&] { return bareRead(db, prices.SqlText(), prices.Params(), &bareRows); });
    printTableRow("price history, busiest ware (TSalePriceSet)", rows, ms, bare, "1.5");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CurrentOperator().LoginId = u"sa"_s;
    // The first argument overrides the environment. Only exactly S selects the small size;
    // anything else loads the full set.
    QString sizeName = qEnvironmentVariable("ZD_BENCH_SIZE");
    if (argc > 1)
        sizeName = QString::fromLocal8Bit(argv[1]);
    TSalesSize size;
    if (sizeName == u"S"_s) {
        size.sales /= 10;
        size.receipts /= 10;
        size.invoices /= 10;
        size.quotes /= 10;
    }
    std::printf("Sales benchmark (best of %d)\n", kRuns);
    for (const QString &engine : engines()) {
        // Each engine gets a fresh database with the schema, loaded from scratch in run.
        zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
        run(t, engine == u"pg"_s ? "PostgreSQL" : "SQLite", size);
    }
    return 0;
}
