/*
 * Shared benchmark helpers. They time a callable in milliseconds and keep the best of several
 * runs. They read every value of a query as the bare baseline, list the engines to measure,
 * bulk-insert generated rows in chunks of 500, and print aligned figures with their ratio to a
 * baseline. The static heapKept initialiser calls KeepFreedMemoryForReuse once when the program
 * loads, so every benchmark that links this file is timed under that heap setting.
 */
#include "BenchSupport.h"

#include "core/Database.h"
#include "core/Heap.h"
#include "tests/support/TestDb.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace zdbench {

// The benchmarks time what the program does, and the program keeps freed memory.
[[maybe_unused]] static const bool heapKept = (KeepFreedMemoryForReuse(), true);

double msSince(const QElapsedTimer &started)
{
    // Nanoseconds are divided by 1e6, which keeps the fraction of a millisecond: 2,500,000 ns
    // gives 2.5.
    return double(started.nsecsElapsed()) / 1e6;
}

double timeMs(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return msSince(t);
}

double best(int runs, const std::function<double()> &fn)
{
    // The first run always replaces 1e300. With runs of zero or less, fn is never called and 1e300
    // comes back.
    double b = 1e300;
    for (int i = 0; i < runs; ++i)
        b = std::min(b, fn());
    return b;
}

double ratio(double value, double baseline)
{
    // A zero or negative baseline gives 0 instead of a division by zero or a negative ratio.
    return baseline > 0 ? value / baseline : 0.0;
}

int readEveryValue(QSqlQuery &q)
{
    const int cols = q.record().count();
    qint64 sink = 0;
    int rows = 0;
    while (q.next()) {
        for (int i = 0; i < cols; ++i)
            sink += q.value(i).isNull() ? 0 : 1;
        ++rows;
    }
    return rows + int(sink < 0); // sink keeps the reads from being optimised away
}

QStringList engines()
{
    QStringList out{QStringLiteral("sqlite")};
    // PostgreSQL joins the list only when the test support reports a configured server, so SQLite
    // is always measured first.
    if (zdtest::pgConfigured())
        out << QStringLiteral("pg");
    else
        std::printf("(PostgreSQL skipped: ZD_TEST_PG_HOST is not set)\n");
    return out;
}

void insertChunked(TDatabase &db, const QString &head, int count,
                   const std::function<QString(int)> &row)
{
    const int chunk = 500;
    // A count of 1,200 gives three statements of 500, 500 and 200 rows. A count of 0 sends no
    // statement at all.
    for (int start = 0; start < count; start += chunk) {
        QStringList values;
        for (int i = start; i < std::min(count, start + chunk); ++i)
            values << row(i);
        db.ExecSQL(head + values.join(QLatin1Char(',')));
    }
}

void printBeside(const char *what, double ms, double baselineMs)
{
    std::printf("%-52s %9.2f ms   baseline %9.2f ms   ratio %6.2f\n", what, ms, baselineMs,
                ratio(ms, baselineMs));
    std::fflush(stdout);
}

void printTableHeader()
{
    std::printf("%-46s %9s %11s %13s %7s  %s\n", "operation", "rows", "time ms", "bare loop ms",
                "ratio", "target");
    std::printf("%s\n", QByteArray(100, '-').constData());
}

void printTableRow(const char *what, int rows, double ms, double bareMs, const char *target)
{
    std::printf("%-46s %9d %11.1f %13.1f %7.2f  %s\n", what, rows, ms, bareMs, ratio(ms, bareMs),
                target);
    std::fflush(stdout);
}

} // namespace zdbench
