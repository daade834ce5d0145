#pragma once

// The documents still open that a settling bill may take: what it offers follows its party
// and its direction, as its save does, and the bill being edited as it stands on screen.

#include <QHash>
#include <QString>

class TDataSet;
class TField;

// Rows with a balance (whole units of the currency) that a settling bill of direction
// `sign` takes: above 0 for 1 (收入, 增加), below 0 for -1 (a return's, refunded on 退回 or
// 减少), either for 0.
void FilterOpenBalances(TDataSet &rows, TField *balance, int sign);

// The rows emptied: a bill without a party takes no other party's documents.
void EmptyRows(TDataSet &rows);

// What settling lines take of one document, in signed units of the currency (a document's
// own sign: a line of 10 on a 减少 bill takes -10): 本次结算 and 本次折扣.
struct TSettledUnits
{
    qint64 paid = 0;
    qint64 allowed = 0;
    qint64 total() const { return paid + allowed; }
};
// By document Id.
using TSettledByDocument = QHash<int, TSettledUnits>;

// Adds `times` × what the lines of a bill of direction `sign` take of each document they
// name in field `document` (dlPayFund, dlDisFund), as the rows stand: a line being typed
// counts with what is typed.
void AddSettled(TSettledByDocument &to, const TDataSet &lines, const QString &document, int sign,
                int times = 1);

// The open figures (PaymentFund, DiscountFund, BalanceFund by Id) of rows read as stored, and
// recounted for the bill being edited: what it takes beyond its stored self is taken off.
class TOpenFigures
{
public:
    // Keeps the figures as read; after each read, before any recount.
    void Read(TDataSet &rows);
    // The figures as read less `beyond`, the rows then filtered to direction `sign`; the
    // current row stays where it is still listed.
    void Recount(TDataSet &rows, const TSettledByDocument &beyond, int sign) const;
    // Document `id`'s balance as read (0 when not read).
    double ReadBalance(int id) const;

private:
    struct TRead
    {
        qint64 paid, allowed, balance;
    };
    QHash<int, TRead> m_read;
};
