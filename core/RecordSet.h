#pragma once

#include "core/SqlDataSet.h"

// Base of the business objects that read a table-like set of rows. A subclass's
// constructor makes its persistent fields with AddField, in the order grids show
// them, and may open itself.
class TRecordSet : public TSqlDataSet
{
public:
    explicit TRecordSet(TDatabase *database = nullptr) : TSqlDataSet(database) {}

    // A persistent field of class F; a size below 0 keeps the class's default.
    template <class F>
    F *AddField(const QString &name, const QString &label, bool visible, int size = -1)
    {
        auto f = std::make_unique<F>();
        setUp(*f, name, label, visible, size);
        return attachField(std::move(f));
    }
    TField *AddField(TFieldType type, const QString &name, const QString &label, bool visible,
                     int size = -1);

private:
    static void setUp(TField &f, const QString &name, const QString &label, bool visible, int size);
};

// The one shared record set on AppDatabase for short reads (maxima, existence
// tests, settings rows): each caller reads what it needs before the next OpenSql.
TRecordSet &ScratchRecordSet();
// Drops the shared set (tests that swap AppDatabase start from a fresh one).
void ResetScratchRecordSet();
