/*
 * Every rule rests on JoinedAt, which treats a surrogate pair or a CR LF as one two-unit step.
 * NextStop and PreviousStop step over such a pair, SnapToStop backs out of its middle, and
 * FitToRoom cuts before it. LineStart and LineEnd search for LF only. The remaining helpers filter
 * pasted or typed text before it is inserted.
 */
#include "controls/edit_text.h"

#include <algorithm>

namespace controls {
namespace {

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Units at `at` and `at + 1` that must stay together.
bool JoinedAt(const std::u16string& text, size_t at) {
    // Returns false for the last unit and for any position past the end, so text[at + 1] is never
    // read beyond the string.
    if (at + 1 >= text.size()) return false;
    return (IsHigh(text[at]) && IsLow(text[at + 1])) || (text[at] == u'\r' && text[at + 1] == u'\n');
}

}  // namespace

size_t NextStop(const std::u16string& text, size_t at) {
    if (at >= text.size()) return text.size();
    return at + (JoinedAt(text, at) ? 2 : 1);
}

size_t PreviousStop(const std::u16string& text, size_t at) {
    at = std::min(at, text.size());
    if (at == 0) return 0;
    // Looks at the two units before `at`: in "a\r\nb", at 3 goes back to 1, while at 4 goes to 3.
    return at >= 2 && JoinedAt(text, at - 2) ? at - 2 : at - 1;
}

size_t SnapToStop(const std::u16string& text, size_t at) {
    at = std::min(at, text.size());
    // In "x\r\n", at 2 falls between CR and LF, so it becomes 1.
    return at > 0 && JoinedAt(text, at - 1) ? at - 1 : at;
}

size_t LineStart(const std::u16string& text, size_t at) {
    at = std::min(at, text.size());
    const size_t newline = at == 0 ? std::u16string::npos : text.rfind(u'\n', at - 1);
    return newline == std::u16string::npos ? 0 : newline + 1;
}

size_t LineEnd(const std::u16string& text, size_t at) {
    const size_t newline = text.find(u'\n', std::min(at, text.size()));
    if (newline == std::u16string::npos) return text.size();
    return newline > 0 && text[newline - 1] == u'\r' ? newline - 1 : newline;
}

std::u16string FitToRoom(const std::u16string& insert, size_t room) {
    if (insert.size() <= room) return insert;
    size_t cut = room;
    // With room 3 before "ab" and a pair, a cut at 3 would split the pair, so only "ab" is kept.
    if (cut > 0 && JoinedAt(insert, cut - 1)) --cut;
    return insert.substr(0, cut);
}

std::u16string DropLoneSurrogates(const std::u16string& text) {
    std::u16string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
            kept += text.substr(i, 2);
            ++i;
        } else if (!IsHigh(text[i]) && !IsLow(text[i])) {
            kept += text[i];
        }
    }
    return kept;
}

std::u16string FirstLine(const std::u16string& text) { return text.substr(0, text.find_first_of(u"\r\n")); }

bool AllDigits(const std::u16string& text) {
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit >= u'0' && unit <= u'9'; });
}

}  // namespace controls
