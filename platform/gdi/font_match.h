// Finds the font file for a face name, weight and slant through fontconfig.
// A face that is not installed falls back to the configured sans face, so
// "Tahoma" gives DejaVu Sans on a stock Debian system. When the file found
// lacks the bold or italic asked for, the caller embolds or slants it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace gdi {

struct FontFile {
    std::string path;
    int index = 0;
    std::u16string family;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// Reads the memo of earlier runs' answers (font_memo.h) and, when it no
// longer holds, starts fontconfig, which parses every configuration file.
// Done once per process; a caller that comes while another thread is doing
// it waits for it.
void PrepareFontMatching();

// Starts fontconfig once per process (a memo that answers everything never
// needs it); false when it cannot start.
bool StartFontconfig();

// The memo's name for a question: its kind ("face" or "char"), the weight
// and slant asked for, and what it is about.
std::string FontQuery(const char* kind, bool bold, bool italic, const std::string& subject);

// The memo's answer to `query`, else what `ask` finds, which the memo then
// keeps for later runs (written when the process ends).
std::optional<FontFile> AnswerFontQuery(const std::string& query,
                                        const std::function<std::optional<FontFile>()>& ask);

// Cached per (face, bold, italic); nullopt when fontconfig finds nothing.
std::optional<FontFile> MatchFontFile(const std::u16string& face, bool bold, bool italic);

}  // namespace gdi
