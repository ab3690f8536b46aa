// Host control of pop-up menus (not part of the device platform's calls).
//
// TrackPopupMenuEx (menu.h) is modal and blocks whoever called it, so a host
// that drives the device from a script, or from its own event loop, needs a
// way in while a menu is open:
//
// - Pre-set answers: PushMenuAnswer queues an answer; the next menu that
//   opens (or the one open now) takes the oldest at once. Entry N counts the
//   menu's entries from 1, separators not counted; 0 dismisses. An answer
//   naming no entry, or a greyed one, dismisses the menu too, so a script
//   never hangs on a wrong number.
// - The idle callback: while a menu is open with no answer queued and the
//   thread's queue has nothing to run, the menu calls it on its own thread.
//   The host feeds its next input there (inject pen events and run the queue,
//   push an answer, move the clock, pump its own window system's events) and
//   returns TRUE; it returns FALSE when it has no more input, and the menu is
//   dismissed. Without a callback the menu blocks until its queue has work
//   (pen events injected by another thread).
//
// The rectangles below let a host or a test aim taps at the open menu.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

constexpr int kMenuAnswerDismiss = 0;

// `entry` >= 1 chooses that entry (separators not counted), 0 dismisses.
// Negative values are ignored. Thread-safe.
void PushMenuAnswer(int entry);
void ClearMenuAnswers();
int PendingMenuAnswerCount();

// Process-wide; NULL removes it.
using MenuIdleCallback = BOOL (*)(void* context);
void SetMenuIdleCallback(MenuIdleCallback callback, void* context);

// TRUE while a menu is being tracked.
BOOL IsMenuOpen();
// The open menu's box in screen coordinates; FALSE when none is open.
BOOL GetOpenMenuRect(RECT* rect);
// The row of entry `entry` (1-based, separators not counted) of the open
// menu, in screen coordinates; FALSE when none is open or no such entry.
BOOL GetOpenMenuEntryRect(int entry, RECT* rect);
// Menus tracked since the process started, and the command of the last one
// to close (0 when it was dismissed).
UINT GetMenuTrackCount();
UINT GetLastMenuCommand();

}  // extern "C++"

#pragma GCC visibility pop
