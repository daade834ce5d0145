#pragma once

// Registers the sales bill windows with the facade (kinds 14 and 9) and adds the ready
// templates of their report groups.
void RegisterSalesWindows();
