// The host's side of starting programs: which programs CreateProcessW
// started, their standard output, and picking up the parent's clock in a
// started program. A host may take the output of the programs it starts
// (SetProgramOutputSink): the text is handed over, on a thread of the
// platform, once the program has ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/process.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

// A program started by CreateProcessW in this process, in start order.
struct StartedProgram {
    std::u16string devicePath;  // as the caller named it
    std::string hostPath;       // the executable that ran
    int processId;
};
std::vector<StartedProgram> StartedPrograms();
void ClearStartedPrograms();
// Blocks until every program started so far has ended and its output was
// handed over, or `realTimeoutMs` real milliseconds passed; true when none
// is running.
bool WaitForStartedPrograms(DWORD realTimeoutMs);

// Receives a started program's standard output when it has ended. An empty
// function gives the output back to the host's own standard output.
using ProgramOutputSink = std::function<void(const StartedProgram& program, const std::string& output)>;
void SetProgramOutputSink(ProgramOutputSink sink);

// In a child: starts the virtual clock at the parent's time when the parent
// ran one. Returns whether it did.
bool AdoptInheritedClock();

}  // extern "C++"

#pragma GCC visibility pop
