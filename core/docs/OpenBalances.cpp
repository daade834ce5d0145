#include "core/docs/OpenBalances.h"

#include "core/ClientDataSet.h"
#include "core/Field.h"
#include "core/FormatFloat.h"

void FilterOpenBalances(TDataSet &rows, TField *balance, int sign)
{
    rows.SetFiltered(false);
    rows.SetOnFilterRecord([balance, sign](TDataSet &) {
        const qint64 units = MoneyUnits(balance->AsFloat());
        return sign > 0 ? units > 0 : sign < 0 ? units < 0 : units != 0;
    });
    rows.SetFiltered(true);
}

void EmptyRows(TDataSet &rows)
{
    rows.Close();
    if (auto *own = dynamic_cast<TZdClientDataSet *>(&rows))
        own->CreateDataSet();
}
