// Geometry of the Today item: a 21-pixel header row and the lines area below
// it. ComputeLayout reloads the settings, measures N text lines, rebuilds the
// item bitmap and the coloured icon lists, sets every header rectangle and
// sets up the agenda surface. Painting and hit testing read the same
// rectangles, so a tap lands exactly where the thing was drawn. Window
// coordinates throughout (origin at the item window's top-left); the scroll
// arrow rectangles are set by the agenda painting and empty while no arrows
// are shown. Window thread only.
#pragma once

#include "platform/types.h"

inline constexpr int kHeaderHeight = 21;
inline constexpr int kHostScrollBarWidth = 13;
// LinesToDisplay outside this range: 0 is read as the smallest offered
// value; anything above kMaxMeasuredLines measures as no lines at all.
inline constexpr int kMinLinesToDisplay = 3;
inline constexpr int kMaxMeasuredLines = 255;

// The whole layout pass on the plug-in window.
void ComputeLayout();
// Reloads the settings record and sets the lines area, line and item heights.
void ComputeLineMetrics();

int GetHeaderHeight();
// H: the measured height of N lines + 2 (2 when the measurement failed).
int GetLinesAreaHeight();
// L = (H - 2) / N; 0 when the measurement failed.
int GetLineHeight();
// The height reported to the Today host: header plus lines area.
int GetItemHeight();
// N as the layout uses it (LinesToDisplay, with 0 read as 3).
int GetLayoutLineCount();
// The item width W: the screen width, less the host's scroll bar if shown.
int GetLayoutWidth(bool hostScrollBar);
// W of the last layout pass.
int GetCurrentLayoutWidth();

RECT HeaderRect();
RECT LogoRect();
RECT DateTextRect();
// Buttons 1..6 from left to right: new appointment, new task, today,
// category filter, previous day, next day. An empty rectangle otherwise.
RECT HeaderButtonRect(int button);
inline constexpr int kNewAppointmentButton = 1;
inline constexpr int kNewTaskButton = 2;
inline constexpr int kTodayButton = 3;
inline constexpr int kCategoryButton = 4;
inline constexpr int kPreviousDayButton = 5;
inline constexpr int kNextDayButton = 6;
// (0, 21, W, 21 + H - 1).
RECT LinesAreaRect();

// The scroll arrows' tap rectangles; empty unless the last agenda paint drew
// the arrows.
RECT ScrollUpRect();
RECT ScrollDownRect();
// Called by the agenda painting: sets both from W and H, or empties both.
void SetScrollArrowRects(bool arrowsShown);
