/*
 * Reads and writes the Houses text of the operator table, and tests it for one warehouse and bill
 * kind. CanUseHouse goes through GetRight, and Entry builds the exact substring it looks for, so
 * stored text must use Entry's spelling.
 */
#include "core/masterdata/HouseRightSet.h"

#include "core/Database.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

bool THouseRightSet::GetRight(const QString &loginId, RHouseRight &right)
{
    right.LoginId = loginId;
    right.Houses.clear();
    QSqlQuery q = AppDatabase().OpenQuery(u"select Houses from operator where LoginId=:LoginId"_s,
                                          {DBParam(u"LoginId"_s, loginId)});
    if (!q.next())
        return false;
    right.Houses = q.value(0).toString();
    // True only when exactly one row matched; with a second row the result is false even though
    // Houses already holds the first row's text.
    return !q.next();
}

void THouseRightSet::GetRights(RHouseRights &rights)
{
    rights.clear();
    QSqlQuery q =
        AppDatabase().OpenQuery(u"select LoginId, Houses from operator where LoginId<>'sa'"_s);
    while (q.next())
        rights << RHouseRight{q.value(0).toString(), q.value(1).toString()};
}

bool THouseRightSet::SaveRights(const RHouseRights &rights)
{
    for (const RHouseRight &r : rights)
        AppDatabase().ExecSQL(u"update operator set Houses=:Changeds where LoginId=:LoginId"_s,
                              {DBParam(u"Changeds"_s, r.Houses), DBParam(u"LoginId"_s, r.LoginId)});
    return true;
}

QString THouseRightSet::Entry(int houseId, int kind)
{
    return u", %1.%2."_s.arg(houseId).arg(kind);
}

bool THouseRightSet::CanUseHouse(const QString &loginId, int houseId, int billType)
{
    if (loginId == u"sa"_s)
        return true;
    RHouseRight right;
    // The result is ignored: a login with no row leaves Houses empty and is allowed below.
    GetRight(loginId, right);
    if (right.Houses.isEmpty())
        return true;
    switch (billType) {
    case StockInBill:
        // The leading ", " keeps warehouse 3 from matching inside 13: ", 13.1." does not contain
        // ", 3.1.".
        return right.Houses.contains(Entry(houseId, 1));
    case StockOutBill:
        return right.Houses.contains(Entry(houseId, 2));
    default:
        return true;
    }
}
