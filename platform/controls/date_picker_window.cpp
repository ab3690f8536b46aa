// The picker keeps its value, picture and selected field in a record owned
// through the window's extra bytes. Field positions are measured from the
// same font for painting and for hit testing, so a tap selects exactly the
// field drawn under it.
#include "controls/date_picker_window.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "controls/control_look.h"
#include "controls/date_picker_fields.h"
#include "platform/date_picker.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/nls.h"
#include "platform/window.h"

namespace {

using controls::DateField;
using controls::DateSegment;
using controls::kControlText;
using controls::kHighlight;
using controls::kHighlightText;

// Width of the spin column at the right of the client area, split into up and down halves.
constexpr int kSpinWidth = 15;
constexpr int kTextLeft = 4;
// A negative lfHeight asks GDI for a character height rather than a cell height.
constexpr int kFontHeight = -12;
constexpr COLORREF kButtonColour = 0xC0C0C0;
constexpr COLORREF kFrameColour = 0x404040;
constexpr int kLocalePictureCapacity = 80;

// Owned by the window through extra-byte offset 0: created on WM_CREATE and deleted on
// WM_NCDESTROY.
struct PickerState {
    SYSTEMTIME value{};
    std::vector<DateSegment> segments;
    // Counts only non-literal segments: with d/M/yyyy, 0 is the day and 2 the year.
    int selected = 0;  // index among the fields
};

struct FieldBox {
    int segment;
    RECT rect;
};

PickerState* StateOf(HWND window) { return reinterpret_cast<PickerState*>(GetWindowLongPtrW(window, 0)); }

std::u16string LocalePicture() {
    WCHAR picture[kLocalePictureCapacity] = {};
    // The zero-filled buffer makes a failed lookup an empty picture, which parses to no segments
    // and so no fields.
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture, kLocalePictureCapacity);
    return picture;
}

int FieldCount(const PickerState& state) {
    int count = 0;
    // Each non-literal segment adds 1.
    for (const DateSegment& s : state.segments) count += s.field != DateField::Literal;
    return count;
}

HFONT CreatePickerFont() {
    LOGFONTW font{};
    font.lfHeight = kFontHeight;
    wcscpy(font.lfFaceName, u"Tahoma");
    return CreateFontIndirectW(&font);
}

// The rectangle of every segment, left to right, from the text metrics.
std::vector<RECT> SegmentRects(HDC dc, const PickerState& state, const RECT& client) {
    // Segments are laid end to end from kTextLeft, each as wide as its formatted text, and inset 2
    // pixels from the top and bottom of the client area.
    std::vector<RECT> rects;
    int x = kTextLeft;
    for (const DateSegment& segment : state.segments) {
        std::u16string text = controls::FormatSegment(segment, state.value);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        rects.push_back(RECT{x, client.top + 2, x + size.cx, client.bottom - 2});
        x += size.cx;
    }
    return rects;
}

// Builds the same font Paint uses on a window DC, so hit-test rectangles match the drawn text;
// without a DC there are no rectangles and so no hits.
std::vector<RECT> MeasureSegments(HWND window, const PickerState& state) {
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    if (!dc) return {};
    HFONT font = CreatePickerFont();
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<RECT> rects = SegmentRects(dc, state, client);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(window, dc);
    return rects;
}

RECT SpinRect(const RECT& client, controls::StepDirection direction) {
    // The halves meet at the vertical middle: for a client 20 pixels high, the up button spans 0
    // to 10 and the down button 10 to 20.
    const int middle = (client.top + client.bottom) / 2;
    const int left = client.right - kSpinWidth;
    return direction == controls::StepDirection::Up ? RECT{left, client.top, client.right, middle}
                                                    : RECT{left, middle, client.right, client.bottom};
}

void FillWith(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameWith(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawSpinButton(HDC dc, const RECT& rect, controls::StepDirection direction) {
    FillWith(dc, rect, kButtonColour);
    FrameWith(dc, rect, kFrameColour);
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    // For Up the base lies at cy+2 and the tip at cy-2, so the triangle points up; Down mirrors
    // it.
    const int tip = direction == controls::StepDirection::Up ? -2 : 2;
    const POINT arrow[] = {{cx - 3, cy - tip}, {cx + 3, cy - tip}, {cx, cy + tip}};
    // Stock objects are selected and then restored, never deleted.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Polygon(dc, arrow, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

void DrawFields(HDC dc, const PickerState& state, const RECT& client) {
    std::vector<RECT> rects = SegmentRects(dc, state, client);
    int field = 0;
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < state.segments.size(); ++i) {
        const DateSegment& segment = state.segments[i];
        const bool isField = segment.field != DateField::Literal;
        // `field` counts the fields already passed, so it uses the same indexing as
        // state.selected.
        const bool selected = isField && field == state.selected;
        field += isField;
        if (selected) FillWith(dc, rects[i], kHighlight);
        SetTextColor(dc, selected ? kHighlightText : kControlText);
        std::u16string text = controls::FormatSegment(segment, state.value);
        RECT r = rects[i];
        // DT_VCENTER only works together with DT_SINGLELINE; DT_NOPREFIX draws an ampersand in
        // literal text as written.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void Paint(HWND window, const PickerState& state) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (!dc) return;
    RECT client{};
    GetClientRect(window, &client);
    // Paint covers the whole client area itself, which is why WM_ERASEBKGND does no erasing.
    FillWith(dc, client, 0xFFFFFF);
    FrameWith(dc, client, kFrameColour);
    // The font is created and deleted once per paint.
    HFONT font = CreatePickerFont();
    HGDIOBJ old = SelectObject(dc, font);
    DrawFields(dc, state, client);
    SelectObject(dc, old);
    DeleteObject(font);
    // The spin buttons are drawn after the fields, so they lie on top of any text that reaches
    // them.
    DrawSpinButton(dc, SpinRect(client, controls::StepDirection::Up), controls::StepDirection::Up);
    DrawSpinButton(dc, SpinRect(client, controls::StepDirection::Down), controls::StepDirection::Down);
    EndPaint(window, &paint);
}

std::optional<DateField> SelectedField(const PickerState& state) {
    int field = 0;
    for (const DateSegment& segment : state.segments) {
        if (segment.field == DateField::Literal) continue;
        // Post-increment compares the count before this field, so the first field matches a
        // selection of 0.
        if (field++ == state.selected) return segment.field;
    }
    // With no fields, or a selection past them, there is no field and Step does nothing.
    return std::nullopt;
}

void Step(HWND window, PickerState& state, controls::StepDirection direction) {
    if (std::optional<DateField> field = SelectedField(state)) {
        state.value = controls::StepDateField(state.value, *field, direction);
        // FALSE skips the erase, because Paint fills everything anyway.
        InvalidateRect(window, nullptr, FALSE);
    }
}

void OnTap(HWND window, PickerState& state, POINT point) {
    RECT client{};
    GetClientRect(window, &client);
    // Spin buttons are tested first, so a tap on them steps the selected field rather than
    // selecting a new one.
    for (auto direction : {controls::StepDirection::Up, controls::StepDirection::Down}) {
        RECT spin = SpinRect(client, direction);
        if (PtInRect(&spin, point)) return Step(window, state, direction);
    }
    // Measured now with the current value, because field widths follow it: day 5 under d is
    // narrower than day 15.
    std::vector<RECT> rects = MeasureSegments(window, state);
    int field = 0;
    // A tap on literal text or past the last segment leaves the selection unchanged.
    for (size_t i = 0; i < rects.size() && i < state.segments.size(); ++i) {
        if (state.segments[i].field == DateField::Literal) continue;
        if (PtInRect(&rects[i], point)) {
            state.selected = field;
            InvalidateRect(window, nullptr, FALSE);
            return;
        }
        ++field;
    }
}

LRESULT SetValue(HWND window, PickerState& state, const SYSTEMTIME* value) {
    FILETIME ft{};
    // A null pointer or a date SystemTimeToFileTime rejects leaves the value unchanged and returns
    // FALSE.
    if (!value || !SystemTimeToFileTime(value, &ft)) return FALSE;
    state.value = *value;
    // The round trip through FILETIME fills in the weekday.
    FileTimeToSystemTime(&ft, &state.value);
    InvalidateRect(window, nullptr, FALSE);
    return TRUE;
}

LRESULT SetFormat(HWND window, PickerState& state, LPCWSTR picture) {
    // A null picture falls back to the user's locale short-date picture.
    state.segments = controls::ParseDatePicture(picture ? std::u16string(picture) : LocalePicture());
    // Keeps the selection inside the new fields: with 3 fields a selection of 5 becomes 2, and
    // with none it becomes 0.
    state.selected = std::min(state.selected, std::max(0, FieldCount(state) - 1));
    InvalidateRect(window, nullptr, FALSE);
    return TRUE;
}

LRESULT FieldRect(HWND window, const PickerState& state, WPARAM index, RECT* out) {
    std::vector<RECT> rects = MeasureSegments(window, state);
    WPARAM field = 0;
    for (size_t i = 0; i < rects.size() && i < state.segments.size(); ++i) {
        if (state.segments[i].field == DateField::Literal) continue;
        // `index` counts fields only, skipping literal segments.
        if (field++ != index) continue;
        // A null `out` still returns TRUE when the field exists.
        if (out) *out = rects[i];
        return TRUE;
    }
    return FALSE;
}

LRESULT SpinButtonRect(HWND window, WPARAM up, RECT* out) {
    RECT client{};
    GetClientRect(window, &client);
    // Any nonzero wParam picks the up half.
    if (out) *out = SpinRect(client, up ? controls::StepDirection::Up : controls::StepDirection::Down);
    return TRUE;
}

LRESULT Handle(HWND window, PickerState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(window, state);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        // x comes from the low word and y from the high word of lParam.
        OnTap(window, state, POINT{LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam))});
        return 0;
    case DTM_GETSYSTEMTIME:
        if (auto* out = reinterpret_cast<SYSTEMTIME*>(lParam)) *out = state.value;
        // Every query reports GDT_VALID; this picker has no state without a date.
        return static_cast<LRESULT>(GDT_VALID);
    case DTM_SETSYSTEMTIME:
        // Only GDT_VALID is accepted; any other flag returns FALSE and changes nothing.
        return wParam == GDT_VALID ? SetValue(window, state, reinterpret_cast<const SYSTEMTIME*>(lParam)) : FALSE;
    case DTM_SETFORMATW:
        return SetFormat(window, state, reinterpret_cast<LPCWSTR>(lParam));
    case DTM_GETSELECTEDFIELD:
        // -1 when the picture has no fields.
        return FieldCount(state) > 0 ? state.selected : -1;
    case DTM_GETFIELDCOUNT:
        return FieldCount(state);
    case DTM_GETFIELDRECT:
        return FieldRect(window, state, wParam, reinterpret_cast<RECT*>(lParam));
    case DTM_GETSPINRECT:
        return SpinButtonRect(window, wParam, reinterpret_cast<RECT*>(lParam));
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT DatePickerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A new picker starts at the local time with the locale picture and the first field selected.
    if (message == WM_CREATE) {
        auto state = std::make_unique<PickerState>();
        GetLocalTime(&state->value);
        state->segments = controls::ParseDatePicture(LocalePicture());
        // release() hands ownership to the window; WM_NCDESTROY deletes it.
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(state.release()));
        return 0;
    }
    PickerState* state = StateOf(window);
    if (message == WM_NCDESTROY) {
        // The slot is cleared before the delete, so any later message finds no state and goes to
        // the default procedure.
        SetWindowLongPtrW(window, 0, 0);
        delete state;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Messages that arrive before WM_CREATE or after WM_NCDESTROY have no state.
    if (!state) return DefWindowProcW(window, message, wParam, lParam);
    return Handle(window, *state, message, wParam, lParam);
}

}  // namespace

bool RegisterDatePickerClass() {
    static std::once_flag once;
    static bool registered = false;
    // call_once runs the registration once even with concurrent callers, and later calls return
    // the stored result.
    std::call_once(once, [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &DatePickerProc;
        windowClass.cbWndExtra = sizeof(PickerState*);
        windowClass.lpszClassName = DATETIMEPICK_CLASSW;
        // A class that is already registered still counts as success.
        registered = RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    });
    return registered;
}
