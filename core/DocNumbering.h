#pragma once

#include <QString>

class TDatabase;

// The next document number of a table: prefix + yymm of the server's date + a sequence of
// at least four digits, one above the highest of that prefix and month (0001 when none).
// The highest is found numerically, so 9999 is followed by 10000. Two programs saving at the
// same moment may compute the same number; the unique key on Code then refuses the second
// save. Call it inside the save transaction, just before the insert.
QString NextCode(const QString &prefix, const QString &table);
QString NextCode(TDatabase &db, const QString &prefix, const QString &table);
