#pragma once

// The method scheme of the master-data sets, written once over a kind description:
// persistent fields, OpenAll, OpenById, GetAsData, SetAsData (full and short forms), the
// class functions Save, Delete and Load, and SaveRow / DeleteRow that mirror a stored
// change into the open data set.

#include "core/DataSet.h"
#include "core/QuerySet.h"
#include "core/RecordSet.h"
#include "core/masterdata/Kinds.h"
#include "core/masterdata/MasterKind.h"

#include <QHash>

// Moves to the row whose field holds the value and puts it in edit state, or appends one.
void EditOrAppend(TDataSet &ds, const QString &keyField, const QVariant &key);

// Base: TRecordSet or TQuerySet. KindOf: a function giving the kind description.
template <class Base, class R, const TMasterKind<R> &(*KindOf)()> class TMasterSet : public Base
{
public:
    using Record = R;

    TMasterSet() { addFields(KindOf()); }

    static const TMasterKind<R> &Kind() { return KindOf(); }

    int OpenAll() { return this->OpenSql(Kind().openAll); }
    bool OpenById(int id)
    {
        return this->OpenSql(Kind().openById, {DBParam(QStringLiteral("Id"), id)}) == 1;
    }

    // The current row as a record.
    void GetAsData(R &r) const
    {
        ReadRecord<R>(Kind().fields, r, [this](const QString &name) { return fieldValue(name); });
    }
    R AsData() const
    {
        R r{};
        GetAsData(r);
        return r;
    }
    // Full form: locate the record's row by key (edit) or append one, write every field,
    // post. The open data set only; the database is not touched.
    void SetAsData(const R &r)
    {
        EditOrAppend(*this, Kind().key, r.*(Kind().id));
        WriteFields(r);
        this->Post();
    }
    // Short form: the fields into the current row; the caller appends or edits and posts.
    void WriteFields(const R &r)
    {
        for (const auto &f : Kind().fields)
            if (f.inSet() && !std::holds_alternative<std::monostate>(f.member))
                fld(f.name)->SetAsVariant(f.get(r));
    }

    static bool Save(R &r) { return Kind().save(r); }
    // Hides TDataSet::Delete (the row in memory) on purpose: this deletes the stored row.
    static bool Delete(int id) { return Kind().remove(id); }
    // The record of one Id through a temporary set; the output is blanked first.
    template <class Self> static bool LoadWith(int id, R &r)
    {
        r = R{};
        Self set;
        if (!set.OpenById(id))
            return false;
        set.GetAsData(r);
        return true;
    }

    // Save, then mirror the record into the data set when it is open, with the names its
    // statement joins in (a category's, a costing method's) as they are stored.
    bool SaveRow(R &r)
    {
        if (!Save(r))
            return false;
        if (this->Active())
            SetAsData(withJoinedNames(r));
        return true;
    }
    // Delete the current row's record, then the row.
    bool DeleteRow()
    {
        if (!this->Active() || this->IsEmpty())
            return false;
        if (!Delete(fld(Kind().key)->AsInteger()))
            return false;
        this->TDataSet::Delete();
        return true;
    }

protected:
    QVariant fieldValue(const QString &name) const
    {
        TField *f = fld(name);
        return f ? f->AsVariant() : QVariant();
    }
    TField *fld(const QString &name) const { return m_fields.value(name.toLower()); }

private:
    // The record with the fields the set shows but the table does not store read back from
    // the stored row; a name the row does not give keeps the record's.
    static R withJoinedNames(const R &r)
    {
        R shown = r;
        QList<const TRecordField<R> *> joined;
        for (const auto &f : Kind().fields)
            if (f.inSet() && !f.inTable() && !std::holds_alternative<std::monostate>(f.member) &&
                f.name.compare(Kind().key, Qt::CaseInsensitive) != 0)
                joined << &f;
        if (joined.isEmpty() || Kind().openById.isEmpty())
            return shown;
        TMasterSet stored;
        if (!stored.OpenById(r.*(Kind().id)))
            return shown;
        for (const TRecordField<R> *f : joined)
            if (const QVariant v = stored.fieldValue(f->name); v.isValid() && !v.isNull())
                f->set(shown, v);
        return shown;
    }

    void addFields(const TMasterKind<R> &k)
    {
        for (const auto &f : k.fields)
            if (f.inSet())
                m_fields.insert(f.name.toLower(),
                                this->AddField(f.type, f.name, f.label, f.visible, f.size));
    }

    QHash<QString, TField *> m_fields;
};
