#pragma once

// Registers with the facade the opener of every window of the program that exists, once
// at start-up before the main window is made (its menus grey what has no opener).
void RegisterWindowOpeners();
