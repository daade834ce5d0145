#pragma once

#include "core/DisplaySettings.h"
#include "core/Field.h"

#include <QRegularExpression>

// A field with no caption a clerk would read: captioned with its own name, with a caption
// the user never set ("vWareS08"), or a key (an integer captioned in Latin letters, "ID").
// Grids that hide such columns and lists printed as their grids show them leave it out.
inline bool IsUncaptioned(const TField &f)
{
    static const QRegularExpression latinName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString caption = f.DisplayLabel();
    return caption.compare(f.FieldName(), Qt::CaseInsensitive) == 0 ||
           IsPlaceholderCaption(caption) ||
           (f.DataType() == TFieldType::Integer && latinName.match(caption).hasMatch());
}
