/*
 * Reads, saves, probes and deletes rows of the operator table through the application database,
 * with ROperator as the carrier. Save tries an update keyed by LoginId and falls back to an insert
 * when that update touches no row, so one call both creates and edits an operator.
 */
#include "core/masterdata/OperatorSet.h"

#include "core/Database.h"
#include "core/PasswordHash.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

void TOperatorSet::GetOperators(ROperators &ops)
{
    ops.clear();
    QSqlQuery q = AppDatabase().OpenQuery(
        u"select LoginId, Rights, Note, EmployeeId from operator where LoginId<>'sa'"_s);
    while (q.next()) {
        ROperator op;
        op.LoginId = q.value(0).toString();
        op.Rights = q.value(1).toString();
        op.Note = q.value(2).toString();
        // A NULL EmployeeId stays Null instead of becoming 0, so a missing employee link is kept
        // apart from id 0.
        op.EmployeeId = q.value(3).isNull() ? Null() : QVariant(q.value(3).toInt());
        ops << op;
    }
}

bool TOperatorSet::Save(const ROperator &op, bool clearPassword)
{
    TDatabase &db = AppDatabase();
    // Only a positive EmployeeId is bound; 0, a negative value or an unassigned variant stores
    // NULL.
    const QVariant employee =
        VarPositive(op.EmployeeId) ? QVariant(VarToInt(op.EmployeeId)) : Null();
    TDBParameters params{DBParam(u"Rights"_s, op.Rights), DBParam(u"Note"_s, op.Note),
                         DBParam(u"EmployeeId"_s, employee), DBParam(u"LoginId"_s, op.LoginId)};
    // A value already in hash form is bound unchanged, so it is never hashed twice.
    const auto hashed = [](const QString &p) { return IsPasswordHash(p) ? p : HashPassword(p); };
    int rows;
    if (op.Password.isEmpty() && !clearPassword) {
        rows = db.ExecSQL(u"update operator set Rights=:Rights, Note=:Note, EmployeeId=:EmployeeId "
                          "where LoginId=:LoginId"_s,
                          params);
    } else {
        params << DBParam(u"Password"_s, hashed(op.Password));
        rows = db.ExecSQL(u"update operator set Password=:Password, Rights=:Rights, Note=:Note, "
                          "EmployeeId=:EmployeeId where LoginId=:LoginId"_s,
                          params);
    }
    // One updated row means the operator existed; anything else falls through to the insert.
    if (rows == 1)
        return true;
    if (op.Password.isEmpty())
        params << DBParam(u"Password"_s, hashed(QString()));
    rows = db.ExecSQL(u"insert into operator(LoginId, Password, Rights, Note, EmployeeId)"
                      "values(:LoginId, :Password, :Rights, :Note, :EmployeeId)"_s,
                      params);
    return rows == 1;
}

bool TOperatorSet::Exists(const QString &loginId)
{
    QSqlQuery q = AppDatabase().OpenQuery(u"select LoginId from operator where LoginId=:LoginId"_s,
                                          {DBParam(u"LoginId"_s, loginId)});
    return q.next();
}

bool TOperatorSet::Delete(const QString &loginId)
{
    return AppDatabase().ExecSQL(u"delete from operator where LoginId=:LoginId"_s,
                                 {DBParam(u"LoginId"_s, loginId)}) == 1;
}
