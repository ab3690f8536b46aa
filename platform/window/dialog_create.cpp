// The "Dialog" window class and CreateDialogParamW: the window, its font and
// base units, one control per template item, then WM_INITDIALOG.
#include <string>

#include "controls/control_classes.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "window/dialog_keys.h"
#include "window/dialog_state.h"

namespace dialogs {
namespace {

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr int kDevicePoints = 8;
constexpr int kDeviceAlphabetWidth = 52 * 6;
constexpr int kDeviceLineHeight = 13;
constexpr int kStandInPercent = 85;
constexpr LONG kMaxFontShrink = 3;
constexpr WCHAR kNarrowStandIn[] = u"DejaVu Sans Condensed";
constexpr WCHAR kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool ReturnsMessageResult(UINT message) { return message == WM_NOTIFY; }

// A dialog's background is the brush its procedure gives for WM_CTLCOLORDLG
// (the default one when it gives none), over the area the DC lets through.
LRESULT EraseDialog(HWND dialog, HDC dc) {
    RECT area{};
    if (!dc || GetClipBox(dc, &area) == ERROR) return 0;
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dialog)));
    if (!brush) brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(dc, &area, brush);
    return 1;
}

LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = StateOf(dialog);
    if (message == WM_NCDESTROY) {
        if (state) {
            if (state->font) DeleteObject(state->font);
            delete state;
            SetWindowLongPtrW(dialog, kStateOffset, 0);
        }
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
    if (state && state->procedure) {
        const INT_PTR handled = state->procedure(dialog, message, wParam, lParam);
        if (!IsWindow(dialog)) return handled;  // it destroyed itself
        if (handled) return ReturnsMessageResult(message) ? GetWindowLongPtrW(dialog, DWL_MSGRESULT) : handled;
    }
    switch (message) {
    case WM_CLOSE:
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return 0;
    case WM_GETFONT: return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case DM_GETDEFID:
        if (state && state->defaultId) return MAKELPARAM(static_cast<WORD>(state->defaultId), DC_HASDEFID);
        return FindDefaultButton(dialog);
    case DM_SETDEFID:
        if (state) state->defaultId = static_cast<int>(wParam);
        return TRUE;
    case WM_ERASEBKGND: return EraseDialog(dialog, reinterpret_cast<HDC>(wParam));
    default: return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

HFONT CreateDialogFont(const DialogTemplate& dialogTemplate, LPCWSTR face, LONG shrink) {
    LOGFONTW font{};
    const int points = dialogTemplate.pointSize ? dialogTemplate.pointSize : 8;
    font.lfHeight = -(points * kScreenDpi + kPointsPerInch / 2) / kPointsPerInch + shrink;
    font.lfWeight = FW_NORMAL;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

// The width of the font's 52 letters; 0 when it cannot be measured.
int AlphabetWidth(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc || !font) {
        if (dc) DeleteDC(dc);
        return 0;
    }
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    const int width = GetTextExtentPoint32W(dc, kAlphabet, 52, &size) ? size.cx : 0;
    SelectObject(dc, previous);
    DeleteDC(dc);
    return width;
}

// Dialog units are the device's: its dialog face at the template's size has
// an average character width of 6 pixels and a height of 13 at 8 points, so a
// 160-unit dialog fills the 240-pixel screen. The face standing in for it
// here is picked so that its text is narrower by a margin: the template's
// face, else a condensed sans, each a pixel or more smaller until it fits;
// every text laid out for the device then fits its control.
void ChooseDialogFont(const DialogTemplate& dialogTemplate, DialogState& state) {
    const int points = dialogTemplate.pointSize ? dialogTemplate.pointSize : 8;
    state.alphabetWidth = kDeviceAlphabetWidth * points / kDevicePoints;
    state.baseY = kDeviceLineHeight * points / kDevicePoints;
    const int widest = state.alphabetWidth * kStandInPercent / 100;
    const LPCWSTR faces[] = {dialogTemplate.fontFace ? dialogTemplate.fontFace : u"Tahoma", kNarrowStandIn};
    for (LONG shrink = 0; shrink <= kMaxFontShrink; ++shrink) {
        for (LPCWSTR face : faces) {
            if (state.font) DeleteObject(state.font);
            state.font = CreateDialogFont(dialogTemplate, face, shrink);
            if (AlphabetWidth(state.font) <= widest) return;
        }
    }
}

std::u16string NumberText(unsigned value) {
    std::u16string text;
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value);
    return text;
}

RECT ToPixels(const DialogState& state, int x, int y, int cx, int cy) {
    return RECT{state.UnitsToPixelsX(x), state.UnitsToPixelsY(y), state.UnitsToPixelsX(x + cx),
                state.UnitsToPixelsY(y + cy)};
}

void CreateControls(HWND dialog, HINSTANCE instance, const DialogTemplate& dialogTemplate, const DialogState& state) {
    for (UINT i = 0; i < dialogTemplate.itemCount; ++i) {
        const DialogItemTemplate& item = dialogTemplate.items[i];
        const RECT rect = ToPixels(state, item.x, item.y, item.cx, item.cy);
        // A bitmap static is named by its resource id, as "#id".
        const std::u16string text = item.imageId ? u"#" + NumberText(item.imageId) : item.text ? item.text : u"";
        HWND control = CreateWindowExW(0, item.className, text.c_str(), item.style | WS_CHILD,
                                       rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                       nullptr);
        if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    }
}

}  // namespace

DialogState* StateOf(HWND dialog) {
    WCHAR name[16];
    if (!GetClassNameW(dialog, name, 16) || _wcsicmp(name, kDialogClass) != 0) return nullptr;
    return reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, kStateOffset));
}

bool EnsureDialogClass() {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_GLOBALCLASS;
        windowClass.lpfnWndProc = &DialogWindowProc;
        windowClass.cbWndExtra = kDialogExtraBytes;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = kDialogClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND parent,
                              DLGPROC procedure, LPARAM param, DWORD clearStyle) {
    if (!EnsureDialogClass() || !controls::EnsureControlClasses()) return nullptr;
    auto* state = new DialogState;
    state->procedure = procedure;
    ChooseDialogFont(dialogTemplate, *state);
    const DWORD style = dialogTemplate.style & ~clearStyle;
    RECT rect = ToPixels(*state, dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
    // Created hidden: shown once its controls and WM_INITDIALOG are done.
    HWND dialog = CreateWindowExW(0, kDialogClass, dialogTemplate.caption ? dialogTemplate.caption : u"",
                                  style & ~(WS_VISIBLE | DS_SETFONT | DS_MODALFRAME | DS_CENTER), rect.left,
                                  rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, instance,
                                  nullptr);
    if (!dialog) {
        if (state->font) DeleteObject(state->font);
        delete state;
        return nullptr;
    }
    SetWindowLongPtrW(dialog, kStateOffset, reinterpret_cast<LONG_PTR>(state));
    CreateControls(dialog, instance, dialogTemplate, *state);
    const std::vector<HWND> stops = TabStops(dialog);
    HWND firstStop = stops.empty() ? nullptr : stops.front();
    const LRESULT focusDefault = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstStop), param);
    if (!IsWindow(dialog)) return nullptr;
    // A page inside a sheet leaves the focus to the sheet.
    if (focusDefault && !(style & WS_CHILD) && firstStop && IsWindow(firstStop)) FocusTabStop(firstStop);
    if (style & WS_VISIBLE) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

}  // namespace dialogs

using namespace dialogs;

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC procedure, LPARAM param) {
    const DialogTemplate* dialogTemplate =
        IS_INTRESOURCE(templateName) ? FindDialogTemplate(instance, static_cast<WORD>(reinterpret_cast<UINT_PTR>(templateName)))
                                     : nullptr;
    if (!dialogTemplate) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return CreateDialogFromTemplate(instance, *dialogTemplate, parent, procedure, param, 0);
}
