#pragma once

// The in-memory line set of a bill window over a kind's line record: one field per
// described column, the rows read as records and written back. A kind lists its fields
// (name, member, type, caption, visible, size) once.

#include "core/ClientDataSet.h"
#include "core/masterdata/RecordMap.h"

#include <QList>

template <class L> class TDocLineSet : public TZdClientDataSet
{
public:
    // All rows as records, the current row kept.
    QList<L> AsDatas()
    {
        QList<L> lines;
        CheckBrowseMode();
        if (IsEmpty())
            return lines;
        const TBookmark mark = Bookmark();
        TBatchGuard batch(*this);
        First();
        while (!Eof()) {
            lines << CurrentLine();
            Next();
        }
        GotoBookmark(mark);
        return lines;
    }
    // Replaces every row by the records, in order; the first row is current.
    void SetAsDatas(const QList<L> &lines)
    {
        TBatchGuard batch(*this);
        Close();
        CreateDataSet();
        for (const L &l : lines) {
            Append();
            SetLine(l);
            lineWritten();
            Post();
        }
        First();
    }
    L CurrentLine() const
    {
        L l;
        for (int i = 0; i < m_fields.size(); ++i)
            m_fields.at(i).set(l, m_set.at(i)->AsVariant());
        return l;
    }
    // The current row, in edit or insert state, takes the record's values.
    void SetLine(const L &l)
    {
        for (int i = 0; i < m_fields.size(); ++i)
            m_set.at(i)->SetAsVariant(m_fields.at(i).get(l));
    }

protected:
    void DefineLines(const TRecordFields<L> &fields)
    {
        m_fields = fields;
        for (const auto &f : fields) {
            TField *field =
                AddFieldDef(f.type, f.name, f.label, f.visible, f.size > 0 ? f.size : 0);
            // Numbers and dates as wide as a typed value needs.
            if (f.type != TFieldType::WideString)
                field->SetDisplayWidth(75);
            m_set << field;
        }
        CreateDataSet();
    }
    // A written row before it is posted.
    virtual void lineWritten() {}

private:
    TRecordFields<L> m_fields;
    QList<TField *> m_set;
};

// A field of a line set: the column description with its caption and size.
template <class L>
TRecordField<L> LineField(const QString &name, const typename TRecordField<L>::Member &member,
                          TFieldType type, const QString &label, bool visible = true, int size = -1)
{
    TRecordField<L> f;
    f.name = name;
    f.member = member;
    f.type = type;
    f.label = label;
    f.visible = visible;
    f.size = size;
    return f;
}
