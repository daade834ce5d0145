/*
 * Keeps the open documents a settling bill may take in step with the bill on screen.
 * TOpenFigures::Read takes each row's paid, allowed and balance figures as stored. AddSettled
 * sums, in MoneyUnits, what bill lines take of each document. Recount rewrites each row from the
 * stored figures plus those sums, then filters to the bill's direction. Read has to run after each
 * load and before any recount, since Recount changes only rows whose Id it read.
 */
#include "core/docs/OpenBalances.h"

#include "core/ClientDataSet.h"
#include "core/Field.h"
#include "core/FormatFloat.h"
#include "core/Variants.h"

using namespace Qt::StringLiterals;

void FilterOpenBalances(TDataSet &rows, TField *balance, int sign)
{
    // Switching filtering off and on again makes the new callback apply to every row.
    rows.SetFiltered(false);
    rows.SetOnFilterRecord([balance, sign](TDataSet &) {
        // The comparison is on MoneyUnits, not the float, so it is settled at the currency's unit.
        const qint64 units = MoneyUnits(balance->AsFloat());
        return sign > 0 ? units > 0 : sign < 0 ? units < 0 : units != 0;
    });
    rows.SetFiltered(true);
}

void EmptyRows(TDataSet &rows)
{
    rows.Close();
    // Only the client dataset is recreated empty; any other dataset is left closed.
    if (auto *own = dynamic_cast<TZdClientDataSet *>(&rows))
        own->CreateDataSet();
}

void AddSettled(TSettledByDocument &to, const TDataSet &lines, const QString &document, int sign,
                int times)
{
    if (!lines.Active())
        return;
    const TField *doc = lines.FieldByName(document);
    const TField *pay = lines.FieldByName(u"dlPayFund"_s);
    const TField *dis = lines.FieldByName(u"dlDisFund"_s);
    // Worked: a times of -1 takes a bill's lines back off, for instance its stored self, and a
    // bill of sign -1 adds each line negated.
    const int by = (sign < 0 ? -1 : 1) * times;
    for (int row = 0; row < lines.RecordCount(); ++row) {
        const int id = VarToInt(lines.ValueAt(row, doc));
        // Lines naming no document are skipped.
        if (id <= 0)
            continue;
        TSettledUnits &u = to[id];
        u.paid += by * MoneyUnits(VarToFloat(lines.ValueAt(row, pay)));
        u.allowed += by * MoneyUnits(VarToFloat(lines.ValueAt(row, dis)));
    }
}

void TOpenFigures::Read(TDataSet &rows)
{
    m_read.clear();
    if (!rows.Active())
        return;
    // Rows are read unfiltered so that hidden rows are kept too; the caller's filter state is
    // restored afterwards.
    const bool filtered = rows.Filtered();
    rows.SetFiltered(false);
    const TField *id = rows.FieldByName(u"Id"_s);
    const TField *paid = rows.FieldByName(u"PaymentFund"_s);
    const TField *allowed = rows.FieldByName(u"DiscountFund"_s);
    const TField *balance = rows.FieldByName(u"BalanceFund"_s);
    for (int row = 0; row < rows.RecordCount(); ++row)
        m_read.insert(VarToInt(rows.ValueAt(row, id)),
                      {MoneyUnits(VarToFloat(rows.ValueAt(row, paid))),
                       MoneyUnits(VarToFloat(rows.ValueAt(row, allowed))),
                       MoneyUnits(VarToFloat(rows.ValueAt(row, balance)))});
    rows.SetFiltered(filtered);
}

void TOpenFigures::Recount(TDataSet &rows, const TSettledByDocument &beyond, int sign) const
{
    if (!rows.Active())
        return;
    TField *id = rows.FieldByName(u"Id"_s);
    TField *paid = rows.FieldByName(u"PaymentFund"_s);
    TField *allowed = rows.FieldByName(u"DiscountFund"_s);
    TField *balance = rows.FieldByName(u"BalanceFund"_s);
    // The current Id is kept so the cursor can return to that row after the loop and the filter
    // move it.
    const int current = rows.IsEmpty() ? 0 : id->AsInteger();
    {
        TBatchGuard batch(rows);
        rows.SetFiltered(false);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const auto read = m_read.constFind(id->AsInteger());
            // Rows not seen by Read are left as they stand.
            if (read == m_read.cend())
                continue;
            const TSettledUnits taken = beyond.value(read.key());
            rows.Edit();
            paid->SetAsFloat(FromMoneyUnits(read->paid + taken.paid));
            allowed->SetAsFloat(FromMoneyUnits(read->allowed + taken.allowed));
            // Worked: a stored balance of 100 with 30 paid and 5 allowed taken now becomes 65, and
            // the paid and allowed figures rise by 30 and 5.
            balance->SetAsFloat(FromMoneyUnits(read->balance - taken.total()));
            rows.Post();
        }
        FilterOpenBalances(rows, balance, sign);
        // If the former row is filtered out or there was none, the first row becomes current.
        if (current <= 0 || !rows.Locate(u"Id"_s, current))
            rows.First();
    }
}

double TOpenFigures::ReadBalance(int id) const
{
    // An Id that was not read gives 0.
    return FromMoneyUnits(m_read.value(id).balance);
}
