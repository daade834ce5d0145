/*
 * Defines the transfer bill's description once, on first use. It then instantiates the generic
 * definition and store for RMove, so other files can link against them.
 */
#include "warehouse/MoveBill2.h"

#include "warehouse/WhBillStoreImpl.h"

using namespace Qt::StringLiterals;

template <> const TDocDef<RMove> &TDocStore<RMove>::Def()
{
    static const TDocDef<RMove> def = [] {
        TDocDef<RMove> d;
        WhBillDef(d, BillKindMove);
        d.uncheckNull = true;
        // Both warehouse references join the same table under the aliases hi and ho, so both names
        // appear in one row.
        d.refs = {
            {u"InId"_s, u"warehouse"_s, u"hi"_s, u"InName"_s, &RMove::InId, &RMove::InName, true},
            {u"OutId"_s, u"warehouse"_s, u"ho"_s, u"OutName"_s, &RMove::OutId, &RMove::OutName,
             true},
            {u"HandmanId"_s, u"employee"_s, u"e"_s, u"HandmanName"_s, &RMove::HandmanId,
             &RMove::HandmanName, true},
        };
        return d;
    }();
    return def;
}

template struct TDocDef<RMove>;
template class TDocStore<RMove>;
