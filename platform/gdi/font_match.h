// Finds the font file for a face name, weight and slant through fontconfig.
// A face that is not installed falls back to the configured sans face, so
// "Tahoma" gives DejaVu Sans on a stock Debian system. When the file found
// lacks the bold or italic asked for, the caller embolds or slants it.
#pragma once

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

// fontconfig's first use reads and parses every configuration file; this
// does it once per process, and a caller that comes while another thread is
// doing it waits for it. False when fontconfig cannot start.
bool InitFontMatching();

// Cached per (face, bold, italic); nullopt when fontconfig finds nothing.
std::optional<FontFile> MatchFontFile(const std::u16string& face, bool bold, bool italic);

}  // namespace gdi
