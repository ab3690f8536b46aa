// Scrolling the agenda: each call moves topLine of the AgendaList and
// repaints the lines area at once (the surface is painted and copied to the
// window), as a held arrow must show every step. The rows are the visible
// lines, less the time status bar's row when it is shown.
#pragma once

void ScrollUp();
void ScrollDown();
// Both report success without change on a list that does not scroll, and
// false when already at the top (or the end).
bool ScrollToTop();
bool ScrollToEnd();
