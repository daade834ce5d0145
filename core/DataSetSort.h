#pragma once

#include <QVariant>
#include <vector>

class QCollator;
class TDataSet;
class TField;

// The collation of texts in every sort of the program: Chinese (pinyin) order.
QCollator &ChineseCollator();

// Orders two stored values of a field by its type (Null first); texts by the
// Chinese collation. Returns <0, 0 or >0.
int CompareValues(const TField &field, const QVariant &a, const QVariant &b);

// The multi-key sort of a data set's visible rows.
class TDataSetSorter
{
public:
    // Puts the storage rows of `view` in the order of the data set's sort keys
    // (equal keys keep the order in which the rows were added).
    static void SortRows(const TDataSet &ds, std::vector<int> &view);
    // Where the row at view[pos] belongs among the other rows of `view`.
    static int SortedPosition(const TDataSet &ds, const std::vector<int> &view, int pos);

private:
    static int compareRows(const TDataSet &ds, int a, int b);
};
