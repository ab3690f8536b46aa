// What fontconfig answered in earlier runs. Starting fontconfig parses every
// file of its configuration, a third of a headless host's work, yet its
// answers change only when that configuration, the font folders or the
// environment it reads change. A memo keeps the answers with a stamp of all
// three, and a run whose stamp still holds takes them without starting
// fontconfig.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gdi/font_match.h"

namespace gdi {

// Something a stamp looks at: an environment variable or a file or folder.
struct StampSource {
    enum class Kind { Environment, File };
    Kind kind;
    std::string name;
};

// A source as it is now: the variable's value, or the file's identity,
// size and modification time; absence is a state of its own.
std::string Observe(const StampSource& source);

class FontMemo {
public:
    // The memo at `path` when it is whole and every source it names is as it
    // was when the memo was stamped; an unstamped memo otherwise.
    static FontMemo Load(const std::string& path);
    // An empty memo stamped with the sources as they are now.
    static FontMemo Stamp(const std::vector<StampSource>& sources);

    bool stamped() const { return !stamp_.empty(); }
    // Null when the memo holds no answer for `query`; an answer may be none.
    const std::optional<FontFile>* Find(const std::string& query) const;
    // Texts with tabs or line breaks are not kept (the file is line based),
    // nor new questions past kMaxAnswers (subjects in many scripts would
    // otherwise grow the file a character at a time).
    void Add(const std::string& query, const std::optional<FontFile>& answer);
    static constexpr size_t kMaxAnswers = 4096;
    // Written whole under a temporary name, then renamed over `path`.
    bool Save(const std::string& path) const;

private:
    std::vector<std::pair<StampSource, std::string>> stamp_;
    std::map<std::string, std::optional<FontFile>> answers_;
};

// Writes `bytes` as the file at `path` (making its folder): whole under a
// temporary name beside it, then renamed over it, so a reader never sees a
// part. False when that fails.
bool ReplaceWhole(const std::string& path, const std::string& bytes);

// A user folder by the XDG rules: `variable`'s value when it is an absolute
// path, else `underHome` in $HOME; empty when neither is known.
std::string UserFolder(const char* variable, const char* underHome);

// The memo's place: $XDG_CACHE_HOME/daybrite/font-memo, else under
// ~/.cache; empty when neither is known.
std::string FontMemoPath();

}  // namespace gdi
