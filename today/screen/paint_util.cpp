/*
 * Provides GDI helpers that create their brush or font for a single call and delete it before
 * returning. DrawLabel restores the text colour, background mode and font it changed, so callers
 * get their DC back in its previous state.
 */
#include "today/screen/paint_util.h"

#include "platform/gdi.h"
#include "platform/kernel.h"

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawLabel(HDC dc, const char16_t* text, RECT rect, int pixels, bool bold, COLORREF color, UINT format) {
    LOGFONTW description{};
    // A negative height asks GDI for a character height of `pixels`, not a cell height.
    description.lfHeight = -pixels;
    description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    wcscpy(description.lfFaceName, u"Tahoma");
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ previousFont = SelectObject(dc, font);
    int previousMode = SetBkMode(dc, TRANSPARENT);
    COLORREF previousColor = SetTextColor(dc, color);
    DrawTextW(dc, text, -1, &rect, format | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, previousColor);
    SetBkMode(dc, previousMode);
    // The font is deselected before DeleteObject, because GDI does not delete an object that is
    // still selected into a DC.
    SelectObject(dc, previousFont);
    DeleteObject(font);
}
