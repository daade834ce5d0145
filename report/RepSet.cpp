/*
 * Lists one report group's templates, Id and Title only, sorted by title, through a record set
 * whose two fields the constructor declares.
 */
#include "report/RepSet.h"

using namespace Qt::StringLiterals;

TRepSet::TRepSet(TDatabase *database) : TRecordSet(database)
{
    m_id = AddField<TIntegerField>(u"Id"_s, QString(), false);
    m_title = AddField<TWideStringField>(u"Title"_s, u"标题"_s, true);
}

int TRepSet::OpenGroup(int groupId)
{
    OpenSql(u"select Id,Title from report where GrpId=:GroupId order by Title"_s,
            {DBParam(u"GroupId"_s, groupId)});
    // Number of templates in the group; 0 for a group with none.
    return RecordCount();
}
