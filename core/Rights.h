#pragma once

// The numbered rights the program checks besides a document kind's own (those are stated
// with the kind, see docs/DocKind.h), each with the caption the operators editor offers
// it under. A check names its right through one of these constants, so that the editor
// can offer every right there is.

#include <QList>
#include <QString>

namespace Right {
// Dictionaries and settings.
inline constexpr int Houses = 2013;
inline constexpr int Wares = 1014;
inline constexpr int Suppliers = 1010;
inline constexpr int Clients = 10;
inline constexpr int Employees = 1011;
inline constexpr int Depts = 1012;
inline constexpr int Iotypes = 2015;
inline constexpr int Options = 1008;
inline constexpr int HouseRights = 2030;
inline constexpr int IncomeItems = 61;
inline constexpr int Units = 62;
inline constexpr int Banks = 1052;
inline constexpr int PayableItems = 1062;
// Warehouse reports and stock.
inline constexpr int PutinReports = 2032;
inline constexpr int TakeoutReports = 2033;
inline constexpr int Carrier = 2020;
inline constexpr int StockQuery = 2021;
inline constexpr int Ledger = 2023;
inline constexpr int Totals = 2024;
inline constexpr int SeeQty = 2031;
inline constexpr int SeePrice = 2025;
// Prices typed into sales documents.
inline constexpr int OrderPrice = 67;
inline constexpr int SalePrice = 68;
// The program around the documents.
inline constexpr int Company = 10000;
inline constexpr int Print = 10002;
inline constexpr int DesignReport = 10003;
inline constexpr int Export = 10004;
inline constexpr int SaveGridLayout = 10006;
inline constexpr int MyTools = 10007;
inline constexpr int GridColumns = 10008;
inline constexpr int Operators = 100001;
} // namespace Right

struct TNamedRight
{
    int right = 0;
    QString caption;
};

// Every right above with the warehouse documents' own, in the order the operators editor
// lists them first (the warehouse rights as the editor has always shown them).
const QList<TNamedRight> &NamedRights();

struct RRightItem
{
    int Right = 0;
    QString Caption;
};
using TRightItems = QList<RRightItem>;

// The rights the operators editor offers, in its order: every right the program checks,
// the document kinds' with the kinds added so far.
TRightItems OfferedRights();
// The caption a right is offered under; empty for a number no check uses.
QString RightCaption(int right);
