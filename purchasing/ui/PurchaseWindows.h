#pragma once

// Registers the purchasing bill windows with the facade (kinds 1, 4, 6, 7 and 8) and adds the
// ready templates of their report groups.
void RegisterPurchaseWindows();
