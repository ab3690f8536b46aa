// The keyboard: keys and text the host injects, routed to the focus window
// (else the foreground window) when taken from the queue, the key state, and
// TranslateMessage's US layout.
//
// Two key states are kept: the injected one (GetAsyncKeyState), changed as
// the host injects, and the taken one (GetKeyState), changed as each key
// message leaves a queue, so a handler sees Shift as it was when its key was
// pressed even when the host queued the Shift-up already.
#pragma once

#include "window/wm_state.h"

namespace wm {

bool IsKeyMessage(UINT message);
// The window keys go to now: the focus window, else the foreground one; null
// when neither exists (mutex held).
Window* RouteKeyLocked(State& state);
// A key message is leaving its queue: updates the taken key state.
void NoteKeyTaken(const MSG& message);

}  // namespace wm
