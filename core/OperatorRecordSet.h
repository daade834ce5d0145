#pragma once

#include "core/RecordSet.h"

// Every operator but "sa", for the login list and the operator lists. It reads no
// password: lists never hold one.
class TOperatorRecordSet : public TRecordSet
{
public:
    explicit TOperatorRecordSet(TDatabase *database = nullptr); // opens at once
    void OpenAll();

    TField *UserIdField() const { return m_userId; }
    TField *NameField() const { return m_name; }
    TField *ContactField() const { return m_contact; }
    TField *NoteField() const { return m_note; }
    TField *RightsField() const { return m_rights; }

private:
    TField *m_userId;
    TField *m_name;
    TField *m_contact;
    TField *m_note;
    TField *m_rights;
};
