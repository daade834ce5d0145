#pragma once

#include "core/RecordSet.h"

// The templates of one report group, by title.
class TRepSet : public TRecordSet
{
public:
    explicit TRepSet(TDatabase *database = nullptr);
    int OpenGroup(int groupId);

    TField *IdField() const { return m_id; }
    TField *TitleField() const { return m_title; }

private:
    TField *m_id;
    TField *m_title;
};
