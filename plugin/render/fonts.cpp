// Eleven fonts cover every size class and style: most styles of a class share
// its bold font, and only the 13-pixel class has italic and strikeout forms
// (past appointments). The header font is separate because the header is
// painted before and after the item window's fonts exist.
#include "plugin/render/fonts.h"

#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {

struct FontRequest {
    LONG height;
    LONG weight;
    bool italic;
    bool strikeOut;
};

enum FontSlot : int {
    k14Normal, k14Bold,
    k13Normal, k13Bold, k13Italic, k13StrikeOut, k13ItalicStrikeOut,
    k12Normal, k12Bold,
    k11Normal, k11Bold,
    kFontCount,
};

constexpr FontRequest kRequests[kFontCount] = {
    {14, FW_NORMAL, false, false}, {14, FW_BOLD, false, false},
    {13, FW_NORMAL, false, false}, {13, FW_BOLD, false, false},
    {13, FW_NORMAL, true, false},  {13, FW_NORMAL, false, true}, {13, FW_NORMAL, true, true},
    {12, FW_NORMAL, false, false}, {12, FW_BOLD, false, false},
    {11, FW_NORMAL, false, false}, {11, FW_BOLD, false, false},
};

HFONT fonts[kFontCount] = {};
bool fontsCreated = false;
HFONT headerFont = nullptr;

HFONT MakeFont(const FontRequest& request) {
    LOGFONTW logFont{};
    logFont.lfHeight = request.height;
    logFont.lfWeight = request.weight;
    logFont.lfItalic = request.italic ? 1 : 0;
    logFont.lfStrikeOut = request.strikeOut ? 1 : 0;
    wcscpy(logFont.lfFaceName, u"Tahoma");
    return CreateFontIndirectW(&logFont);
}

// Style 0 is the normal weight; every other style is bold except the three
// past-appointment forms of class 1.
FontSlot SlotFor(int sizeClass, int style) {
    switch (sizeClass) {
    case 0: return style == 0 ? k14Normal : k14Bold;
    case 1:
        switch (style) {
        case 0: return k13Normal;
        case 2: return k13Italic;
        case 3: return k13StrikeOut;
        case 4: return k13ItalicStrikeOut;
        default: return k13Bold;
        }
    case 3:
    case 4: return style == 0 ? k12Normal : k12Bold;
    case 5: return style == 0 ? k11Normal : k11Bold;
    default: return style == 0 ? k13Normal : k13Bold;
    }
}

}  // namespace

void CreateFonts() {
    if (fontsCreated) return;
    for (int i = 0; i < kFontCount; ++i) fonts[i] = MakeFont(kRequests[i]);
    fontsCreated = true;
}

void DeleteFonts() {
    for (HFONT& font : fonts) {
        if (font) DeleteObject(font);
        font = nullptr;
    }
    fontsCreated = false;
}

HFONT GetFont(int sizeClass, int style) { return fonts[SlotFor(sizeClass, style)]; }

HFONT GetHeaderFont() {
    if (!headerFont) headerFont = MakeFont({13, FW_BOLD, false, false});
    return headerFont;
}
