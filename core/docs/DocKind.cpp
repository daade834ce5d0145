/*
 * Keeps the added document kinds in one process-wide map keyed by kind number. Add replaces any
 * kind with the same number, Find returns null for an unknown number, and Get throws for one.
 */
#include "core/docs/DocKind.h"

#include <QMap>
#include <stdexcept>

namespace {

QMap<int, TDocKind> &kinds()
{
    static QMap<int, TDocKind> map;
    return map;
}

} // namespace

void TDocKinds::Add(const TDocKind &kind)
{
    kinds().insert(kind.id, kind);
}

const TDocKind *TDocKinds::Find(int id)
{
    const auto it = kinds().constFind(id);
    return it == kinds().constEnd() ? nullptr : &*it;
}

const TDocKind &TDocKinds::Get(int id)
{
    const TDocKind *kind = Find(id);
    if (!kind)
        throw std::invalid_argument("no document kind of that number");
    return *kind;
}

QList<TDocKind> TDocKinds::All()
{
    return kinds().values();
}
