/*
 * Builds, once, the fixed list of stock movements: for each warehouse bill kind, its master and
 * line tables (the line table is the master name plus "dl"), its warehouse column and its sign
 * factor. A transfer appears twice, once for each warehouse.
 */
#include "core/schema/StockMovements.h"

using namespace Qt::StringLiterals;

QString TStockMove::signedValue(const QString &column) const
{
    // An empty sign leaves the column bare ("d.Qty"); sign "-1*m.SignId" gives
    // "-1*m.SignId*d.Qty".
    return sign.isEmpty() ? column : sign + u"*"_s + column;
}

const QList<TStockMove> &Movements()
{
    static const QList<TStockMove> list = [] {
        auto of = [](TMovePart part, int kind, const QString &table, const QString &house,
                     const QString &sign) {
            return TStockMove{part, kind, table, table + u"dl"_s, house, sign};
        };
        return QList<TStockMove>{
            of(TMovePart::In, 17, u"putin"_s, u"m.HouseId"_s, u"m.SignId"_s),
            of(TMovePart::Out, 18, u"takeout"_s, u"m.HouseId"_s, u"-1*m.SignId"_s),
            of(TMovePart::MoveIn, 19, u"move"_s, u"m.InId"_s, QString()),
            of(TMovePart::MoveOut, 19, u"move"_s, u"m.OutId"_s, u"-1"_s),
            of(TMovePart::Stocktake, 20, u"regulate"_s, u"m.HouseId"_s, QString()),
            {TMovePart::Carry, -1, u"carry"_s, u"carrydl"_s, u"d.HouseId"_s, QString()},
        };
    }();
    return list;
}

const TStockMove &Movement(TMovePart part)
{
    for (const TStockMove &m : Movements())
        if (m.part == part)
            return m;
    // A part with no entry gets the last one, the carry rows.
    return Movements().last();
}
