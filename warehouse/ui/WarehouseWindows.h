#pragma once

// Registers the warehouse windows with the facade and installs the warehouse's hooks
// (printing the shortage dialog) and its ready report templates, once at start-up.
void RegisterWarehouseWindows();
