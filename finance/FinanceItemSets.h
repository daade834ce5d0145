#pragma once

// The finance item dictionaries: payable items, receivable items and expense items.

#include "core/masterdata/MasterSet.h"

struct RShldoutItem
{
    int Id = 0;
    QString Name, Note;
};

struct RShldinItem
{
    int Id = 0;
    QString Name, Note;
};

struct ROutlayItem
{
    int Id = 0;
    QString Name, Note;
};

const TMasterKind<RShldoutItem> &ShldoutItemKind();
const TMasterKind<RShldinItem> &ShldinItemKind();
const TMasterKind<ROutlayItem> &OutlayItemKind();

template <class R, const TMasterKind<R> &(*KindOf)()>
class TFinanceItemSet : public TMasterSet<TRecordSet, R, KindOf>
{
public:
    TField *IdFld() const { return this->fld(QStringLiteral("Id")); }
    TField *NameFld() const { return this->fld(QStringLiteral("Name")); }
    TField *NoteFld() const { return this->fld(QStringLiteral("Note")); }
};

// Payable items in Id order; a refused delete reaches the caller.
class TShldoutItemSet : public TFinanceItemSet<RShldoutItem, ShldoutItemKind>
{
};
// Receivable and expense items in table order; a refused delete shows the box, false.
class TShldinItemSet : public TFinanceItemSet<RShldinItem, ShldinItemKind>
{
};
class TOutlayItemSet : public TFinanceItemSet<ROutlayItem, OutlayItemKind>
{
};

inline void EmptyShldoutItem(RShldoutItem &r)
{
    r.Id = 0;
}
inline RShldoutItem *NewShldoutItem(const RShldoutItem &r)
{
    return NewRecord(r);
}
inline RShldinItem *NewShldinItem(const RShldinItem &r)
{
    return NewRecord(r);
}
inline ROutlayItem *NewOutlayItem(const ROutlayItem &r)
{
    return NewRecord(r);
}
