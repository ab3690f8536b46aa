// Host control of the common dialogs (not part of the device platform's
// calls): MessageBoxW, ChooseColorW, GetOpenFileNameW and GetSaveFileNameW
// (dialogs.h) are modal and block their caller, so a host that drives the
// device from a script queues answers beforehand, as it does for menus
// (menu_host.h). The next dialog that opens, or the one open now, takes the
// oldest answer. While no answer is queued and the thread has nothing to run,
// the menu idle callback feeds input; its FALSE cancels the dialog.
//
// Answers are UTF-8 words:
//   message box   "yes", "no", "ok", "cancel" (a button the box lacks: cancel)
//   colour        "RRGGBB" in hex (with or without '#'), "custom N" (1 to 16,
//                 a custom colour slot), or "cancel"
//   file          a file name in the dialog's folder, a device path from the
//                 root ("\My Documents\x.dbc"), or "cancel"
#pragma once

#include <string>

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

// Thread-safe; an empty answer is ignored.
void PushDialogAnswer(const std::string& answer);
void ClearDialogAnswers();
int PendingDialogAnswerCount();

// TRUE while a common dialog is open.
BOOL IsDialogOpen();
// The open dialog's box, and the screen rectangle of its button or list row
// whose text is `text` (case-insensitive); FALSE when there is none.
BOOL GetOpenDialogRect(RECT* rect);
BOOL GetOpenDialogItemRect(LPCWSTR text, RECT* rect);
// The title of the dialog that opened last, and how many have opened.
std::u16string GetLastDialogTitle();
UINT GetDialogOpenCount();

}  // extern "C++"

#pragma GCC visibility pop
