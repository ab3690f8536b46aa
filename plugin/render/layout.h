// Geometry of the Today item: a 21-pixel header row and the lines area below
// it. ComputeLayout reloads the settings, measures the lines, rebuilds the
// item bitmap and the coloured icon lists, and sets every rectangle that
// painting and hit testing use. All rectangles are in window coordinates.
#pragma once

#include "platform/types.h"

inline constexpr int kHeaderHeight = 21;
inline constexpr int kHostScrollBarWidth = 13;

// The whole layout pass on the plug-in window.
void ComputeLayout();
// Reloads the settings record and sets the lines area, line and item heights.
void ComputeLineMetrics();

int GetHeaderHeight();
int GetLinesAreaHeight();
int GetLineHeight();
// The height reported to the Today host: header plus lines area.
int GetItemHeight();
// The item width W: the screen width, less the host's scroll bar if shown.
int GetLayoutWidth(bool hostScrollBar);

RECT HeaderRect();
RECT LogoRect();
RECT DateTextRect();
// Buttons 1..6 from left to right: new appointment, new task, today,
// category filter, previous day, next day. An empty rectangle otherwise.
RECT HeaderButtonRect(int button);
inline constexpr int kCategoryButton = 4;
RECT LinesAreaRect();
