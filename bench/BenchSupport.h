#pragma once

// What every benchmark program shares: timing, best of several runs, reading a query
// the bare way, and printing each figure beside its baseline with the ratio.
#include <QElapsedTimer>
#include <QStringList>
#include <functional>

class QSqlQuery;
class TDatabase;

namespace zdbench {

double msSince(const QElapsedTimer &started);
double timeMs(const std::function<void()> &fn);
// The least of runs calls of fn (each returns milliseconds).
double best(int runs, const std::function<double()> &fn);
// value / baseline, 0 for an empty baseline.
double ratio(double value, double baseline);

// The baseline read: every value of every row of an executed query; returns the rows.
int readEveryValue(QSqlQuery &q);

// "sqlite", and "pg" when a PostgreSQL test server is configured (a note says so when not).
QStringList engines();

// Rows written with multi-row inserts of 500: `head` ("insert into t(a, b) values ") and
// the text of row i ("(1,'x')").
void insertChunked(TDatabase &db, const QString &head, int count,
                   const std::function<QString(int)> &row);

// One figure beside its baseline.
void printBeside(const char *what, double ms, double baselineMs);
// A table of operations with their rows, time, bare-loop time, ratio and target.
void printTableHeader();
void printTableRow(const char *what, int rows, double ms, double bareMs, const char *target);

} // namespace zdbench
