#pragma once

#include "core/DataSet.h"

#include <QList>
#include <functional>

using TCalcProgressEvent = std::function<void(int count, int position)>;
using TProgressEvent = std::function<void(int count, int position, const QString &hint)>;

// Base of in-memory row sets built from field definitions: bill lines, criteria,
// computed reports.
class TZdClientDataSet : public TDataSet
{
public:
    TZdClientDataSet() = default;

    // A field over an existing definition, or a calculated field.
    template <class F> F *AddField(const QString &name, const QString &label, bool visible)
    {
        auto f = std::make_unique<F>();
        f->SetFieldName(name);
        f->SetDisplayLabel(label);
        f->SetVisible(visible);
        return attachField(std::move(f));
    }
    // A definition (name, type, size as given) and a field of class F over it.
    // A size above 20 gives the field that size, at most 140; a size of 20 or
    // less keeps the class's default size. A name defined twice raises
    // EDatabaseError.
    template <class F>
    F *AddFieldDef(const QString &name, const QString &label, TFieldType type, bool visible,
                   int size = 0)
    {
        addDef(name, type, size);
        F *f = AddField<F>(name, label, visible);
        applyDefSize(*f, size);
        return f;
    }
    TField *AddFieldDef(TFieldType type, const QString &name, const QString &label, bool visible,
                        int size = 0);
    const QList<TFieldDef> &FieldDefs() const { return m_defs; }

    // Builds the empty row set (called once, after the fields are defined; again
    // to start over with no rows).
    void CreateDataSet();

    // Progress of a long computation of a subclass (Count, Position).
    TCalcProgressEvent OnProgress;
    TCalcProgressEvent &CalcProgressEvent = OnProgress; // the same event
    TProgressEvent OnProgress2;
    // Seconds the last long computation took.
    double LostTime() const { return m_lostTime; }

protected:
    void DoProgress(int count, int position);
    void DoProgress2(int count, int position, const QString &hint);
    void SetLostTime(double seconds) { m_lostTime = seconds; }

private:
    void addDef(const QString &name, TFieldType type, int size);
    static void applyDefSize(TField &f, int size);

    QList<TFieldDef> m_defs;
    double m_lostTime = 0;
};
