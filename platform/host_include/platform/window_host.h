// Control of the window manager by the Today host program and the tests:
// the screen size, pen injection, running a thread's queue without blocking,
// running it across time on the virtual clock, suspending the device, the beep
// record, and the hooks a host with a real display needs (present the screen
// when the thread falls idle; wake its own event loop when work arrives).
//
// Everything here acts on the queue of the calling thread unless it says
// otherwise. The hooks are process-wide. The present and beep hooks run with
// no window manager lock held and may call anything; the wake hook may run
// while a lock is held, so it must only wake the host's loop (SDL_PushEvent)
// and call no window manager function.
#pragma once

#include <string>

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

// The device screen in pixels; GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN)
// reports it and pen input is clipped to it. Sizes below 1 are refused.
// The host also creates GDI's screen surface of the same size (screen.h).
BOOL SetScreenSize(int width, int height);

// Pen events in screen coordinates, clipped to the screen. Each is queued to
// the thread owning the window that would receive it now (the capture, else
// the window under the point); the final target is chosen when the message is
// taken from the queue. FALSE when no window would receive it (it is dropped).
BOOL InjectPenDown(int x, int y);
BOOL InjectPenMove(int x, int y);
BOOL InjectPenUp(int x, int y);
// TRUE between a pen-down and its pen-up.
BOOL IsPenDown();

// Keys and text from the host's keyboard (window.h, "Keyboard"), queued to
// the thread of the window that would receive them now (the focus window,
// else the foreground window). `virtualKey` is a VK_* code; `textFollows`
// says the host gives the key's character as text too, so TranslateMessage
// makes none. Text is UTF-16; a surrogate pair is never split. FALSE when no
// window would receive it (it is dropped) or the key is not 1 to 254.
enum class KeyText { None, Follows };
BOOL InjectKeyDown(UINT virtualKey, KeyText text);
BOOL InjectKeyUp(UINT virtualKey);
BOOL InjectText(const std::u16string& text);

struct PumpResult {
    UINT dispatched;  // messages run: posted, input, paints, timers
    BOOL quit;        // WM_QUIT was taken; the loop should end
    int exitCode;     // its wParam
};

// Runs the calling thread's queue until nothing is left: sent and posted
// messages, pen input, paints and the timers already due when the call began
// (each at most once, so a timer slower than its period cannot hold the call).
// Never blocks. Stops early at WM_QUIT, which it takes.
PumpResult RunUntilIdle();

// Virtual clock: moves the clock forward by `milliseconds`, stopping at every
// due time of the calling thread's timers on the way (in due order) and
// running the queue until idle at each stop and at the end. Real clock: runs
// the queue, blocking between messages, until that much real time has passed.
// Stops early at WM_QUIT.
PumpResult RunFor(ULONGLONG milliseconds);

// The device sleeps: the virtual clock jumps `milliseconds` ahead and no tick
// is delivered for the time in between. At the next run each overdue timer
// ticks once and is rescheduled from the new time. FALSE on the real clock.
BOOL SuspendFor(ULONGLONG milliseconds);

// Earliest due time (ClockNowMilliseconds scale) of the calling thread's
// timers; FALSE when it has none.
BOOL GetNextTimerDue(ULONGLONG* due);

// TRUE when the calling thread's queue has something to run now.
BOOL HasQueueWork();
// Blocks until the calling thread's queue has something to run now, or
// `realTimeoutMs` real milliseconds pass (INFINITE: no limit). Virtual clock
// moves made by any thread wake it. TRUE when work is waiting.
BOOL WaitForQueueWork(DWORD realTimeoutMs);

// Called from any thread when work arrives for the queue of `threadId`
// (a message posted or sent, an invalidation, a timer set, the clock moved),
// so a host blocked in its own event loop (SDL) can wake and run the queue.
// NULL removes it.
using QueueWakeCallback = void (*)(DWORD threadId, void* context);
void SetQueueWakeCallback(QueueWakeCallback callback, void* context);

// Called on a thread that falls idle (end of RunUntilIdle, before GetMessageW
// or WaitForQueueWork block) after it ran messages, or after
// RequestScreenPresent, so the host can present the screen.
using PresentCallback = void (*)(void* context);
void SetPresentCallback(PresentCallback callback, void* context);
// Marks the screen as changed outside any message (drawing from the host).
void RequestScreenPresent();

// MessageBeep record.
UINT GetBeepCount();
UINT GetLastBeepType();
void ResetBeepRecord();
using BeepCallback = void (*)(UINT type, void* context);
void SetBeepCallback(BeepCallback callback, void* context);

// The windows alive in the process, for leak checks in tests.
UINT GetWindowCount();

}  // extern "C++"

#pragma GCC visibility pop
