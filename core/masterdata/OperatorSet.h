#pragma once

// The operator rows as master data: listed, saved and deleted for the operators window.

#include "core/QuerySet.h"
#include "core/masterdata/Records.h"

class TOperatorSet : public TQuerySet
{
public:
    // Every operator but "sa", in table order. Passwords are not read: Password stays empty.
    static void GetOperators(ROperators &ops);
    // Updates the operator of that login, or inserts it when there is none; true when the
    // statement that ran last affected one row. The password is stored as a salted hash;
    // an empty Password keeps the stored one on update (a new operator gets the empty one)
    // unless clearPassword asks for the empty password.
    static bool Save(const ROperator &op, bool clearPassword = false);
    static bool Exists(const QString &loginId);
    static bool Delete(const QString &loginId);
};
