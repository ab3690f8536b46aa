// daybrite-pim-full runs every command itself: its store library loads the
// ical side when a command needs it.
#include <cstdlib>

#include "pim/cli/handoff.h"

namespace pim::cli {

void RememberArguments(char**) {}

bool RunsHere(const std::string&, const Args&) { return true; }

void HandOff() { std::abort(); }

}  // namespace pim::cli
