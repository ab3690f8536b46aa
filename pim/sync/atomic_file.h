// Files written so that a reader (or a crash) sees the old content or the new,
// never a part: the text goes to a hidden temporary name in the same folder,
// is flushed to disk, and is renamed over the target; the folder is flushed
// after a rename or a removal. Temporary names start with "." and end in
// ".tmp", so a vdir tool passes them over.
#pragma once

#include <optional>
#include <string>

namespace pim {

// Writes `text` as `path`. nullopt on success, else why not (the target is
// untouched and no temporary file stays behind).
std::optional<std::string> WriteFileAtomically(const std::string& path, const std::string& text);
// Removes `path`; a file already gone counts as removed. nullopt on success.
std::optional<std::string> RemoveFileDurably(const std::string& path);

enum class ReadOutcome { Read, Missing, Failed };
struct FileText {
    ReadOutcome outcome = ReadOutcome::Failed;
    std::string text;   // when Read
    std::string error;  // when Failed: the system's reason
};
FileText ReadWholeFile(const std::string& path);

}  // namespace pim
