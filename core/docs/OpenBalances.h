#pragma once

// The documents still open that a settling bill may take: what it offers follows its party
// and its direction, as its save does.

class TDataSet;
class TField;

// Rows with a balance (whole units of the currency) that a settling bill of direction
// `sign` takes: above 0 for 1 (收入, 增加), below 0 for -1 (a return's, refunded on 退回 or
// 减少), either for 0.
void FilterOpenBalances(TDataSet &rows, TField *balance, int sign);

// The rows emptied: a bill without a party takes no other party's documents.
void EmptyRows(TDataSet &rows);
