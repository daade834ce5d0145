/*
 * Builds the three purchasing type dictionaries lazily, as function-local statics. Each reads its
 * own table in Id order and shares the labels made by typeLabels.
 */
#include "purchasing/PurchaseTypeSets.h"

#include "core/masterdata/DictionaryKind.h"

using namespace Qt::StringLiterals;

namespace {

// Only the sizes differ between the dictionaries. A note size of 0 is used for receipt types,
// which have no Note field.
TDictionaryLabels typeLabels(int nameSize, int noteSize)
{
    TDictionaryLabels l;
    l.name = u"类别"_s;
    l.nameSize = nameSize;
    l.noteSize = noteSize;
    return l;
}

} // namespace

const TMasterKind<RBuyType> &BuyTypeKind()
{
    // Receipt types are an Id/Name kind; order and plan types below are Id/Name/Note kinds.
    static const auto k = IdNameKind<RBuyType>(u"buytype"_s, typeLabels(20, 0),
                                               u"select * from buytype order by Id"_s);
    return k;
}

const TMasterKind<RbuOrderType> &BuOrderTypeKind()
{
    static const auto k = IdNameNoteKind<RbuOrderType>(u"buordertype"_s, typeLabels(30, 250),
                                                       u"select * from buordertype order by Id"_s);
    return k;
}

const TMasterKind<RbuPlanType> &BuPlanTypeKind()
{
    static const auto k = IdNameNoteKind<RbuPlanType>(u"buplantype"_s, typeLabels(30, 250),
                                                      u"select * from buplantype order by Id"_s);
    return k;
}
