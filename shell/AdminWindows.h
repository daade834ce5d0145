#pragma once

// Registers the administration and help windows with the facade (backup, clearing,
// upgrade, tools, welcome, tips, about, feedback) and installs the main window's hooks of
// the lunar date, the tool links and the automatic backup.
void RegisterAdminWindows();
