/*
 * Reads, checks and writes the line-based text memo of fontconfig answers. Load accepts a file
 * only when its header matches, every line parses and every stamp line still matches what Observe
 * sees now. Any other file yields an unstamped memo, which callers treat as absent. Stamp records
 * the current state of the sources, and Add and Find manage the answers in memory. Save rewrites
 * the whole file through ReplaceWhole.
 */
#include "gdi/font_memo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pim/utf.h"

namespace gdi {
namespace {

constexpr const char* kHeader = "daybrite font memo 1";
constexpr const char* kNone = "-";

// Tabs separate fields and line breaks separate records, so text holding either could not be read
// back.
bool IsFieldText(const std::string& text) { return text.find_first_of("\t\r\n") == std::string::npos; }

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    // getline yields nothing for an empty field after a trailing tab, so it is added back:
    // "answer\tq\t" gives three fields, the last one empty.
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

const char* KindName(StampSource::Kind kind) { return kind == StampSource::Kind::Environment ? "env" : "file"; }

std::optional<StampSource::Kind> KindOf(const std::string& name) {
    if (name == "env") return StampSource::Kind::Environment;
    if (name == "file") return StampSource::Kind::File;
    return std::nullopt;
}

// Called only for seven-field lines, so indexes 2 to 6 exist. A non-numeric face index reads as 0
// through atoi, and any synthesis flag other than "1" reads as false.
std::optional<FontFile> ParseAnswer(const std::vector<std::string>& fields) {
    FontFile file;
    file.path = fields[2];
    file.index = std::atoi(fields[3].c_str());
    file.family = pim::Utf8ToUtf16(fields[4]);
    file.syntheticBold = fields[5] == "1";
    file.syntheticItalic = fields[6] == "1";
    return file;
}

}  // namespace

std::string Observe(const StampSource& source) {
    if (source.kind == StampSource::Kind::Environment) {
        const char* value = std::getenv(source.name.c_str());
        // A set variable is prefixed with "=", so an empty value differs from an unset one, which
        // observes as kNone.
        return value ? std::string("=") + value : kNone;
    }
    struct stat status {};
    // A file that cannot be stat'ed observes as kNone, the same as an unset variable; a leading
    // "+" marks a present one.
    if (stat(source.name.c_str(), &status) != 0) return kNone;
    std::ostringstream seen;
    seen << '+' << status.st_dev << ':' << status.st_ino << ':' << status.st_size << ':' << status.st_mtim.tv_sec
         << '.' << status.st_mtim.tv_nsec;
    return seen.str();
}

FontMemo FontMemo::Load(const std::string& path) {
    FontMemo memo;
    std::ifstream in(path);
    std::string line;
    // A missing file, or a first line that is not the header, gives an unstamped memo.
    if (!std::getline(in, line) || line != kHeader) return {};
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() == 4 && fields[0] == "stamp") {
            const auto kind = KindOf(fields[1]);
            if (!kind) return {};
            StampSource source{*kind, fields[2]};
            // Checked as read: a changed source ends the reading at once.
            if (Observe(source) != fields[3]) return {};
            memo.stamp_.emplace_back(source, fields[3]);
        } else if (fields.size() == 3 && fields[0] == "answer" && fields[2] == kNone) {
            memo.answers_[fields[1]] = std::nullopt;
        } else if (fields.size() == 7 && fields[0] == "answer") {
            memo.answers_[fields[1]] = ParseAnswer(fields);
        } else {
            // An unknown or malformed line discards the whole memo rather than keeping part of it.
            return {};
        }
    }
    // A memo without stamp lines could never be invalidated, so it is refused.
    if (memo.stamp_.empty()) return {};
    return memo;
}

FontMemo FontMemo::Stamp(const std::vector<StampSource>& sources) {
    FontMemo memo;
    for (const StampSource& source : sources) {
        std::string seen = Observe(source);
        // A name or observation containing a tab or line break could not be written back, so the
        // whole stamp is dropped and the memo stays unstamped.
        if (!IsFieldText(source.name) || !IsFieldText(seen)) return {};
        memo.stamp_.emplace_back(source, std::move(seen));
    }
    return memo;
}

const std::optional<FontFile>* FontMemo::Find(const std::string& query) const {
    auto it = answers_.find(query);
    return it == answers_.end() ? nullptr : &it->second;
}

void FontMemo::Add(const std::string& query, const std::optional<FontFile>& answer) {
    // At the cap, answers to questions already held may still be replaced, but new questions are
    // dropped.
    if (!IsFieldText(query) || (answers_.size() >= kMaxAnswers && !answers_.count(query))) return;
    // A none answer needs no check; a path or family containing separators is not kept.
    if (answer && (!IsFieldText(answer->path) || !IsFieldText(pim::Utf16ToUtf8(answer->family)))) return;
    answers_[query] = answer;
}

bool FontMemo::Save(const std::string& path) const {
    // An unstamped memo is never written, since Load would refuse it anyway.
    if (!stamped() || path.empty()) return false;
    std::ostringstream out;
    out << kHeader << '\n';
    for (const auto& [source, seen] : stamp_)
        out << "stamp\t" << KindName(source.kind) << '\t' << source.name << '\t' << seen << '\n';
    for (const auto& [query, answer] : answers_) {
        out << "answer\t" << query << '\t';
        if (!answer) {
            out << kNone << '\n';
            continue;
        }
        out << answer->path << '\t' << answer->index << '\t' << pim::Utf16ToUtf8(answer->family) << '\t'
            << (answer->syntheticBold ? 1 : 0) << '\t' << (answer->syntheticItalic ? 1 : 0) << '\n';
    }
    return ReplaceWhole(path, out.str());
}

bool ReplaceWhole(const std::string& path, const std::string& bytes) {
    std::error_code failure;
    // A failure to make the folder is ignored here and shows up as the write failing.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failure);
    // The process id keeps two processes that save at once off the same temporary file. The rename
    // then swaps in the finished file, and the last writer wins.
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::filesystem::remove(temporary, failure);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, failure);
    if (!failure) return true;
    std::filesystem::remove(temporary, failure);
    return false;
}

std::string UserFolder(const char* variable, const char* underHome) {
    // A relative value is ignored, so XDG_CACHE_HOME=cache falls back to $HOME/.cache.
    if (const char* value = std::getenv(variable); value && *value == '/') return value;
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? std::string(home) + underHome : std::string();
}

std::string FontMemoPath() {
    const std::string cache = UserFolder("XDG_CACHE_HOME", "/.cache");
    return cache.empty() ? cache : cache + "/daybrite/font-memo";
}

}  // namespace gdi
