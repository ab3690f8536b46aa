// The host's script parser over any text, with the host's own command table:
// every command's argument checks run, nothing runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "today/script/script.h"
#include "today/script/script_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ScriptLoadResult loaded = ParseScriptText("fuzz.txt", text, ScriptCommands());
    // A script is either read whole or refused with a located message.
    if (!loaded.error.empty() && loaded.error.rfind("fuzz.txt:", 0) != 0) std::abort();
    if (loaded.error.empty()) {
        for (const ScriptStep& step : loaded.script.steps) {
            if (!step.action) std::abort();
        }
    }
    return 0;
}
