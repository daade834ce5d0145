/*
 * Builds the dictionary kinds of the three finance item lists: payable items, receivable items and
 * expense items. Each accessor builds its kind once, as a function-local static, on first call and
 * returns that same object afterwards. The shared helper gives every kind a visible ID column, a
 * name label, the query that opens the whole list and whether deleting a row is refused.
 */
#include "finance/FinanceItemSets.h"

#include "core/masterdata/DictionaryKind.h"

using namespace Qt::StringLiterals;

namespace {

template <class R>
TMasterKind<R> itemKind(const QString &table, const QString &nameLabel, const QString &openAll,
                        bool refuseDelete)
{
    TDictionaryLabels l;
    l.id = u"ID"_s;
    l.idVisible = true;
    l.name = nameLabel;
    // IdNameNoteKind builds the kind from the labels; refuseDelete is set afterwards, so it
    // overrides whatever the helper left there.
    auto k = IdNameNoteKind<R>(table, l, openAll);
    k.refuseDelete = refuseDelete;
    return k;
}

} // namespace

const TMasterKind<RShldoutItem> &ShldoutItemKind()
{
    // Only this list is read in Id order, and only this kind passes false for refuseDelete.
    static const auto k = itemKind<RShldoutItem>(
        u"shouldout_item"_s, u"应付项目"_s, u"select * from shouldout_item order by Id"_s, false);
    return k;
}

const TMasterKind<RShldinItem> &ShldinItemKind()
{
    static const auto k = itemKind<RShldinItem>(u"shouldin_item"_s, u"应收项目"_s,
                                                u"select * from shouldin_item"_s, true);
    return k;
}

const TMasterKind<ROutlayItem> &OutlayItemKind()
{
    static const auto k = itemKind<ROutlayItem>(u"outlay_item"_s, u"费用名称"_s,
                                                u"select * from outlay_item"_s, true);
    return k;
}
