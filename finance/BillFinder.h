#pragma once

// The finder of the receipt, other-receivables and expense windows: a list of its bill kind
// searched by a date range, which the window also steps through for Prior and Next.

#include <QDateTime>

class TDataSet;

// One end of a date range; not given leaves that end open.
struct ROptionalDate
{
    QDateTime Value;
    bool Given = false;
};

// Implemented by the list itself; the owner keeps it (no shared ownership).
class IBillFinder
{
public:
    virtual ~IBillFinder() = default;
    // Fresh criteria with the given ends; the number of bills found.
    virtual int Find(const ROptionalDate &beginDate, const ROptionalDate &endDate) = 0;
    // One row back (forward), staying at the first (last) row, and its Id; false on a list
    // that is empty or was never searched.
    virtual bool Prior(int &id) = 0;
    virtual bool Next(int &id) = 0;
    // The current row's Id without moving.
    virtual bool Current(int &id) = 0;
    // Puts the list on the bill; false when the list does not hold it.
    virtual bool GoTo(int id) = 0;
    // The list itself, which Prior and Next walk.
    virtual TDataSet &Rows() = 0;
};

// Moves the list `by` rows (-1, 0, 1) and gives the Id of the row it ends on.
bool StepBillList(TDataSet &list, int by, int &id);
// Puts the list on the bill of that Id; false when the list does not hold it.
bool GoToBill(TDataSet &list, int id);
