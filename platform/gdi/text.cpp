// The text calls: DrawTextW, ExtTextOutW, extents and metrics.
#include <algorithm>
#include <string_view>

#include "gdi/dc.h"
#include "gdi/gdi_lock.h"
#include "gdi/raster.h"
#include "gdi/record.h"
#include "gdi/rect_math.h"
#include "gdi/text_draw.h"
#include "gdi/text_layout.h"
#include "platform/kernel.h"

using namespace gdi;

namespace {

// A negative count means the text is zero-terminated and its length is counted here; a null
// pointer gives an empty view.
std::u16string_view TextView(LPCWSTR text, int count) {
    if (!text) return {};
    if (count < 0) {
        size_t length = 0;
        while (text[length]) ++length;
        return std::u16string_view(text, length);
    }
    return std::u16string_view(text, static_cast<size_t>(count));
}

// The DC's font may be null; each call below turns that into ERROR_INVALID_PARAMETER.
Font* FontOf(DcObject& dc) { return dc.state.fontObject.get(); }

int TabWidthFor(Font& font, UINT format) {
    // Tab stops every eight average character widths, at least 1; e.g. aveCharWidth 6 gives 48.
    // Without DT_EXPANDTABS the width 0 is passed on.
    return (format & DT_EXPANDTABS) ? std::max(1, 8 * font.metrics().aveCharWidth) : 0;
}

RunStyle StyleOf(const DcObject& dc) {
    RunStyle style;
    style.text = PixelFromColor(dc.state.textColor);
    // Only OPAQUE mode paints the background behind glyphs.
    style.opaque = dc.state.bkMode == OPAQUE;
    style.background = PixelFromColor(dc.state.bkColor);
    return style;
}

void RecordText(const char* call, DcObject& dc, const RECT& rect, UINT flags, std::u16string_view text) {
    // Returns before building anything when this DC isn't being recorded.
    if (!ShouldRecord(dc.self)) return;
    GdiRecord record = MakeRecord(call, dc);
    SetRecordRect(record, dc, rect);
    record.flags = flags;
    record.text.assign(text);
    AddRecord(std::move(record));
}

// Layout of one DrawTextW call, computed once and used both for DT_CALCRECT and for painting.
struct DrawTextPlan {
    PreparedText prepared;
    std::vector<TextLine> lines;
    std::vector<std::u16string> ellipsised;  // per line when DT_END_ELLIPSIS cut it
    int lineHeight = 0;
    int width = 0;
};

DrawTextPlan PlanText(Font& font, std::u16string_view text, const RECT& rect, UINT format) {
    DrawTextPlan plan;
    // Prefixes are stripped first unless DT_NOPREFIX, so breaking and measuring work on the
    // displayed text and the underline index refers to it.
    plan.prepared = StripPrefixes(text, (format & DT_NOPREFIX) != 0);
    const int tabWidth = TabWidthFor(font, format);
    const bool single = (format & DT_SINGLELINE) != 0;
    plan.lines =
        BreakLines(font, plan.prepared.text, single, (format & DT_WORDBREAK) != 0, rect.right - rect.left, tabWidth);
    // One entry per line, empty unless that line was cut.
    plan.ellipsised.resize(plan.lines.size());
    // No ellipsis when only measuring, so DT_CALCRECT reports the full width of the text.
    if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT)) {
        for (size_t i = 0; i < plan.lines.size(); ++i) {
            TextLine& line = plan.lines[i];
            // Only lines wider than the rectangle are cut; their width is remeasured so alignment
            // uses the shortened text.
            if (line.width <= rect.right - rect.left) continue;
            plan.ellipsised[i] =
                EndEllipsis(font, std::u16string_view(plan.prepared.text).substr(line.start, line.length),
                            rect.right - rect.left, tabWidth);
            line.width = MeasureText(font, plan.ellipsised[i], tabWidth);
        }
    }
    plan.lineHeight = font.metrics().height;
    // The widest line sets the plan width, which DT_CALCRECT uses for the right edge.
    for (const TextLine& line : plan.lines) plan.width = std::max(plan.width, line.width);
    return plan;
}

int LineX(const RECT& rect, int lineWidth, UINT format) {
    // E.g. rect 0..100 and a 40-wide line start at 30; a line wider than the rect gets a negative
    // offset and overhangs both sides.
    if (format & DT_CENTER) return rect.left + (rect.right - rect.left - lineWidth) / 2;
    if (format & DT_RIGHT) return rect.right - lineWidth;
    return rect.left;
}

int FirstLineY(const RECT& rect, int textHeight, UINT format) {
    // Vertical placement applies only to single lines; multi-line text always starts at the top.
    if (!(format & DT_SINGLELINE)) return rect.top;
    if (format & DT_VCENTER) return rect.top + (rect.bottom - rect.top - textHeight) / 2;
    if (format & DT_BOTTOM) return rect.bottom - textHeight;
    return rect.top;
}

void PaintPlan(DcObject& dc, Font& font, const DrawTextPlan& plan, const RECT& rect, UINT format, int top) {
    Canvas canvas = CanvasOf(dc);
    // Unless DT_NOCLIP, drawing is narrowed to the normalized rectangle in device coordinates.
    if (!(format & DT_NOCLIP)) canvas.Narrow(canvas.ToDevice(Normalized(rect)));
    if (canvas.Empty()) return;
    RunStyle style = StyleOf(dc);
    style.tabWidth = TabWidthFor(font, format);
    const std::u16string_view all = plan.prepared.text;
    for (size_t i = 0; i < plan.lines.size(); ++i) {
        const TextLine& line = plan.lines[i];
        // A cut line draws its ellipsised copy, otherwise its slice of the stripped text.
        const bool cut = !plan.ellipsised[i].empty();
        const std::u16string_view text =
            cut ? std::u16string_view(plan.ellipsised[i]) : all.substr(line.start, line.length);
        // The mnemonic index is shifted to the line's start; e.g. index 12 on a line starting at
        // 10 underlines the line's third character, and anything outside the line gives -1, no
        // underline.
        const int mnemonic = plan.prepared.underline - static_cast<int>(line.start);
        style.underlineIndex = mnemonic >= 0 && mnemonic < static_cast<int>(text.size()) ? mnemonic : -1;
        const POINT at =
            canvas.ToDevice(POINT{LineX(rect, line.width, format), top + static_cast<int>(i) * plan.lineHeight});
        DrawRun(canvas, font, at.x, at.y, text, style);
    }
    Finish(canvas);
}

}  // namespace

int DrawTextW(HDC handle, LPCWSTR text, int count, RECT* rect, UINT format) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return 0;
    Font* font = FontOf(*dc);
    // A missing DC fails without setting an error; a missing rect, text or font sets
    // ERROR_INVALID_PARAMETER.
    if (!rect || !text || !font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string_view view = TextView(text, count);
    // Recorded before any layout, even when the text is empty.
    RecordText("DrawTextW", *dc, *rect, format, view);
    if (view.empty()) {
        // Empty text with DT_CALCRECT collapses the rect to its top-left corner; the result is
        // height 0.
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = rect->top;
        }
        return 0;
    }
    const DrawTextPlan plan = PlanText(*font, view, *rect, format);
    // Lines times font height; e.g. three lines of a 13-pixel font give 39.
    const int height = static_cast<int>(plan.lines.size()) * plan.lineHeight;
    if (format & DT_CALCRECT) {
        // DT_CALCRECT only moves right and bottom and draws nothing.
        rect->right = rect->left + plan.width;
        rect->bottom = rect->top + height;
        return height;
    }
    const int top = FirstLineY(*rect, height, format);
    PaintPlan(*dc, *font, plan, *rect, format, top);
    // Vertically placed single lines report where their text ends.
    return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect->top + height : height;
}

BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    Font* font = FontOf(*dc);
    // Zero count with null text is allowed and draws no glyphs; ETO_OPAQUE still fills.
    if (!font || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The count is unsigned, so unlike DrawTextW there is no zero-terminated form.
    const std::u16string_view view(text ? text : u"", count);
    const UINT align = dc->state.textAlign;
    // TA_UPDATECP ignores the given x and y and starts at the DC's current position.
    if (align & TA_UPDATECP) {
        x = dc->state.position.x;
        y = dc->state.position.y;
    }
    int width = 0;
    // With dx the width is the sum of the given advances, so alignment matches the spacing that
    // will be drawn.
    if (dx) {
        for (UINT i = 0; i < count; ++i) width += dx[i];
    } else {
        width = MeasureText(*font, view, 0);
    }
    const FontMetrics& m = font->metrics();
    int left = x;
    // TA_CENTER is tested as a full mask before TA_RIGHT because its bits include TA_RIGHT's; e.g.
    // centred at x 100 with width 40 gives left 80.
    if ((align & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (align & TA_RIGHT)
        left = x - width;
    int top = y;
    // Likewise TA_BASELINE's bits include TA_BOTTOM's; baseline alignment puts the top one ascent
    // above y.
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = y - m.ascent;
    else if (align & TA_BOTTOM)
        top = y - m.height;
    if (ShouldRecord(handle)) {
        GdiRecord record = MakeRecord("ExtTextOutW", *dc);
        // The recorded rect is the aligned text box, while the point keeps the caller's reference
        // position.
        SetRecordRect(record, *dc, RECT{left, top, left + width, top + m.height});
        record.points = {POINT{x, y}};
        record.flags = options;
        record.text.assign(view);
        AddRecord(std::move(record));
    }
    Canvas canvas = CanvasOf(*dc);
    // The background fill comes before ETO_CLIPPED narrows the canvas; both use the caller's rect.
    if (rect && (options & ETO_OPAQUE))
        FillDeviceRect(canvas, canvas.ToDevice(*rect), PixelFromColor(dc->state.bkColor));
    if (rect && (options & ETO_CLIPPED)) canvas.Narrow(canvas.ToDevice(Normalized(*rect)));
    RunStyle style = StyleOf(*dc);
    style.dx = dx;
    const POINT at = canvas.ToDevice(POINT{left, top});
    if (!canvas.Empty()) DrawRun(canvas, *font, at.x, at.y, view, style);
    Finish(canvas);
    // With TA_UPDATECP the current x advances by the text width, so the next call continues after
    // this text.
    if (align & TA_UPDATECP) dc->state.position.x = x + width;
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, SIZE* size) {
    // The extended call with no fit limit and no per-character output.
    return GetTextExtentExPointW(handle, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPointW(HDC handle, LPCWSTR text, int count, int maxExtent, int* fit, int* extents, SIZE* size) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    Font* font = FontOf(*dc);
    if (!font || count < 0 || (count > 0 && !text) || !size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::u16string_view view(text ? text : u"", static_cast<size_t>(count));
    // Running widths of the text, the last being the whole width; empty text gives cx 0.
    const std::vector<int> partial = PartialExtents(*font, view);
    size->cx = partial.empty() ? 0 : partial.back();
    size->cy = font->metrics().height;
    int fitted = count;
    if (fit) {
        // Counts leading characters whose running width is at most maxExtent; e.g. widths 7, 14,
        // 21 with maxExtent 15 give 2.
        fitted = 0;
        while (fitted < count && partial[fitted] <= maxExtent) ++fitted;
        *fit = fitted;
    }
    // Without fit all count extents are copied; with it only the fitting ones.
    if (extents) std::copy(partial.begin(), partial.begin() + fitted, extents);
    return TRUE;
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW* metrics) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    Font* font = FontOf(*dc);
    if (!font || !metrics) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const FontMetrics& m = font->metrics();
    const LOGFONTW& lf = font->logFont();
    *metrics = TEXTMETRICW{};
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmInternalLeading = m.internalLeading;
    metrics->tmExternalLeading = 0;
    metrics->tmAveCharWidth = m.aveCharWidth;
    metrics->tmMaxCharWidth = m.maxCharWidth;
    // A font asking for weight 0 reports FW_NORMAL.
    metrics->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    metrics->tmDigitizedAspectX = 96;
    metrics->tmDigitizedAspectY = 96;
    metrics->tmFirstChar = u' ';
    metrics->tmLastChar = 0xFFFD;
    metrics->tmDefaultChar = u'?';
    metrics->tmBreakChar = u' ';
    metrics->tmItalic = lf.lfItalic;
    metrics->tmUnderlined = lf.lfUnderline;
    metrics->tmStruckOut = lf.lfStrikeOut;
    metrics->tmPitchAndFamily = 0x06;  // variable pitch, TrueType
    return TRUE;
}

int GetTextFaceW(HDC handle, int capacity, LPWSTR face) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return 0;
    Font* font = FontOf(*dc);
    if (!font || !face || capacity < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string& family = font->family();
    // Copies at most capacity - 1 characters and always terminates; e.g. capacity 4 and a
    // six-letter family give 3 letters and return 3.
    const size_t length = std::min(family.size(), static_cast<size_t>(capacity - 1));
    std::copy(family.begin(), family.begin() + length, face);
    face[length] = 0;
    return static_cast<int>(length);
}
