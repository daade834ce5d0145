/*
 * Builds the SQL for the ware query: one select that left-joins each ware to its category and its
 * costing method, a where part from TSqlCriteria, and a fixed ordering.
 */
#include "core/masterdata/WareQuery.h"

#include "core/masterdata/SqlCriteria.h"

namespace {

// Left joins keep wares that have no category or no costing method. CataPath is filled from the
// category name here as well.
const QString kSelect = QStringLiteral(
    "select w.*, c.Code as CataCode, c.Name as CataName, c.Name as CataPath, t.Name as CostName "
    "from ((ware w left join wareclass c on c.Id=w.ClassId) left join costing t on t.Id=w.CostId)");

const QString kOrder =
    QStringLiteral(" order by w.ClassId,w.Name,w.PartNo,w.Brand,w.Package,w.Unit");

} // namespace

TWareStatement WareQueryStatement(const RWareWhere &where, const SqlDialect &dialect)
{
    TSqlCriteria c(dialect);
    // The category scope is given both the ware's ClassId column and the category's Code column.
    c.treeScope(where.Cata.Code, QStringLiteral("w.ClassId"), QStringLiteral("c.Code"));
    // Id applies only when it is valid and non-null.
    if (where.Id.isValid() && !where.Id.isNull())
        c.equals(QStringLiteral("w.Id"), where.Id.toInt());
    const std::pair<QString, const QString *> texts[] = {
        {QStringLiteral("w.LookId"), &where.LookId},
        {QStringLiteral("w.Code"), &where.WareCode},
        {QStringLiteral("w.Name"), &where.WareName},
        {QStringLiteral("w.PartNo"), &where.PartNo},
        {QStringLiteral("w.Package"), &where.Package},
        {QStringLiteral("w.Barcode"), &where.Barcode},
    };
    // An empty text adds no condition.
    for (const auto &[column, value] : texts)
        if (!value->isEmpty())
            c.contains(column, *value);
    return {kSelect + c.whereText() + kOrder, c.params()};
}

QString AllWaresStatement()
{
    return kSelect + kOrder;
}

QString WareByIdStatement()
{
    // This has no order clause.
    return kSelect + QStringLiteral(" where w.Id=:Id");
}
