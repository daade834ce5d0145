// Speed of the data sets against a bare QSqlQuery loop that reads every value
// of every row of the same rows in the same run.
//   fill 1,000,000 rows x 10 columns from SQLite (200,000 from PostgreSQL when
//   ZD_TEST_PG_HOST is set), quick filter and two-key sort of 50,000 rows,
//   SumColumn over 1,000,000 rows.
#include "core/RecordSet.h"
#include "core/Variants.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const int kSqliteRows = 1000000;
const int kPgRows = 200000;
const int kSmallRows = 50000;

// The persistent fields a list set of the program would declare.
class TBenchSet : public TRecordSet
{
public:
    TBenchSet()
    {
        AddField<TIntegerField>(QStringLiteral("Id"), QStringLiteral("Id"), false);
        AddField<TWideStringField>(QStringLiteral("Code"), QStringLiteral("货号"), true, 20);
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

void makeTable(TDatabase &db, int rows)
{
    const bool pg = db.Dialect().isPostgres();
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
            QString name = family.at(rng.bounded(family.size()));
            for (int k = 0, n = 1 + rng.bounded(2); k < n; ++k)
                name += given.at(rng.bounded(given.size()));
            const double qty = rng.bounded(1000) / 10.0;
            const double price = rng.bounded(100000) / 100.0;
            const QDate d = QDate(2010, 1, 1).addDays(rng.bounded(3650));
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
    if (!pg)
        db.ExecSQL(QStringLiteral("analyze"));
}

// The bare loop: every value of every row through QSqlQuery.
double bareLoop(TDatabase &db, const QString &sql, int *rowsRead)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db.Db());
    q.setForwardOnly(true);
    q.exec(sql);
    const int cols = 10;
    qint64 sink = 0;
    int rows = 0;
    while (q.next()) {
        for (int i = 0; i < cols; ++i) {
            const QVariant v = q.value(i);
            sink += v.isNull() ? 0 : 1;
        }
        ++rows;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    *rowsRead = rows;
    if (sink < 0)
        std::printf("-");
    return ms;
}

double timeMs(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed() / 1e6;
}

double best(int runs, const std::function<double()> &fn)
{
    double b = 1e300;
    for (int i = 0; i < runs; ++i)
        b = std::min(b, fn());
    return b;
}

void header()
{
    std::printf("%-44s %9s %11s %13s %7s  %s\n", "operation", "rows", "time ms", "bare loop ms",
                "ratio", "target");
    std::printf("%s\n", QByteArray(100, '-').constData());
}

void line(const char *what, int rows, double ms, double bare, const char *target)
{
    std::printf("%-44s %9d %11.1f %13.1f %7.2f  %s\n", what, rows, ms, bare, ms / bare, target);
    std::fflush(stdout);
}

void runFill(TDatabase &db, const char *what, int rows, int runs)
{
    const QString sql = QStringLiteral("select * from bench");
    int read = 0;
    double bare = 1e300, fill = 1e300;
    for (int i = 0; i < runs; ++i) {
        bare = std::min(bare, bareLoop(db, sql, &read));
        TBenchSet s;
        s.SetDatabase(&db);
        fill = std::min(fill, timeMs([&] { s.OpenSql(sql); }));
        if (s.RecordCount() != rows)
            std::printf("!! %d rows instead of %d\n", s.RecordCount(), rows);
    }
    line(what, rows, fill, bare, "<= 1.5 x bare loop");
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
        makeTable(db, kSqliteRows);
        header();
        runFill(db, "fill from SQLite (OpenSql, 10 columns)", kSqliteRows, 3);

        // Sum over the full set.
        TBenchSet all;
        all.SetDatabase(&db);
        all.OpenSql(QStringLiteral("select * from bench"));
        int read = 0;
        const double bareAll =
            best(2, [&] { return bareLoop(db, QStringLiteral("select * from bench"), &read); });
        double sum = 0;
        const double sumMs =
            best(5, [&] { return timeMs([&] { sum = all.SumColumn(all.FundFld); }); });
        line("SumColumn(Fund)", kSqliteRows, sumMs, bareAll, "");
        all.Close();

        // 50,000 rows: quick filter and sort.
        const QString small = QStringLiteral("select * from bench where Id <= %1").arg(kSmallRows);
        const double bareSmall = best(3, [&] { return bareLoop(db, small, &read); });
        TBenchSet s;
        s.SetDatabase(&db);
        s.OpenSql(small);
        // What a grid's quick filter sets for a typed text over the string fields.
        auto quick = [](const QString &text) {
            const QString lit = TDataSet::FilterQuote(QLatin1Char('%') + text + QLatin1Char('%'));
            return QStringLiteral("Code like %1 or Name like %1 or Spec like %1").arg(lit);
        };
        const double filterMs = best(5, [&] {
            s.SetFiltered(false);
            s.SetFilter(quick(QStringLiteral("李")));
            return timeMs([&] { s.SetFiltered(true); });
        });
        line("quick filter, first key (3 text columns)", kSmallRows, filterMs, bareSmall,
             "< 100 ms");
        const double filterMs2 = best(5, [&] {
            s.SetFilter(quick(QStringLiteral("李")));
            return timeMs([&] { s.SetFilter(quick(QStringLiteral("李伟"))); });
        });
        line("quick filter, next key", kSmallRows, filterMs2, bareSmall, "< 100 ms");
        std::printf("   (%d of %d rows match)\n", s.RecordCount(), kSmallRows);
        s.SetFiltered(false);
        const double sortMs = best(5, [&] {
            s.SetSort(QString());
            return timeMs([&] { s.SetSort(QStringLiteral("Name, Code")); });
        });
        line("sort by Chinese name and code", kSmallRows, sortMs, bareSmall, "< 100 ms");
        s.First();
        std::printf("   (first: %s)\n", qPrintable(s.NameFld->AsString()));
    }

    if (zdtest::pgConfigured()) {
        zdtest::TestDb pg(QStringLiteral("pg"));
        std::printf("\nbuilding %d PostgreSQL rows...\n", kPgRows);
        makeTable(pg.db(), kPgRows);
        header();
        runFill(pg.db(), "fill from PostgreSQL (OpenSql, 10 columns)", kPgRows, 3);
    } else {
        std::printf("\n(PostgreSQL skipped: ZD_TEST_PG_HOST is not set)\n");
    }
    return 0;
}
