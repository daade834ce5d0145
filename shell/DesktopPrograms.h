#pragma once

#include <QString>

#include <functional>

// The desktop's own text editor and calculator: the first one installed of the usual
// ones, or an empty text when there is none.
QString FindTextEditor();
QString FindCalculator();

// Starts the program as a process of its own (no shell); false when it did not start.
bool StartProgram(const QString &program);
// Starts the calculator the same way, then centres its window in the desktop's work area
// once it shows (where the desktop lets it be moved). placed, when given, learns whether it
// was moved.
bool StartCalculator(const QString &program, std::function<void(bool)> placed = {});
