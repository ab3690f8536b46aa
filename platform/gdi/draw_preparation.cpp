// A host's start is mostly one thread's work; the second core reads the font
// memos (or fontconfig's configuration) and builds the device locale's
// formats meanwhile.
#include <mutex>
#include <thread>

#include "gdi/font_match.h"
#include "gdi/glyph_memo.h"
#include "platform/nls.h"
#include "platform/screen.h"

namespace {

// Joined at exit, so the process never ends inside fontconfig's parser.
struct Preparation {
    std::thread thread;
    ~Preparation() {
        if (thread.joinable()) thread.join();
    }
};

}  // namespace

void PrepareToDraw() {
    static Preparation preparation;
    static std::once_flag started;
    std::call_once(started, [] {
        preparation.thread = std::thread([] {
            gdi::PrepareFontMatching();
            gdi::PrepareGlyphMemo();
            WCHAR picture[80];  // the first question about a locale builds all its formats
            GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture, 80);
        });
    });
}
