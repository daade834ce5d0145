#pragma once

// Registers the sales bill windows with the facade (kinds 14, 9, 10 and 15) and adds the ready
// templates of their report groups.
void RegisterSalesWindows();
