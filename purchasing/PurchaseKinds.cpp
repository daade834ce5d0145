#include "purchasing/PurchaseKinds.h"

using namespace Qt::StringLiterals;

const TDocKind &PurchaseKind(int id)
{
    static const bool added = [] {
        TDocKinds::Add({BillKindBuy, u"采购收货"_s, u"AR"_s, u"buy"_s, {}, 1017, 0, 0});
        TDocKinds::Add({BillKindQua, u"采购质检单"_s, u"QA"_s, u"buqualifrm"_s, {}, 1070, 0, 0});
        return true;
    }();
    Q_UNUSED(added);
    return TDocKinds::Get(id);
}

QString WareTextsSql()
{
    QStringList cols;
    for (const auto &f : WareTextColumns<RBuydl>())
        cols << f.column + u" as "_s + f.name;
    return cols.join(u", "_s);
}
