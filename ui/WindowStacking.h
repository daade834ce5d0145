#pragma once

class QWidget;

// How the program's windows stack, in one place. Bill, list and report windows may stay on
// top of the desktop; a modal window or message box must never open behind them, or the
// program looks frozen. So every modal window is owned by the window the user worked in
// (its own parent, else the active window), shown as a dialog above it, above the windows
// that stay on top too, and given the focus.
//
// Installed once on the application (both programs do it at start-up).
void InstallWindowStacking();

// The window a modal window opened now belongs to: the active window, else the window that
// was active last and is still shown (nullptr when none).
QWidget *ModalOwner();
