// The text rules of the edit control, apart from any window: where the caret
// may stand (never inside a surrogate pair or a CR LF), where a line starts
// and ends, and how much of an insertion fits under the limit. Positions are
// UTF-16 indexes.
#pragma once

#include <cstddef>
#include <string>

namespace controls {

// The caret stop after / before `at` (at the ends: the end / 0).
size_t NextStop(const std::u16string& text, size_t at);
size_t PreviousStop(const std::u16string& text, size_t at);
// `at` clamped to the text and moved back to the start of the pair it splits.
size_t SnapToStop(const std::u16string& text, size_t at);

// The line holding `at`: lines end at LF (a CR before it belongs to the end).
size_t LineStart(const std::u16string& text, size_t at);
size_t LineEnd(const std::u16string& text, size_t at);

// `insert` cut to at most `room` units, never between the halves of a pair.
std::u16string FitToRoom(const std::u16string& insert, size_t room);
// `text` without lone surrogates.
std::u16string DropLoneSurrogates(const std::u16string& text);
// The first line of `text` (what a single-line edit takes of a paste).
std::u16string FirstLine(const std::u16string& text);
bool AllDigits(const std::u16string& text);

}  // namespace controls
