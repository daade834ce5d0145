/*
 * Builds one parameterised select of the wares that the criteria choose, with their ware columns,
 * extra Null number columns and, optionally, the columns of a figures statement joined per ware.
 * Criteria go into a TSqlCriteria, whose where text and parameters are returned together.
 */
#include "warehouse/stock/WareFiguresSql.h"

#include "core/masterdata/SqlCriteria.h"

using namespace Qt::StringLiterals;

TWareStatement WareFiguresStatement(const RWareWhere &where, const QString &figures,
                                    const QStringList &figureColumns,
                                    const QStringList &nullColumns, const SqlDialect &dialect)
{
    TSqlCriteria c(dialect);
    c.treeScope(where.Cata.Code, u"w.ClassId"_s, u"c.Code"_s);
    const std::pair<QString, const QString *> texts[] = {
        {u"w.LookId"_s, &where.LookId},   {u"w.Code"_s, &where.WareCode},
        {u"w.Name"_s, &where.WareName},   {u"w.PartNo"_s, &where.PartNo},
        {u"w.Package"_s, &where.Package}, {u"w.Barcode"_s, &where.Barcode},
    };
    // Empty criteria add no condition. Package and barcode filter here as well.
    for (const auto &[column, value] : texts)
        if (!value->isEmpty())
            c.contains(column, *value);

    QStringList columns{u"w.Id as WareId"_s,
                        u"w.LookId as WareLookId"_s,
                        u"w.Code as WareCode"_s,
                        u"w.Name as WareName"_s,
                        u"w.PartNo as WarePartNo"_s,
                        u"w.Brand as WareBrand"_s,
                        u"w.Package as WarePackage"_s,
                        u"w.Barcode as WareBarcode"_s,
                        u"w.Unit as WareUnit"_s,
                        dialect.castText(u"w.ClassId"_s) + u" as WareClassId"_s,
                        u"c.Name as WareClassName"_s,
                        u"w.InPrice as WareInPrice"_s,
                        u"w.OutPrice as WareOutPrice"_s,
                        u"w.MinQty as WareMinQty"_s,
                        u"w.MaxQty as WareMaxQty"_s,
                        u"w.Location as WareLocation"_s};
    for (const QString &n : nullColumns)
        columns << u"cast(null as double precision) as "_s + n;
    for (const QString &f : figureColumns)
        columns << u"s."_s + f + u" as "_s + f;
    QString from = u"ware w left join wareclass c on c.Id=w.ClassId"_s;
    if (!figures.isEmpty())
        from = u"("_s + from + u") left join ("_s + figures + u") s on s.WareId=w.Id"_s;
    // The parameters returned here bind to the placeholders in the where text.
    return {u"select "_s + columns.join(u", "_s) + u" from "_s + from + c.whereText() +
                u" order by w.ClassId,w.Name,w.PartNo,w.Brand,w.Package,w.Unit"_s,
            c.params()};
}
