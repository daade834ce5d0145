#pragma once

// A master-data kind: its table, key, record fields and fixed statements. The set classes
// and their class functions are written once over this description.

#include "core/InputCheck.h"
#include "core/masterdata/MasterTable.h"
#include "core/masterdata/RecordMap.h"
#include "core/schema/SchemaModel.h"

#include <functional>

template <class R> struct TMasterKind
{
    QString table;
    int R::*id = nullptr;
    TRecordFields<R> fields;
    QString openAll;  // the fixed list statement
    QString openById; // the same for one row, parameter :Id
    TUpdateTest updateWhen = TUpdateTest::Positive;
    QString key = QStringLiteral("Id");
    TDBParameters fixed;              // stored columns that every save writes with a fixed value
    bool refuseDelete = false;        // a refused delete shows the box and gives false
    bool (*deleteOwn)(int) = nullptr; // a delete of the kind's own (cascades)

    TMasterTable storage() const
    {
        QStringList cols = StoredColumns(fields, key);
        for (const auto &p : fixed)
            cols << p.name;
        return {table, cols, key, updateWhen};
    }

    // The save rule: update or insert, one row; the record then carries the stored key.
    bool save(R &r) const
    {
        // A refused entry is named as the editor shows it.
        QHash<QString, QString> captions;
        for (const auto &f : fields)
            captions.insert(f.name, f.label);
        const TFieldCaptions named(captions);
        int id = r.*this->id;
        if (!SaveMasterRow(storage(), id, StoredParams(fields, r) + fixed))
            return false;
        r.*this->id = id;
        return true;
    }
    // The delete rule: one row by key.
    bool remove(int id) const
    {
        if (deleteOwn)
            return deleteOwn(id);
        return refuseDelete ? DeleteMasterRowOrRefuse(storage(), id)
                            : DeleteMasterRow(storage(), id);
    }
};

// The stored width of the text member that `set` writes (an editor's setter), found by
// writing a mark through it; 0 when it writes no stored text of a width.
template <class R>
int StoredTextWidth(const TMasterKind<R> &kind,
                    const std::function<void(R &, const QVariant &)> &set)
{
    static const QString mark = QStringLiteral("\x01width?");
    R probe{};
    set(probe, mark);
    for (const auto &f : kind.fields) {
        const auto *member = std::get_if<QString R::*>(&f.member);
        if (member && f.inTable() && probe.**member == mark)
            return SchemaTextWidth(kind.table, f.columnName());
    }
    return 0;
}

// Field-description shorthand; R is named, the member may be one of a base of R.
template <class R, class P>
TRecordField<R> Fld(const QString &name, P member, TFieldType type, const QString &label,
                    bool visible = true, int size = -1, unsigned place = InBoth)
{
    TRecordField<R> f;
    f.name = name;
    f.member = typename TRecordField<R>::Member(member);
    f.type = type;
    f.label = label;
    f.visible = visible;
    f.size = size;
    f.place = place;
    return f;
}
