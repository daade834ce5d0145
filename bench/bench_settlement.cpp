// Speed of settlement against bare statements doing the same work in the same run, on
// SQLite and (when ZD_TEST_PG_HOST is set) PostgreSQL, over a deterministic data set:
// 300 suppliers and 300 clients, 100,000 purchase receipts and 100,000 sales (one line
// each, every 20th a return), 20,000 payments and 20,000 receipts of 10 lines each
// (200,000 settling lines apiece) naming them by number.
//   the payment picker of one supplier (TBuyGathering, open rows) and the receipt picker
//   of one client (TSaleGathering, open rows), each beside one bare grouped statement
//   reading the same documents and settled sums;
//   each picker also beside its floor: the narrow statement of the documents' keys and
//   settled sums, kept prepared as a repeated read is, plus one read of the texts (type,
//   department, partner, clerk) of each distinct key it returns, nothing kept (best of 5);
//   saving a new 20-line payment and receipt with the repeated-line check, beside the bare
//   statements of that save in one transaction.
#include "BenchSupport.h"

#include "core/Operator.h"
#include "finance/FinanceBills.h"
#include "purchasing/BuyQueries.h"
#include "sales/SaleQueries.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QSet>
#include <QSqlQuery>
#include <cstdio>

using namespace zdbench;

namespace {

const int kRuns = 3;
// The pickers are timed as the best of five, the bare statements as the best of kRuns.
const int kPickerRuns = 5;
const int kPartners = 300;
const int kDocs = 100000;
const int kSettling = 20000;
// 20,000 bills of 10 lines each make 200,000 settling lines per side.
const int kLinesPerSettling = 10;
const int kSaveLines = 20;

// Cycles over 730 days from 2023-01-01: i=365 gives 2024-01-01, and i=730 gives 2023-01-01 again.
// The text is spliced straight into the insert literals.
QString date(int i)
{
    return QDate(2023, 1, 1).addDays(i % 730).toString(QStringLiteral("yyyy-MM-dd"));
}

void load(TDatabase &db, bool pg)
{
    // The whole load is one transaction, committed before analyze runs.
    db.BeginTrans();
    insertChunked(db, QStringLiteral("insert into supplier(Id, Name) values "), kPartners,
                  [](int i) { return QStringLiteral("(%1,'供货商%1')").arg(i + 1); });
    insertChunked(db, QStringLiteral("insert into client(Id, Name) values "), kPartners,
                  [](int i) { return QStringLiteral("(%1,'客户%1')").arg(i + 1); });
    insertChunked(db, QStringLiteral("insert into employee(Id, Name) values "), 10,
                  [](int i) { return QStringLiteral("(%1,'员工%1')").arg(i + 1); });
    insertChunked(db, QStringLiteral("insert into fn_bank(Id, Name) values "), 1,
                  [](int) { return QStringLiteral("(1,'现金')"); });
    insertChunked(db, QStringLiteral("insert into ware(Id, Code, Name, Unit) values "), 10,
                  [](int i) { return QStringLiteral("(%1,'W%1','货%1','个')").arg(i + 1); });
    // Every 20th document is a return; amounts carry cents.
    auto doc = [](const char *prefix, int i) {
        // Example: doc("AR", 0) gives (1,'AR00000001','2023-01-01',1,2,10.25,1,'sa'). That is Id
        // 1, the code padded to 8 digits, partner 0%300+1, TypeId 2 because 0%20 is 0, TotalFund
        // 10.25, clerk 1 and 'sa' as Billman.
        return QStringLiteral("(%1,'%2%3','%4',%5,%6,%7.25,1,'sa')")
            .arg(i + 1)
            .arg(QLatin1String(prefix))
            .arg(i + 1, 8, 10, QLatin1Char('0'))
            .arg(date(i))
            .arg(i % kPartners + 1)
            .arg(i % 20 == 0 ? 2 : 1)
            .arg(i % 1000 + 10);
    };
    insertChunked(db,
                  QStringLiteral("insert into buy(Id, Code, BizDate, SupplierId, TypeId, "
                                 "TotalFund, BuymanId, Billman) values "),
                  kDocs, [&](int i) { return doc("AR", i); });
    insertChunked(db,
                  QStringLiteral("insert into sale(Id, Code, BizDate, ClientId, TypeId, "
                                 "TotalFund, SalemanId, Billman) values "),
                  kDocs, [&](int i) { return doc("CG", i); });
    // One line per document with MastId equal to dlId, ware i%10+1 and Qty 1. The last value fills
    // Fund for buydl and Price for saledl.
    auto line = [](int i) {
        return QStringLiteral("(%1,%1,%2,1,%3.25)").arg(i + 1).arg(i % 10 + 1).arg(i % 1000 + 10);
    };
    insertChunked(db, QStringLiteral("insert into buydl(dlId, MastId, WareId, Qty, Fund) values "),
                  kDocs, line);
    insertChunked(db,
                  QStringLiteral("insert into saledl(dlId, MastId, WareId, Qty, Price) values "),
                  kDocs, line);
    // Every 7th bill has Sign -1. Payments and receipts share this lambda, so their codes
    // coincide.
    auto head = [](int i) {
        return QStringLiteral("(%1,'FK%2','%3',%4,1,1,%5,'sa')")
            .arg(i + 1)
            .arg(i + 1, 8, 10, QLatin1Char('0'))
            .arg(date(i))
            .arg(i % kPartners + 1)
            .arg(i % 7 == 0 ? -1 : 1);
    };
    insertChunked(db,
                  QStringLiteral("insert into payment(Id, Code, BizDate, SupplierId, BankId, "
                                 "HandmanId, Sign, Billman) values "),
                  kSettling, head);
    insertChunked(db,
                  QStringLiteral("insert into receipt(Id, Code, BizDate, ClientId, BankId, "
                                 "HandmanId, Sign, Billman) values "),
                  kSettling, head);
    auto settling = [](const char *prefix) {
        return [prefix](int i) {
            // Line i belongs to bill i/10+1. Because 7 and 100,000 share no factor, the 200,000
            // lines name every document exactly twice. For example, i=15 gives bill 2 and document
            // 106.
            const int named = (i * 7) % kDocs + 1;
            // Each line names its document by Id and by prefix plus padded code. The values 1.25
            // and 0.1 go to dlPayFund and dlDisFund.
            return QStringLiteral("(%1,%2,%3,'%4%5',1.25,0.1)")
                .arg(i + 1)
                .arg(i / kLinesPerSettling + 1)
                .arg(named)
                .arg(QLatin1String(prefix))
                .arg(named, 8, 10, QLatin1Char('0'));
        };
    };
    insertChunked(db,
                  QStringLiteral("insert into paymentdl(dlId, MastId, BuyId, BuyCode, dlPayFund, "
                                 "dlDisFund) values "),
                  kSettling * kLinesPerSettling, settling("AR"));
    insertChunked(db,
                  QStringLiteral("insert into receiptdl(dlId, MastId, SaleId, SaleCode, "
                                 "dlPayFund, dlDisFund) values "),
                  kSettling * kLinesPerSettling, settling("CG"));
    db.CommitTrans();
    // A PostgreSQL server gathers its statistics in the background; a bench run does not
    // wait for that, and without them it plans as for empty tables.
    if (pg)
        db.ExecSQL(QStringLiteral("analyze"));
}

// The documents of one partner with what settled them, grouped in one bare statement.
double bareGathering(TDatabase &db, const char *doc, const char *type, const char *partner,
                     const char *lines, const char *master, const char *code, int id, int *rows)
{
    // Placeholders %1–%6 are doc, type, partner, lines, master and code. The type's Sign turns
    // TotalFund into a signed total. The settled sums are grouped by code, limited to this
    // partner's codes, and signed by the bill's Sign. exists keeps only documents with at least
    // one line. :p appears twice but binds one value.
    const QString sql =
        QStringLiteral(
            "select m.Id, m.Code, m.BizDate, t.Sign*m.TotalFund, s.paid, s.dis from %1 m left "
            "join %2 t on m.TypeId=t.Id left join (select pd.%6, sum(pm.Sign*pd.dlPayFund) as "
            "paid, sum(pm.Sign*pd.dlDisFund) as dis from %4 pd inner join %5 pm on "
            "pd.MastId=pm.Id where pd.%6 in (select Code from %1 where %3=:p) group by pd.%6) s "
            "on s.%6=m.Code where m.%3=:p and exists (select 1 from %1dl d where d.MastId=m.Id)")
            .arg(QLatin1String(doc), QLatin1String(type), QLatin1String(partner),
                 QLatin1String(lines), QLatin1String(master), QLatin1String(code));
    return timeMs([&] {
        QSqlQuery q = db.OpenQuery(sql, {DBParam(QStringLiteral("p"), id)});
        *rows = readEveryValue(q);
    });
}

// The tables a picker's documents name by key.
struct TGatheringTables
{
    // The field order must match the brace initialisers of kBuyTables and kSaleTables below.
    const char *doc, *type, *partner, *partnerTable, *clerk, *lines, *master, *code;
};

const TGatheringTables kBuyTables{"buy",     "buytype",   "SupplierId", "supplier",
                                  "BuymanId", "paymentdl", "payment",    "BuyCode"};
const TGatheringTables kSaleTables{"sale",      "saletype",  "ClientId", "client",
                                   "SalemanId", "receiptdl", "receipt",  "SaleCode"};

// The floor of a picker: its documents by key with the settled sums from keys alone,
// through the statement cache, then the texts of each distinct type, department, partner
// and clerk read once.
double gatheringFloor(TDatabase &db, const TGatheringTables &t, int id, int *rows)
{
    // No type join here. Columns 3–6 are DeptId, partner, clerk and TypeId, in the order keys[]
    // uses.
    const QString sql =
        QStringLiteral(
            "select m.Id, m.Code, m.BizDate, m.DeptId, m.%2, m.%6, m.TypeId, m.Note, "
            "m.TotalFund, s.paid, s.dis from %1 m left join (select pd.%5, "
            "sum(pm.Sign*pd.dlPayFund) as paid, sum(pm.Sign*pd.dlDisFund) as dis from %3 pd "
            "inner join %4 pm on pd.MastId=pm.Id where pd.%5 in (select Code from %1 where "
            "%2=:p) group by pd.%5) s on s.%5=m.Code where m.%2=:p and exists (select 1 from "
            "%1dl d where d.MastId=m.Id)")
            .arg(QLatin1String(t.doc), QLatin1String(t.partner), QLatin1String(t.lines),
                 QLatin1String(t.master), QLatin1String(t.code), QLatin1String(t.clerk));
    return timeMs([&] {
        // Index k matches column 3+k and tables[k] below.
        QSet<int> keys[4]; // department, partner, clerk, type
        int n = 0;
        db.ReadQuery(sql, {DBParam(QStringLiteral("p"), id)}, [&](QSqlQuery &q) {
            while (q.next()) {
                // Reads all 11 columns so that fetching costs what a full read does.
                for (int c = 0; c < 11; ++c)
                    (void)q.value(c);
                // Null keys are skipped, and duplicates collapse in the set.
                for (int k = 0; k < 4; ++k)
                    if (!q.value(3 + k).isNull())
                        keys[k].insert(q.value(3 + k).toInt());
                ++n;
            }
        });
        *rows = n;
        const char *tables[4] = {"departments", t.partnerTable, "employee", t.type};
        for (int k = 0; k < 4; ++k) {
            // A kind with no keys sends no query.
            if (keys[k].isEmpty())
                continue;
            QStringList ids;
            for (int key : keys[k])
                ids << QString::number(key);
            // One IN-list query per kind, for example "where Id in (3,5)". The type table also
            // yields Sign.
            QSqlQuery texts = db.OpenQuery(
                QStringLiteral("select Id, Name%1 from %2 where Id in (%3)")
                    .arg(k == 3 ? QStringLiteral(", Sign") : QString(),
                         QLatin1String(tables[k]), ids.join(QLatin1Char(','))));
            readEveryValue(texts);
        }
    });
}

// R is the bill and L its line. Lines name documents firstDoc, firstDoc+300, … (1, 301, …, 5701
// for firstDoc 1). These ids are distinct, and all share one partner in load's numbering.
template <class R, class L> R settlingBill(const char *codeOf, int firstDoc)
{
    R r;
    r.BizDate = QDate(2024, 12, 30);
    r.BankId = r.HandmanId = 1;
    r.Sign = 1;
    r.Billman = QStringLiteral("sa");
    for (int i = 0; i < kSaveLines; ++i) {
        L l;
        const int doc = firstDoc + i * kPartners;
        // if constexpr compiles only the branch whose fields exist on L.
        if constexpr (std::is_same_v<L, RPaymentdl>) {
            l.BuyId = doc;
            l.BuyCode = QStringLiteral("%1%2").arg(QLatin1String(codeOf)).arg(doc, 8, 10,
                                                                              QLatin1Char('0'));
        } else {
            l.SaleId = doc;
            l.SaleCode = QStringLiteral("%1%2").arg(QLatin1String(codeOf)).arg(doc, 8, 10,
                                                                               QLatin1Char('0'));
        }
        l.dlPayFund = 12.5;
        r.Lines << l;
    }
    // 250 = 20 lines * 12.5.
    r.PayFund = 250.0;
    return r;
}

// The statements of a new settling bill's save, bare, in one transaction.
double bareSave(TDatabase &db, const char *master, const char *partner, const char *lines,
                const char *docId, const char *docCode)
{
    const SqlDialect &dia = db.Dialect();
    return timeMs([&] {
        // The begin statement and the plain commit at the end wrap all writes in one transaction.
        QSqlQuery(db.Db()).exec(dia.beginStatement());
        QSqlQuery maxId(db.Db());
        maxId.exec(QStringLiteral("select max(Id) from %1").arg(QLatin1String(master)));
        maxId.next();
        // The bill Id is max+1; an empty table gives 1.
        const int id = maxId.value(0).toInt() + 1;
        maxId.finish();
        QSqlQuery head(db.Db());
        // Partner, BankId and HandmanId are fixed at 1, and Sign at 1.
        head.prepare(QStringLiteral("insert into %1(Id, Code, BizDate, %2, BankId, HandmanId, "
                                    "PayFund, DisFund, Sign, Billman) values (?,?,?,1,1,1,?,?,1,?)")
                         .arg(QLatin1String(master), QLatin1String(partner)));
        // addBindValue appends in order, so the values must run Id, Code, BizDate, PayFund,
        // DisFund, Billman, like the ?s.
        for (const QVariant &v : {QVariant(id), QVariant(QStringLiteral("BB%1").arg(id)),
                                  dia.toDb(QDate(2024, 12, 30)), QVariant(250.0), QVariant(0.0),
                                  QVariant(QStringLiteral("sa"))})
            head.addBindValue(v);
        head.exec();
        QSqlQuery maxDl(db.Db());
        maxDl.exec(QStringLiteral("select max(dlId) from %1").arg(QLatin1String(lines)));
        maxDl.next();
        int dl = maxDl.value(0).toInt() + 1;
        maxDl.finish();
        QSqlQuery line(db.Db());
        line.prepare(QStringLiteral("insert into %1(MastId, %2, %3, dlPayFund, dlDisFund, dlNote, "
                                    "dlId) values (?,?,?,?,?,?,?)")
                         .arg(QLatin1String(lines), QLatin1String(docId), QLatin1String(docCode)));
        for (int i = 0; i < kSaveLines; ++i) {
            // Document i+1, code "X", a typed null double for dlDisFund, an empty note and the
            // next dlId.
            for (const QVariant &v : {QVariant(id), QVariant(i + 1), QVariant(QStringLiteral("X")),
                                      QVariant(12.5), QVariant(QMetaType::fromType<double>()),
                                      QVariant(QString()), QVariant(dl++)})
                line.addBindValue(v);
            line.exec();
        }
        QSqlQuery(db.Db()).exec(QStringLiteral("commit"));
    });
}

void run(zdtest::TestDb &t, const char *engine)
{
    TDatabase &db = t.db();
    QElapsedTimer loading;
    loading.start();
    // run receives qPrintable(engine), so this compares the raw engine name.
    load(db, qstrcmp(engine, "pg") == 0);
    std::printf("\n[%s] data loaded in %.0f ms\n", engine, msSince(loading));
    printTableHeader();

    const int partner = 7;
    int rows = 0, bareRows = 0;
    TBuyGathering g;
    double ms = best(kPickerRuns, [&] {
        return timeMs([&] {
            // The filter is reset and set again inside each timed run, so no earlier state carries
            // over. FilterUnsettled runs after Execute and is timed too.
            g.Where().Reset();
            g.Where().SupplierIdFld()->SetAsInteger(partner);
            g.Where().Post();
            g.Execute();
            g.FilterUnsettled();
            rows = g.RecordCount();
        });
    });
    double bare = best(kRuns, [&] {
        return bareGathering(db, "buy", "buytype", "SupplierId", "paymentdl", "payment", "BuyCode",
                             partner, &bareRows);
    });
    printTableRow("payment picker of one supplier", rows, ms, bare, "1.5");
    int floorRows = 0;
    double floor =
        best(kPickerRuns, [&] { return gatheringFloor(db, kBuyTables, partner, &floorRows); });
    printTableRow("  the same beside its floor", floorRows, ms, floor, "1.5");

    TSaleGathering s;
    ms = best(kPickerRuns, [&] {
        return timeMs([&] {
            // A fresh filter for every run.
            TSaleWhere w;
            w.ClientIdFld()->SetAsInteger(partner);
            s.Execute(w);
            s.FilterUnsettled();
            rows = s.RecordCount();
        });
    });
    bare = best(kRuns, [&] {
        return bareGathering(db, "sale", "saletype", "ClientId", "receiptdl", "receipt",
                             "SaleCode", partner, &bareRows);
    });
    printTableRow("receipt picker of one client", rows, ms, bare, "1.5");
    floor = best(kPickerRuns, [&] { return gatheringFloor(db, kSaleTables, partner, &floorRows); });
    printTableRow("  the same beside its floor", floorRows, ms, floor, "1.5");

    // first grows on every run, so saves use firstDoc 1–3 for payments and 4–6 for receipts, each
    // a different set of documents.
    int first = 1;
    ms = best(kRuns, [&] {
        RPayment p = settlingBill<RPayment, RPaymentdl>("AR", first++);
        p.SupplierId = partner;
        return timeMs([&] {
            // The ids are gathered inside the timing, so the repeated-line check is counted.
            QList<int> ids;
            for (const RPaymentdl &l : p.Lines)
                ids << l.BuyId.toInt();
            QString msg;
            // Save runs only when the check finds nothing. A refusal from the check prints an
            // empty msg.
            if (!RepeatedLineFindings(ids).isEmpty() || !TPaymentSet::Save(p, msg))
                std::printf("payment save refused: %s\n", qPrintable(msg));
        });
    });
    // The bare saves follow the store saves and continue from the higher maximum ids.
    bare = best(kRuns,
                [&] { return bareSave(db, "payment", "SupplierId", "paymentdl", "BuyId", "BuyCode"); });
    printTableRow("20-line payment save", kSaveLines, ms, bare, "<50 ms");
    ms = best(kRuns, [&] {
        RReceipt r = settlingBill<RReceipt, RReceiptdl>("CG", first++);
        r.ClientId = partner;
        return timeMs([&] {
            QList<int> ids;
            for (const RReceiptdl &l : r.Lines)
                ids << l.SaleId.toInt();
            QString msg;
            if (!RepeatedLineFindings(ids).isEmpty() || !TReceiptBill::Save(r, msg))
                std::printf("receipt save refused: %s\n", qPrintable(msg));
        });
    });
    bare = best(kRuns,
                [&] { return bareSave(db, "receipt", "ClientId", "receiptdl", "SaleId", "SaleCode"); });
    printTableRow("20-line receipt save", kSaveLines, ms, bare, "<50 ms");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CurrentOperator().LoginId = QStringLiteral("sa");
    std::printf("Settlement benchmark (best of %d; the pickers best of %d)\n", kRuns,
                kPickerRuns);
    for (const QString &engine : engines()) {
        zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
        // The raw engine name is both the label and the argument of the pg test in run.
        run(t, qPrintable(engine));
    }
    return 0;
}
