#pragma once

#include <QRect>

class QWidget;

// How the program's windows stack, in one place.
//
// Bill, list and report windows are the program's work windows: they stay above the
// program's main window, as dialogs of the whole program, so that a click on the main window
// behind them does not hide them, and each is minimised alone; nothing stays above other
// programs' windows, which would only cover what the user turned to.
//
// A modal window or message box must never open behind the window it came from, or the
// program looks frozen. So every modal window is owned by the window the user works in (its
// own parent while he can work there, else ModalOwner), shown as a dialog above it and given
// the focus; should a window still stay on top of the desktop, the modal window does too.
//
// Installed once on the application (both programs do it at start-up).
void InstallWindowStacking();

// Makes a window a work window (or a plain one again). Called before it is first shown.
void KeepAboveMainWindow(QWidget *window, bool keep = true);

// The window a modal window opened now belongs to: the window the user works in (the active
// one, else the modal window still open, else the one he was in before) or, when that is the
// main window, the work window in front of it; with none of them, the work window in front or
// the main window. Never a hidden or minimised window, a progress window, or `except`.
// nullptr only while no window of the program is shown.
QWidget *ModalOwner(const QWidget *except = nullptr);

// The main window's work area in screen coordinates, below its menu and tool bars and above
// its status bar; empty while no main window is shown.
QRect MainWorkArea(const QWidget *except = nullptr);

// Maximises the window within the main window's work area, frame and all, so that the menu
// and tool bars stay within reach; on the whole screen while no main window is shown.
void MaximiseInWorkArea(QWidget *window);
