/*
 * Checks that each text field of the master-data sets and of the warehouse bill and bill-line sets
 * has the same size as the schema column it maps to. drift gathers name and size pairs from a set,
 * looks each name up in the given schema table, and falls back to the ware table for names
 * starting with "Ware". It returns one line per mismatch. masterDrift takes the table from the
 * set's Kind, while setDrift is given it. The single test adds all lists together, so one failure
 * shows every drift.
 */
#include "core/masterdata/ClientSet.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/InoutTypeSets.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/TreeSets.h"
#include "core/masterdata/WareSet.h"
#include "core/schema/SchemaModel.h"
#include "finance/FinanceItemSets.h"
#include "purchasing/PurchaseTypeSets.h"
#include "purchasing/SuppwareSet.h"
#include "sales/SalesTypeSets.h"
#include "warehouse/InOutLists.h"
#include "warehouse/MoveLists.h"
#include "warehouse/WhBilldlSet.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Text fields whose size differs from the width of their column: the column of the same
// name in the set's table, or for Ware… fields the ware's own column. A client set's
// sizes are its definitions' (its fields show at most 140 characters).
QStringList drift(const TDataSet &set, const QString &table)
{
    QList<std::pair<QString, int>> sizes;
    // Client data sets keep their sizes in their field definitions, so those are read in place of
    // the fields.
    if (const auto *client = dynamic_cast<const TZdClientDataSet *>(&set)) {
        for (const TFieldDef &d : client->FieldDefs())
            sizes.append({d.name, d.size});
    } else {
        for (const TField *f : set.Fields())
            sizes.append({f->FieldName(), f->Size()});
    }
    QStringList wrong;
    const SchemaTable *t = FindSchemaTable(table);
    const SchemaTable *ware = FindSchemaTable(u"ware"_s);
    // An unknown table name becomes a single report line, so the test fails naming it instead of
    // looking up columns in nothing.
    if (!t)
        return {table + u": no such table"_s};
    for (const auto &[name, size] : sizes) {
        // Only positive sizes are compared; a field with no size has nothing to differ from.
        if (size <= 0)
            continue;
        const SchemaColumn *c = t->column(name);
        // Example: WareName in putindl has no column of that name there, so mid(4) strips "Ware"
        // and Name is looked up in ware; in the ware table itself the fallback is not taken.
        if (!c && name.startsWith(u"Ware"_s) && t != ware)
            c = ware->column(name.mid(4));
        // Only text columns have a width to match; numeric and date columns are passed over even
        // when a name matches.
        if (c && c->type == SchemaType::Text && c->width != size)
            wrong << u"%1.%2: set %3, column %4"_s.arg(table, name).arg(size).arg(c->width);
    }
    return wrong;
}

template <class S> QStringList masterDrift()
{
    S set;
    return drift(set, S::Kind().table);
}

template <class S> QStringList setDrift(const QString &table)
{
    S set;
    return drift(set, table);
}

} // namespace

// A text the set accepts must fit its column on both engines (SQLite would store it
// whole, PostgreSQL refuses it).
class TestFieldWidths : public QObject
{
    Q_OBJECT

private slots:
    void setsMatchTheSchema();
};

void TestFieldWidths::setsMatchTheSchema()
{
    const QStringList wrong =
        masterDrift<TWareSet>() + masterDrift<TEmployeeSet>() + masterDrift<TDeptSet>() +
        masterDrift<TBankSet>() + masterDrift<TUnitSet>() + masterDrift<THouseSet>() +
        masterDrift<TSupplierSet>() + masterDrift<TClientSet>() + masterDrift<TPutinTypeSet>() +
        masterDrift<TTakeoutTypeSet>() + masterDrift<TPutinSignSet>() +
        masterDrift<TTakeoutSignSet>() + masterDrift<TCostTypeSet>() + masterDrift<TWareCataSet>() +
        masterDrift<TDistrictSet>() + masterDrift<TBuyTypeSet>() + masterDrift<TbuOrderTypeSet>() +
        masterDrift<TbuPlanTypeSet>() + masterDrift<TSuppwareSet>() + masterDrift<TOrderTypeSet>() +
        masterDrift<TSaleTypeSet>() + masterDrift<TShldoutItemSet>() +
        masterDrift<TShldinItemSet>() + masterDrift<TOutlayItemSet>() +
        setDrift<TPutindlSet>(u"putindl"_s) + setDrift<TTakeoutdlSet>(u"takeoutdl"_s) +
        setDrift<TMovedlSet>(u"movedl"_s) + setDrift<TRegulatedlSet>(u"regulatedl"_s) +
        setDrift<TPutinSet>(u"putin"_s) + setDrift<TTakeoutSet>(u"takeout"_s) +
        setDrift<TMoveSet>(u"move"_s) + setDrift<TRegulateSet>(u"regulate"_s);
    // Every mismatch goes on its own line of the failure message.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"\n"_s)));
}

QTEST_GUILESS_MAIN(TestFieldWidths)
#include "test_fieldwidths.moc"
