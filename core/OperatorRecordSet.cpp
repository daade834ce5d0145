/*
 * Declares the operator list's five visible columns in grid order and loads all rows as soon as
 * the set is built.
 */
#include "core/OperatorRecordSet.h"

TOperatorRecordSet::TOperatorRecordSet(TDatabase *database) : TRecordSet(database)
{
    m_userId =
        AddField<TWideStringField>(QStringLiteral("LoginId"), QStringLiteral("登陆名"), true);
    m_name = AddField<TWideStringField>(QStringLiteral("Name"), QStringLiteral("姓名"), true);
    m_contact =
        AddField<TWideStringField>(QStringLiteral("Contact"), QStringLiteral("联系方式"), true);
    m_note = AddField<TWideStringField>(QStringLiteral("Note"), QStringLiteral("备注"), true);
    // Rights gets a memo field, since the comma list can outgrow a plain string field.
    m_rights = AddField<TWideMemoField>(QStringLiteral("Rights"), QStringLiteral("权限"), true);
    // A new set runs its query at once, so AppDatabase or the given database must already be
    // usable.
    OpenAll();
}

void TOperatorRecordSet::OpenAll()
{
    OpenSql(QStringLiteral("select LoginId, Name, Contact, Note, Rights from operator "
                           "where LoginId<>'sa'"));
}
