// A host's start is mostly one thread's work; the second core reads the font
// memos (or fontconfig's configuration) and builds the device locale's
// formats meanwhile.
#include <thread>

#include "gdi/font_match.h"
#include "gdi/glyph_memo.h"
#include "platform/nls.h"
#include "platform/screen.h"

void PrepareToDraw() {
    // Joined at exit, so the process never ends inside fontconfig's parser.
    static const std::jthread preparation([] {
        gdi::PrepareFontMatching();
        gdi::PrepareGlyphMemo();
        WCHAR picture[80];  // the first question about a locale builds all its formats
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture, 80);
    });
}
