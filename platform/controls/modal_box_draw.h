// The picture of a modal box: a white panel with a one-pixel dark frame and a
// dark title bar, grey buttons with a light top-left and dark bottom-right
// edge, swatches framed in black (a thick frame when selected), rows
// highlighted in the menu's navy when selected.
#pragma once

#include "controls/modal_box.h"
#include "gdi/screen_state.h"

namespace controls {

constexpr int kBoxTitleHeight = 16;

gdi::Overlay DrawModalBox(const ModalBox& box);

}  // namespace controls
