// A Today screen with the real plug-in item in it: a fresh device root, the
// virtual clock on Monday 14 December 2026 at 09:00, a 240 x 320 screen and a
// "Desktop" host window that paints its watermark in kHostBackground and
// answers the text and separator colours. Lines are put into the agenda
// directly, so each test shows exactly the case it draws.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/types.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/settings/settings_record.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"

inline constexpr COLORREF kHostBackground = RGB(0xF4, 0xF0, 0xE8);
inline constexpr COLORREF kHostText = RGB(0x10, 0x20, 0x30);
inline constexpr COLORREF kHostSeparator = RGB(0x80, 0x40, 0x20);

class RenderTest : public ::testing::Test {
public:
    // Lines of the listed day (Monday 14 December), as the agenda makes them.
    static AgendaLine Line(DWORD kind, const char16_t* text);
    static AgendaLine Task(const char16_t* text, DWORD importance = 1);
    static AgendaLine Appointment(const char16_t* text, WORD endHour = 10, WORD endMinute = 0);
    static AgendaLine AllDay(const char16_t* text);
    static AgendaLine Birthday(const char16_t* text);

protected:
    void SetUp() override;
    void TearDown() override;

    // InitializeCustomItem, then the window is sized to the item height as
    // the host would after its refresh query.
    HWND Initialize(bool hostScrollBar = false);
    // Loads the settings, edits them and saves them; the next paint reads them.
    void EditSettings(const std::function<void(Settings&)>& edit);
    // The agenda lists `day` (isToday set when it is the clock's day).
    void SetDay(WORD year, WORD month, WORD day);
    // Replaces the agenda's lines with copies of `lines`, built for `day`.
    void SetLines(const std::vector<AgendaLine>& lines, bool scrollable = true, LONG hitCount = -1);
    // The whole paint pass on the item window.
    void Paint();
    // Paint with the drawing record on; returns what was recorded.
    std::vector<GdiRecord> RecordPaint();

    // The screen pixel at item-window coordinates.
    COLORREF ItemPixel(int x, int y) const;
    // The window rectangle of the lines area's surface point.
    static POINT SurfaceToWindow(int x, int y) { return POINT{x, y + 21}; }

    TempDevice device_;
    VirtualClock clock_{2026, 12, 14, 9, 0};  // a Monday
    HWND today_ = nullptr;
    HWND item_ = nullptr;
};

// DrawTextW records of `dc` (all DCs when null), in order.
std::vector<GdiRecord> TextCalls(const std::vector<GdiRecord>& records, HDC dc = nullptr);
// Records of one call name.
std::vector<GdiRecord> Calls(const std::vector<GdiRecord>& records, const char* call, HDC dc = nullptr);
// The first DrawTextW of exactly `text`; fails the test when there is none.
GdiRecord TextCall(const std::vector<GdiRecord>& records, const std::u16string& text);
// For failure messages.
std::string Narrow(const std::u16string& text);
