/*
 * Turns script text into bound steps and starts a run. Each line has a trailing carriage return
 * removed, is split into words, and has its first word looked up in the command table; the rest go
 * to that row's prepare function. The first problem stops the load with a Located error and
 * returns the steps collected so far. RunScript hands the steps to a ScriptRun.
 */
#include "today/script/script.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

#include "today/script/script_run.h"

// Located("a.txt", 4, "tap", "expected 2 arguments, got 1") gives "a.txt:4: tap: expected 2
// arguments, got 1".
std::string Located(const std::string& path, int line, const std::string& command, const std::string& message) {
    return path + ":" + std::to_string(line) + ": " + command + ": " + message;
}

namespace {

// Words separated by blanks; "double quotes" keep blanks inside a word; a
// '#' at the start of a word begins a comment. False for an unclosed quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // '#' counts only at the start of a word, so "a#b" stays one word.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        // A quoted word is the text between the quotes, with the quotes dropped; "" gives an empty
        // word. A quote cannot be escaped inside a quoted word.
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

const ScriptCommandSpec* FindCommand(std::span<const ScriptCommandSpec> commands, const std::string& name) {
    for (const ScriptCommandSpec& row : commands) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

}  // namespace

ScriptLoadResult ParseScriptText(const std::string& path, const std::string& text,
                                 std::span<const ScriptCommandSpec> commands) {
    ScriptLoadResult result;
    result.script.path = path;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> words;
        if (!SplitWords(line, words)) {
            // The words were not split, so the command named in the error is the line's text up to
            // the first blank or tab.
            std::string first = line.substr(0, line.find_first_of(" \t"));
            result.error = Located(path, number, first, "a quote is not closed");
            return result;
        }
        if (words.empty()) continue;
        std::string name = words.front();
        const ScriptCommandSpec* row = FindCommand(commands, name);
        if (!row) {
            result.error = Located(path, number, name, "unknown command");
            return result;
        }
        ScriptArgs args(words.begin() + 1, words.end());
        std::string problem;
        ScriptAction action = row->prepare(args, problem);
        // A step is rejected when prepare reports a problem or returns an empty action. Either way
        // the usage is appended, for example "(usage: tap X Y)", or just "(usage: quit)" when the
        // usage text is empty.
        if (!problem.empty() || !action) {
            std::string usage = std::string(row->name) + (*row->usage ? " " : "") + row->usage;
            result.error = Located(path, number, name, (problem.empty() ? "bad arguments" : problem) +
                                                           " (usage: " + usage + ")");
            return result;
        }
        result.script.steps.push_back({number, name, std::move(action)});
    }
    return result;
}

ScriptLoadResult LoadScript(const std::string& path, std::span<const ScriptCommandSpec> commands) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ScriptLoadResult result;
        // errno holds the reason the open failed.
        result.error = path + ": cannot read the script: " + std::strerror(errno);
        return result;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseScriptText(path, text.str(), commands);
}

std::string RunScript(const Script& script, ScriptContext& context) {
    // While it lives, the run is registered as the thread's active run, so modal loops started by
    // a step can take the next steps.
    ScriptRun run(script, context);
    return run.RunAll();
}
