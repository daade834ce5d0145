#pragma once

#include <QStringList>

// The login ids of every operator but "sa", for the login dialog's list. Nothing else of
// the rows is read.
QStringList LoginIdList();
