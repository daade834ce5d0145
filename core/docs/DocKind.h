#pragma once

// What a document kind is, stated once and read by the numbering, the stores, the rights
// of the windows and the stock statements.

#include <QList>
#include <QString>

// Stored operator rights give this one number the check of purchase orders and of sales
// orders alike.
inline constexpr int RightCheckOrders = 1055;

struct TDocKind
{
    int id = 0;          // kind number, also the navigation code of its window
    QString caption;     // 入库单
    QString prefix;      // number prefix
    QString table;       // master table
    QString detailTable; // line table; empty: table + "dl"
    int checkRight = 0;  // to check and uncheck
    int openRight = 0;   // to open its window (0: no right asked)
    // How a line moves stock: 1 adds, -1 takes (both times the direction), 0 moves none
    // by itself (a transfer moves both ways, a stocktake by its own sign).
    int stockSign = 0;
    int makeRight = 0;  // to make a new one in its window (0: no right asked)
    QString rightName{}; // what the operators editor calls it where the caption is ambiguous

    QString rightsCaption() const { return rightName.isEmpty() ? caption : rightName; }

    QString lineTable() const
    {
        return detailTable.isEmpty() ? table + QStringLiteral("dl") : detailTable;
    }
};

// The kinds of every subsystem, by number. Each subsystem adds its own once.
class TDocKinds
{
public:
    // Adds a kind, replacing one of the same number.
    static void Add(const TDocKind &kind);
    static const TDocKind *Find(int id);
    // Throws std::invalid_argument for a number no kind has.
    static const TDocKind &Get(int id);
    static QList<TDocKind> All();
};
