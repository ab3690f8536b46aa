/*
 * Resolves a face name, weight and slant to a font file through fontconfig, and keeps a memo of
 * such answers across runs. PrepareFontMatching loads the memo once. When the memo is missing or
 * its stamp no longer holds, it stamps a fresh one from every source fontconfig's answers depend
 * on. AnswerFontQuery consults that memo, otherwise runs the caller's lookup and records the
 * result. An exit handler writes the memo back only if it grew. MatchFontFile and the character
 * fallback both go through AnswerFontQuery, each with its own in-process map in front.
 */
#include "gdi/font_match.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "gdi/font_memo.h"
#include "gdi/font_pattern.h"
#include "gdi/utf.h"
#include "pim/utf.h"

namespace gdi {
namespace {

struct Answers {
    std::mutex mutex;  // the memo: matches come from the GDI lock and from fallbacks
    std::string path;
    FontMemo memo;
    bool grown = false;  // answers added since it was read: saved at exit
};

Answers& TheAnswers() {
    // Never destroyed, so the exit handler registered in PrepareFontMatching can still lock and
    // save it.
    static auto* answers = new Answers;
    return *answers;
}

// Adds each string of a fontconfig list to `paths` and frees the list; a null list adds nothing.
// With `withParents`, a file's folder is added too, so /etc/fonts/fonts.conf also adds /etc/fonts.
void AddPaths(FcStrList* list, std::set<std::string>& paths, bool withParents) {
    if (!list) return;
    while (const FcChar8* entry = FcStrListNext(list)) {
        const std::filesystem::path path(reinterpret_cast<const char*>(entry));
        paths.insert(path.string());
        // A folder's time moves when a file is added to it or taken away.
        if (withParents) paths.insert(path.parent_path().string());
    }
    FcStrListDone(list);
}

// Everything fontconfig's answers depend on: the variables it reads, its
// configuration files and their folders, the font folders, and the places a
// user's configuration or fonts would appear.
std::vector<StampSource> FontconfigSources() {
    std::vector<StampSource> sources;
    // Each variable is stamped by value, so setting, changing or unsetting any of them invalidates
    // the memo.
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "FC_LANG", "LC_ALL", "LC_CTYPE", "LANG"})
        sources.push_back({StampSource::Kind::Environment, name});
    std::set<std::string> paths;
    AddPaths(FcConfigGetConfigFiles(nullptr), paths, true);
    AddPaths(FcConfigGetConfigDirs(nullptr), paths, false);
    AddPaths(FcConfigGetFontDirs(nullptr), paths, false);
    // These places are stamped even when they do not exist yet: an absent place observes as
    // absent, so creating a user font folder or configuration later changes the stamp.
    const std::pair<std::string, std::vector<const char*>> userPlaces[] = {
        {UserFolder("XDG_CONFIG_HOME", "/.config"), {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"}},
        {UserFolder("XDG_DATA_HOME", "/.local/share"), {"/fonts"}},
        {UserFolder("HOME", ""), {"/.fonts.conf", "/.fonts"}},
    };
    for (const auto& [folder, places] : userPlaces) {
        // An empty folder means neither the variable nor HOME is an absolute path, and then its
        // places are not stamped.
        if (folder.empty()) continue;
        for (const char* place : places) paths.insert(folder + place);
    }
    // The set is sorted and free of duplicates, so the same configuration gives the same stamp
    // order on each run.
    for (const std::string& path : paths) sources.push_back({StampSource::Kind::File, path});
    return sources;
}

// FcFontMatch returns the closest face even when the family is absent, so an uninstalled name
// resolves through the sans family that SansPattern adds after it.
std::optional<FontFile> Lookup(const std::string& family, bool bold, bool italic) {
    if (!StartFontconfig()) return std::nullopt;
    PatternPtr pattern = SansPattern(family, bold, italic);
    if (!pattern) return std::nullopt;
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    // A match whose result is not FcResultMatch is taken as no answer.
    if (!match || result != FcResultMatch) return std::nullopt;

    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    FontFile found;
    found.path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.index) != FcResultMatch) found.index = 0;
    FcChar8* name = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch && name)
        found.family = pim::Utf8ToUtf16(reinterpret_cast<const char*>(name));
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
    found.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    found.syntheticItalic = italic && slant == FC_SLANT_ROMAN;
    return found;
}

}  // namespace

bool StartFontconfig() {
    static std::once_flag once;
    static bool ready = false;
    // FcInit runs at most once, even with concurrent callers; a failure is remembered and never
    // retried.
    std::call_once(once, [] { ready = FcInit() == FcTrue; });
    return ready;
}

void PrepareFontMatching() {
    static std::once_flag once;
    std::call_once(once, [] {
        Answers& answers = TheAnswers();
        std::lock_guard lock(answers.mutex);
        answers.path = FontMemoPath();
        // A missing, damaged or stale memo loads as unstamped.
        if (!answers.path.empty()) answers.memo = FontMemo::Load(answers.path);
        // A fresh stamp is taken only when there is a place to save it. With no path, or when
        // fontconfig will not start, the memo stays unstamped and AnswerFontQuery records nothing.
        if (!answers.memo.stamped() && StartFontconfig() && !answers.path.empty())
            answers.memo = FontMemo::Stamp(FontconfigSources());
        // Once at the end rather than after every new answer: a cold start asks many.
        std::atexit([] {
            Answers& ending = TheAnswers();
            std::lock_guard lock(ending.mutex);
            // Written only when answers were added, so a run answered wholly from the memo leaves
            // the file untouched.
            if (ending.grown) ending.memo.Save(ending.path);
        });
    });
}

std::string FontQuery(const char* kind, bool bold, bool italic, const std::string& subject) {
    return std::string(kind) + ":" + (bold ? "1" : "0") + (italic ? "1" : "0") + ":" + subject;
}

std::optional<FontFile> AnswerFontQuery(const std::string& query,
                                        const std::function<std::optional<FontFile>()>& ask) {
    PrepareFontMatching();
    Answers& answers = TheAnswers();
    {
        std::lock_guard lock(answers.mutex);
        // The lock is released before `ask`, so a slow fontconfig lookup does not block other memo
        // readers. Two threads asking the same question may both run `ask`, and the later Add
        // replaces the earlier answer.
        if (const std::optional<FontFile>* known = answers.memo.Find(query)) return *known;
    }
    std::optional<FontFile> found = ask();
    std::lock_guard lock(answers.mutex);
    // An unstamped memo could not be checked on a later run, so it keeps nothing.
    if (answers.memo.stamped()) {
        answers.memo.Add(query, found);
        answers.grown = true;
    }
    return found;
}

std::optional<FontFile> MatchFontFile(const std::u16string& face, bool bold, bool italic) {
    static auto* cache = new std::map<std::tuple<std::string, bool, bool>, std::optional<FontFile>>;
    const std::string family = pim::Utf16ToUtf8(face);
    // Keyed by the ASCII-lowercased family, so "Tahoma" and "tahoma" share one entry and one
    // question, "face:00:tahoma". Lookup still gets the spelling of the first caller.
    const auto key = std::make_tuple(ToLowerAscii(family), bold, italic);
    auto it = cache->find(key);
    if (it == cache->end()) {
        const std::string query = FontQuery("face", bold, italic, std::get<0>(key));
        it = cache->emplace(key, AnswerFontQuery(query, [&] { return Lookup(family, bold, italic); })).first;
    }
    return it->second;
}

}  // namespace gdi
