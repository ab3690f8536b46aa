/*
 * Builds the Today screen that render tests paint into. SetUp registers a host window class, and
 * Initialize creates the host window and the plug-in item. Initialize then sizes the item from the
 * item's own refresh answer and lists 14 December 2026. Tests put lines straight into the shared
 * agendaList with SetLines, paint with Paint or RecordPaint, and read back GDI records or screen
 * pixels. TearDown destroys both windows and drains the message queue so the next test starts
 * empty.
 */
#include "render/render_fixture.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/today.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/calendar/date_math.h"
#include "plugin/host/initialize_custom_item.h"
#include "plugin/core/plugin_state.h"
#include "plugin/render/layout.h"
#include "plugin/render/paint_item.h"
#include "plugin/settings/settings_store.h"

namespace {

// Host window procedure. It gives the item fixed host colours and a flat watermark, so pixel
// checks can compare against kHostText, kHostSeparator and kHostBackground.
LRESULT TodayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TODAYM_GETCOLOR) {
        if (wParam == TODAYCOLOR_TEXT) return kHostText;
        if (wParam == TODAYCOLOR_SEPARATOR) return kHostSeparator;
        // Any other colour request gets 0 (black).
        return 0;
    }
    if (message == TODAYM_DRAWWATERMARK) {
        auto* info = reinterpret_cast<TODAYDRAWWATERMARKINFO*>(lParam);
        HBRUSH brush = CreateSolidBrush(kHostBackground);
        FillRect(info->hdc, &info->rc, brush);
        DeleteObject(brush);
        // TRUE tells the caller the watermark was drawn.
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterTodayClass() {
    // The static flag keeps registration to once per process, although SetUp runs it before every
    // test.
    static bool registered = false;
    if (registered) return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &TodayProc;
    windowClass.lpszClassName = u"DesktopExplorerWindow";
    RegisterClassW(&windowClass);
    registered = true;
}

}  // namespace

void RenderTest::SetUp() {
    SetScreenSize(240, 320);
    RegisterTodayClass();
}

void RenderTest::TearDown() {
    // IsWindow guards against an item handle that is already gone, and the item is destroyed
    // before its host.
    if (item_ && IsWindow(item_)) DestroyWindow(item_);
    if (today_) DestroyWindow(today_);
    // Drains messages posted during destruction so they don't reach the next test.
    RunUntilIdle();
}

HWND RenderTest::Initialize(bool hostScrollBar) {
    // WS_VSCROLL takes scroll bar width from the host, which is why the status bar test expects
    // 192 pixels instead of 205.
    const DWORD style = WS_VISIBLE | (hostScrollBar ? WS_VSCROLL : 0);
    today_ = CreateWindowExW(0, u"DesktopExplorerWindow", u"Desktop", style, 0, 0, 240, 320, nullptr, nullptr,
                             nullptr, nullptr);
    SetForegroundWindow(today_);
    TODAYLISTITEM item{};
    item.tlit = tlitCustom;
    item.fEnabled = TRUE;
    item_ = InitializeCustomItem(&item, today_);
    // A null item means initialization failed, and callers can ASSERT on the result.
    if (!item_) return nullptr;
    // The host learns the height and whether it shows its scroll bar from
    // the refresh query.
    SendMessageW(item_, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&item), 0);
    // The width is the full screen, and the height is the cyp the item reported in the query just
    // above.
    MoveWindow(item_, 0, 0, GetSystemMetrics(SM_CXSCREEN), static_cast<int>(item.cyp), FALSE);
    // Lists the clock's own day, so the agenda starts on today.
    SetDay(2026, 12, 14);
    return item_;
}

void RenderTest::EditSettings(const std::function<void(Settings&)>& edit) {
    // Starts from a value-initialized record, so fields that LoadSettings leaves alone stay zero.
    Settings settings{};
    LoadSettings(&settings);
    edit(settings);
    SaveSettings(&settings);
}

void RenderTest::SetDay(WORD year, WORD month, WORD day) {
    // The field order is year, month, day of week (0 here), day and then the time, all zero.
    SYSTEMTIME date{year, month, 0, day, 0, 0, 0, 0};
    AddDays(&date, 0);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    SetAgendaDay(&agendaList, date, now, 1);
}

void RenderTest::SetLines(const std::vector<AgendaLine>& lines, bool scrollable, LONG hitCount) {
    FreeAgendaLines(&agendaList);
    // Lines past MaxAgendaLines are silently dropped.
    for (size_t i = 0; i < lines.size() && i < MaxAgendaLines; ++i) {
        agendaList.lines[i] = new AgendaLine(lines[i]);
        ++agendaList.lineCount;
    }
    // A negative hitCount (the default) means the hit count equals the number of lines stored.
    agendaList.hitCount = hitCount < 0 ? agendaList.lineCount : hitCount;
    agendaList.scrollable = scrollable ? 1 : 0;
    agendaList.topLine = -1;
    // Marks the list as built; the status bar test shows that nothing is drawn while it is 0.
    agendaList.built = 1;
}

void RenderTest::Paint() { PaintItem(item_); }

std::vector<GdiRecord> RenderTest::RecordPaint() {
    // Only the paint pass is recorded, so setup drawing never shows in the result.
    StartGdiRecording();
    Paint();
    return StopGdiRecording();
}

AgendaLine RenderTest::Line(DWORD kind, const char16_t* text) {
    AgendaLine line{};
    // Sets every category slot to 255 before use.
    for (BYTE& index : line.categoryIndexes) index = 255;
    line.kind = kind;
    line.flag = 1;
    // Copies at most 127 UTF-16 units, and the rest of the zeroed buffer stays zero.
    std::u16string(text).copy(line.text, 127);
    // 09:00 on Monday 14 December 2026, with 1 in the day-of-week field.
    line.start = line.end = SYSTEMTIME{2026, 12, 1, 14, 9, 0, 0, 0};
    return line;
}

AgendaLine RenderTest::Task(const char16_t* text, DWORD importance) {
    AgendaLine line = Line(kLineTask, text);
    line.flag = importance;
    return line;
}

AgendaLine RenderTest::Appointment(const char16_t* text, WORD endHour, WORD endMinute) {
    AgendaLine line = Line(kLineAppointment, text);
    // Appointments are timed lines with flag 0, while AllDay keeps flag 1.
    line.flag = 0;
    line.end.wHour = endHour;
    line.end.wMinute = endMinute;
    return line;
}

AgendaLine RenderTest::AllDay(const char16_t* text) {
    AgendaLine line = Line(kLineAppointment, text);
    line.flag = 1;
    return line;
}

// Keeps Line's defaults, with flag 1 and 09:00 start and end.
AgendaLine RenderTest::Birthday(const char16_t* text) { return Line(kLineContact, text); }

COLORREF RenderTest::ItemPixel(int x, int y) const {
    RECT window{};
    GetWindowRect(item_, &window);
    // Adds the window's screen origin, so (0, 0) is the item's top-left pixel.
    return GetScreenPixel(window.left + x, window.top + y);
}

std::vector<GdiRecord> Calls(const std::vector<GdiRecord>& records, const char* call, HDC dc) {
    std::vector<GdiRecord> found;
    for (const GdiRecord& record : records)
        if (record.call == call && (!dc || record.dc == dc)) found.push_back(record);
    return found;
}

std::vector<GdiRecord> TextCalls(const std::vector<GdiRecord>& records, HDC dc) {
    return Calls(records, "DrawTextW", dc);
}

GdiRecord TextCall(const std::vector<GdiRecord>& records, const std::u16string& text) {
    for (const GdiRecord& record : TextCalls(records))
        if (record.text == text) return record;
    // ADD_FAILURE is non-fatal, so the test goes on with an empty record.
    ADD_FAILURE() << "no DrawTextW of \"" << Narrow(text) << "\"";
    return GdiRecord{};
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    // Characters outside ASCII become '?', so u"Café" gives "Caf?".
    for (char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}
