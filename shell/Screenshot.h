#pragma once

#include <functional>

class TmainCkFrm;

// For scripts/screenshot-main only: with ZD_SCREENSHOT naming a PNG file, the program
// saves pictures of the screen once started: each modal dialog that comes up (to the
// same name with "-dialogN" added; the dialog is then cancelled), then the main window
// (with the menu named by ZD_SCREENSHOT_MENU dropped down), and closes the main window.
// Without the variable nothing happens.
void ScheduleScreenshot(std::function<TmainCkFrm *()> mainWindow);
