// Window classes by name (case-insensitive) or atom, per instance.
#pragma once

#include <memory>

#include "window/wm_state.h"

namespace wm {

// The class a creation uses: the one registered for `instance`, else any of
// that name (mutex held). Null when none.
std::shared_ptr<WindowClass> FindClassLocked(State& state, LPCWSTR nameOrAtom, HINSTANCE instance);

}  // namespace wm
