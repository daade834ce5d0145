#pragma once

#include <QtGlobal>

#include <functional>

// Centres the top-level window of another program in the desktop's work area, keeping its
// size. The program needs a moment to show its window: the window manager's client list is
// polled for a window of the process for up to timeoutMs, without blocking the caller.
// Off X11 (Wayland, offscreen) or when no window shows in time, nothing happens. done, when
// given, learns whether the window was moved.
void CentreWindowOfProcess(qint64 pid, std::function<void(bool moved)> done = {},
                           int timeoutMs = 3000);
