#pragma once

// Drops the process-wide operator, settings objects and display settings, so that the next
// use starts afresh (a test's new database, a new login).
void ResetAppSettings();
