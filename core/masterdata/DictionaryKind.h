/*
 * Builds master kinds for the small dictionaries from a table name and labels; the three-field
 * shape extends the two-field one.
 */
#pragma once

// The two shapes of the small dictionaries: Id and Name, and Id, Name and Note.

#include "core/masterdata/MasterKind.h"

// Defaults: Id hidden, Name shown at size 30, Note captioned 备注 at size 50.
struct TDictionaryLabels
{
    QString id = QStringLiteral("Id");
    bool idVisible = false;
    QString name;
    bool nameVisible = true;
    int nameSize = 30;
    QString note = QStringLiteral("备注");
    int noteSize = 50;
};

// Id takes the id label and visibility; Name takes the name label, visibility and size.
template <class R>
TMasterKind<R> IdNameKind(const QString &table, const TDictionaryLabels &l, const QString &openAll)
{
    TMasterKind<R> k;
    k.table = table;
    k.id = &R::Id;
    k.fields = {
        Fld<R>(QStringLiteral("Id"), &R::Id, TFieldType::Integer, l.id, l.idVisible, -1, InSet),
        Fld<R>(QStringLiteral("Name"), &R::Name, TFieldType::WideString, l.name, l.nameVisible,
               l.nameSize)};
    k.openAll = openAll;
    return k;
}

// Appends a Note field, always visible, after the Id and Name fields.
template <class R>
TMasterKind<R> IdNameNoteKind(const QString &table, const TDictionaryLabels &l,
                              const QString &openAll)
{
    TMasterKind<R> k = IdNameKind<R>(table, l, openAll);
    k.fields << Fld<R>(QStringLiteral("Note"), &R::Note, TFieldType::WideString, l.note, true,
                       l.noteSize);
    return k;
}
