// Where a command runs. daybrite-pim carries the store's code in itself and
// links neither the C++ runtime's shared library nor the store's, so a
// listing starts about as fast as a process that only opens the store. What
// needs the ical side (import, export, sync, recurrence rules, Unicode case
// folding) and every change run in daybrite-pim-full, the same program
// linked with the store library, which daybrite-pim becomes by exec: one
// process, one store, whichever program it is.
#pragma once

#include <string>

#include "pim/cli/commands.h"

namespace pim::cli {

// The arguments to hand on, as main was given them.
void RememberArguments(char** argv);

// False when the command is to be handed on before the store is opened.
bool RunsHere(const std::string& command, const Args& rest);

// Becomes daybrite-pim-full with the remembered arguments; reports and exits
// when it cannot. A read command reaches this when it first needs the ical
// side, before it has printed anything: what it had begun (an index grown in
// an open transaction) is rolled back as the process image goes, and the full
// program does the whole command again.
[[noreturn]] void HandOff();

}  // namespace pim::cli
