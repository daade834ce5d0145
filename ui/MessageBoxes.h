#pragma once

#include "core/Messages.h"

// Shows a message request as a modal box over the active window; the title is the
// request's own or else the application's.
MsgAnswer ShowMessageBox(const MsgRequest &request);

// Makes every ShowMessage of the program a real box (done once at program start); `title`
// heads the boxes without a title of their own (empty: the application's display name).
// The product name goes here, not into the display name, which the desktop would append to
// every window title.
void InstallMessageBoxes(const QString &title = QString());
