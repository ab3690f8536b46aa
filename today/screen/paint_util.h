// Small drawing helpers shared by the host's own windows.
#pragma once

#include "platform/types.h"

void FillSolid(HDC dc, const RECT& rect, COLORREF color);
// One line of text in a Tahoma-style face `pixels` high, transparent
// background, clipped to `rect`.
void DrawLabel(HDC dc, const char16_t* text, RECT rect, int pixels, bool bold, COLORREF color, UINT format);
