#pragma once

// Whether a line's price came from its kind's price rule. The flag field is 1 while the price
// is the one a rule gave (it follows the header the rule reads, and a copy takes it afresh) and
// turns 0 as soon as anything but the rules writes the price: the clerk typing it, a price
// taken from the history.

#include "core/DataSet.h"

#include <QScopedValueRollback>

class TRulePriceFlag
{
public:
    // Watches `price` of `set` (its OnDataChange) and keeps `flag` from then on.
    void Watch(TDataSet &set, TField *price, TField *flag)
    {
        m_price = price;
        m_flag = flag;
        set.OnDataChange = [this](TDataSet &, TField *f) {
            if (f == m_price && !m_byRule)
                m_flag->SetValue(0);
        };
    }
    // While the guard lives, what is written to the price is the rules' (or stored) own.
    [[nodiscard]] QScopedValueRollback<bool> ByRule()
    {
        return QScopedValueRollback<bool>(m_byRule, true);
    }
    TField *Field() const { return m_flag; }
    bool Ruled() const { return m_flag->AsInteger() == 1; }
    // The current row's price as the rule gives it.
    void SetRuled(const QVariant &price) { SetStored(price, true); }
    // The current row's price and mark as a stored line holds them.
    void SetStored(const QVariant &price, bool ruled)
    {
        const auto byRule = ByRule();
        m_price->SetValue(price);
        m_flag->SetValue(ruled ? 1 : 0);
    }

private:
    TField *m_price = nullptr, *m_flag = nullptr;
    bool m_byRule = false;
};
