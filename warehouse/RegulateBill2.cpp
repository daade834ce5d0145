#include "warehouse/RegulateBill2.h"

#include "warehouse/WhBillStoreImpl.h"

using namespace Qt::StringLiterals;

template <> const TWhBillDef<RRegulate> &TWhBillStore<RRegulate>::Def()
{
    static const TWhBillDef<RRegulate> def = [] {
        TWhBillDef<RRegulate> d;
        d.kind = BillKindRegulate;
        d.prefix = QStringLiteral("PD");
        d.table = QStringLiteral("regulate");
        d.checkRight = 2029;
        d.uncheckNull = true;
        d.refs = {
            {u"HouseId"_s, u"warehouse"_s, u"h"_s, u"HouseName"_s, &RRegulate::HouseId,
             &RRegulate::HouseName, true},
            {u"HandmanId"_s, u"employee"_s, u"e"_s, u"HandmanName"_s, &RRegulate::HandmanId,
             &RRegulate::HandmanName, true},
        };
        d.lineNumbers = {{u"BookQty"_s, &RRegulatedl::BookQty},
                         {u"ReguQty"_s, &RRegulatedl::ReguQty}};
        return d;
    }();
    return def;
}

template struct TWhBillDef<RRegulate>;
template class TWhBillStore<RRegulate>;
