// The host's script language: one command per line, '#' starts a comment,
// blank lines are ignored; a command is a name followed by arguments
// separated by blanks. The whole file is read and checked before anything
// runs; a run stops at the first command that fails. Every error names the
// file, the line and the command: "FILE:LINE: COMMAND: what is wrong".
//
// Commands are rows of a table (script_commands.h); a row checks and binds
// its arguments when the file is read, and runs later. In a script run the
// clock is virtual.
#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

class TodayHost;

struct ScriptContext {
    TodayHost& host;
    std::ostream& out;
    UINT beepsSeen = 0;     // GetBeepCount at the last expect-beep
    bool quit = false;      // set by "quit": the run ends after this command
};

// The arguments after the command's name.
using ScriptArgs = std::vector<std::string>;
// Runs a bound command; returns an error text, empty on success.
using ScriptAction = std::function<std::string(ScriptContext&)>;

struct ScriptCommandSpec {
    const char* name;
    const char* usage;  // the arguments, for messages: "X Y"
    // Checks and binds the arguments; on bad ones sets `error` and returns
    // an empty action.
    ScriptAction (*prepare)(const ScriptArgs& args, std::string& error);
};

struct ScriptStep {
    int line = 0;
    std::string command;
    ScriptAction action;
};

struct Script {
    std::string path;
    std::vector<ScriptStep> steps;
};

struct ScriptLoadResult {
    Script script;
    std::string error;  // "FILE:LINE: COMMAND: ..." or "FILE: cannot read: ..."
};

// Reads and checks a script against `commands`.
ScriptLoadResult LoadScript(const std::string& path, std::span<const ScriptCommandSpec> commands);
ScriptLoadResult ParseScriptText(const std::string& path, const std::string& text,
                                 std::span<const ScriptCommandSpec> commands);

// "FILE:LINE: COMMAND: message", the form of every script error.
std::string Located(const std::string& path, int line, const std::string& command, const std::string& message);

// Runs the steps in order. Returns an empty text, or the first failure as
// "FILE:LINE: COMMAND: what failed".
std::string RunScript(const Script& script, ScriptContext& context);
