// Speed of the data sets against a bare QSqlQuery loop that reads every value
// of every row of the same rows in the same run.
//   fill 1,000,000 rows x 10 columns from SQLite (200,000 from PostgreSQL when
//   ZD_TEST_PG_HOST is set), quick filter and two-key sort of 50,000 rows,
//   SumColumn over 1,000,000 rows; 200,000 rows filled in two passes with 12 columns read
//   once per key of 20,000 (as the trackers fill their texts) against the bare loop over the
//   rows plus one over the keys' rows.
#include "BenchSupport.h"
#include "core/KeyedValues.h"
#include "core/RecordSet.h"
#include "core/Variants.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

using namespace zdbench;

const int kSqliteRows = 1000000;
const int kPgRows = 200000;
const int kSmallRows = 50000;
const int kKeyedRows = 200000;
const int kKeys = 20000;

// The persistent fields a list set of the program would declare.
class TBenchSet : public TRecordSet
{
public:
    TBenchSet()
    {
        // Fields are declared with the same names and order as the columns makeTable creates, and
        // the text sizes 20 and 50 match its varchar widths. Id alone passes false where every
        // other field passes true.
        AddField<TIntegerField>(QStringLiteral("Id"), QStringLiteral("Id"), false);
        AddField<TWideStringField>(QStringLiteral("Code"), QStringLiteral("货号"), true, 20);
        // NameFld and FundFld keep the returned pointers, so main can sum Fund and print the first
        // Name after the sort without looking the fields up by name.
        NameFld =
            AddField<TWideStringField>(QStringLiteral("Name"), QStringLiteral("品名"), true, 50);
        AddField<TWideStringField>(QStringLiteral("Spec"), QStringLiteral("规格"), true, 50);
        AddField<TFloatField>(QStringLiteral("Qty"), QStringLiteral("数量"), true);
        AddField<TFloatField>(QStringLiteral("Price"), QStringLiteral("单价"), true);
        FundFld = AddField<TFloatField>(QStringLiteral("Fund"), QStringLiteral("金额"), true);
        AddField<TDateField>(QStringLiteral("BizDate"), QStringLiteral("日期"), true);
        AddField<TDateTimeField>(QStringLiteral("Stamp"), QStringLiteral("时间"), true);
        AddField<TIntegerField>(QStringLiteral("Flag"), QStringLiteral("标志"), true);
    }
    TField *NameFld;
    TField *FundFld;
};

// The rows of the bench table with the texts of a key they name, set in the second pass.
class TKeyedBenchSet : public TBenchSet
{
public:
    // Adds KeyId, which runKeyedFill's select computes, and the twelve columns of benchkey: eight
    // texts, three numbers and a date. The per-key fields reuse one label per kind.
    TKeyedBenchSet()
    {
        AddField<TIntegerField>(QStringLiteral("KeyId"), QStringLiteral("键"), false);
        for (int i = 1; i <= 8; ++i)
            AddField<TWideStringField>(QStringLiteral("KText%1").arg(i), QStringLiteral("文字"),
                                       true, 50);
        for (int i = 1; i <= 3; ++i)
            AddField<TFloatField>(QStringLiteral("KNum%1").arg(i), QStringLiteral("数"), true);
        AddField<TDateField>(QStringLiteral("KDate"), QStringLiteral("日期"), true);
    }
    // The first callback hands each row read from q to keyed.Gather. The second hands the row to
    // keyed.Fill and returns its result to openFrom. keyed is a local captured by reference, so
    // both callbacks must finish inside this call.
    void Read(TDatabase &db, const QString &sql, const QString &keySql)
    {
        QSqlQuery q = db.OpenQuery(sql);
        TKeyedColumns keyed(*this, db, QStringLiteral("KeyId"), keySql);
        openFrom(
            q, [&keyed](TReadRow &row) { keyed.Gather(row); },
            [&keyed](TReadRow &row) { return keyed.Fill(row); });
    }
};

// Creates benchkey with kKeys rows, sent as multi-row inserts of 400 rows inside one transaction.
void makeKeyTable(TDatabase &db)
{
    const bool pg = db.Dialect().isPostgres();
    // The first arg fills %1 with the eight varchar columns built by the lambda. The second fills
    // every %2 with the float type, because QString::arg replaces all occurrences of the lowest
    // marker: double precision on PostgreSQL, double otherwise.
    db.ExecSQL(QStringLiteral("create table benchkey (Id integer primary key, %1, KNum1 %2, "
                              "KNum2 %2, KNum3 %2, KDate date)")
                   .arg([] {
                       QStringList t;
                       for (int i = 1; i <= 8; ++i)
                           t << QStringLiteral("KText%1 varchar(50)").arg(i);
                       return t.join(QStringLiteral(", "));
                   }())
                   .arg(pg ? QStringLiteral("double precision") : QStringLiteral("double")));
    db.BeginTrans();
    for (int start = 1; start <= kKeys; start += 400) {
        QStringList values;
        // The std::min bound stops the last chunk at kKeys. With kKeys 20000 the last start is
        // 19601 and the bound is 20001, so ids run to 20000 exactly.
        for (int id = start; id < std::min(kKeys + 1, start + 400); ++id) {
            QString row = QStringLiteral("(%1").arg(id);
            for (int i = 1; i <= 8; ++i)
                row += i == 8 && id % 7 == 0 ? QStringLiteral(",null")
                                             : QStringLiteral(",'文字%1-%2'").arg(i).arg(id);
            // KNum1 is id/10, KNum2 is id%100, KNum3 is id*1.25 and KDate is 2010-01-01 plus
            // id%3650 days. For id 15 these are 1.5, 15, 18.75 and 2010-01-16.
            row += QStringLiteral(",%1,%2,%3,'%4')")
                       .arg(id / 10.0)
                       .arg(id % 100)
                       .arg(id * 1.25)
                       .arg(QDate(2010, 1, 1).addDays(id % 3650).toString(Qt::ISODate));
            values << row;
        }
        db.ExecSQL(QStringLiteral("insert into benchkey values ") + values.join(QLatin1Char(',')));
    }
    db.CommitTrans();
}

// Rows come from a fixed seed and are generated in the same order, so the first 200,000 rows of
// the PostgreSQL table equal those of the SQLite one. They are sent 400 to a statement inside one
// transaction.
void makeTable(TDatabase &db, int rows)
{
    const bool pg = db.Dialect().isPostgres();
    // Stamp is timestamp(0) on PostgreSQL and text on SQLite. Either way it receives the literal
    // 'yyyy-MM-dd HH:mm:ss'.
    db.ExecSQL(
        QStringLiteral(
            "create table bench (Id integer primary key, Code varchar(20), Name varchar(50), "
            "Spec varchar(50), Qty %1, Price %1, Fund %1, BizDate date, Stamp %2, Flag integer)")
            .arg(pg ? QStringLiteral("double precision") : QStringLiteral("double"),
                 pg ? QStringLiteral("timestamp(0)") : QStringLiteral("text")));
    const QString family = QStringLiteral("张王李赵陈刘杨黄吴周徐孙马朱胡郭何高林罗");
    const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂");
    QRandomGenerator rng(20120305);
    db.BeginTrans();
    const int chunk = 400; // rows per statement (generated numbers and texts only)
    for (int start = 1; start <= rows; start += chunk) {
        QStringList values;
        for (int id = start; id < std::min(rows + 1, start + chunk); ++id) {
            // bounded(2) is 0 or 1, so a name is one family character followed by one or two given
            // characters.
            QString name = family.at(rng.bounded(family.size()));
            for (int k = 0, n = 1 + rng.bounded(2); k < n; ++k)
                name += given.at(rng.bounded(given.size()));
            // qty runs 0.0 to 99.9 and price runs 0.00 to 999.99. Fund is stored as their product,
            // so a sum over Fund checks against qty*price.
            const double qty = rng.bounded(1000) / 10.0;
            const double price = rng.bounded(100000) / 100.0;
            const QDate d = QDate(2010, 1, 1).addDays(rng.bounded(3650));
            // %8 appears twice, so BizDate and the date part of Stamp are the same day. Code is W
            // plus a zero-padded six-digit number such as W004217, and Spec is 规格 plus 0 to 499.
            values << QStringLiteral("(%1,'W%2','%3','规格%4',%5,%6,%7,'%8','%8 %9',%10)")
                          .arg(id)
                          .arg(rng.bounded(100000), 6, 10, QLatin1Char('0'))
                          .arg(name)
                          .arg(rng.bounded(500))
                          .arg(qty)
                          .arg(price)
                          .arg(qty * price)
                          .arg(d.toString(QStringLiteral("yyyy-MM-dd")))
                          .arg(QTime(rng.bounded(24), rng.bounded(60), rng.bounded(60))
                                   .toString(QStringLiteral("HH:mm:ss")))
                          .arg(rng.bounded(2));
        }
        db.ExecSQL(QStringLiteral("insert into bench values ") + values.join(QLatin1Char(',')));
    }
    db.CommitTrans();
    // Only SQLite gets analyze after the bulk load, which gives its planner statistics. PostgreSQL
    // is left as loaded.
    if (!pg)
        db.ExecSQL(QStringLiteral("analyze"));
}

// The bare loop: every value of every row through QSqlQuery.
double bareLoop(TDatabase &db, const QString &sql, int *rowsRead)
{
    // The timing includes exec. Forward-only mode lets the driver drop each row once it has been
    // passed, which is the cheapest way QSqlQuery can read.
    return timeMs([&] {
        QSqlQuery q(db.Db());
        q.setForwardOnly(true);
        q.exec(sql);
        *rowsRead = readEveryValue(q);
    });
}

// Rows with the values of the key they name read in a second pass, against the bare loop
// over the same rows plus one over the keys' rows.
void runKeyedFill(TDatabase &db, const char *what, int runs)
{
    // KeyId = Id % kKeys + 1 maps ids onto 1..kKeys, so each key is named by 200,000 / 20,000 = 10
    // rows. For example, Id 19999 gets key 20000 and Id 20000 gets key 1. The first % is followed
    // by a space, so arg does not treat it as a marker.
    const QString sql =
        QStringLiteral("select b.*, b.Id % %1 + 1 as KeyId from bench b where b.Id <= %2")
            .arg(kKeys)
            .arg(kKeyedRows);
    // keySql keeps its %1 marker, and TKeyedColumns receives it unfilled.
    const QString keySql = QStringLiteral("select * from benchkey where Id in (%1)");
    int read = 0, keys = 0;
    // Both start at 1e300, so the first run always sets the minimum.
    double bare = 1e300, fill = 1e300;
    for (int i = 0; i < runs; ++i) {
        // The baseline is two bare loops: one over the rows and one over every row of benchkey.
        // Together they are the least a fill that reads each key once has to read.
        bare = std::min(bare, bareLoop(db, sql, &read) +
                                  bareLoop(db, QStringLiteral("select * from benchkey"), &keys));
        // A fresh set is built for every run, so each fill starts empty. A short row count is
        // printed as a warning but does not stop the bench.
        TKeyedBenchSet s;
        fill = std::min(fill, timeMs([&] { s.Read(db, sql, keySql); }));
        if (s.RecordCount() != kKeyedRows)
            std::printf("!! %d rows instead of %d\n", s.RecordCount(), kKeyedRows);
    }
    printTableRow(what, kKeyedRows, fill, bare, "");
}

void runFill(TDatabase &db, const char *what, int rows, int runs)
{
    const QString sql = QStringLiteral("select * from bench");
    int read = 0;
    double bare = 1e300, fill = 1e300;
    for (int i = 0; i < runs; ++i) {
        bare = std::min(bare, bareLoop(db, sql, &read));
        TBenchSet s;
        // The set needs its database before OpenSql, and this call stays outside the timed lambda.
        s.SetDatabase(&db);
        fill = std::min(fill, timeMs([&] { s.OpenSql(sql); }));
        if (s.RecordCount() != rows)
            std::printf("!! %d rows instead of %d\n", s.RecordCount(), rows);
    }
    printTableRow(what, rows, fill, bare, "<= 1.5 x bare loop");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Data set benchmark (best of several runs)\n\n");

    {
        zdtest::TestDb sqlite(QStringLiteral("sqlite"));
        TDatabase &db = sqlite.db();
        std::printf("building %d SQLite rows...\n", kSqliteRows);
        // makeTable must run before runFill, and makeKeyTable before runKeyedFill: the keyed
        // select reads bench, and keySql reads benchkey.
        makeTable(db, kSqliteRows);
        printTableHeader();
        runFill(db, "fill from SQLite (OpenSql, 10 columns)", kSqliteRows, 3);
        makeKeyTable(db);
        runKeyedFill(db, "fill with 12 columns read once per key", 5);

        // Sum over the full set.
        TBenchSet all;
        all.SetDatabase(&db);
        // The set is opened once and left untimed. Only SumColumn is timed, best of 5 over the
        // same million rows, beside the bare loop over the same select.
        all.OpenSql(QStringLiteral("select * from bench"));
        int read = 0;
        const double bareAll =
            best(2, [&] { return bareLoop(db, QStringLiteral("select * from bench"), &read); });
        double sum = 0;
        const double sumMs =
            best(5, [&] { return timeMs([&] { sum = all.SumColumn(all.FundFld); }); });
        printTableRow("SumColumn(Fund)", kSqliteRows, sumMs, bareAll, "");
        all.Close();

        // 50,000 rows: quick filter and sort.
        const QString small = QStringLiteral("select * from bench where Id <= %1").arg(kSmallRows);
        const double bareSmall = best(3, [&] { return bareLoop(db, small, &read); });
        TBenchSet s;
        s.SetDatabase(&db);
        s.OpenSql(small);
        // What a grid's quick filter sets for a typed text over the string fields.
        auto quick = [](const QString &text) {
            // The typed text is wrapped as '%text%' and quoted by FilterQuote. The repeated %1
            // puts the same literal into each of the three like tests.
            const QString lit = TDataSet::FilterQuote(QLatin1Char('%') + text + QLatin1Char('%'));
            return QStringLiteral("Code like %1 or Name like %1 or Spec like %1").arg(lit);
        };
        // Each run turns the filter off and sets the text untimed, so only SetFiltered(true) is
        // measured: the first key applied to the unfiltered 50,000 rows.
        const double filterMs = best(5, [&] {
            s.SetFiltered(false);
            s.SetFilter(quick(QStringLiteral("李")));
            return timeMs([&] { s.SetFiltered(true); });
        });
        printTableRow("quick filter, first key (3 text columns)", kSmallRows, filterMs, bareSmall,
                      "< 100 ms");
        // The filter stays on. Each run sets 李 untimed and then times the switch to 李伟, a longer
        // text whose matches all contain 李.
        const double filterMs2 = best(5, [&] {
            s.SetFilter(quick(QStringLiteral("李")));
            return timeMs([&] { s.SetFilter(quick(QStringLiteral("李伟"))); });
        });
        printTableRow("quick filter, next key", kSmallRows, filterMs2, bareSmall, "< 100 ms");
        // RecordCount is read while the 李伟 filter is still on, so it prints that key's matches.
        std::printf("   (%d of %d rows match)\n", s.RecordCount(), kSmallRows);
        // The filter is turned off first so the sort covers all 50,000 rows.
        s.SetFiltered(false);
        const double sortMs = best(5, [&] {
            // The sort is cleared untimed before each run, so every timed SetSort starts from an
            // unsorted set.
            s.SetSort(QString());
            return timeMs([&] { s.SetSort(QStringLiteral("Name, Code")); });
        });
        printTableRow("sort by Chinese name and code", kSmallRows, sortMs, bareSmall, "< 100 ms");
        // First moves to the first row in the new order, and its name is printed as a visible
        // check of the sort.
        s.First();
        std::printf("   (first: %s)\n", qPrintable(s.NameFld->AsString()));
    }

    // The PostgreSQL block repeats only the two fills. Sum, filter and sort run on SQLite alone.
    if (zdtest::pgConfigured()) {
        zdtest::TestDb pg(QStringLiteral("pg"));
        std::printf("\nbuilding %d PostgreSQL rows...\n", kPgRows);
        makeTable(pg.db(), kPgRows);
        printTableHeader();
        runFill(pg.db(), "fill from PostgreSQL (OpenSql, 10 columns)", kPgRows, 3);
        makeKeyTable(pg.db());
        runKeyedFill(pg.db(), "fill with 12 columns read once per key", 5);
    } else {
        std::printf("\n(PostgreSQL skipped: ZD_TEST_PG_HOST is not set)\n");
    }
    return 0;
}
