#pragma once

class QLineEdit;

// Lets the edit hold `width` characters as the engines count them. Its own maximum counts
// UTF-16 units, so that a name of characters outside the basic plane (emoji, rare CJK)
// would be cut at half the column's width, and a file name before its extension.
void LimitToCharacters(QLineEdit *edit, int width);
