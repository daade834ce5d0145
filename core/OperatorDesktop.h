#pragma once

#include <QString>

// The icon positions of an operator's desktop (column Menus of table operator).
// Empty when the operator is unknown or has none.
QString LoadOperatorMenus(const QString &loginId);
// Changes no row for an unknown login id.
void SaveOperatorMenus(const QString &loginId, const QString &menus);
