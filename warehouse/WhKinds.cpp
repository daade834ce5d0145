/*
 * Defines the four warehouse document kinds once, in a function-local static. The first call of
 * WhKinds builds the list and adds each kind to TDocKinds, and later calls return the same list.
 * WhKind finds a kind by its id in that list.
 */
#include "warehouse/WhKinds.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

const QList<TDocKind> &WhKinds()
{
    // The static is initialised only once, so TDocKinds::Add runs once per kind.
    static const QList<TDocKind> kinds = [] {
        const QList<TDocKind> list{
            {BillKindPutin, u"入库单"_s, u"NK"_s, u"putin"_s, {}, 2026, 2034, 1, 2016},
            {BillKindTakeout, u"出库单"_s, u"CK"_s, u"takeout"_s, {}, 2027, 2035, -1, 2017},
            {BillKindMove, u"调拨单"_s, u"DB"_s, u"move"_s, {}, 2028, 2036, 0, 2018},
            // a stocktake bill is opened with the stocktake right
            {BillKindRegulate, u"盘点单"_s, u"PD"_s, u"regulate"_s, {}, 2029, 2019, 0, 2019},
        };
        for (const TDocKind &k : list)
            TDocKinds::Add(k);
        return list;
    }();
    return kinds;
}

const TDocKind &WhKind(int id)
{
    for (const TDocKind &k : WhKinds())
        if (k.id == id)
            return k;
    // Any id outside the four enum values, such as 21, ends here.
    throw std::invalid_argument("not a warehouse bill kind");
}
