// GDI costs on the paint path: a line of text, a fill and a surface copy the
// size of the agenda area.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gdi.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;

// A memory DC with a 240 by 160 bitmap selected into it. Members initialise in declaration order,
// so the DC exists before the bitmap is made from it and selected.
struct Surface {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ~Surface() {
        // The original bitmap is reselected first, because a bitmap that is still selected into a
        // DC should not be deleted.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

HFONT Tahoma13() {
    LOGFONTW lf{};
    lf.lfHeight = 13;
    lf.lfWeight = FW_NORMAL;
    // Copies six characters without a terminator; lf was zeroed, so the face name stays
    // terminated.
    std::u16string(u"Tahoma").copy(lf.lfFaceName, 6);
    return CreateFontIndirectW(&lf);
}

void BM_DrawTextLine(benchmark::State& state) {
    Surface surface;
    HFONT font = Tahoma13();
    // The old font is kept and reselected after the loop, so the Tahoma font can then be deleted.
    HGDIOBJ old = SelectObject(surface.dc, font);
    SetBkMode(surface.dc, TRANSPARENT);
    const std::u16string text = u"09:30 Dentist, Dr Marsh (room)";  // 30 characters
    RECT rect{1, 0, kWidth - 2, 16};
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            DrawTextW(surface.dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_NOPREFIX));
    }
    SelectObject(surface.dc, old);
    DeleteObject(font);
}
BENCHMARK(BM_DrawTextLine);

void BM_FillRect(benchmark::State& state) {
    Surface surface;
    HBRUSH brush = CreateSolidBrush(RGB(0x99, 0x66, 0x00));
    const RECT rect{0, 0, kWidth, kHeight};
    for (auto _ : state) benchmark::DoNotOptimize(FillRect(surface.dc, &rect, brush));
    DeleteObject(brush);
}
BENCHMARK(BM_FillRect);

void BM_BitBlt(benchmark::State& state) {
    Surface source;
    Surface target;
    // Copies the whole surface, the size of the agenda area, between two separate DCs.
    for (auto _ : state) benchmark::DoNotOptimize(BitBlt(target.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, SRCCOPY));
}
BENCHMARK(BM_BitBlt);

}  // namespace
