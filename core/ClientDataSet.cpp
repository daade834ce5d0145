/*
 * Keeps the field definitions of an in-memory row set beside its fields, and passes progress of
 * long computations to optional handlers.
 */
#include "core/ClientDataSet.h"

#include "core/Errors.h"

#include <algorithm>

// Names are compared without case, so Qty after qty raises before anything is added. The
// non-template AddFieldDef then creates no field either.
void TZdClientDataSet::addDef(const QString &name, TFieldType type, int size)
{
    for (const TFieldDef &d : m_defs)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            throw EDatabaseError(QStringLiteral("字段名重复: '%1'").arg(name));
    m_defs.append({name, type, size});
}

void TZdClientDataSet::applyDefSize(TField &f, int size)
{
    // Example: size 30 gives 30, size 200 gives 140, and size 20 or 0 leaves the field class's own
    // size.
    if (size > 20)
        f.SetSize(std::min(size, 140));
}

TField *TZdClientDataSet::AddFieldDef(TFieldType type, const QString &name, const QString &label,
                                      bool visible, int size)
{
    addDef(name, type, size);
    auto f = CreateField(type);
    f->SetFieldName(name);
    f->SetDisplayLabel(label);
    f->SetVisible(visible);
    applyDefSize(*f, size);
    return attachField(std::move(f));
}

void TZdClientDataSet::CreateDataSet()
{
    TBatchGuard batch(*this);
    openEmpty();
}

void TZdClientDataSet::DoProgress(int count, int position)
{
    if (OnProgress)
        OnProgress(count, position);
}

void TZdClientDataSet::DoProgress2(int count, int position, const QString &hint)
{
    if (OnProgress2)
        OnProgress2(count, position, hint);
}
