/*
 * Builds once, on first call, a static table of the stock movement kinds, each with its bill
 * kind's master and line tables, the column giving its warehouse and a sign expression, and finds
 * an entry by its part.
 */
#include "warehouse/stock/Movements.h"

#include "warehouse/WhKinds.h"

using namespace Qt::StringLiterals;

QString TMovement::signedValue(const QString &column) const
{
    // Example: the sign -1*m.SignId on column d.Qty gives -1*m.SignId*d.Qty, while an empty sign
    // leaves the column bare.
    return sign.isEmpty() ? column : sign + u"*"_s + column;
}

const QList<TMovement> &Movements()
{
    static const QList<TMovement> list = [] {
        auto of = [](TMovePart part, int kind, const QString &house, const QString &sign) {
            const TDocKind &k = WhKind(kind);
            return TMovement{part, kind, k.table, k.lineTable(), house, sign};
        };
        return QList<TMovement>{
            of(TMovePart::In, BillKindPutin, u"m.HouseId"_s, u"m.SignId"_s),
            of(TMovePart::Out, BillKindTakeout, u"m.HouseId"_s, u"-1*m.SignId"_s),
            of(TMovePart::MoveIn, BillKindMove, u"m.InId"_s, QString()),
            of(TMovePart::MoveOut, BillKindMove, u"m.OutId"_s, u"-1"_s),
            of(TMovePart::Stocktake, BillKindRegulate, u"m.HouseId"_s, QString()),
            {TMovePart::Carry, -1, u"carry"_s, u"carrydl"_s, u"d.HouseId"_s, QString()},
        };
    }();
    return list;
}

const TMovement &Movement(TMovePart part)
{
    for (const TMovement &m : Movements())
        if (m.part == part)
            return m;
    // An unknown part falls back to the last entry, the carry kind.
    return Movements().last();
}
