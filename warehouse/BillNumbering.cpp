#include "warehouse/BillNumbering.h"

#include "core/DocNumbering.h"

#include <stdexcept>

namespace {

struct Kind
{
    int kind;
    const char *prefix;
    const char *table;
};

const Kind kKinds[] = {
    {17, "NK", "putin"},
    {18, "CK", "takeout"},
    {19, "DB", "move"},
    {20, "PD", "regulate"},
};

const Kind &kindOf(int billKind)
{
    for (const Kind &k : kKinds)
        if (k.kind == billKind)
            return k;
    throw std::invalid_argument("not a warehouse bill kind");
}

} // namespace

QString TBillNumbering::NextCode(const QString &prefix, const QString &table)
{
    return ::NextCode(prefix, table);
}

QString TBillNumbering::NextCode(int billKind)
{
    return NextCode(Prefix(billKind), Table(billKind));
}

QString TBillNumbering::Prefix(int billKind)
{
    return QLatin1String(kindOf(billKind).prefix);
}

QString TBillNumbering::Table(int billKind)
{
    return QLatin1String(kindOf(billKind).table);
}
