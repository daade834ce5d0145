#pragma once

// The lookup edit: holds one chosen record (client, district, supplier, ware or category),
// shows it, and is filled through a picker.

#include "core/masterdata/Records.h"
#include "ui/TzdEdit.h"

#include <functional>

// The district and category pickers, built with the tree editors; until installed a pick
// opens nothing. The callback receives the choice and closes the picker on true.
struct TTreePickers
{
    std::function<void(const QString &code, const std::function<bool(const RDistrict &)> &)>
        pickDistrict;
    std::function<void(const QString &code, bool plain,
                       const std::function<bool(const RWareCata &)> &)>
        pickWareCata;
};
TTreePickers &TreePickers();

class TEdit : public TzdEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

    void GetClient(RClient &r) const;
    void SetClient(const RClient &r) { m_held = QVariant::fromValue(r); }
    bool ClientPicked(const RClient &r);
    void PickClient();

    void GetDistrict(RDistrict &r) const;
    void SetDistrict(const RDistrict &r) { m_held = QVariant::fromValue(r); }
    bool DistrictPicked(const RDistrict &r);
    void PickDistrict();

    void GetSupplier(RSupplier &r) const;
    void SetSupplier(const RSupplier &r) { m_held = QVariant::fromValue(r); }
    bool SupplierPicked(const RSupplier &r);
    void PickSupplier();

    void GetWare(RWare &r) const;
    void SetWare(const RWare &r) { m_held = QVariant::fromValue(r); }
    bool WarePicked(const RWare &r);
    void PickWare();

    void GetWareCata(RWareCata &r) const;
    void SetWareCata(const RWareCata &r) { m_held = QVariant::fromValue(r); }
    bool WareCataPicked(const RWareCata &r);
    void PickWareCata();

    // Empties the text and drops the held record.
    void Clear();

signals:
    // Fired by the client, supplier and ware picks even when the text stays the same.
    void Change();

private:
    template <class R> bool held(R &r) const
    {
        if (m_held.metaType() != QMetaType::fromType<R>())
            return false;
        r = m_held.value<R>();
        return true;
    }

    QVariant m_held;
};
