#pragma once

// Registers with the facade the opener of every window of the program that exists, once
// at start-up before the main window is made (its menus grey what has no opener).
void RegisterWindowOpeners();

// Installs, once at start-up, the hooks through which the shared windows reach the work
// that provides them: the operator's rights for the grids, and the error report's page
// and contact number from cfg.ini (section [BugReport], keys Url and Tel; both empty by
// default).
void InstallHooks();
