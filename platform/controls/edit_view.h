// The picture of an edit control and the geometry behind it: the text area
// inside the frame and margins, each line's place, the caret's x, which
// position a pen point falls on, and the scrolling that keeps the caret in
// view. A single-line edit shows its text as one line, vertically centred;
// a multi-line one from `firstLine` down.
#pragma once

#include <string>

#include "controls/edit_state.h"
#include "platform/types.h"

namespace controls {

void DrawEdit(HWND edit, HDC dc, const EditState& state, const std::u16string& text);
// The caret position nearest to a client point.
size_t EditPositionAt(HWND edit, const EditState& state, const std::u16string& text, POINT point);
// Moves scrollX / firstLine so the caret shows.
void ScrollToCaret(HWND edit, EditState& state, const std::u16string& text);
// The width in pixels of the line of `text` holding `at`, and the width of
// the text area: a single-line edit without ES_AUTOHSCROLL takes no text
// wider than its area.
int LineWidth(HWND edit, const std::u16string& text, size_t at);
int TextAreaWidth(HWND edit, const EditState& state);

}  // namespace controls
