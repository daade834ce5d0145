/*
 * Defines the sales order type and sale type dictionary kinds, each built once on first call and
 * kept in a function-local static, with the name captioned 类别 and 20 wide.
 */
#include "sales/SalesTypeSets.h"

#include "core/masterdata/DictionaryKind.h"

using namespace Qt::StringLiterals;

namespace {

TDictionaryLabels typeLabels()
{
    TDictionaryLabels l;
    l.name = u"类别"_s;
    l.nameSize = 20;
    return l;
}

} // namespace

const TMasterKind<RslOrderType> &SlOrderTypeKind()
{
    static const auto k = [] {
        auto k = IdNameKind<RslOrderType>(u"slorderfrmtype"_s, typeLabels(),
                                          u"select * from slorderfrmtype"_s);
        // Only order types refuse deletion.
        k.refuseDelete = true;
        return k;
    }();
    return k;
}

const TMasterKind<RSaleType> &SaleTypeKind()
{
    static const auto k =
        IdNameKind<RSaleType>(u"saletype"_s, typeLabels(), u"select * from saletype"_s);
    return k;
}
