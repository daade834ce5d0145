/*
 * Implements the edit's pickers for clients, suppliers, wares, districts and ware categories. Each
 * Get asks held() for the stored record and falls back to the kind's empty or null record. Each
 * Picked stores the record and shows its name, path or a summary. Client, supplier and ware picks
 * come from a fresh list shown by TPickerFrm. Districts and categories go through the process-wide
 * TreePickers hooks and do nothing while a hook is unset.
 */
#include "ui/lists/LookupEdit.h"

#include "ui/lists/Lists.h"
#include "ui/lists/PickerFrm.h"

using namespace Qt::StringLiterals;

TTreePickers &TreePickers()
{
    // A function-local static: one hook set for the process, built on the first call.
    static TTreePickers pickers;
    return pickers;
}

namespace {

// A new list of the kind, the picker on it (positioned on the held Id when asked), freed.
template <class List>
void pickFrom(QWidget *owner, int layoutId, const QVariant &positionOn,
              std::function<bool(const typename List::R &)> picked)
{
    List list;
    list.OnSelectRecord = std::move(picked);
    // Rows are loaded before Locate so that positioning has rows to search.
    list.Refresh();
    // An invalid variant, as PickWare passes, skips positioning. Client and supplier pass the held
    // Id, which is the fallback record's Id when nothing is held.
    if (positionOn.isValid())
        list.Locate(u"Id"_s, positionOn);
    TPickerFrm::Execute(&list, &list, layoutId, owner);
}

} // namespace

TEdit::TEdit(QWidget *parent) : TzdEdit(parent) {}

void TEdit::Clear()
{
    clear();
    // Clears the held record along with the text, so every later Get falls back.
    m_held = QVariant();
}

void TEdit::GetClient(RClient &r) const
{
    if (!held(r))
        r = EmptyClient();
}

bool TEdit::ClientPicked(const RClient &r)
{
    SetClient(r);
    setText(r.Name);
    // Emitted after both the record and its text are set, so a handler reads the new choice.
    emit Change();
    return true;
}

void TEdit::PickClient()
{
    RClient c;
    GetClient(c);
    pickFrom<TClientList>(window(), 286, c.Id,
                          [this](const RClient &r) { return ClientPicked(r); });
}

void TEdit::GetDistrict(RDistrict &r) const
{
    if (!held(r))
        r = EmptyDistrict();
}

bool TEdit::DistrictPicked(const RDistrict &r)
{
    SetDistrict(r);
    // Unlike client, supplier and ware picks, district and category picks emit no Change.
    setText(r.Path);
    return true;
}

void TEdit::PickDistrict()
{
    if (!TreePickers().pickDistrict)
        return;
    RDistrict d;
    GetDistrict(d);
    // Passes the held district's Code, or the empty district's when none is held.
    TreePickers().pickDistrict(d.Code, [this](const RDistrict &r) { return DistrictPicked(r); });
}

void TEdit::GetSupplier(RSupplier &r) const
{
    if (!held(r))
        NullSupplier(r);
}

bool TEdit::SupplierPicked(const RSupplier &r)
{
    SetSupplier(r);
    setText(r.Name);
    emit Change();
    return true;
}

void TEdit::PickSupplier()
{
    RSupplier s;
    GetSupplier(s);
    pickFrom<TSupplierList>(window(), 1295, s.Id,
                            [this](const RSupplier &r) { return SupplierPicked(r); });
}

void TEdit::GetWare(RWare &r) const
{
    if (!held(r))
        NullWare(r);
}

bool TEdit::WarePicked(const RWare &r)
{
    SetWare(r);
    // Here Change comes before the text is set, so a handler still sees the old text.
    emit Change();
    // The text joins name, part number, code and brand, separated by single spaces.
    setText(u"%1 %2 %3 %4"_s.arg(r.Name, r.PartNo, r.Code, r.Brand));
    return true;
}

void TEdit::PickWare()
{
    // Unlike the client and supplier pickers, the ware picker opens without positioning.
    pickFrom<TWareList>(window(), 1219, QVariant(),
                        [this](const RWare &r) { return WarePicked(r); });
}

void TEdit::GetWareCata(RWareCata &r) const
{
    if (!held(r))
        NullWareCata(r);
}

bool TEdit::WareCataPicked(const RWareCata &r)
{
    SetWareCata(r);
    setText(r.Path);
    return true;
}

void TEdit::PickWareCata()
{
    if (!TreePickers().pickWareCata)
        return;
    RWareCata c;
    GetWareCata(c);
    // Passes the held category's Code, or the null category's when none is held.
    TreePickers().pickWareCata(c.Code, false,
                               [this](const RWareCata &r) { return WareCataPicked(r); });
}
