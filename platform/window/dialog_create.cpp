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
#include "window/dialog_state.h"

namespace dialogs {
namespace {

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr WCHAR kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool ReturnsMessageResult(UINT message) { return message == WM_NOTIFY; }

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
    default: return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

HFONT CreateDialogFont(const DialogTemplate& dialogTemplate) {
    LOGFONTW font{};
    const int points = dialogTemplate.pointSize ? dialogTemplate.pointSize : 8;
    font.lfHeight = -(points * kScreenDpi + kPointsPerInch / 2) / kPointsPerInch;
    font.lfWeight = FW_NORMAL;
    lstrcpynW(font.lfFaceName, dialogTemplate.fontFace ? dialogTemplate.fontFace : u"Tahoma", LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

void MeasureBaseUnits(DialogState& state) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc || !state.font) {
        if (dc) DeleteDC(dc);
        return;
    }
    HGDIOBJ previous = SelectObject(dc, state.font);
    TEXTMETRICW metrics{};
    SIZE size{};
    if (GetTextMetricsW(dc, &metrics)) state.baseY = metrics.tmHeight;
    if (GetTextExtentPoint32W(dc, kAlphabet, 52, &size)) state.baseX = (size.cx / 26 + 1) / 2;
    SelectObject(dc, previous);
    DeleteDC(dc);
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
    return RECT{x * state.baseX / 4, y * state.baseY / 8, (x + cx) * state.baseX / 4, (y + cy) * state.baseY / 8};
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
    state->font = CreateDialogFont(dialogTemplate);
    MeasureBaseUnits(*state);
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
    SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(GetWindow(dialog, GW_CHILD)), param);
    if (!IsWindow(dialog)) return nullptr;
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
