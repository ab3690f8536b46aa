// Shortening is measured, not estimated: proportional glyphs make any
// per-character guess wrong, so each candidate length is measured whole
// (kerning and all) until it fits with the mark.
#include "plugin/render/truncate.h"

#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {

constexpr WCHAR kMark[] = u"..";
constexpr int kMarkLength = 2;
// Room for the text and the mark and the terminator.
constexpr int kMaxTextLength = kTruncateBufferChars - kMarkLength - 1;

int Measure(HDC dc, LPCWSTR text, int length) {
    SIZE size{};
    if (length <= 0 || !GetTextExtentExPointW(dc, text, length, 0, nullptr, nullptr, &size)) return 0;
    return size.cx;
}

}  // namespace

int TruncateToWidth(LPCWSTR text, HDC dc, HFONT font, int maxWidth, TruncateMark mark, LPWSTR out) {
    out[0] = 0;
    if (!text) return 0;
    int length = 0;
    while (length < kMaxTextLength && text[length]) {
        out[length] = text[length];
        ++length;
    }
    out[length] = 0;

    HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    int width = Measure(dc, out, length);
    if (width > maxWidth && length > 0) {
        const int markWidth = Measure(dc, kMark, kMarkLength);
        while (length > 1) {
            --length;
            width = Measure(dc, out, length);
            if (width + markWidth <= maxWidth) break;
        }
        out[length] = 0;
        if (mark == TruncateMark::Append) {
            wcscat(out, kMark);
            width += markWidth;
        }
    }
    if (previousFont) SelectObject(dc, previousFont);
    return width;
}
