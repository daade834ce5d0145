#pragma once

// The refusals whose cause the engine named (by its error code, read in the data layer),
// and how a window tells them: each says what happened, nothing it did not see.

#include "core/Errors.h"

#include <QString>
#include <functional>

// A wait for another program's lock that ran out (the engine's busy or lock-timeout code):
// nothing of the statement was done.
class ELockWaitExpired : public ERefused
{
public:
    using ERefused::ERefused;
};

// A statement the engine refused because another row still refers to the row it would
// change or delete (its foreign key check): the driver's message, then the statement.
class EReferenced : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

// Runs a delete and tells the clerk why the database refused it where the engine named the
// cause: a row that still refers to the record (`referenced` gets the driver's words), or
// another program that held the database until the wait ran out (nothing was deleted).
// False then; any other error reaches the caller as it was raised.
bool DeleteOrTellRefusal(const std::function<bool()> &remove,
                         const std::function<void(const QString &driverMessage)> &referenced);

// The box of a read the database refused: a refusal in plain words (ERefused) as it stands,
// any other error as "SQL语句错误,原文如下:" with the statement and the driver's text.
void ShowStatementRefusal(const EDatabaseError &e, const QString &sql);
