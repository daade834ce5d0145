#pragma once

#include "core/DisplaySettings.h"
#include "core/Field.h"

#include <QRegularExpression>

// A field with no caption a clerk would read: captioned with its own name, with a caption
// the user never set ("vWareS08"), or a key (an integer captioned in Latin letters, "ID").
// Grids that hide such columns and lists printed as their grids show them leave it out.
inline bool IsUncaptioned(const TField &f, const QString &caption)
{
    static const QRegularExpression latinName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return caption.compare(f.FieldName(), Qt::CaseInsensitive) == 0 ||
           IsPlaceholderCaption(caption) ||
           (f.DataType() == TFieldType::Integer && latinName.match(caption).hasMatch());
}

inline bool IsUncaptioned(const TField &f)
{
    return IsUncaptioned(f, f.DisplayLabel());
}

// A field a clerk may be offered under a caption (its own, or the title of the grid column
// that shows it) to export, sort, update, search or print: a caption of words, and the field
// not withheld for lack of a right.
inline bool IsOfferable(const TField &f, const QString &caption)
{
    return !f.Withheld() && !IsUncaptioned(f, caption);
}

inline bool IsOfferable(const TField &f)
{
    return IsOfferable(f, f.DisplayLabel());
}
