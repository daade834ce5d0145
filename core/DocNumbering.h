#pragma once

#include <QString>

class TDatabase;

// The next document number of a table: prefix + yymm of the server's date + a sequence of
// at least four digits, one above the highest of that prefix and month (0001 when none).
// The highest is found numerically, so 9999 is followed by 10000; a number the table gave
// before the carry-forward deleted its bill counts too (KeepHighestCodes). Two programs
// saving at the same moment may compute the same number; the unique key on Code then
// refuses the second save. Call it inside the save transaction, just before the insert.
QString NextCode(const QString &prefix, const QString &table);
QString NextCode(TDatabase &db, const QString &prefix, const QString &table);

// Before the rows of `table` that `where` picks are deleted: the highest number of each
// month among them stays known, so that NextCode never gives one of them again. Call it in
// the transaction of the delete.
void KeepHighestCodes(TDatabase &db, const QString &table, const QString &where);
