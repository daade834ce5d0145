#pragma once

class QWidget;

// The wheel over a combo box, spin box or date box that sits in a list, a table or any
// other scrolling area scrolls the area: the box changes only when the clerk opens it or
// types into it. Once per application; the program's application object installs it.
void InstallListWheel();

// Whether the wheel over `box` goes to the scrolling area around it.
bool WheelScrollsAround(const QWidget *box);
