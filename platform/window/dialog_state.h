// What the dialog manager keeps per dialog window: its procedure, font, base
// units and, for a modal dialog, whether EndDialog was called. Held through a
// pointer in the dialog's extra bytes and freed at WM_NCDESTROY. Window
// thread only.
#pragma once

#include "platform/dialog.h"

namespace dialogs {

constexpr WCHAR kDialogClass[] = u"Dialog";
// Extra bytes of the dialog class: DWL_MSGRESULT, DWL_USER, then the state.
constexpr int kStateOffset = 16;
constexpr int kDialogExtraBytes = 24;

struct DialogState {
    DLGPROC procedure = nullptr;
    HFONT font = nullptr;
    // The device face's average character width, kept as the width of its 52
    // letters: a horizontal unit is alphabetWidth / 208 pixels. A vertical
    // unit is baseY / 8 pixels.
    int alphabetWidth = 312;
    int baseY = 13;

    int UnitsToPixelsX(int units) const { return units * alphabetWidth / 208; }
    int UnitsToPixelsY(int units) const { return units * baseY / 8; }
    bool ended = false;
    int defaultId = 0;  // DM_SETDEFID's; 0: the first BS_DEFPUSHBUTTON
    INT_PTR result = 0;
};

// Null for a window that is not a dialog.
DialogState* StateOf(HWND dialog);
// Registers the class on first use; false when that fails.
bool EnsureDialogClass();

// Makes the dialog from a template; `clearStyle` bits are taken off the
// template's style (a property sheet takes pages' captions off).
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND parent,
                              DLGPROC procedure, LPARAM param, DWORD clearStyle);

}  // namespace dialogs
