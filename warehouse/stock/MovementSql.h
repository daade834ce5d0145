#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Which movements a movement list reads. Ids of 0 or less mean "all"; an invalid date
// means "no bound". Ids and dates go into the text as integers and date literals.
struct TMovementFilter
{
    int wareId = -1;
    QList<int> wareIds; // when not empty: only these wares
    int houseId = -1;
    QDate beginDate;
    QDate endDate;
    bool transfers = true;
    bool carry = true; // the carry rows, which count at every date
    // Only what the costing engine reads: no bill numbers, department or brief texts.
    bool lean = false;
    // In list order (see MovementStatement); without it the reader sorts the rows itself.
    bool ordered = true;
    // The bill texts only on rows dated from then on (invalid: on every row).
    QDate textsFrom;
    // A column Value with the amount as the value sums count it, and the stocktake lines
    // of no quantity, which only move the value.
    bool withValue = false;
};

class TDatabase;

// The movement list statement: one member per kind of movement with the columns of the
// direction rules (BillCode, UserCode, Dept, Brief, Qty, Price, Fund, WareId, BizDate,
// BillType, MastId, HouseId, IsSale, Cost, BillTime) and two sort columns, SortKind
// (0 carry rows, 1 bill lines) and dlId. Rows come in date order, the carry rows of a
// date before its bills, then by bill time, kind, bill and line (a transfer's receiving
// row before its issuing row).
QString MovementStatement(const TMovementFilter &filter, const TDatabase &db);

// The text "a, b, c" of a list of ids.
QString IdList(const QList<int> &ids);
