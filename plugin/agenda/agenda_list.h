// The agenda of the listed day: up to 128 display lines built from the
// loaded stores, with the day's time map and the drawing surface the lines
// are painted on. Always rebuilt whole (after a load and after a filter
// change), never edited. Window thread only; BuildAgenda and SortTaskStore
// need StoreLock held by the caller.
//
// A rebuild runs the kinds in kindOrder (appointments, tasks, birthdays as
// the settings ask), then overdue and then undated tasks. Each item that
// passes the day, private and category tests counts in hitCount; it gets a
// line while there is room: 128 lines, or only visibleLines before the first
// day was set (scrollable 0), when no overdue or undated task is listed
// either. Appointments that find no room still mark the time map.
#pragma once

#include "platform/types.h"

inline constexpr int MaxAgendaLines = 128;
inline constexpr int kTimeMapSlots = 48;  // quarter hours from 06:00

enum AgendaLineKind : DWORD {
    kLineTask = 0,
    kLineAppointment = 1,
    kLineContact = 2,
    kLineUnfilled = 9,
};

struct TimeMap {
    DWORD allDayBooked;
    BYTE slots[kTimeMapSlots];  // slot s: 06:00 + 15 s minutes, 15 minutes long
};

struct AgendaLine {
    DWORD reminderSet;
    DWORD isPrivate;
    BYTE categoryIndexes[10];  // 255 = empty position
    DWORD oid;
    DWORD kind;                // AgendaLineKind
    WCHAR text[128];
    WCHAR timeText[16];
    DWORD flag;                // tasks: importance; appointments: all-day
    SYSTEMTIME start;
    SYSTEMTIME end;
    DWORD continues;
    LONG dayPart;              // 1 ends on the day, 0 whole day, -1 begins on the day
    DWORD isRecurring;
    DWORD undated;
    DWORD overdue;
    RECT rect;                 // where last drawn, surface coordinates
};

struct AgendaList {
    SYSTEMTIME day;
    DWORD isToday;
    DWORD scrollable;
    LONG topLine;              // -1: the start of the list
    DWORD built;
    AgendaLine* lines[MaxAgendaLines];
    LONG lineCount;
    LONG hitCount;             // items that passed every test, with or without a line
    DWORD kindOrder[3];        // 1 contacts, 2 tasks, 3 appointments, 0 nothing
    DWORD visibleLines;
    TimeMap timeMap;
    DWORD seenOids[MaxAgendaLines];
    LONG seenCount;

    // Drawing surface, set up by the layout pass.
    HWND window;
    HDC memoryDc;
    HBITMAP bitmap;
    HBITMAP previousBitmap;
    POINT surfaceOrigin;
    LONG surfaceRight;
    LONG surfaceBottom;
    RECT surfaceInnerRect;
    RECT dayLabelRect;
    RECT dayLabelTextRect;
    LONG lineHeight;
    HFONT normalFont;
    HFONT boldFont;
    HFONT italicFont;
    HFONT labelFont;
};

// The one agenda of the process.
extern AgendaList agendaList;

void InitAgendaList(AgendaList* list);
// Names the new day without rebuilding: the old day's lines are not drawn
// until the new day's data arrives.
void SetAgendaDay(AgendaList* list, const SYSTEMTIME& day, const SYSTEMTIME& now, DWORD scrollable);
void ComputeKindOrder(AgendaList* list);
void FreeAgendaLines(AgendaList* list);
// Selects the surface's previous bitmap back, deletes the bitmap and the DC
// and clears those fields; the fonts belong to the font cache and stay.
void ReleaseAgendaSurface(AgendaList* list);
// Releases the drawing surface and frees the lines.
void ReleaseAgendaList(AgendaList* list);

// A fresh line: oid 0, kind kLineUnfilled, empty text; null when out of
// memory. The list owns it once appended.
AgendaLine* NewAgendaLine();

// The tap handling's view of a line; an index outside 0..lineCount-1 gives
// kLineUnfilled, 0, 0 and an empty rectangle.
DWORD LineKindAt(const AgendaList* list, int index);
DWORD LineOidAt(const AgendaList* list, int index);
DWORD LineIsRecurringAt(const AgendaList* list, int index);
// The line's rect moved by the surface origin into window coordinates.
RECT LineRectAt(const AgendaList* list, int index);
