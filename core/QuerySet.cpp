/*
 * Sets up each field made by TQuerySet's AddField: name, label, visibility, an optional size and a
 * display width of 75.
 */
#include "core/QuerySet.h"

void TQuerySet::setUp(TField &f, const QString &name, const QString &label, bool visible, int size)
{
    f.SetFieldName(name);
    f.SetDisplayLabel(label);
    f.SetVisible(visible);
    if (size >= 0)
        f.SetSize(size);
    // The width is always set, even when a size was given.
    f.SetDisplayWidth(75);
}

// The type-tagged form makes the field through CreateField, then sets it up like the template
// form.
TField *TQuerySet::AddField(TFieldType type, const QString &name, const QString &label,
                            bool visible, int size)
{
    auto f = CreateField(type);
    setUp(*f, name, label, visible, size);
    return attachField(std::move(f));
}
