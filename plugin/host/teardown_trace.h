// A small observation hook on the two teardowns and the window set-up, so
// that their order can be checked without stepping into every subsystem.
// Null by default; the module never sets it.
#pragma once

using TeardownObserver = void (*)(const char* step);

void SetTeardownObserver(TeardownObserver observer);

// Reports `step` (a function or action name) to the observer, if any.
void NoteTeardownStep(const char* step);
