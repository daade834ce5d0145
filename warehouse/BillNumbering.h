#pragma once

#include <QString>

// Numbers of the warehouse bills: "NK" stock-in (putin), "CK" stock-out (takeout),
// "DB" transfer (move), "PD" stocktake (regulate), then yymm and the month's sequence, by
// the same rules as the other documents (core/DocNumbering.h).
class TBillNumbering
{
public:
    static QString NextCode(const QString &prefix, const QString &table);
    // For a bill kind 17 to 20; throws std::invalid_argument for any other.
    static QString NextCode(int billKind);
    static QString Prefix(int billKind);
    static QString Table(int billKind);
};
