#include "warehouse/RegulateBill2.h"

#include "warehouse/WhBillStoreImpl.h"

using namespace Qt::StringLiterals;

template <> const TDocDef<RRegulate> &TDocStore<RRegulate>::Def()
{
    static const TDocDef<RRegulate> def = [] {
        TDocDef<RRegulate> d;
        WhBillDef(d, BillKindRegulate,
                  {DocColumn<RRegulatedl>(u"BookQty"_s, &RRegulatedl::BookQty, TFieldType::Float),
                   DocColumn<RRegulatedl>(u"ReguQty"_s, &RRegulatedl::ReguQty, TFieldType::Float)});
        d.uncheckNull = true;
        d.refs = {
            {u"HouseId"_s, u"warehouse"_s, u"h"_s, u"HouseName"_s, &RRegulate::HouseId,
             &RRegulate::HouseName, true},
            {u"HandmanId"_s, u"employee"_s, u"e"_s, u"HandmanName"_s, &RRegulate::HandmanId,
             &RRegulate::HandmanName, true},
        };
        return d;
    }();
    return def;
}

template struct TDocDef<RRegulate>;
template class TDocStore<RRegulate>;
