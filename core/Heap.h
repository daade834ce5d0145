#pragma once

// The program reads sets of some megabytes again and again (a report run for another
// warehouse, a tracker for another supplier). By default the C library hands freed memory
// back to the system at once, and every later read faults each page in again, which on a
// virtual machine costs more than the read itself. Called once at start.
void KeepFreedMemoryForReuse();
