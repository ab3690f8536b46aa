// What the modal box loop shares with the host side (dialog_host.h): the
// queued answers and the open box's widgets. One mutex; any thread.
#pragma once

#include <optional>
#include <string>

#include "controls/modal_box.h"

namespace controls {

std::optional<std::string> TakeDialogAnswer();
// The loop announces the innermost box (tracker: woken when an answer is
// queued) after every change, and null when the last box closes.
void PublishOpenBox(HWND tracker, const ModalBox* box);
void NoteBoxOpened(const std::u16string& title);

}  // namespace controls
