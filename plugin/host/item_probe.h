// What the Today host may learn about the item beyond its two exports: how
// many loads reached the window, how many paints followed the last one, and
// the listed day's lines. Registered with the platform at library load.
#pragma once

#include "platform/types.h"

void RegisterItemProbe(HINSTANCE instance);
void UnregisterItemProbe(HINSTANCE instance);

// Called by the window procedure.
void NoteLoadCompleted();
void NotePaint();
// A new window starts counting from zero.
void ResetProbeCounters();
