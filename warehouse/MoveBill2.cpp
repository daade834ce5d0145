#include "warehouse/MoveBill2.h"

#include "warehouse/WhBillStoreImpl.h"

using namespace Qt::StringLiterals;

template <> const TWhBillDef<RMove> &TWhBillStore<RMove>::Def()
{
    static const TWhBillDef<RMove> def = [] {
        TWhBillDef<RMove> d;
        d.kind = BillKindMove;
        d.prefix = QStringLiteral("DB");
        d.table = QStringLiteral("move");
        d.checkRight = 2028;
        d.uncheckNull = true;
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

template struct TWhBillDef<RMove>;
template class TWhBillStore<RMove>;
