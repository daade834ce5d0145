/*
 * Works out the next code of a warehouse bill by looking up its kind's prefix and table and
 * handing both to the shared document numbering.
 */
#include "warehouse/BillNumbering.h"

#include "core/DocNumbering.h"
#include "warehouse/WhKinds.h"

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
    return WhKind(billKind).prefix;
}

QString TBillNumbering::Table(int billKind)
{
    return WhKind(billKind).table;
}
