#pragma once

#include <QString>

// The desktop's own text editor and calculator: the first one installed of the usual
// ones, or an empty text when there is none.
QString FindTextEditor();
QString FindCalculator();

// Starts the program as a process of its own (no shell); false when it did not start.
bool StartProgram(const QString &program);
