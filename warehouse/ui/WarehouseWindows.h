#pragma once

// Registers the warehouse windows with the facade, once at start-up.
void RegisterWarehouseWindows();
