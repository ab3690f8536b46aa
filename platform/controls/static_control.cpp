// The "static" control: text, or a module bitmap named "#id" by its window
// text at creation (the bitmap is the control's, deleted with it). A bitmap
// given with STM_SETIMAGE stays the caller's.
#include <string>

#include "controls/control_look.h"
#include "controls/static_control.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace controls {
namespace {

// The owner decides whether ReleaseImage deletes the bitmap: it does so only for a bitmap the
// control loaded itself.
enum class ImageOwner : LONG_PTR { Caller = 0, Control = 1 };

struct StaticData {
    HBITMAP bitmap = nullptr;
    ImageOwner owner = ImageOwner::Caller;
};

// The result is null before WM_CREATE and after WM_NCDESTROY has cleared the slot.
StaticData* DataOf(HWND control) { return reinterpret_cast<StaticData*>(GetWindowLongPtrW(control, kDataOffset)); }

void ReleaseImage(StaticData& data) {
    if (data.bitmap && data.owner == ImageOwner::Control) DeleteObject(data.bitmap);
    // The handle is forgotten even when it belongs to the caller, so a later paint never draws it.
    data.bitmap = nullptr;
}

void LoadNamedBitmap(HWND control, const CREATESTRUCTW& create, StaticData& data) {
    if (!create.lpszName || create.lpszName[0] != u'#') return;
    // The digits after '#' are read with _wtol and cut to a WORD, so "#105" loads resource 105. If
    // the load fails, the bitmap is null, nothing is painted and the size is left as created.
    const long id = _wtol(create.lpszName + 1);
    data.bitmap = LoadBitmapW(create.hInstance, MAKEINTRESOURCEW(static_cast<WORD>(id)));
    data.owner = ImageOwner::Control;
    // The text is cleared so the "#id" name is not kept as the control's text.
    SetWindowTextW(control, u"");
    // A bitmap static takes its picture's size.
    BITMAP info{};
    if (data.bitmap && GetObjectW(data.bitmap, sizeof info, &info)) {
        SetWindowPos(control, nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
    }
}

// The bitmap is copied 1:1 at the client's top-left, not stretched, and nothing happens when there
// is no bitmap or its size cannot be read.
void PaintBitmap(ControlPaint& paint, HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return;
    HDC source = CreateCompatibleDC(paint.dc());
    HGDIOBJ previous = SelectObject(source, bitmap);
    BitBlt(paint.dc(), 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

UINT TextFormat(DWORD style) {
    const DWORD kind = style & SS_TYPEMASK;
    // Only SS_CENTER and SS_RIGHT change the alignment; every other type is drawn left-aligned.
    const UINT align = kind == SS_CENTER ? DT_CENTER : kind == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    return align | DT_WORDBREAK;  // "&&" shows one '&', as in templates
}

void Paint(HWND control) {
    ControlPaint paint(control);
    if (!paint.dc()) return;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    // The background comes from the parent's WM_CTLCOLORSTATIC answer, so it matches the parent.
    // Bitmap statics then draw no text.
    paint.FillBackground(WM_CTLCOLORSTATIC);
    if ((style & SS_TYPEMASK) == SS_BITMAP) {
        if (StaticData* data = DataOf(control)) PaintBitmap(paint, data->bitmap);
        return;
    }
    const COLORREF color = IsWindowEnabled(control) ? paint.ParentTextColor() : kControlGreyText;
    paint.Text(paint.client(), ControlText(control), color, TextFormat(style));
}

LRESULT StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonMessage(control, message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_CREATE: {
        // The data belongs to the control and is freed in WM_NCDESTROY, the window's last message.
        auto* data = new StaticData;
        SetWindowLongPtrW(control, kDataOffset, reinterpret_cast<LONG_PTR>(data));
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if ((static_cast<DWORD>(create->style) & SS_TYPEMASK) == SS_BITMAP) LoadNamedBitmap(control, *create, *data);
        return 0;
    }
    case WM_NCDESTROY:
        if (StaticData* data = DataOf(control)) {
            ReleaseImage(*data);
            delete data;
            SetWindowLongPtrW(control, kDataOffset, 0);
        }
        return 0;
    case STM_SETIMAGE: {
        StaticData* data = DataOf(control);
        if (!data || wParam != IMAGE_BITMAP) return 0;
        // Only a caller's bitmap is handed back. For a bitmap loaded from "#id", the old one is
        // deleted here and 0 is returned. A request that is not IMAGE_BITMAP returns 0 and changes
        // nothing.
        HBITMAP previous = data->owner == ImageOwner::Caller ? data->bitmap : nullptr;
        ReleaseImage(*data);
        data->bitmap = reinterpret_cast<HBITMAP>(lParam);
        data->owner = ImageOwner::Caller;
        InvalidateRect(control, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_PAINT: Paint(control); return 0;
    default: return DefWindowProcW(control, message, wParam, lParam);
    }
}

}  // namespace

bool EnsureStaticClass() {
    // The static local registers the class once per process.
    static const bool registered = RegisterControlClass(kStaticClass, &StaticProc);
    return registered;
}

}  // namespace controls
