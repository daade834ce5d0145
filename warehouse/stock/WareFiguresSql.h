#pragma once

#include "core/masterdata/Records.h"
#include "core/masterdata/WareQuery.h"

#include <QStringList>

// The wares that the criteria select (category and the categories below it, look-up
// code, code, name and part number contained, whatever the case), in the ware list's
// order, as the ware columns of the stock and totals sets (WareId ... WareLocation), then
// a Null number column for each name in nullColumns, then the columns figureColumns of
// the statement figures, a derived table with a WareId column joined on the ware (Null
// for a ware without a row there; no figures with an empty statement). One statement gives
// the rows of a whole report.
TWareStatement WareFiguresStatement(const RWareWhere &where, const QString &figures,
                                    const QStringList &figureColumns,
                                    const QStringList &nullColumns, const SqlDialect &dialect);
