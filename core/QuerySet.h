/*
 * Declares TQuerySet, a TSqlDataSet whose AddField overloads make a field, name and label it, set
 * its visibility and optional size, and give it a display width of 75 before attaching it. It also
 * carries a free integer tag.
 */
#pragma once

#include "core/SqlDataSet.h"

// Base of the list queries: like TRecordSet, every field it makes is 75 wide.
class TQuerySet : public TSqlDataSet
{
public:
    explicit TQuerySet(TDatabase *database = nullptr) : TSqlDataSet(database) {}

    // A size below 0 keeps the field class's default size.
    template <class F>
    F *AddField(const QString &name, const QString &label, bool visible, int size = -1)
    {
        auto f = std::make_unique<F>();
        setUp(*f, name, label, visible, size);
        return attachField(std::move(f));
    }
    TField *AddField(TFieldType type, const QString &name, const QString &label, bool visible,
                     int size = -1);

    // The tag is set and read by callers; nothing shown here uses it.
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

private:
    static void setUp(TField &f, const QString &name, const QString &label, bool visible, int size);
    int m_tag = 0;
};
