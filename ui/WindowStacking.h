#pragma once

class QWidget;

// How the program's windows stack, in one place.
//
// Bill, list and report windows are the program's work windows: they stay above the
// program's main window, as dialogs of the whole program, so that a click on the main window
// behind them does not hide them, and each is minimised alone; nothing stays above other
// programs' windows, which would only cover what the user turned to. A picker beside its
// bill stays above that bill instead.
//
// A modal window or message box must never open behind the window it came from, or the
// program looks frozen. So every modal window is owned by the window the user worked in
// (its own parent, else the active window), shown as a dialog above it and given the focus;
// should a window still stay on top of the desktop, the modal window does too.
//
// Installed once on the application (both programs do it at start-up).
void InstallWindowStacking();

// Makes a window a work window (or a plain one again). Called before it is first shown.
void KeepAboveMainWindow(QWidget *window, bool keep = true);

// The window a modal window opened now belongs to: the active window, else the window that
// was active last and is still shown (nullptr when none).
QWidget *ModalOwner();
