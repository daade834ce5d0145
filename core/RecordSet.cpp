/*
 * Makes and attaches TRecordSet's fields, and keeps one lazily made record set shared by short
 * reads. Unlike TQuerySet, it leaves each field's display width at the class's default.
 */
#include "core/RecordSet.h"

#include <memory>

void TRecordSet::setUp(TField &f, const QString &name, const QString &label, bool visible, int size)
{
    f.SetFieldName(name);
    f.SetDisplayLabel(label);
    f.SetVisible(visible);
    // A negative size keeps the field class's default.
    if (size >= 0)
        f.SetSize(size);
}

TField *TRecordSet::AddField(TFieldType type, const QString &name, const QString &label,
                             bool visible, int size)
{
    auto f = CreateField(type);
    setUp(*f, name, label, visible, size);
    return attachField(std::move(f));
}

namespace {

std::unique_ptr<TRecordSet> &scratch()
{
    static std::unique_ptr<TRecordSet> set;
    return set;
}

} // namespace

TRecordSet &ScratchRecordSet()
{
    // Made on AppDatabase on first use; every caller shares this one set.
    auto &s = scratch();
    if (!s)
        s = std::make_unique<TRecordSet>();
    return *s;
}

void ResetScratchRecordSet()
{
    scratch().reset();
}
