// The whole paint pass of a 240-pixel item with eight lines, status icons in
// the line colours and the time status bar: settings reload, layout with its
// bitmaps and recoloured icon lists, header, lines and the final blit.
// Target: PaintItem under 2 ms median.
#include <benchmark/benchmark.h>

#include "platform/gdi.h"
#include "platform/today.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/calendar/date_math.h"
#include "plugin/host/initialize_custom_item.h"
#include "plugin/render/layout.h"
#include "plugin/render/paint_item.h"
#include "plugin/settings/settings_store.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"

namespace {

// Answers the colour query with 0 and paints the watermark as a white fill of the given rectangle.
// Every other message goes to the default procedure.
LRESULT TodayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TODAYM_GETCOLOR) return 0;
    if (message == TODAYM_DRAWWATERMARK) {
        auto* info = reinterpret_cast<TODAYDRAWWATERMARKINFO*>(lParam);
        FillRect(info->hdc, &info->rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

AgendaLine* MakeLine(DWORD kind, const char16_t* text, DWORD flag) {
    auto* line = new AgendaLine{};
    // Every category index starts at 255.
    for (BYTE& index : line->categoryIndexes) index = 255;
    line->kind = kind;
    line->flag = flag;
    // Copies at most 127 characters, and the value-initialised line leaves everything after them
    // zero.
    std::u16string(text).copy(line->text, 127);
    // Ends at 17:00 on Monday 14 December 2026, the benchmark's day.
    line->end = SYSTEMTIME{2026, 12, 1, 14, 17, 0, 0, 0};
    // Every line is recurring and has a reminder set, and task lines are also private, so each
    // line carries these status flags.
    line->isRecurring = 1;
    line->reminderSet = 1;
    line->isPrivate = kind == kLineTask;
    return line;
}

void FillAgenda() {
    const std::pair<DWORD, const char16_t*> lines[] = {
        {kLineAppointment, u"Holiday"},
        {kLineAppointment, u"9A-10A Staff meeting (Room 4)"},
        {kLineAppointment, u"11:30A-1P Lunch with the regional sales team at the harbour"},
        {kLineAppointment, u"2P-3P Dentist (Main St)"},
        {kLineTask, u"Call the bank about the mortgage renewal papers"},
        {kLineTask, u"Report (start 12/10)"},
        {kLineTask, u"Pay rent (12/1)"},
        {kLineContact, u"Birthday: Ann Lee (34 yrs)"},
        {kLineContact, u"Anniversary: Bob Lee (Ann Lee) / 10 yrs"},
    };
    // Frees any earlier lines so that repeated calls do not keep them.
    FreeAgendaLines(&agendaList);
    for (const auto& [kind, text] : lines) {
        const DWORD flag = agendaList.lineCount == 0 ? 1 : 2;  // the first line is all-day
        agendaList.lines[agendaList.lineCount++] = MakeLine(kind, text, flag);
    }
    // hitCount equals the line count, which is nine here.
    agendaList.hitCount = agendaList.lineCount;
    // Sets time map slots 12 to 19 to 1.
    for (int slot = 12; slot < 20; ++slot) agendaList.timeMap.slots[slot] = 1;
    agendaList.built = 1;
}

void BM_PaintItem(benchmark::State& state) {
    TempDevice device;
    // The clock stands at 09:00 on 14 December 2026.
    VirtualClock clock(2026, 12, 14, 9, 0);
    SetScreenSize(240, 320);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &TodayProc;
    // The host window is registered under this class name and created before InitializeCustomItem,
    // which receives it as the parent.
    windowClass.lpszClassName = u"DesktopExplorerWindow";
    RegisterClassW(&windowClass);
    HWND today = CreateWindowExW(0, u"DesktopExplorerWindow", u"Desktop", WS_VISIBLE, 0, 0, 240, 320, nullptr,
                                 nullptr, nullptr, nullptr);
    Settings settings{};
    ResetSettings(&settings);
    settings.showTimeStatusBar = 1;
    settings.iconsInTextColor = 1;
    // The settings are saved before the item is initialised.
    SaveSettings(&settings);
    TODAYLISTITEM item{};
    item.tlit = tlitCustom;
    item.fEnabled = TRUE;
    HWND window = InitializeCustomItem(&item, today);
    // The item window is sized to the full 240-pixel width and to the height that GetItemHeight
    // reports.
    MoveWindow(window, 0, 0, 240, GetItemHeight(), FALSE);
    SYSTEMTIME day{2026, 12, 1, 14, 9, 0, 0, 0};
    SetAgendaDay(&agendaList, day, day, 1);
    // The lines are filled after SetAgendaDay has set the day.
    FillAgenda();

    for (auto _ : state) PaintItem(window);

    // The item window is destroyed before its parent, and pending work runs before the class is
    // unregistered.
    DestroyWindow(window);
    DestroyWindow(today);
    RunUntilIdle();
    UnregisterClassW(u"DesktopExplorerWindow", nullptr);
}
BENCHMARK(BM_PaintItem)->Repetitions(5)->DisplayAggregatesOnly()->Unit(benchmark::kMillisecond);

}  // namespace
