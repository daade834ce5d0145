#pragma once

// Registers the settlement bill windows with the facade (kinds 2, 3, 11, 12 and 16) and
// adds the ready templates of their report groups.
void RegisterFinanceWindows();
