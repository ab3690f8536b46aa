// The agenda surface: the off-screen bitmap the lines area is drawn on, with
// its geometry (origin in the item, inner rectangle, day label box, line
// height) and the four fonts the lines use, all held in the AgendaList.
// Surface coordinates have their origin at the top-left of the lines area.
#pragma once

#include "platform/types.h"
#include "plugin/agenda/agenda_list.h"

struct AgendaSurfaceFonts {
    HFONT normal;
    HFONT bold;
    HFONT italic;
    HFONT label;  // the day label's 11-pixel bold
};

// Releases the previous surface (ReleaseAgendaSurface, agenda_list.h),
// makes a (width x height) bitmap compatible with `windowDc`, fills in the
// geometry and lets the list compute its kind order. A failed bitmap leaves the geometry set and nothing to draw on.
void SetUpAgendaSurface(AgendaList* list, int width, int height, HWND window, HDC windowDc, POINT origin,
                        int lineCount, int lineHeight, const AgendaSurfaceFonts& fonts);

// The rectangle of visible row `row` (0 = top) before anything is drawn in
// it, in surface coordinates; `arrowsShown` shortens the two rows beside the
// scroll arrows.
RECT AgendaRowRect(const AgendaList& list, int row, bool arrowsShown);
