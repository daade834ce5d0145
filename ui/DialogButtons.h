#pragma once

#include <QList>
#include <QString>

class QDialog;
class QFrame;
class QPushButton;
class QWidget;

// A 75 x 25 button that never becomes the dialog's default (Enter stays with the controls).
QPushButton *MakeDialogButton(QWidget *parent, const QString &name, const QString &caption);
// Client area above, a 48-pixel bottom band with a top line, the buttons at its right.
// The dialog opens in its first field that takes text unless it gives the keyboard to
// another. Returns the band.
QFrame *LayoutDialog(QDialog *dialog, QWidget *client, const QList<QPushButton *> &buttons);

// Keeps the dialog at the size it is shown with: a dialog is not resized, and the window
// manager then draws no resize handle along its bottom edge.
void FixDialogSize(QWidget *dialog);
